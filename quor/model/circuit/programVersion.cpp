/*
 * Extracts a version number from a text by skipping its first word and parsing what follows,
 * falling back to a message box and 0.
 */
#include "quor/model/circuit/programVersion.h"

#include "platform/numbers.h"

namespace quor {

float readProgramVersion(std::string_view versionText, platform::MessageOwner owner) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t i = 0;
  while (i < versionText.size() && isSpace(versionText[i])) ++i;
  const std::size_t wordStart = i;
  while (i < versionText.size() && !isSpace(versionText[i])) ++i;
  float version = 0.0f;
  // An empty or all-blank text leaves i at wordStart and is treated as unreadable.
  if (i > wordStart && platform::parseFloat(versionText.substr(i), version) > 0) return version;
  platform::showMessage(owner, "Halvex error", "Cannot read Version Number from 'About' Dialog.");
  return 0.0f;
}

}  // namespace quor
