// The shell tools as a user meets them: each row is a command line run in the start directory of
// the run layout from a plain shell (no session runtime folder, no Qt platform chosen), with what
// it must print, write and exit with. No row may print anything about Qt's runtime folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Table-driven tests that run command-line programs through the shell and judge them by what they
// leave behind. A row holds a command and its expectations. The test body puts the row's own
// folder into the command, runs it with both output streams redirected to files in that folder,
// then reads the files back and checks them. The exit code and the silence about the runtime
// folder are checked for every row, the other expectations only where the row sets them.
struct ToolCase {
  // Becomes the test's name and part of its folder's name, so it must be unique and hold only
  // characters that gtest accepts in a test name.
  const char* name;
  // A program of BIN_DIR and its arguments; {out} is a folder of the row's own.
  std::string command;
  // In the rows below, 2 goes with a command line the tool rejects and 1 with a design it does not
  // load whole.
  int exitCode;
  // The whole standard output, when it is known, or a pattern it matches.
  std::optional<std::string> outIs{};
  // Must match from the first character to the last, the final newline included; null skips the
  // check.
  const char* outMatches = nullptr;
  // Substrings to be found in any order; an empty list checks nothing.
  std::vector<std::string> outHas{};
  std::vector<std::string> outLacks{};
  std::vector<std::string> errHas{};
  // A file in {out} that the run must not write.
  const char* unwritten = nullptr;
};

// Found by gtest through argument-dependent lookup, so it must stay in ToolCase's namespace;
// without it a failing row would be shown as raw bytes.
void PrintTo(const ToolCase& row, std::ostream* os) { *os << row.command; }

// Relative to START_DIR, where the command runs. These strings must stay above Cases: objects of
// one file are initialised in order, and the rows concatenate them.
const std::string Demo = "../Circuits/demo-rt73b15.ckt";
const std::string Foreign = "../Circuits/demo-qxca384.ckt";
const std::string SimDemo = "../Circuits/sim-demo.ckt";
// The doubled backslashes are meant: the expected text holds a visible backslash-r-backslash-n,
// not a line break. The real newline is added by the row.
const std::string ForeignText =
    "'../Circuits/demo-qxca384.ckt'\\r\\nwas written for the QXCA384 and cannot be loaded on the "
    "RT73B15.\\r\\n";
const std::string PartialDesign = std::string(TEST_SOURCE_DIR) + "/data/ckt/missing-library.ckt";

// Worked numbers: an image is 8 fixed and 1740 further hex digits, 1748 in all, then a newline. In
// the probe row a 1 V, 1 kHz sine is at its peak after 0.25 ms, a quarter of its period, so CH1
// reads 1.000000 and the inverting module about -2 V on CH2.
const ToolCase Cases[] = {
    // The first chip answers to RT73B15, the name users see, and still to QXCA217.
    {.name = "ChipcfgTakesRT73B15",
     .command = "chipcfg --chip RT73B15 " + Demo + " --image",
     .exitCode = 0,
     .outMatches = "138502B7[0-9A-F]{1740}\n"},
    {.name = "ChipcfgTakesQXCA217",
     .command = "chipcfg --chip QXCA217 " + Demo + " --image",
     .exitCode = 0,
     .outMatches = "138502B7[0-9A-F]{1740}\n"},
    {.name = "ChipcfgNamesItsChips",
     .command = "chipcfg --chip RT73 --empty --image",
     .exitCode = 2,
     .outIs = "",
     .errHas = {"--chip CHIP     RT73B15 (the default; also QXCA217), QXCA384 or QXCA459"}},
    {.name = "CktdumpTakesRT73B15",
     .command = "cktdump --chip RT73B15 " + Demo,
     .exitCode = 0,
     .outHas = {"\nmodules 3 wires 3\n"}},
    {.name = "CktdumpTakesQXCA217",
     .command = "cktdump --chip QXCA217 " + Demo,
     .exitCode = 0,
     .outHas = {"\nmodules 3 wires 3\n"}},
    {.name = "CktdumpNamesItsChips",
     .command = "cktdump --chip RT73 " + Demo,
     .exitCode = 2,
     .outIs = "",
     .errHas = {"RT73B15 (the default; also QXCA217), QXCA384 or QXCA459"}},
    {.name = "ChipRenderTakesRT73B15",
     .command = "chip_render --chip RT73B15 . {out}/chip.png",
     .exitCode = 0,
     .outIs = ""},

    // simrun explains its arguments; cktdump shows the serial a probe names a module by.
    {.name = "SimrunHelpExplainsEveryArgument",
     .command = "simrun --help",
     .exitCode = 0,
     .outHas = {"DESIGN.ckt            the design: ../Circuits/sim-demo.ckt\n",
                "STOP_S                the end of the run in seconds: 0.002", "--from S",
                "--start DIR", "--yes", "--per-evaluation", "--steps-per-batch N",
                "A the amplitude and O the offset in volts", "F\n  the frequency in kHz",
                "PH the phase in degrees", "sine,1,1: 1 V at 1 kHz",
                "square,1,10,25:", "impulse,2,0.5:", "file,PATH",
                "CELL:PIN              pin PIN (0 or 1) of the I/O cell CELL: --probe 1=LC:1\n",
                "SERIAL:PORT           port PORT of the module with serial SERIAL",
                "--probe 2=2:1"}},
    {.name = "SimrunUsagePointsToHelp",
     .command = "simrun " + SimDemo,
     .exitCode = 2,
     .outIs = "",
     .errHas = {"usage: simrun", "simrun --help says what each argument means"}},
    {.name = "CktdumpPrintsTheSerialOfEachModule",
     .command = "cktdump " + SimDemo,
     .exitCode = 0,
     .outHas = {"module 0 \"Corvane A\" \"(G01) Inverting Gain\" cell 2 2 at 35.714287 "
                "38.333332 serial 2\n"}},
    {.name = "CktdumpPrintsNoSerialOnTheTwins",
     .command = "cktdump --chip QXCA459 ../Circuits/demo-qxca459.ckt",
     .exitCode = 0,
     .outHas = {"module 0 "},
     .outLacks = {"serial"}},
    {.name = "SimrunProbesTheModuleByThatSerial",
     .command = "simrun " + SimDemo + " 0.002 --gen LC:1=sine,1,1 --probe 1=LC:1 --probe 2=2:1",
     .exitCode = 0,
     .outHas = {"t_ms CH1 CH2\n", "\n0.250000 1.000000 -1.999990\n"}},

    // A design the tool refuses gives no configuration and no layout.
    {.name = "ChipcfgPrintsNoImageOfARefusedDesign",
     .command = "chipcfg " + Foreign + " --image",
     .exitCode = 1,
     .outIs = "",
     .errHas = {"was written for the QXCA384 and cannot be loaded on the RT73B15.",
                "demo-qxca384.ckt is refused: nothing written\n"}},
    {.name = "ChipcfgWritesNoFileOfARefusedDesign",
     .command = "chipcfg " + Foreign + " --form 11 {out}/refused.bin",
     .exitCode = 1,
     .outIs = "",
     .unwritten = "refused.bin"},
    {.name = "ChipcfgWritesNoFileOfAPartlyLoadedDesign",
     .command = "chipcfg '" + PartialDesign + "' --form 5 {out}/partial.ahf",
     .exitCode = 1,
     .errHas = {"could not be attached and were DELETED"},
     .unwritten = "partial.ahf"},
    {.name = "ChipcfgTwinWritesNoFileOfARefusedDesign",
     .command = "chipcfg --chip QXCA384 " + Demo + " --form 9 {out}/refused.ms2",
     .exitCode = 1,
     .outIs = "",
     .unwritten = "refused.ms2"},
    {.name = "CktdumpPrintsTheRefusalAndNoLayout",
     .command = "cktdump --write {out}/refused.ckt " + Foreign,
     .exitCode = 1,
     .outIs = "errors " + ForeignText + "\n",
     .unwritten = "refused.ckt"},

    // The tools that make no Qt application say nothing about its runtime folder either.
    {.name = "AmmcalcRuns",
     .command = "ammcalc '../libraries/Corvane A/G01.amm' gain=2",
     .exitCode = 0,
     .outHas = {"returned="}},
    {.name = "ScopeShotRuns", .command = "scope_shot {out}/scope.png", .exitCode = 0, .outIs = ""},
};

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text to replace must not be empty, or the search would match at every position and never
// end.
std::string replaced(std::string text, const std::string& what, const std::string& by) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
    text.replace(at, what.size(), by);
    // Goes on behind the inserted text, so a replacement that contains the searched text is not
    // replaced again.
    at += by.size();
  }
  return text;
}

class ShellTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ShellTools, Row) {
  const ToolCase& row = GetParam();
  // ctest runs the rows side by side.
  const fs::path out = fs::path(::testing::TempDir()) /
                       ("shell-tools-" + std::string(row.name) + "-" + std::to_string(::getpid()));
  // A leftover folder from an earlier process with the same id could hold a file that the row says
  // must not be written.
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string line = replaced(row.command, "{out}", out.string());
  // The first blank ends the program's name. Each command needs at least one argument: without a
  // blank, the substr(blank) below would throw.
  const std::size_t blank = line.find(' ');
  // Only the program's path is quoted here; the arguments reach the shell as written, so rows can
  // quote their own. If the cd fails, the tool is not run and the exit code is not 0.
  const std::string command = "cd '" + std::string(START_DIR) +
                              "' && env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM '" + BIN_DIR + "/" +
                              line.substr(0, blank) + "'" + line.substr(blank) + " >'" +
                              (out / "stdout").string() + "' 2>'" + (out / "stderr").string() + "'";
  // Gives a wait status, not the exit code; it has to be unpacked below.
  const int status = std::system(command.c_str());
  const std::string stdoutText = slurp(out / "stdout");
  const std::string stderrText = slurp(out / "stderr");
  SCOPED_TRACE(command + "\nstderr:\n" + stderrText);

  // A shell ended by a signal, or one that could not be started, counts as -1, which no row
  // expects. The checks from here on are EXPECTs, so one failure hides no other and the folder is
  // still removed.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, row.exitCode);
  for (const std::string& text : row.outHas) EXPECT_THAT(stdoutText, HasSubstr(text));
  for (const std::string& text : row.outLacks) EXPECT_THAT(stdoutText, Not(HasSubstr(text)));
  for (const std::string& text : row.errHas) EXPECT_THAT(stderrText, HasSubstr(text));
  // Tests whether a value is set, not whether it is empty: a row with "" demands that nothing was
  // printed.
  if (row.outIs) {
    EXPECT_EQ(stdoutText, *row.outIs);
  }
  if (row.outMatches) {
    EXPECT_TRUE(std::regex_match(stdoutText, std::regex(row.outMatches))) << stdoutText;
  }
  if (row.unwritten) {
    EXPECT_FALSE(fs::exists(out / row.unwritten));
  }
  // Qt's warning about an unset runtime folder carries both words, and the command unsets that
  // variable on purpose to provoke it.
  EXPECT_THAT(stderrText, Not(HasSubstr("XDG_RUNTIME_DIR")));
  EXPECT_THAT(stderrText, Not(HasSubstr("QStandardPaths")));
  fs::remove_all(out);
}

// The empty prefix keeps the names short, as in ShellTools.Row/AmmcalcRuns.
INSTANTIATE_TEST_SUITE_P(, ShellTools, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
