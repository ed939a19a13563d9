// Every shipped module calculated as the designer does it, with the real macro library and
// interpreter worker; and ammcalc, which does the same from the shell.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/InterpreterWorker.h"
#include "platform/paths.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/circuit/ipmoduleLibrary.h"
#include "quor/model/testing/FakeCanvasHost.h"
#include "quor/sim/WorkerInterpreterClient.h"
#include "quor/sim/testing/RecordingTextDisplayPort.h"

namespace quor {
namespace {

const std::string Library = "Corvane A";

// Overwrites the five codes of each used cell with 99, so that codes left over from loading cannot
// pass for freshly decoded or calculated ones.
void scramble(Circuit& c) {
  for (int i = 0; i < c.getUsedCellCount(); ++i) {
    for (int k = 0; k < 5; ++k) c.setCapValue(i, k, 99);
  }
}

TEST(SampleLibraryCalc, EveryModuleComputesItsBitStreamCodesAtItsDefaults) {
  testing::FakeCanvasHost host;
  CCanvas canvas(host);
  platform::InterpreterWorker worker;
  worker.setExecutableDirectory(BIN_DIR);
  WorkerInterpreterClient client(worker, canvas.getWindowHandle());
  // The circuits are given only the canvas, so the client has to be set on it before doFunctions
  // runs.
  canvas.setInterpreterClient(&client);
  platform::testing::ScopedRecordingSink sink;
  testing::ScopedRecordingTextDisplayPort display;

  // A directory iterator promises no order; the set sorts the paths, so the modules are tested in
  // the same order each time.
  std::set<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(RUN_LAYOUT_DIR) + "/libraries/" + Library)) {
    if (entry.path().extension() == ".amm") files.insert(entry.path().string());
  }
  // Also keeps an empty folder from passing, since the loop below would then check nothing. The
  // number has to change when a module joins or leaves the library.
  ASSERT_EQ(files.size(), 7u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string entry = ipmoduleEntryOfFile(file);
    Circuit c(canvas);
    ASSERT_EQ(c.loadIPmodule(START_DIR, Library, entry, ""), "");
    c.setNames(Library, entry);
    c.setClockFrequencies(1000.0f, 1000.0f, 1000.0f, 1000.0f);
    // What the bit streams say, decoded afresh.
    Circuit expected(canvas);
    ASSERT_EQ(expected.loadIPmodule(START_DIR, Library, entry, ""), "");
    scramble(expected);
    for (int i = 0; i < expected.getUsedCellCount(); ++i) expected.loadCellRamArrays(i);

    scramble(c);
    {
      // The guard lives only in this block, so the start directory is the current one just for the
      // calculation.
      platform::CurrentDirectoryGuard current(START_DIR);
      EXPECT_EQ(c.doFunctions(false), "");
    }
    for (int i = 0; i < c.getUsedCellCount(); ++i) {
      for (int k = 0; k < 5; ++k) {
        // Both circuits were scrambled: one got its codes back by decoding, the other by running
        // its functions. They agree only if the equations at default parameters reproduce the
        // stored codes.
        EXPECT_EQ(c.getCapValue(i, k), expected.getCapValue(i, k)) << "cell " << i << " code " << k;
      }
    }
    for (int k = 0; k < c.getParamCount(); ++k) EXPECT_EQ(c.getResultValue(k), 0) << k;
    EXPECT_EQ(c.getResultCount(), c.getParamCount());
  }
  // Return values alone could hide a reported problem, so no message box and no Text Display may
  // have appeared during the modules' runs either.
  EXPECT_TRUE(sink.shown().empty());
  EXPECT_TRUE(display.shown().empty());
}

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::chrono::milliseconds took{};
};

// Reads in binary so the bytes arrive unchanged; a file that cannot be opened gives an empty
// string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ammcalc with the arguments, run in the start directory of the run layout.
ToolRun ammcalc(const std::string& arguments) {
  // ctest runs the tests of this file side by side.
  const std::string stem = ::testing::TempDir() + "ammcalc-" + std::to_string(::getpid());
  const std::string out = stem + ".out";
  const std::string err = stem + ".err";
  // The arguments go to the shell as they are, so callers quote their own paths; the directories
  // put in here must not contain a single quote. With && the tool is not started when the cd
  // fails.
  const std::string command = "cd '" + std::string(START_DIR) + "' && '" + BIN_DIR + "/ammcalc' " +
                              arguments + " >'" + out + "' 2>'" + err + "'";
  ToolRun run;
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  // The time covers the shell's start as well as the tool, and the steady clock is not moved by
  // changes to the system time.
  run.took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // On POSIX, system() returns a wait status, from which the exit code has to be extracted. A run
  // that did not exit normally has none and gets -1, which no expected code matches.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = slurp(out);
  run.err = slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

TEST(AmmCalc, PrintsTheCalculationOfAModule) {
  using ::testing::HasSubstr;
  const ToolRun g01 = ammcalc("'../libraries/Corvane A/G01.amm' gain=2");
  EXPECT_EQ(g01.exitCode, 0) << g01.err;
  EXPECT_THAT(g01.out, HasSubstr("cell0=0 0 10 20 254 0 127 0\n"));
  EXPECT_THAT(g01.out, HasSubstr("result2=Input Voltage Range:  -1.25 to 1.25 V\n"));

  const ToolRun int01 = ammcalc("--show-codes '../libraries/Corvane A/INT01.amm'");
  EXPECT_EQ(int01.exitCode, 0) << int01.err;
  EXPECT_THAT(int01.out, HasSubstr("value0=9.986\n"));
  EXPECT_THAT(int01.out, HasSubstr("range0=0.62 to 159\nrange1=-45  to  105\n"));
  EXPECT_THAT(int01.out, HasSubstr("returned= 16   0   0   0 255 - \n"));

  const ToolRun sgain = ammcalc("'../libraries/Corvane A/SGAIN.amm'");
  EXPECT_EQ(sgain.exitCode, 0) << sgain.err;
  EXPECT_THAT(sgain.out, HasSubstr("result0=Realised gain: 2.00\n"));

  // At a slower clock the limit derived from it moves.
  const ToolRun slow = ammcalc("--clock 500 '../libraries/Corvane A/INT01.amm'");
  // Both limits are half of the 0.62 to 159 printed above. The upper one is 79.6 and not 79.5
  // because 159 is itself a rounded figure.
  EXPECT_THAT(slow.out, HasSubstr("range0=0.31 to 79.6\n"));
}

TEST(AmmCalc, EndlessEquationsAreAbortedAndReported) {
  const ToolRun run =
      ammcalc(std::string("'") + TEST_SOURCE_DIR + "/../../model/tests/data/amm/calc_endless.amm'");
  EXPECT_EQ(run.exitCode, 1);
  // The limit applies to the whole command, so the endless equation has to be aborted well within
  // three seconds.
  EXPECT_LT(run.took, std::chrono::milliseconds(3000));
  EXPECT_THAT(run.err, ::testing::HasSubstr("Operation Aborted"));
}

TEST(AmmCalc, WrongUsage) {
  // No file, a clock that is not a number and an unknown parameter name each give 2, which sets
  // wrong usage apart from the 1 of a failed calculation.
  EXPECT_EQ(ammcalc("").exitCode, 2);
  EXPECT_EQ(ammcalc("--clock fast '../libraries/Corvane A/G01.amm'").exitCode, 2);
  EXPECT_EQ(ammcalc("'../libraries/Corvane A/G01.amm' nosuch=1").exitCode, 2);
}

}  // namespace
}  // namespace quor
