#pragma once
// The tool's input: "key = value" lines, "#" starting a comment, LF or CRLF line ends.

#include <istream>
#include <string>
#include <string_view>

#include "sievra/design/filterRequirements.h"

namespace sievra::design {

struct FilterFile {
  bool ok = false;
  FilterRequirements requirements;
  std::string error;  // "name:line: what is wrong" when not ok
};

// Keys left out take the form's defaults, laid out for the type in the design arrangement.
FilterFile readFilterFile(std::istream& in, std::string_view sourceName);

}  // namespace sievra::design
