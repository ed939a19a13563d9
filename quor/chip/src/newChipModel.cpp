/*
 * Maps chip names to variants and factories, and builds a chip model with its settings loaded. An
 * unknown name gives a null variant, then an empty factory, for which newChipModel falls back to
 * QXCA217.
 */
#include "quor/chip/newChipModel.h"

#include "platform/paths.h"
#include "quor/chip/ChipVariant.h"
#include "quor/chip/QXCA217.h"
#include "quor/chip/QXCA384.h"
#include "quor/chip/QXCA459.h"

namespace quor {

const ChipVariant* chipVariantOf(const std::string& name) {
  if (name == "RT73B15" || name == "QXCA217") return &ChipVariant::first();
  if (name == "QXCA384") return &ChipVariant::model384();
  if (name == "QXCA459") return &ChipVariant::model459();
  return nullptr;
}

ChipModelFactory chipModelFactory(const std::string& name) {
  const ChipVariant* variant = chipVariantOf(name);
  // Variants are compared by address, so each accessor must keep returning the same object.
  if (variant == &ChipVariant::first()) {
    return [](ChipUi& ui) { return std::make_unique<QXCA217>(ui); };
  }
  if (variant == &ChipVariant::model384()) return [](ChipUi& ui) { return newQXCA384(ui); };
  if (variant == &ChipVariant::model459()) return [](ChipUi& ui) { return newQXCA459(ui); };
  return {};
}

std::unique_ptr<ChipModel> newChipModel(ChipUi& ui, const std::string& startDirectory,
                                        const ChipModelFactory& make) {
  auto create = [&]() -> std::unique_ptr<ChipModel> {
    return make ? make(ui) : std::make_unique<QXCA217>(ui);
  };
  const std::string ini = platform::joinPath(startDirectory, "quordata/quor.ini");
  // The first model only reads the ini file and passes the settings through its own state; the
  // model returned starts from that copy. The first is destroyed before the second is created, so
  // the two never exist together.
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
  // The reference cast throws std::bad_cast for a model of neither kind.
  return dynamic_cast<TwinChipModel&>(model).parts();
}

}  // namespace quor
