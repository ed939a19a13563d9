/*
 * Copies the text byte by byte, writing each CR, LF or tab as two characters; a backslash passes
 * unchanged.
 */
#include "quor/model/testing/escapedText.h"

namespace quor::testing {

std::string escapedText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace quor::testing
