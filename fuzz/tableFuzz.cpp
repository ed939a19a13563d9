// Chip-data performance tables: any bytes as a table file, then an estimate of its own length.

#include "fuzzSupport.h"
#include "macros/performanceTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::boxes();
  const std::string path = fuzz::writeScratchFile("G1ts.dat", fuzz::asText(data, size));
  ravelin::CPerformanceTable table(path, 0.5, 2.0, 3.0);
  if (!table.isValid()) return 0;
  table.estimate(table.filledQuery({1, 2, 3, 4, 5, 6, 7, 8}));
  table.estimate(ravelin::CPerformanceTable::query({0.5}));
  return 0;
}
