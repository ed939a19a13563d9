// runFunction end to end. The registry, its additional libraries and the SHOW setting live for
// the whole process, so every scenario runs in a child process of its own.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/testing/recordingMessageSink.h"
#include "ravelin/ravelin.h"
#include "transferDataImpl.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedRecordingSink;
using ravelin::TransferDataImpl;

// Drives runFunction with filled records and checks the codes, texts and flags it leaves in them.
// Each test gets a temporary start directory, writes quordata/macros.ini there when it needs
// settings, and then runs its calculations in a forked child whose current directory is that start
// directory. Results come back to the parent only as an exit status, so a scenario's own checks
// print in the child. The two tests that expect the process to end use EXPECT_EXIT, which brings
// its own child. This library supplies the macros that shadow or extend the built-in ones.
const std::string TestMacros = std::string(BIN_DIR) + "/libtestmacros.so";
const double NaN = std::numeric_limits<double>::quiet_NaN();

bool loaded(const std::string& path) {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
  // load it.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

class RavelinDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ravelin-dispatch-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why it gets the string's writable
    // buffer and the result is read from pattern afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    startDirectory_ = pattern;
    fs::create_directory(startDirectory_ / "quordata");
  }

  // Runs in the parent alone, since a scenario's child leaves through _exit, so the directory is
  // removed once, after the child has finished.
  void TearDown() override { fs::remove_all(startDirectory_); }

  void writeIni(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next calculation reads it. A second call replaces the earlier contents.
    std::ofstream(startDirectory_ / "quordata" / "macros.ini") << text;
  }

  // Runs `scenario` in a fresh child process with the start directory current; its failures
  // are printed there and fail this test here.
  void inFreshProcess(const std::function<void()>& scenario) {
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      {
        // The guard has a block of its own because _exit runs no destructors. A failed ASSERT
        // inside the scenario returns from the scenario alone, so the exit status below is still
        // set.
        platform::CurrentDirectoryGuard inStart(startDirectory_.string());
        scenario();
      }
      // _exit does not flush stdio, so the failure messages must be written out here. Leaving this
      // way also keeps the child from going on to run the remaining tests.
      std::fflush(nullptr);
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED comes first so that a child killed by a signal, as in a crash, counts as a failure
    // too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the scenario failed in its own process (see above)";
  }

  // A calculation as the designer sends it.
  static void run(TransferDataImpl& record, const char* function, int x, int y,
                  const std::vector<double>& parameters) {
    record.setFunctionName(function);
    record.setCell(x, y);
    record.setParameterCount(static_cast<unsigned int>(parameters.size()));
    for (unsigned int k = 0; k < parameters.size(); ++k) {
      record.setParameter(k, parameters[k]);
      // A recognisable text, so that a test can tell whether a macro left it alone.
      record.setRangeText(k, "limits");
      record.setLimitText(k, "limits");
    }
    // This clock is what the null macro reports as 1.00 MHz.
    record.setClock(1e6);
    runFunction(record);
  }

  fs::path startDirectory_;
};

// A parameter of 25 comes back unadjusted as 25.0, while 200 is cut to 105.0 in both the text and
// the parameter itself, and is flagged. The codes count as valid although all five are zero.
TEST_F(RavelinDispatch, NullMacroIsValidAtAnyCellWithAnyCaseOfItsName) {
  inFreshProcess([] {
    TransferDataImpl record;
    run(record, "MACRO_null", 2, 3, {25});
    EXPECT_EQ(record.getFunctionFound(), 1);
    EXPECT_EQ(record.getCapacitorsValid(), 1);
    EXPECT_STREQ(record.getValueText(0), "25.0");
    EXPECT_EQ(record.getAdjusted(0), 0);
    EXPECT_STREQ(record.getRangeText(0), "limits");
    ASSERT_EQ(record.getResultCount(), 1);
    EXPECT_STREQ(record.getResultLine(0), "Max. Clock Freq.:  1.00 MHz");
    EXPECT_EQ(record.getCA() + record.getCB() + record.getCC() + record.getCD() + record.getCI(),
              0);

    TransferDataImpl hot;
    run(hot, "macro_T2", 0, 0, {200});
    EXPECT_EQ(hot.getCapacitorsValid(), 1);
    EXPECT_STREQ(hot.getValueText(0), "105.0");
    EXPECT_EQ(hot.getParameter(0), 105.0);
    EXPECT_EQ(hot.getAdjusted(0), 1);
  });
}

