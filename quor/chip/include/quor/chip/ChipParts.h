#pragma once
// How the parts of a chip model reach each other. A model owns its parts and hands each of them
// this one set of references; the parts a model does not have (the second and third models keep
// no history and run no simulation) are null.

namespace quor {

class ChipDesign;
class ConfigOutput;
class DesignFiles;
class ChipEdits;
class ChipEnv;
class ChipHistory;
class ChipLayout;
class ChipNets;
class ChipPicking;
class ChipSimulation;
class EditDispatcher;

struct ChipParts {
  ChipEnv& env;
  ChipLayout& layout;
  ChipDesign& design;
  ChipNets& nets;
  ChipPicking& picking;
  ChipEdits& edits;
  EditDispatcher& modes;
  DesignFiles& files;
  ConfigOutput& config;
  ChipHistory* history = nullptr;
  ChipSimulation* simulation = nullptr;
};

}  // namespace quor
