/*
 * Reads the table of cell resources from a text file as soon as a list is built, and reports which
 * entries are allocated. Each line is cut into blank-separated words for type and name, followed
 * by an optional integer and an optional floating-point value, and becomes one entry in file
 * order. Problems are shown in message boxes and never stop construction.
 */
#include "quor/model/fabric/CellContentsList.h"

#include <cstring>
#include <string_view>

#include "platform/lineReader.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace quor {
namespace {

// Lines are read into a buffer of this size: 255 characters and the terminator.
constexpr std::size_t LineBuffer = 256;

void error(const std::string& text) {
  platform::showMessage(platform::MessageOwner::mainWindow(), "Error", text);
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The scan of one "%s" field: blanks skipped, then the word up to the next blank. Empty at the
// end of the text.
std::string_view scanWord(std::string_view text, std::size_t& position) {
  while (position < text.size() && isBlank(text[position])) ++position;
  const std::size_t start = position;
  while (position < text.size() && !isBlank(text[position])) ++position;
  return text.substr(start, position - start);
}

}  // namespace

CellContentsList::CellContentsList(const std::string& startDirectory)
    : startDirectory_(startDirectory) {
  readCellContents(platform::joinPath(startDirectory_, "quordata/cellContents384.txt"));
}

// Entries are appended, so a second call would add to the list. The result is 1 whether or not the
// file opened; a failure shows only in the message and the missing entries.
int CellContentsList::readCellContents(const std::string& path) {
  platform::LineReader reader(path, LineBuffer);
  if (!reader.isOpen()) {
    error("Cannot open " + path + " file:  " + std::strerror(reader.error()) +
          "\nWorking Directory:  " + platform::startDirectory());
    return 1;
  }
  platform::TextLine line;
  int lineNumber = 0;
  bool skippingRest = false;
  while (reader.next(line)) {
    // The reader hands over a long line in pieces. Pieces are dropped up to and including the
    // first one not marked overlong, and they are not counted, so lineNumber stays the line number
    // in the file.
    if (skippingRest) {
      skippingRest = line.overlong;
      continue;
    }
    ++lineNumber;
    if (line.overlong) {
      // The rest of such a line would be read as lines of their own.
      error("Line " + std::to_string(lineNumber) + " of " + path +
            " is longer than 255 characters and was skipped.");
      skippingRest = true;
      continue;
    }
    const std::string_view text = line.text;
    std::size_t position = 0;
    const std::string_view type = scanWord(text, position);
    // The empty test comes first because front() needs at least one character. A '#' marks a
    // comment only in the first column.
    if (type.empty() || text.front() == '#') continue;

    ResourceEntry entry;
    const std::string_view name = scanWord(text, position);
    if (!name.empty()) {
      entry.name = std::string(name);
      int number = 0;
      // The value is looked for only after a number was read, since it starts where the number
      // ended. Fields that are absent keep the entry's defaults.
      const std::size_t used = platform::parseInt(text.substr(position), number);
      if (used > 0) {
        entry.number = number;
        position += used;
        platform::parseDouble(text.substr(position), entry.value);
      }
    }
    // An unknown type is reported, yet its entry is still kept, with type -1.
    entry.type = parseContentType(std::string(type));
    entries_.push_back(std::move(entry));
  }
  return 1;
}

std::int32_t CellContentsList::parseContentType(const std::string& text) {
  if (text == "opamp") return 0;
  if (text == "cap") return 1;
  if (text == "clock") return 2;
  error("Invalid 'type' in cellContents384 file:  " + text);
  return -1;
}

void CellContentsList::describeContents(std::vector<std::string>& lines) const {
  for (const ResourceEntry& entry : entries_) {
    lines.push_back(entry.name + " " + (entry.allocated != 0 ? "allocated" : "unallocated"));
  }
}

}  // namespace quor
