/*
 * Works out which chip a design file was written for by reading its lines rather than trusting its
 * name. The scan tracks the section it is in, counts the I/O cell lines and notes marks of the
 * first model, then decides once the input or the byte limit ends. Conflicting or insufficient
 * evidence gives Unknown.
 */
#include "quor/chip/designFileChip.h"

#include "quor/chip/ChipVariant.h"

namespace quor {
namespace {

// The I/O cell lines each model writes.
constexpr int FirstIOCells = 13;
constexpr int Model384IOCells = 6;
constexpr int Model459IOCells = 16;
constexpr int FirstSettingsFields = 13;

// Counts the steps from blank to non-blank, so runs of blanks do not add words.
int wordCount(std::string_view text) {
  int count = 0;
  bool inWord = false;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank && !inWord) ++count;
    inWord = !blank;
  }
  return count;
}

}  // namespace

// Only the end is trimmed; a keyword with blanks before it is not recognised.
std::string_view strippedDesignLine(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// A prefix test, since the version follows on the same line; the other keywords must match the
// whole line.
bool isVersionLine(std::string_view line) { return line.substr(0, 8) == "VERSION:"; }

bool isDesignKeyword(std::string_view line) {
  line = strippedDesignLine(line);
  return isVersionLine(line) || line == "MACRO:" || line == "IPMODULE:" || line == "END:" ||
         line == "WIRES:" || line == "VREF:" || line == "IOCELLS:" || line == "SETTINGS:";
}

// Unknown yields an empty string, not null, so the result can be joined to other text.
const char* designChipName(DesignChip chip) {
  switch (chip) {
    case DesignChip::RT73B15:
      return "RT73B15";
    case DesignChip::QXCA384:
      return "QXCA384";
    case DesignChip::QXCA459:
      return "QXCA459";
    case DesignChip::Unknown:
      break;
  }
  return "";
}

DesignChip designChipOf(const ChipVariant& variant) {
  switch (variant.ioCells) {
    case IOCellFamily::First:
      return DesignChip::RT73B15;
    case IOCellFamily::Model384:
      return DesignChip::QXCA384;
    case IOCellFamily::Model459:
      return DesignChip::QXCA459;
  }
  return DesignChip::Unknown;
}

// Each chunk taken from the reader is also added to `read`, skipped ones included, so the caller
// has the text already consumed. The limit is tested before a read, so the last chunk may run past
// it.
DesignChip readDesignFileChip(platform::LineReader& in, std::vector<platform::TextLine>& read,
                              std::size_t limit) {
  // The section a keyword opened, and how many lines it has had.
  enum class Section { Other, IOCells, Settings } section = Section::Other;
  int sectionLines = 0;
  // -1 means no I/O cell section has been closed, which differs from a closed section with no
  // lines.
  int ioCellLines = -1;
  bool firstModelRecord = false;
  bool firstModelSettings = false;
  bool inLongLine = false;
  platform::TextLine chunk;
  while (in.bytesRead() <= limit && in.next(chunk)) {
    read.push_back(chunk);
    // The readers skip an overlong line whole; so does this.
    const bool partOfLongLine = chunk.overlong || inLongLine;
    // The last chunk of a long line is not marked overlong itself, so the state of the previous
    // chunk is needed to skip it too.
    inLongLine = chunk.overlong;
    if (partOfLongLine) continue;
    const std::string_view line = strippedDesignLine(read.back().text);
    if (isVersionLine(line)) return DesignChip::RT73B15;
    if (isDesignKeyword(line)) {
      // Only END: settles the count; a section broken off by another keyword or by the end of
      // input does not count.
      if (section == Section::IOCells && line == "END:") ioCellLines = sectionLines;
      if (line == "IPMODULE:") firstModelRecord = true;
      section = line == "IOCELLS:"    ? Section::IOCells
                : line == "SETTINGS:" ? Section::Settings
                                      : Section::Other;
      sectionLines = 0;
      continue;
    }
    if (line.empty()) continue;
    // Only the first non-empty line of the section is judged, by its number of words.
    if (section == Section::Settings && sectionLines == 0) {
      firstModelSettings = wordCount(line) == FirstSettingsFields;
    }
    ++sectionLines;
  }
  // The order decides: 13 I/O cell lines settle it at once, while 6 or 16 are believed only if no
  // mark of the first model was seen.
  if (ioCellLines == FirstIOCells) return DesignChip::RT73B15;
  if (firstModelRecord || firstModelSettings) return DesignChip::Unknown;
  if (ioCellLines == Model384IOCells) return DesignChip::QXCA384;
  if (ioCellLines == Model459IOCells) return DesignChip::QXCA459;
  return DesignChip::Unknown;
}

DesignChip designFileChip(const std::string& path) {
  platform::LineReader in(path, 256);
  if (!in.isOpen()) return DesignChip::Unknown;
  std::vector<platform::TextLine> read;
  return readDesignFileChip(in, read);
}

std::string foreignDesignText(const std::string& path, DesignChip written, DesignChip model) {
  return "'" + path + "'\r\nwas written for the " + designChipName(written) +
         " and cannot be loaded on the " + designChipName(model) + ".\r\n";
}

}  // namespace quor
