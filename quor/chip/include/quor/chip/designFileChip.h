#pragma once
// Which chip model wrote a design file. The three models write the same sections, but the first
// puts a VERSION line second, IPMODULE: records, a line for each of its 13 I/O cells and 13
// SETTINGS fields; the other two put no VERSION line, MACRO: records, 6 (QXCA384) or 16 (QXCA459)
// I/O cell lines and 12 SETTINGS fields. Reading a design into the wrong model would place its
// modules on the wrong cells and read its settings in the wrong order, and the next save would
// destroy it, so such a file is refused. A file is judged another model's only on plain evidence,
// so that every file a model writes or wrote still loads into it: a VERSION line makes it the
// first model's at once; otherwise the number of lines of a complete IOCELLS: block names the
// model, unless an IPMODULE: record or a 13-field SETTINGS line says it is the first model's.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lineReader.h"

namespace quor {

struct ChipVariant;

// The chip types as the document numbers them ([Device] ChipType of quor.ini).
enum class DesignChip { Unknown = -1, RT73B15 = 0, QXCA384 = 1, QXCA459 = 2 };

// "RT73B15", "QXCA384", "QXCA459"; "" for Unknown.
const char* designChipName(DesignChip chip);
DesignChip designChipOf(const ChipVariant& variant);

// A design of a full chip is a few kilobytes; nothing larger than this is a design, and a file
// is read no further, neither to tell its chip nor to load it.
constexpr std::size_t MaxDesignFileSize = std::size_t{1} << 20;

// A design file's line without its trailing blanks and carriage return.
std::string_view strippedDesignLine(std::string_view text);
// A "VERSION:" line, which only the first model writes.
bool isVersionLine(std::string_view line);
// A line that opens or closes a section or record of a design file (trailing blanks ignored).
bool isDesignKeyword(std::string_view line);

// Reads `in` as far as it takes to tell, appending every line (or chunk) read to `read` in order,
// for the caller to read on from. Past `limit` bytes the file does not tell.
DesignChip readDesignFileChip(platform::LineReader& in, std::vector<platform::TextLine>& read,
                              std::size_t limit = MaxDesignFileSize);
// The same for a file by its path; Unknown when it cannot be read.
DesignChip designFileChip(const std::string& path);

// The refusal of a design written for another chip, as a line of the load-errors text.
std::string foreignDesignText(const std::string& path, DesignChip written, DesignChip model);

}  // namespace quor
