// sievra_design's input: "key = value" lines, then the whole design for what they ask.

#include <sstream>
#include <string>

#include "filterFile.h"
#include "fuzzSupport.h"
#include "sievra/design/designPipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::boxes();
  std::istringstream in(std::string(fuzz::asText(data, size)));
  const sievra::design::FilterFile parsed = sievra::design::readFilterFile(in, "fuzz");
  if (parsed.ok) sievra::design::runPipeline(parsed.requirements);
  return 0;
}
