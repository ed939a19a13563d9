/*
 * Reads and writes single values of an INI file, loading the whole file on each call and keeping
 * nothing in between. The text is split into lines, locate() finds section and key by index, and a
 * write changes or inserts lines and hands the joined text to saveFile(). Names compare without
 * regard to case, and the first match wins.
 */
#include "platform/ini.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/saveFile.h"

namespace platform {
namespace {

constexpr std::string_view Blanks = " \t\r";

// Returns a view into s, valid only as long as the text behind it.
std::string_view trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(Blanks);
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(Blanks);
  return s.substr(b, e - b + 1);
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char above 127 may be, hence
           // the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// One line of the file as it stands, its line end ("\n", "\r\n" or none at the end) kept apart so
// that a rewrite can leave it byte for byte.
struct Line {
  std::string text;
  std::string end;
};

// A file that cannot be opened gives nullopt, an empty one an empty list. "a\r\nb" gives "a" with
// end "\r\n" and "b" with no end.
std::optional<std::vector<Line>> readLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream all;
  all << in.rdbuf();
  const std::string data = all.str();
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t nl = data.find('\n', pos);
    Line line;
    if (nl == std::string::npos) {
      line.text = data.substr(pos);
      pos = data.size();
    } else {
      line.text = data.substr(pos, nl - pos);
      line.end = "\n";
      pos = nl + 1;
      if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
        line.end = "\r\n";
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The section name of a "[name]" line.
std::optional<std::string_view> sectionName(std::string_view line) {
  std::string_view t = trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  t.remove_prefix(1);
  std::size_t close = t.find(']');
  // A missing ']' is accepted, and text after it is ignored: both "[Ports" and "[Ports] x" name
  // Ports.
  if (close != std::string_view::npos) t = t.substr(0, close);
  return trim(t);
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// Splits at the first '=', so "a=b=c" has key "a" and value "b=c". Both are views into the line.
std::optional<KeyLine> keyLine(std::string_view line) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
}

// Where a section and a key stand in the file.
struct Location {
  std::optional<std::size_t> section;  // index of the section line
  std::optional<std::size_t> key;      // index of the key line
  std::size_t lastKeyLine = 0;         // last key line of the section (or the section line)
};

// For the lines "[Ports]", "COM1=x", "", "[Other]", a search for COM2 in Ports gives section 0, no
// key and lastKeyLine 1, so a new key goes in at index 2, ahead of the blank line.
Location locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Location where;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = sectionName(lines[i].text)) {
      if (inSection) break;  // the first matching section wins
      if (sameName(*name, section)) {
        inSection = true;
        where.section = i;
        where.lastKeyLine = i;
      }
      continue;
    }
    if (!inSection) continue;
    if (auto kv = keyLine(lines[i].text)) {
      where.lastKeyLine = i;
      if (!where.key && sameName(kv->key, key)) where.key = i;
    }
  }
  return where;
}

std::optional<std::string> lookup(std::string_view section, std::string_view key,
                                  const std::string& path) {
  auto lines = readLines(path);
  if (!lines) return std::nullopt;
  Location where = locate(*lines, section, key);
  if (!where.key) return std::nullopt;
  // A key with nothing after '=' gives an empty string, not nullopt. readProfileString() then
  // returns it empty, while readProfileInt() falls back to its default.
  return std::string(keyLine((*lines)[*where.key].text)->value);
}

}  // namespace

// bufferSize counts a terminating null as a C buffer would: with size 4, "COM10" is cut to "COM".
// The default value is cut the same way.
std::string readProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::size_t bufferSize,
                              const std::string& path) {
  std::string value = lookup(section, key, path).value_or(std::string(defaultValue));
  if (bufferSize == 0) return {};
  if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
  return value;
}

// Reads an optional sign and then digits up to the first other character: "12ab" gives 12, and
// "ab" gives 0 rather than the default.
int readProfileInt(std::string_view section, std::string_view key, int defaultValue,
                   const std::string& path) {
  auto value = lookup(section, key, path);
  if (!value || value->empty()) return defaultValue;
  std::size_t i = 0;
  bool negative = false;
  if ((*value)[i] == '+' || (*value)[i] == '-') negative = (*value)[i++] == '-';
  long long result = 0;
  for (; i < value->size() && std::isdigit(static_cast<unsigned char>((*value)[i])); ++i) {
    result = result * 10 + ((*value)[i] - '0');
    // Capping at each digit keeps long input from overflowing result. The cap has all 32 low bits
    // set, so "4294967295" and anything larger give -1.
    if (result > 0xFFFFFFFFLL) result = 0xFFFFFFFFLL;
  }
  if (negative) result = -result;
  // Values beyond the int range wrap as the 32-bit reader did.
  return static_cast<int>(static_cast<unsigned int>(result & 0xFFFFFFFFLL));
}

// Replaces the key's line, else adds the key after the section's last key line, else appends both
// section and key at the end of the file.
bool writeProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path) {
  std::vector<Line> lines = readLines(path).value_or(std::vector<Line>{});
  Location where = locate(lines, section, key);
  std::string newLine = std::string(key) + "=" + std::string(value);
  if (where.key) {
    // Keep the key as the file spells it.
    std::string_view existing = keyLine(lines[*where.key].text)->key;
    lines[*where.key] = Line{std::string(existing) + "=" + std::string(value), "\n"};
  } else if (where.section) {
    std::size_t at = where.lastKeyLine;
    // A last line without an end gets one, or the new key would run on in the same line.
    if (lines[at].end.empty()) lines[at].end = "\n";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at + 1), Line{newLine, "\n"});
  } else {
    if (!lines.empty() && lines.back().end.empty()) lines.back().end = "\n";
    lines.push_back(Line{"[" + std::string(section) + "]", "\n"});
    lines.push_back(Line{newLine, "\n"});
  }
  std::string contents;
  for (const Line& line : lines) contents += line.text + line.end;
  return saveFile(path, contents);
}

}  // namespace platform
