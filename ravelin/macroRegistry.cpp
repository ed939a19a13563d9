#include "macroRegistry.h"

#include <cstdio>
#include <string_view>

#include "asciiCase.h"
#include "macroScript.h"
#include "macros/macroFunctions.h"
#include "platform/ini.h"
#include "platform/loader.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/processExit.h"

namespace ravelin {
namespace {

// Made at the first calculation and destroyed at process exit; the libraries it points into are
// never unloaded, so their functions and names outlive it.
struct Registry {
  CMacroFunctionList list;
  bool built = false;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

// Once SHOW is on it stays on for the rest of the process.
int showCapacitors = 0;

bool isScriptName(std::string_view name) {
  return name.size() >= 4 && equalsIgnoreCase(name.substr(name.size() - 4), ".amm");
}

void buildRegistry(Registry& state) {
  // Marked first, so that a library that calls back into us while it registers, or a build cut
  // short, never registers the built-in macros twice.
  state.built = true;
  registerMacros(state.list);
  auto number = static_cast<unsigned int>(
      platform::readProfileInt("ADDITIONAL_DLLS", "NUMBER", 0, MacrosIniPath));
  // NUMBER is unsigned, so -1 reads "as many as are named"; the first empty key ends the list
  // either way, and i never wraps past the largest count.
  for (unsigned int i = 1; i != 0 && i <= number; ++i) {
    std::string fileName = platform::readProfileString(
        "ADDITIONAL_DLLS", platform::formatNumber("DLL%u", i), "", 512, MacrosIniPath);
    if (fileName.empty()) break;
    loadComponentLibrary(fileName)(&state.list);
  }
}

}  // namespace

AppendMacrosFunction loadComponentLibrary(const std::string& fileName) {
  // dlopen answers with the handle of a library already in the process instead of loading it
  // again, which is all the "is it loaded?" question has to give.
  platform::LoadedLibrary library = platform::loadLibrary(fileName);
  if (!library) {
    std::fprintf(stderr, "%s\n", library.error.c_str());
    platform::showMessage(platform::MessageOwner::none(), "Error loading a component file",
                          "The required component file, " + fileName +
                              ", is missing.\r\nPlease make sure that this file is in the "
                              "directory of the main program.",
                          platform::MessageIcon::Warning);
    platform::exitProcess(1);
  }
  platform::ResolvedSymbol entry = platform::resolveSymbol(library.handle, "AppendMacros");
  if (!entry) {
    std::fprintf(stderr, "%s\n", entry.error.c_str());
    platform::showMessage(platform::MessageOwner::none(), "Error accessing a component function",
                          "The component file, " + fileName + ", is invalid or damaged.",
                          platform::MessageIcon::Warning);
    platform::exitProcess(2);
  }
  return reinterpret_cast<AppendMacrosFunction>(entry.address);
}

void runFunction(TransferData& record) {
  Registry& state = registry();
  if (showCapacitors == 0) {
    showCapacitors = platform::readProfileInt("CAPACITORS", "SHOW", 0, MacrosIniPath);
  }
  const char* name = record.getFunctionName();
  if (isScriptName(name)) {
    record.setFunctionFound();
    runMacroScript(record);
  } else {
    if (!state.built) buildRegistry(state);
    const MacroFunctionEntry* entry = state.list.find(name);
    if (entry == nullptr) return;
    record.setFunctionFound();
    if (entry->function != nullptr) entry->function(record);
  }
  if (showCapacitors != 0) record.showCapacitorValues();
}

}  // namespace ravelin
