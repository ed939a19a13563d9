#pragma once
// Makes a chip model the way the document's New does, for every tool that builds one for a
// design: a model made at start-up loads [Settings] Values of <start>/quordata/quor.ini and takes
// the record back with the start directory in it; the model returned is a second one, given that
// model's copyChipState(1) (factory chip fields, the port, sound flag, baud rate and paths kept).

#include <functional>
#include <memory>
#include <string>

#include "quor/chip/ChipModel.h"
#include "quor/chip/ChipParts.h"

namespace quor {

class ChipUi;
struct ChipVariant;

using ChipModelFactory = std::function<std::unique_ptr<ChipModel>(ChipUi&)>;

// The variant of the chip model a name gives: "RT73B15" (the name users see) or "QXCA217" (its
// model's) for the first chip, "QXCA384" or "QXCA459" for the twins; null for any other name.
const ChipVariant* chipVariantOf(const std::string& name);

// The factory of the chip model a name gives (as chipVariantOf); an empty one for any other name.
ChipModelFactory chipModelFactory(const std::string& name);

std::unique_ptr<ChipModel> newChipModel(ChipUi& ui, const std::string& startDirectory,
                                        const ChipModelFactory& make = {});

// The parts of a chip model these factories make (the model must be one of them).
ChipParts& partsOf(ChipModel& model);

}  // namespace quor
