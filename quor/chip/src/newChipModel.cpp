#include "quor/chip/newChipModel.h"

#include "platform/paths.h"
#include "quor/chip/QXCA384.h"
#include "quor/chip/QXCA459.h"

namespace quor {

ChipModelFactory chipModelFactory(const std::string& name) {
  if (name == "QXCA217") return [](ChipUi& ui) { return std::make_unique<QXCA217>(ui); };
  if (name == "QXCA384") return [](ChipUi& ui) { return std::make_unique<QXCA384>(ui); };
  if (name == "QXCA459") return [](ChipUi& ui) { return std::make_unique<QXCA459>(ui); };
  return {};
}

std::unique_ptr<QXCA217> newChipModel(ChipUi& ui, const std::string& startDirectory,
                                      const ChipModelFactory& make) {
  auto create = [&]() { return make ? make(ui) : std::make_unique<QXCA217>(ui); };
  const std::string ini = platform::joinPath(startDirectory, "quordata/quor.ini");
  std::unique_ptr<QXCA217> first = create();
  ChipSettingsRecord record = first->loadSettings(ini);
  record.startDirectory = startDirectory;
  first->setSettings(record, ini);
  const ChipSettingsRecord kept = first->copyChipState(1);
  first.reset();
  std::unique_ptr<QXCA217> model = create();
  model->setSettings(kept, ini);
  return model;
}

}  // namespace quor
