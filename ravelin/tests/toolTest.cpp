// ravelin_calc and ravelin_probe as a user runs them, binding the real libravelin.so.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An exitCode of -1 means that the shell did not end normally, for instance because a signal
// killed it.
struct Output {
  std::vector<std::string> lines;
  int exitCode = -1;
};

// Runs a shell command with `input` on its standard input.
Output run(const std::string& command, const std::string& input = "") {
  // mkstemp replaces the XXXXXX in place, so `pattern` holds the real file name afterwards. Only
  // the name is needed, which is why the descriptor is closed at once.
  std::string pattern = (fs::temp_directory_path() / "ravelin-tool-XXXXXX").string();
  int fd = mkstemp(pattern.data());
  EXPECT_GE(fd, 0);
  close(fd);
  // The temporary stream is flushed and closed at the end of this statement, before the command
  // starts to read the file.
  std::ofstream(pattern) << input;
  Output output;
  // popen gives a pipe in one direction only, so the input comes from a file. Standard error is
  // not captured; a caller that wants it, or wants it hidden, adds a redirection to `command`.
  FILE* pipe = popen((command + " < " + pattern).c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::array<char, 4096> buffer{};
  // fgets takes at most 4095 characters at a time, so a longer line would arrive as several
  // entries.
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
    std::string line = buffer.data();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    output.lines.push_back(line);
  }
  // pclose waits for the command to end, so the input file is removed only after its last use.
  int status = pclose(pipe);
  output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove(pattern);
  return output;
}

const std::string Calc = std::string(BIN_DIR) + "/ravelin_calc";
const std::string Probe = std::string(BIN_DIR) + "/ravelin_probe";