// Halves round up, so 2.5 becomes 3. Rounding alone does not set the adjusted flag; clamping does,
// as for 300 to 255 and -3 to 0.
TEST_F(RavelinDispatch, RawCodesRoundAndClamp) {
  inFreshProcess([] {
    TransferDataImpl record;
    run(record, "macro_RawCodes", 5, 7, {1, 2.4, 2.5, 300, -3});
    EXPECT_EQ(record.getCapacitorsValid(), 1);
    EXPECT_EQ(record.getCA(), 1);
    EXPECT_EQ(record.getCB(), 2);
    EXPECT_EQ(record.getCC(), 3);
    EXPECT_EQ(record.getCD(), 255);
    EXPECT_EQ(record.getCI(), 0);
    const char* texts[] = {"1", "2", "3", "255", "0"};
    const int adjusted[] = {0, 0, 0, 1, 1};
    for (unsigned int k = 0; k < 5; ++k) {
      EXPECT_STREQ(record.getValueText(k), texts[k]) << k;
      EXPECT_EQ(record.getAdjusted(k), adjusted[k]) << k;
    }
    EXPECT_EQ(record.getResultCount(), 0);
  });
}

TEST_F(RavelinDispatch, NaNParameterLeavesTheCodesInvalid) {
  inFreshProcess([] {
    TransferDataImpl null;
    run(null, "macro_NULL", 0, 0, {NaN});
    EXPECT_EQ(null.getFunctionFound(), 1);
    EXPECT_EQ(null.getCapacitorsValid(), 0);
    EXPECT_EQ(null.getAdjusted(0), 1);
    EXPECT_STREQ(null.getValueText(0), "");
    EXPECT_EQ(null.getResultCount(), 0);
    EXPECT_STREQ(null.getResultLine(0), "");

    TransferDataImpl raw;
    // One NaN among five parameters spoils the whole calculation: the four usable values get no
    // text and no code either, but the adjusted flag is set for the NaN entry alone.
    run(raw, "macro_RawCodes", 0, 0, {1, NaN, 3, 4, 5});
    EXPECT_EQ(raw.getFunctionFound(), 1);
    EXPECT_EQ(raw.getCapacitorsValid(), 0);
    EXPECT_EQ(raw.getAdjusted(0), 0);
    EXPECT_EQ(raw.getAdjusted(1), 1);
    for (unsigned int k = 0; k < 5; ++k) EXPECT_STREQ(raw.getValueText(k), "") << k;
    EXPECT_EQ(raw.getCA() + raw.getCB() + raw.getCC() + raw.getCD() + raw.getCI(), 0);
  });
}

TEST_F(RavelinDispatch, UnknownNamesAndNotQuiteScriptsAreNotFound) {
  writeIni("[CAPACITORS]\nSHOW=1\n");
  inFreshProcess([] {
    ScopedRecordingSink sink;  // no box for a name that is not found
    // Near misses: a script ending without its dot, an ending with a letter too many, an
    // unregistered macro, an empty name and a trailing space, which is not trimmed.
    for (const char* name : {"amm", "x.AMMX", "macro_G7", "", "macro_G1 "}) {
      TransferDataImpl record;
      run(record, name, 0, 0, {});
      EXPECT_EQ(record.getFunctionFound(), 0) << name;
      EXPECT_EQ(record.getCapacitorsValid(), 0) << name;
    }
    EXPECT_TRUE(sink.shown().empty());
  });
}

// The first macro name looked up loads the additional libraries; a script name does not. The two
// runs must therefore stay in this order, as the library remains loaded after the second. The 42
// comes from the library's own macro_G1.
TEST_F(RavelinDispatch, ScriptIsFoundWithoutBuildingTheRegistry) {
  writeIni("[ADDITIONAL_DLLS]\nNUMBER=1\nDLL1=libtestmacros.so\n");
  inFreshProcess([] {
    TransferDataImpl script;
    run(script, "g.AMM", 0, 0, {});
    EXPECT_EQ(script.getFunctionFound(), 1);
    EXPECT_EQ(script.getCapacitorsValid(), 0);
    EXPECT_FALSE(loaded(TestMacros));

    TransferDataImpl macro;
    run(macro, "macro_G1", 0, 0, {1});
    EXPECT_TRUE(loaded(TestMacros));
    EXPECT_EQ(macro.getCA(), 42);
  });
}

TEST_F(RavelinDispatch, ShowBoxFollowsFoundNamesOnly) {
  writeIni("[CAPACITORS]\nSHOW=1\n");
  inFreshProcess([] {
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    TransferDataImpl unknown;
    run(unknown, "macro_nothing", 2, 3, {});
    EXPECT_TRUE(sink.shown().empty());

    // The macro's and the script's own boxes (missing tables, missing script) come first.
    auto capacitorBoxes = [&sink] {
      // Picking boxes by caption keeps the count independent of how many other boxes a macro or
      // script shows first.
      std::vector<platform::MessageBox> boxes;
      for (const auto& box : sink.shown()) {
        if (box.caption == "Capacitor values") boxes.push_back(box);
      }
      return boxes;
    };
    TransferDataImpl record;
    run(record, "macro_G2", 2, 3, {});
    ASSERT_EQ(capacitorBoxes().size(), 1u);
    EXPECT_EQ(sink.shown().back().caption, "Capacitor values");
    EXPECT_EQ(capacitorBoxes()[0].text,
              "Cell(2,3)\r\nCA = 0\r\nCB = 0\r\nCC = 0\r\nCD = 0\r\nCI = 0");

    TransferDataImpl script;
    run(script, "filter.amm", 1, 0, {});
    ASSERT_EQ(capacitorBoxes().size(), 2u);
    // Eleven characters cover the cell line with its line break.
    EXPECT_EQ(sink.shown().back().text.substr(0, 11), "Cell(1,0)\r\n");
  });
}

