// Runs the sievra_design program the way a user or a script does.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  // Stays -1 when the program did not end by a normal exit, for example when a signal killed it.
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string readAll(const fs::path& path) {
  // Binary mode keeps carriage returns, which the table and CRLF tests depend on. A file that
  // cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string fixture(const std::string& name) {
  return std::string(TEST_SOURCE_DIR) + "/data/" + name;
}

// Arguments are ours and hold no shell characters.
ToolRun runTool(const std::string& arguments, const std::string& stdinFile = "") {
  // The process id keeps test processes running at the same time out of each other's output.
  // Within one process the runs follow one another and each removes the directory when done.
  fs::path dir = fs::temp_directory_path() / ("sievra_design_tool." + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string command = std::string(BIN_DIR) + "/sievra_design " + arguments + " >" +
                        (dir / "out").string() + " 2>" + (dir / "err").string();
  if (!stdinFile.empty()) command += " <" + stdinFile;
  int status = std::system(command.c_str());
  ToolRun run;
  // std::system returns a wait status, not an exit code. A program the shell cannot find shows up
  // as 127.
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = readAll(dir / "out");
  run.err = readAll(dir / "err");
  fs::remove_all(dir);
  return run;
}

bool hasLine(const std::string& text, const std::string& line) {
  // The added newline lets the first line match as well. Only whole lines ended by a newline
  // count, so a partial match or a cut-off last line is not accepted.
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

std::string lineStarting(const std::string& text, const std::string& prefix) {
  // The match starts at the newline before the prefix. With one newline added in front, that index
  // is also where the line starts in text: for "a\nb\n" and prefix "b" it is 2. A missing line
  // gives an empty string, which some tests use to prove absence.
  std::size_t at = ("\n" + text).find("\n" + prefix);
  if (at == std::string::npos) return "";
  return text.substr(at, text.find('\n', at) - at);
}

TEST(Tool, LowPassDefault) {
  ToolRun run = runTool(fixture("lowpass_default.filter"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(hasLine(run.out, "orders 5 4 4 3"));
  EXPECT_TRUE(hasLine(run.out, "cabs \"5\" \"4\" \"6\" \"4\""));
  EXPECT_TRUE(hasLine(run.out, "legend \"\""));
  EXPECT_TRUE(hasLine(run.out, "status ok"));
  // position, section, module: the widest pole pair has the lowest Q and is connected first
  EXPECT_EQ(lineStarting(run.out, "stage 1 ").substr(0, 14), "stage 1 2 F01 ");
  // Fourteen characters cover position, section and module with the space after them, leaving the
  // module's figures out of the comparison.
  EXPECT_EQ(lineStarting(run.out, "stage 2 ").substr(0, 14), "stage 2 1 F02 ");
  EXPECT_EQ(lineStarting(run.out, "stage 3 ").substr(0, 14), "stage 3 0 F09 ");
  std::istringstream point(lineStarting(run.out, "point 172 "));
  std::string keyword;
  int index = 0;
  double omega = 0, amplitude = 0, db = 0;
  point >> keyword >> index >> omega >> amplitude >> db;
  // Numbers are printed in round-trip form, so the grid value can be compared exactly.
  EXPECT_EQ(omega, 6283.1853071794922);
  EXPECT_NEAR(db, -3.0, 1e-9);
  // The end is the start times 10^4. It differs in its last digits from point 344, which gathers
  // rounding from step to step.
  EXPECT_TRUE(hasLine(run.out, "grid 62.831853071796004 628318.5307179601 86 345"));
}

TEST(Tool, OtherDefaults) {
  ToolRun highPass = runTool(fixture("highpass_default.filter"));
  EXPECT_EQ(highPass.exitCode, 0);
  EXPECT_TRUE(hasLine(highPass.out, "orders 5 4 4 3"));
  EXPECT_TRUE(hasLine(highPass.out, "top_decade 3"));
  ToolRun bandStop = runTool(fixture("bandstop_default.filter"));
  EXPECT_EQ(bandStop.exitCode, 0);
  // Approximations that cannot be realised are marked in the output and do not by themselves make
  // the run fail.
  EXPECT_TRUE(hasLine(bandStop.out, "cabs \"12\" \"**\" \"9\" \"**\""));
  EXPECT_TRUE(hasLine(bandStop.out, "legend \"** = Filter cannot be realized!\""));
  EXPECT_TRUE(hasLine(bandStop.out, "order 8"));
}

TEST(Tool, BandPassEllipticAndItsTable) {
  ToolRun run = runTool(fixture("bandpass_elliptic.filter"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(hasLine(run.out, "order 6"));
  ToolRun table = runTool("--table " + fixture("bandpass_elliptic.filter"));
  EXPECT_EQ(table.exitCode, 0);
  // The whole table is compared byte for byte, tabs, padding and CRLF included. The two band-stop
  // modules lie symmetrically about the centre: sqrt(2.11 * 9.46) = 4.47.
  EXPECT_EQ(table.out,
            "IPmodule\tType\t\tFo-Khz\tDC Gn\tHF Gn\tQ\r\n"
            "1     F08   BandStop HiQ \t2.11  \t0.0859\t0.488 \t5.2   \r\n"
            "2     F08   BandStop HiQ \t9.46  \t2.78  \t0.488 \t5.2   \r\n"
            "3     F06   BandPass HiQ \t4.47  \t0.488 \t\t1.78  \r\n");
}

TEST(Tool, CrlfInputPrintsTheSameBytes) {
  std::string crlf = readAll(fixture("bandpass_elliptic.crlf.filter"));
  // Tools that normalise line ends could turn the fixture into plain LF, and the comparison below
  // would then prove nothing.
  ASSERT_NE(crlf.find("\r\n"), std::string::npos) << "the fixture lost its CRLF line ends";
  ToolRun lf = runTool(fixture("bandpass_elliptic.filter"));
  ToolRun crlfRun = runTool(fixture("bandpass_elliptic.crlf.filter"));
  EXPECT_EQ(crlfRun.exitCode, 0);
  EXPECT_EQ(crlfRun.out, lf.out);
  ToolRun fromStdin = runTool("-", fixture("bandpass_elliptic.crlf.filter"));
  EXPECT_EQ(fromStdin.out, lf.out);
}

TEST(Tool, NoDesignExitsTwoAfterPrintingWhatIsKnown) {
  ToolRun ripple = runTool(fixture("ripple_zero.filter"));
  EXPECT_EQ(ripple.exitCode, 2);
  // Orders depend on the parameter that failed, so their record is left out; the top decade needs
  // only the frequencies and is still printed.
  EXPECT_TRUE(hasLine(ripple.out, "status out-of-range ripple"));
  EXPECT_EQ(lineStarting(ripple.out, "orders"), "");
  EXPECT_TRUE(hasLine(ripple.out, "top_decade 2"));

  ToolRun order31 = runTool(fixture("order31.filter"));
  EXPECT_EQ(order31.exitCode, 2);
  // Here the orders and cabinet texts are known, and only the sections are missing.
  EXPECT_TRUE(hasLine(order31.out, "orders 31 11 11 6"));
  EXPECT_TRUE(hasLine(order31.out, "cabs \"**\" \"11\" \"16\" \"9\""));
  EXPECT_TRUE(hasLine(order31.out, "status order-above-cap"));
  EXPECT_EQ(lineStarting(order31.out, "section"), "");

  ToolRun table = runTool("--table " + fixture("order31.filter"));
  EXPECT_EQ(table.exitCode, 2);
  // In table mode a failed design leaves standard output empty, so a script never takes a partial
  // table for a result.
  EXPECT_EQ(table.out, "");
}

TEST(Tool, BadInputExitsOneNamingTheLine) {
  ToolRun unknown = runTool(fixture("unknown_key.filter"));
  // Status 1 means the input could not be read, as against 2 for readable parameters that give no
  // design.
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("unknown_key.filter:3: unknown key \"bandwidth\""), std::string::npos)
      << unknown.err;

  ToolRun missing = runTool(fixture("no_such.filter"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no_such.filter"), std::string::npos);
  EXPECT_EQ(runTool("--frobnicate").exitCode, 1);
}

TEST(Tool, HelpDescribesTheFormat) {
  ToolRun help = runTool("--help");
  EXPECT_EQ(help.exitCode, 0);
  // One word each from the input keys, the status names and the point record shows that all these
  // parts of the help are printed.
  for (const char* word : {"corner_low", "small_signal", "status ok|out-of-range", "point I OMEGA"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

}  // namespace