// Each case runs in a process of its own. Definitions carry over between the lines of `input` but
// not from case to case.
struct CalcCase {
  std::string name;
  std::string input;
  std::vector<std::string> expected;
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class RavelinCalcTool : public ::testing::TestWithParam<CalcCase> {};

TEST_P(RavelinCalcTool, PrintsOneLinePerInputLine) {
  const CalcCase& c = GetParam();
  Output output = run(Calc, c.input);
  EXPECT_EQ(output.exitCode, 0);
  EXPECT_EQ(output.lines, c.expected) << c.input;
}

// The expected values pin down the calculator's own rules. A definition keeps its formula, so
// y=x*3 prints 6 and, after x=5, 15, while CONST(x) keeps the value it had. Unary minus binds
// tighter than ^ (-2^2 is 4), and ^ groups from the left (2^3^2 is 64). INT wraps to 32 bits:
// 3000000000 - 4294967296 = -1294967296. A blank line prints 0. ":dx x" fails because the tool
// wants a blank after ":d".
INSTANTIATE_TEST_SUITE_P(
    Sessions, RavelinCalcTool,
    ::testing::Values(
        CalcCase{"DoneWhenDefinitions",
                 "x=2\ny=x*3\nx=5\ny\n-2^2\n1Meg/10k\n2*/3\n5V\n",
                 {"2", "6", "5", "15", "4", "100", "0", "FAIL"}},
        CalcCase{"DoneWhenDerivatives",
                 "x=-3\n:d x x^2\n:d x SIN(x)*x\n0/0\n",
                 {"-3", "-6", "2.8288574817414691", "nan"}},
        CalcCase{"StatementsAndOperators",
                 "\nn=1\nn=n+1\na=b=3\n2^3^2\n2*-3\n8/4/2\n",
                 {"0", "1", "2", "3", "64", "-6", "1"}},
        CalcCase{"Overflow",
                 "1e308*10/10\n1e400\n-1e400\n1e-400\n(1+2)*[3]\n",
                 {"1e+308", "inf", "-inf", "0", "9"}},
        CalcCase{"DefaultsAndUnits",
                 "MLT()\nMLT\nPOW\nPOW()\n10k+1\n1meters\n1M\n1milli\n1e3k\n2*\n",
                 {"1", "0", "1", "0", "10001", "0.001", "0.001", "2.5400000000000001e-05",
                  "1000000", "2"}},
        CalcCase{"Functions",
                 "LIMIT(5,3,1)\nLIMIT(0/0,1,3)\nLIMIT(5,3)\nINT(3e9)\nPOW(-2,3)\nLOG10(0)\n",
                 {"3", "1", "4", "-1294967296", "8", "-inf"}},
        CalcCase{"ConstAndFunc",
                 "x=1\nc=CONST(x)\nf=FUNC(x)\nx=2\nc\nf\n",
                 {"1", "1", "1", "2", "1", "2"}},
        CalcCase{"Failures",
                 "(1]\n5V\n10Hz\n7x\n1k2\nfoo(1)\nundefined\n",
                 {"FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL"}},
        CalcCase{"Derivatives",
                 "x=0\nMINIMIZE(-x,x,0,1,0)\ny=0\n:d x y^0.5\n:d\n:dx x\n",
                 {"0", "0.99900000000000078", "0", "0", "FAIL", "FAIL"}},
        CalcCase{"CrLfAndBlanks", "1.5*2\r\nx = 1 0k\r\n", {"3", "10000"}}),
    [](const ::testing::TestParamInfo<CalcCase>& info) { return info.param.name; });

// The value 200 lies above the limit of 105, so it comes back as 105 with adjusted0=1. The name is
// registered as macro_NULL, so this also covers a lookup that ignores case. The limits are quoted
// because the command goes through a shell.
TEST(RavelinProbeTool, NullMacroClampsTheTemperature) {
  Output output =
      run(Probe + " --function MACRO_null --cell 2 3 --clock 1e6 --param 200 '-45 to 105'");
  EXPECT_EQ(output.exitCode, 0);
  EXPECT_EQ(output.lines,
            (std::vector<std::string>{"functionFound=1", "capacitorsValid=1", "CA=0", "CB=0",
                                      "CC=0", "CD=0", "CI=0", "parameter0=105", "adjusted0=1",
                                      "range0=-45 to 105", "value0=105.0", "resultCount=1",
                                      "result0=Max. Clock Freq.:  1.00 MHz"}));
}

// G1 and F1 over the constant tables, compared with the output checked in beside the tests.
TEST(RavelinProbeTool, GoldenRecordsOfAGainStageAndAFilter) {
  const std::string dir = std::string(" --dir '") + CONSTANT_START_DIR + "'";
  Output gain = run(Probe + dir +
                    " --function macro_G1 --cell 0 0 --clock 1e6 --param 1 '0.004 to 20'"
                    " --param 25 '-45 to 105'");
  Output filter = run(Probe + dir +
                      " --function macro_F1 --cell 0 1 --clock 1e6 --param 10 '' --param 1 ''"
                      " --param 0.7071 '' --param 25 ''");
  EXPECT_EQ(gain.exitCode, 0);
  EXPECT_EQ(filter.exitCode, 0);
  std::vector<std::string> lines = gain.lines;
  // The golden file holds the gain lines, this separator and the filter lines, in that order. As
  // the separator is always present, a golden file that cannot be opened fails the comparison
  // instead of matching empty output.
  lines.push_back("--");
  lines.insert(lines.end(), filter.lines.begin(), filter.lines.end());
  std::ifstream golden(std::string(TEST_SOURCE_DIR) + "/fixtures/probeGolden.txt");
  std::vector<std::string> expected;
  for (std::string line; std::getline(golden, line);) expected.push_back(line);
  EXPECT_EQ(lines, expected);
}

TEST(RavelinProbeTool, ListsTheRegisteredNames) {
  Output list = run(Probe + " --list");
  EXPECT_EQ(list.exitCode, 0);
  // Registering or removing a function changes this count. The first and last names check the
  // order, which the probe turns round from the list it walks.
  ASSERT_EQ(list.lines.size(), 52u);
  EXPECT_EQ(list.lines.front(), "macro_NULL");
  EXPECT_EQ(list.lines.back(), "macro_RawCodes");
}

TEST(RavelinProbeTool, RunsScriptsOfALibraryBesideTheStartDirectory) {
  const std::string start = std::string(TEST_SOURCE_DIR) + "/fixtures/scripts/Quor";
  std::string pattern = (fs::temp_directory_path() / "ravelin-probe-XXXXXX").string();
  int fd = mkstemp(pattern.data());
  ASSERT_GE(fd, 0);
  close(fd);
  // Standard error goes to the scratch file. The shell empties that file at the start of each run,
  // so stderrText returns the messages of the latest run only.
  const std::string common = Probe + " --dir '" + start +
                             "' --library 'Script Tests' --cell 0 0 --clock 1e6"
                             " --param 2 '0.004 to FcDIV4' 2> " +
                             pattern;
  auto stderrText = [&pattern] {
    std::ifstream in(pattern);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Output gain = run(common + " --function gain.amm");
  // The upper limit goes in as the name FcDIV4 and comes back in range0 as the number 250. The
  // value 2 lies inside the range and stays unadjusted.
  std::vector<std::string> expected{"functionFound=1",
                                    "capacitorsValid=1",
                                    "CA=10",
                                    "CB=20",
                                    "CC=254",
                                    "CD=0",
                                    "CI=127",
                                    "parameter0=2",
                                    "adjusted0=0",
                                    "range0=0.0040 to 250",
                                    "value0=2.00",
                                    "resultCount=2",
                                    "result0=Gain: 2.00",
                                    "result1=Clock: 1.000M"};
  EXPECT_EQ(gain.lines, expected);
  EXPECT_EQ(stderrText(), "");

  Output broken = run(common + " --function broken.amm");
  ASSERT_GE(broken.lines.size(), 2u);
  // A script that does not parse still yields a printed record, but its capacitors are not marked
  // valid, and the reason appears on standard error.
  EXPECT_EQ(broken.lines[1], "capacitorsValid=0");
  std::string errors = stderrText();
  EXPECT_NE(errors.find("Syntax error"), std::string::npos) << errors;
  EXPECT_NE(errors.find("in line 7"), std::string::npos) << errors;
  fs::remove(pattern);
}

// An unknown function is a result, printed as functionFound=0. Bad arguments end the tool with a
// non-zero code before anything runs: here a missing --function, a --param without its limits and
// a clock that is not a number.
TEST(RavelinProbeTool, UnknownFunctionAndBadArguments) {
  Output unknown = run(Probe + " --function macro_nothing --cell 0 0 --clock 1e6");
  ASSERT_FALSE(unknown.lines.empty());
  EXPECT_EQ(unknown.lines[0], "functionFound=0");
  EXPECT_NE(run(Probe + " --cell 0 0 2>/dev/null").exitCode, 0);
  EXPECT_NE(run(Probe + " --function macro_NULL --param 1 2>/dev/null").exitCode, 0);
  EXPECT_NE(run(Probe + " --function macro_NULL --clock fast 2>/dev/null").exitCode, 0);
}

}  // namespace