TEST_F(RavelinDispatch, ShowSwitchedOnTakesEffectButNeverOff) {
  writeIni("[CAPACITORS]\nSHOW=0\n");
  // The file is rewritten between calculations of one process, so the second run shows that the
  // setting is read again while it is off. The third adds another box although the file says 0.
  inFreshProcess([this] {
    ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    TransferDataImpl first;
    run(first, "macro_NULL", 0, 0, {20});
    EXPECT_EQ(sink.shown().size(), 0u);

    writeIni("[CAPACITORS]\nSHOW=1\n");
    TransferDataImpl second;
    run(second, "macro_NULL", 0, 0, {20});
    EXPECT_EQ(sink.shown().size(), 1u);

    writeIni("[CAPACITORS]\nSHOW=0\n");
    TransferDataImpl third;
    run(third, "macro_NULL", 0, 0, {20});
    EXPECT_EQ(sink.shown().size(), 2u);
  });
}

TEST_F(RavelinDispatch, AdditionalLibraryShadowsAndAddsUntilTheFirstEmptyKey) {
  // The empty DLL2 ends the list even though NUMBER is 3. Were DLL3 reached, the missing library
  // would end the child and fail the test.
  writeIni("[ADDITIONAL_DLLS]\nNUMBER=3\nDLL1=libtestmacros.so\nDLL2=\nDLL3=libmissing-never.so\n");
  inFreshProcess([] {
    TransferDataImpl g1;
    run(g1, "MACRO_g1", 1, 1, {1});
    EXPECT_EQ(g1.getFunctionFound(), 1);
    EXPECT_EQ(g1.getCapacitorsValid(), 1);
    EXPECT_EQ(g1.getCA(), 42);
    ASSERT_EQ(g1.getResultCount(), 1);
    EXPECT_STREQ(g1.getResultLine(0), "override");

    TransferDataImpl extra;
    run(extra, "macro_EXTRA", 0, 0, {});
    EXPECT_EQ(extra.getFunctionFound(), 1);
    EXPECT_EQ(extra.getCA(), 1);

    // The built-ins are all still there.
    TransferDataImpl raw;
    run(raw, "macro_RawCodes", 0, 0, {9, 9, 9, 9, 9});
    EXPECT_EQ(raw.getCA(), 9);
  });
}

TEST_F(RavelinDispatch, MissingLibraryEndsTheProcessWithCode1) {
  writeIni("[ADDITIONAL_DLLS]\nNUMBER=1\nDLL1=libravelin-missing.so\n");
  // The directory is changed in the parent, and the child that EXPECT_EXIT starts inherits it. The
  // expected text is a regular expression matched against the error output, hence the escaped
  // dots.
  platform::CurrentDirectoryGuard inStart(startDirectory_.string());
  EXPECT_EXIT(
      {
        TransferDataImpl record;
        run(record, "macro_NULL", 0, 0, {});
      },
      ::testing::ExitedWithCode(1),
      "Error loading a component file: The required component file, libravelin-missing\\.so, "
      "is missing\\.\r\nPlease make sure that this file is in the directory of the main "
      "program\\.");
}

TEST_F(RavelinDispatch, LibraryWithoutAppendMacrosEndsTheProcessWithCode2) {
  // This library is found, unlike the missing one, so the exit code and the message must differ.
  writeIni("[ADDITIONAL_DLLS]\nNUMBER=1\nDLL1=libnoappend.so\n");
  platform::CurrentDirectoryGuard inStart(startDirectory_.string());
  EXPECT_EXIT(
      {
        TransferDataImpl record;
        run(record, "macro_NULL", 0, 0, {});
      },
      ::testing::ExitedWithCode(2),
      "Error accessing a component function: The component file, libnoappend\\.so, is invalid "
      "or damaged\\.");
}

TEST_F(RavelinDispatch, NoSettingsFileMeansNoBoxesAndNoLibraries) {
  // SetUp created the directory, so it has to go for the settings file's whole path to be absent.
  fs::remove_all(startDirectory_ / "quordata");
  inFreshProcess([] {
    ScopedRecordingSink sink;
    TransferDataImpl record;
    run(record, "macro_M4", 0, 0, {});
    EXPECT_EQ(record.getFunctionFound(), 1);
    EXPECT_TRUE(sink.shown().empty());
    EXPECT_FALSE(loaded(TestMacros));
  });
}

}  // namespace
