#pragma once
// Settings files in the private-profile (ini) form that quor.ini and macros.ini use.
//
// Reading: section and key names compare case-insensitively; blanks, tabs and CR around names
// (inside the brackets too) and around values are trimmed; the first '=' splits key and value;
// the first matching section, and in it the first matching key, wins. Lines end in LF or CRLF.
// A relative path resolves against the current directory.
//
// Writing replaces the value in place, puts a new key after its section's last key line and a
// new section at the end; every other line stays byte for byte. The file is created when missing
// (its folder never is) and saved through saveFile(), so a failed write leaves the old file.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The value of [section] key, or defaultValue when the file, section or key is missing. The
// result (the default included) is cut to bufferSize - 1 bytes; a bufferSize of 0 gives "".
// "Key=" reads "" (not the default); quotes are kept.
std::string readProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::size_t bufferSize,
                              const std::string& path);

// The integer of [section] key: optional sign, then leading digits ("7abc" gives 7, "abc" 0).
// A missing file, section or key, or an empty value, gives defaultValue.
int readProfileInt(std::string_view section, std::string_view key, int defaultValue,
                   const std::string& path);

// Sets [section] key = value; returns false when the file cannot be written.
bool writeProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path);

}  // namespace platform
