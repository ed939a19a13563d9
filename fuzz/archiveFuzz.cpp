// The binary arrays of a saved design: what loads stores again to bytes that load to the same.

#include <sstream>
#include <string>

#include "fuzzSupport.h"
#include "quor/model/placed/placedArrays.h"

namespace {

// The input itself is never compared, because bytes that load need not be in the form that storing
// gives. The first stored form is the reference, and the form stored after reloading must equal
// it.
template <class Array>
void roundTrip(const std::string& bytes) {
  std::istringstream in(bytes);
  quor::Archive loading = quor::Archive::loading(in);
  Array array;
  // Refused input ends the check: only an array that loaded has to survive storing.
  if (!array.Serialize(loading)) return;
  std::ostringstream out;
  quor::Archive storing = quor::Archive::storing(out);
  array.Serialize(storing);
  std::istringstream again(out.str());
  quor::Archive reloading = quor::Archive::loading(again);
  Array copy;
  if (!copy.Serialize(reloading)) fuzz::fail("a stored array does not load");
  std::ostringstream second;
  quor::Archive restoring = quor::Archive::storing(second);
  copy.Serialize(restoring);
  if (second.str() != out.str()) fuzz::fail("a reloaded array stores differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::boxes();
  const std::string bytes(fuzz::asText(data, size));
  // Both types read the same bytes from the start, each through streams of its own.
  roundTrip<quor::PointArray>(bytes);
  roundTrip<quor::StringArray>(bytes);
  return 0;
}
