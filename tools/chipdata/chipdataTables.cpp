// chipdata_tables: writes the binary performance tables of the macro library from their readable
// sources.
//
//   chipdata_tables [--constant] OUTPUT_DIR SOURCE.txt...
//
// Each SOURCE (<id>_ts.txt or <id>_dce.txt) becomes OUTPUT_DIR/<id>_ts.dat or <id>_dce.dat. With
// --constant every row keeps its inputs but its output becomes 2.5e-7 (settling times) or 0.00123
// (DC errors), so that tests know the estimate without computing it.
//
// Source format: blank lines and lines starting with '#' are ignored; then the settings
// "inputs N", "width W", "power P" and "cutoff C", each once and before the first row; then one
// row per line, N input values and the output, separated by blanks.
//
// Table format (little-endian): u16 N, u16 M, M rows of N + 1 f32, then f64 width, power, cutoff.

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Table {
  unsigned int inputs = 0;
  std::vector<std::vector<double>> rows;  // inputs, then the output
  double width = 0;
  double power = 0;
  double cutoff = 0;
};

// A problem in a source, reported as "file:line: what".
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (true) {
    std::size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    pos = end;
  }
  return words;
}

// The whole word as a number; from_chars reads the same whatever the locale.
std::optional<double> number(std::string_view word) {
  double value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

Table readSource(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw SourceError(path.string() + ": cannot be read");
  Table table;
  std::map<std::string, double> settings;
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    throw SourceError(path.string() + ":" + std::to_string(lineNumber) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string_view> words = splitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    const std::string keyword(words[0]);
    if (keyword == "inputs" || keyword == "width" || keyword == "power" || keyword == "cutoff") {
      if (!table.rows.empty()) fail(keyword + " after the first row");
      if (settings.count(keyword)) fail(keyword + " given twice");
      if (words.size() != 2) fail(keyword + " takes one value");
      std::optional<double> value = number(words[1]);
      if (!value) fail("not a number: " + std::string(words[1]));
      settings[keyword] = *value;
      continue;
    }
    if (settings.size() != 4) fail("a row before inputs, width, power and cutoff");
    if (table.inputs == 0) {
      double n = settings["inputs"];
      if (n < 1 || n > 65535 || n != static_cast<unsigned int>(n))
        fail("inputs must be 1 to 65535");
      table.inputs = static_cast<unsigned int>(n);
    }
    if (words.size() != table.inputs + 1) {
      fail("a row needs " + std::to_string(table.inputs + 1) + " values, this one has " +
           std::to_string(words.size()));
    }
    std::vector<double> row;
    for (std::string_view word : words) {
      std::optional<double> value = number(word);
      if (!value) fail("not a number: " + std::string(word));
      row.push_back(*value);
    }
    table.rows.push_back(std::move(row));
    if (table.rows.size() > 65535) fail("more than 65535 rows");
  }
  if (table.rows.empty()) fail("no rows");
  table.width = settings["width"];
  table.power = settings["power"];
  table.cutoff = settings["cutoff"];
  return table;
}

void put(std::string& out, std::uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

std::string encode(const Table& table) {
  std::string out;
  put(out, table.inputs, 2);
  put(out, table.rows.size(), 2);
  for (const std::vector<double>& row : table.rows) {
    for (double value : row) put(out, std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
  }
  for (double value : {table.width, table.power, table.cutoff}) {
    put(out, std::bit_cast<std::uint64_t>(value), 8);
  }
  return out;
}

// Written beside the target and renamed over it, so that a failed run leaves no half table.
void writeTable(const fs::path& target, const std::string& bytes) {
  fs::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error(temporary.string() + ": cannot be written");
  }
  fs::rename(temporary, target);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool constant = !args.empty() && args[0] == "--constant";
  if (constant) args.erase(args.begin());
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: chipdata_tables [--constant] OUTPUT_DIR SOURCE.txt...\n");
    return 64;
  }
  try {
    const fs::path outputDir = args[0];
    fs::create_directories(outputDir);
    for (std::size_t i = 1; i < args.size(); ++i) {
      const fs::path source = args[i];
      Table table = readSource(source);
      const std::string stem = source.stem().string();
      if (constant) {
        double output = 0;
        if (stem.ends_with("_ts")) {
          output = 2.5e-7;
        } else if (stem.ends_with("_dce")) {
          output = 0.00123;
        } else {
          throw SourceError(source.string() + ": neither a _ts nor a _dce table");
        }
        for (std::vector<double>& row : table.rows) row.back() = output;
      }
      writeTable(outputDir / (stem + ".dat"), encode(table));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chipdata_tables: %s\n", e.what());
    return 1;
  }
  return 0;
}
