/*
 * Runs the table converter as a separate process on small text sources and compares the bytes it
 * writes with bytes built here by hand. Each test gets its own temporary directory, which holds
 * the sources, the captured stderr and the output directory, and is removed afterwards. A test
 * writes a source, calls run, then checks the exit code, the .dat file or the error text. Expected
 * floats are built from their bit patterns, so the comparison is exact.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ChipdataTables : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "chipdata-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs the tool; its exit code, with stderr kept in errors_.
  int run(const std::string& arguments) {
    // The shell splits arguments, so callers put their own single quotes around each path.
    const std::string command = std::string("'") + CHIPDATA_TABLES + "' " + arguments + " 2> '" +
                                (dir_ / "err").string() + "'";
    int status = std::system(command.c_str());
    errors_ = read(dir_ / "err");
    // A run ended by a signal gives -1, which matches neither the 0 nor the 1 that the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  std::string errors_;
};

// Appends the low byte first whatever the host's byte order: put(out, 0x0102, 2) adds 02 01.
void put(std::string& out, std::uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

std::string f32(float v) {
  std::string out;
  put(out, std::bit_cast<std::uint32_t>(v), 4);
  return out;
}

std::string f64(double v) {
  std::string out;
  put(out, std::bit_cast<std::uint64_t>(v), 8);
  return out;
}

// Mixes a comment, a CRLF ending, a blank line, a tab and stray spaces, all of which must parse.
const char* const Source =
    "# Model: a test\r\n"
    "inputs 2\n"
    "\n"
    "width 0.05\n"
    "power 2\n"
    "cutoff 0.5\n"
    "1 2 3.5e-7\n"
    "  4\t5 -0.001  \n";

TEST_F(ChipdataTables, WritesLittleEndianRowsAndSettings) {
  std::string source = write("X1_ts.txt", Source);
  ASSERT_EQ(run("'" + (dir_ / "out").string() + "' '" + source + "'"), 0) << errors_;
  // The length 4 is needed because the literal holds zero bytes; without it the string would end
  // after the first 02.
  std::string expected = std::string("\x02\x00\x02\x00", 4) + f32(1) + f32(2) + f32(3.5e-7f) +
                         f32(4) + f32(5) + f32(-0.001f) + f64(0.05) + f64(2) + f64(0.5);
  EXPECT_EQ(read(dir_ / "out" / "X1_ts.dat"), expected);
  EXPECT_EQ(expected.size(), 4u + 4u * 2 * 3 + 24);
}

TEST_F(ChipdataTables, ConstantTablesKeepTheRowsAndFixTheOutputs) {
  std::string ts = write("X1_ts.txt", Source);
  std::string dce = write("X1_dce.txt", Source);
  ASSERT_EQ(run("--constant '" + (dir_ / "out").string() + "' '" + ts + "' '" + dce + "'"), 0)
      << errors_;
  std::string rows = std::string("\x02\x00\x02\x00", 4) + f32(1) + f32(2);
  // 16 bytes are the 4-byte header and the three floats of the first row, so the last four show
  // the replaced output: 3.5e-7 became 2.5e-7.
  EXPECT_EQ(read(dir_ / "out" / "X1_ts.dat").substr(0, 16), rows + f32(2.5e-7f));
  EXPECT_EQ(read(dir_ / "out" / "X1_dce.dat").substr(0, 16), rows + f32(0.00123f));
  std::string other = write("X1_other.txt", Source);
  // With --constant, a name ending in neither _ts nor _dce is refused.
  EXPECT_EQ(run("--constant '" + (dir_ / "out").string() + "' '" + other + "'"), 1);
}

TEST_F(ChipdataTables, AMalformedSourceFailsNamingFileAndLine) {
  const std::string header = "inputs 2\nwidth 0.05\npower 1\ncutoff 0.5\n";
  const std::vector<std::pair<std::string, std::string>> cases{
      {header + "1 2 3\n1 2\n", ":6: a row needs 3 values, this one has 2"},
      {header + "1 2 3\n1 x 3\n", ":6: not a number: x"},
      {header + "1 2 3,5\n", ":5: not a number: 3,5"},
      {"inputs 2\n1 2 3\n", ":2: a row before inputs, width, power and cutoff"},
      {header + "power 2\n", ":5: power given twice"},
      {header + "1 2 3\nwidth 1\n", ":6: width after the first row"},
      {"inputs 0\nwidth 0.05\npower 1\ncutoff 0.5\n1\n", ":5: inputs must be 1 to 65535"},
      {header, ":4: no rows"},
  };
  for (const auto& [text, problem] : cases) {
    std::string source = write("Y1_ts.txt", text);
    EXPECT_EQ(run("'" + (dir_ / "out").string() + "' '" + source + "'"), 1) << problem;
    EXPECT_EQ(errors_, "chipdata_tables: " + source + problem + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "out" / "Y1_ts.dat")) << problem;
  }
}

}  // namespace
