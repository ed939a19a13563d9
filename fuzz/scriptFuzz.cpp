// Equation scripts: any bytes as the .amm file of a scripted IPmodule, run through runFunction as
// the designer calls it, in a start directory of the fuzzer's own.

#include <filesystem>
#include <string>

#include "fuzzSupport.h"
#include "platform/paths.h"
#include "ravelin/ravelin.h"
#include "transferDataImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::boxes();
  // Quor/ is the start directory; the library lies in libraries/ beside it.
  static const bool inStart = [] {
    const std::filesystem::path root(fuzz::scratchFolder());
    std::filesystem::create_directories(root / "Quor" / "quordata");
    std::filesystem::create_directories(root / "libraries" / "Fuzz");
    std::filesystem::current_path(root / "Quor");
    return true;
  }();
  (void)inStart;
  fuzz::writeScratchFile("libraries/Fuzz/script.amm", fuzz::asText(data, size));
  ravelin::TransferDataImpl record;
  record.setLibraryName("Fuzz");
  record.setFunctionName("script.amm");
  record.setCell(0, 0);
  record.setParameterCount(2);
  record.setParameter(0, 2.0);
  record.setLimitText(0, "0.004 to FcDIV4");
  record.setRangeText(0, "0.004 to FcDIV4");
  record.setParameter(1, 1e3);
  record.setClock(1e6);
  ::runFunction(record);
  return 0;
}
