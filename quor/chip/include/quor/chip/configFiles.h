#pragma once
// The eight configuration data file forms every chip model writes its image in: hex text one
// byte a line, S-records with 16-bit (S1) or 24-bit (S2) addresses, raw binary, each also with the
// bits of every byte reversed. Lines end in CR LF.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

enum class ConfigFileKind { HexText, S1, S2, Binary };

struct ConfigFileForm {
  const char* suffix;     // appended to the design's name
  const char* extension;  // the save dialog's default extension
  ConfigFileKind kind;
  bool reversed;
  // The S-record address width in bytes: 2 for S1, 3 for S2, 0 for the others.
  int addressWidth() const;
};

// The form of menu code 5-12; null for any other code.
const ConfigFileForm* configFileForm(int code);

// The image's hexadecimal text as bytes, two characters a byte.
std::vector<std::uint8_t> imageBytes(std::string_view text);

// The file's bytes; `address` is the first S-record line's address.
std::string formatConfigFile(std::span<const std::uint8_t> bytes, const ConfigFileForm& form,
                             std::uint32_t address);

// The name the save dialog offers: the design's file name, without ".ckt" (exact case, only from a
// name longer than 4 characters), plus the suffix.
std::string defaultConfigFileName(const std::string& fileName, const std::string& suffix);

// An S-record start address as the dialog takes it: 1-6 hexadecimal digits (no sign, blank or
// prefix) whose image of `imageSize` bytes still ends within `width` address bytes.
bool parseSRecordAddress(const std::string& text, int width, std::uint32_t& address,
                         int imageSize = 874);

}  // namespace quor
