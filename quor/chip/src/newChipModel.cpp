#include "quor/chip/newChipModel.h"

#include "platform/paths.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/QXCA384.h"
#include "quor/chip/QXCA459.h"

namespace quor {

ChipModelFactory chipModelFactory(const std::string& name) {
  if (name == "QXCA217") return [](ChipUi& ui) { return std::make_unique<QXCA217>(ui); };
  if (name == "QXCA384") return [](ChipUi& ui) { return newQXCA384(ui); };
  if (name == "QXCA459") return [](ChipUi& ui) { return newQXCA459(ui); };
  return {};
}

std::unique_ptr<ChipModel> newChipModel(ChipUi& ui, const std::string& startDirectory,
                                        const ChipModelFactory& make) {
  auto create = [&]() -> std::unique_ptr<ChipModel> {
    return make ? make(ui) : std::make_unique<QXCA217>(ui);
  };
  const std::string ini = platform::joinPath(startDirectory, "quordata/quor.ini");
  std::unique_ptr<ChipModel> first = create();
  ChipSettingsRecord record = first->loadSettings(ini);
  record.startDirectory = startDirectory;
  first->setSettings(record, ini);
  const ChipSettingsRecord kept = first->copyChipState(1);
  first.reset();
  std::unique_ptr<ChipModel> model = create();
  model->setSettings(kept, ini);
  return model;
}

ChipParts& partsOf(ChipModel& model) {
  if (auto* first = dynamic_cast<QXCA217*>(&model)) return first->parts();
  return dynamic_cast<TwinChipModel&>(model).parts();
}

}  // namespace quor
