/*
 * Checks where loadLibrary looks for a library and what it reports when it fails. Two builds of
 * one probe library share a file name: the one beside the executable answers 7, the other 42, so
 * calling the probe tells which file was loaded. The fixture makes a temporary folder with the 42
 * build the current directory. Loaded libraries stay in the process, so the tests that load
 * further copies give each a file name of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/loader.h"
#include "platform/paths.h"
#include "testSupport.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using tests::TempDir;

const std::string ProbeName = "libplatform_probe.so";
// Built from ProbeName, which must stay above it: globals in one file are initialised in the order
// they are written.
const std::string Probe42 = std::string(PROBE42_DIR) + "/" + ProbeName;

int probeValue(const LoadedLibrary& library) {
  ResolvedSymbol symbol = resolveSymbol(library.handle, "probeValue");
  EXPECT_TRUE(symbol) << symbol.error;
  // A missing symbol gives -1, which neither build answers, so the caller's comparison fails
  // instead of a null address being called.
  if (!symbol) return -1;
  // The cast is unchecked: the library's function must really take nothing and return an int.
  return reinterpret_cast<int (*)()>(symbol.address)();
}

// A temporary current directory holding the build of the probe that answers 42.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Probe42)) << Probe42;
    fs::copy_file(Probe42, dir_.file(ProbeName));
    // If the directory had not changed, a bare name would be looked up in the wrong place and the
    // tests would prove nothing.
    ASSERT_TRUE(guard_.changed());
  }

  TempDir dir_;
  // Must stay below dir_: it needs that folder's path when it is made, and is destroyed before it,
  // since members go in reverse order.
  CurrentDirectoryGuard guard_{dir_.path()};
};

// One test, because loading is for good: only the first run in a process (ctest gives each test
// a process of its own) sees the library not loaded yet.
TEST_F(LoaderTest, BareNameLoadsTheCopyBesideTheExecutableFirst) {
  static bool firstRun = true;
  if (firstRun) {
    EXPECT_FALSE(isLoaded(ProbeName));
  }
  firstRun = false;
  LoadedLibrary library = loadLibrary(ProbeName);
  ASSERT_TRUE(library) << library.error;
  // The copy in the current directory has the same name, so both the path and the answer 7 are
  // needed to show which one won.
  EXPECT_TRUE(fs::equivalent(library.path, fs::path(BIN_DIR) / ProbeName)) << library.path;
  EXPECT_EQ(probeValue(library), 7);
  EXPECT_TRUE(isLoaded(ProbeName));
  // The same name again gives the same library.
  LoadedLibrary again = loadLibrary(ProbeName);
  ASSERT_TRUE(again) << again.error;
  EXPECT_EQ(again.handle, library.handle);
}

TEST_F(LoaderTest, ACopyUnderANameOfItsOwnLoadsFromTheCurrentDirectory) {
  // The probe's usual name would find the copy beside the executable; under this name the current
  // directory is where it is found.
  fs::copy_file(Probe42, dir_.file("libprobe_own.so"));
  EXPECT_FALSE(isLoaded("libprobe_own.so"));
  LoadedLibrary library = loadLibrary("libprobe_own.so");
  ASSERT_TRUE(library) << library.error;
  EXPECT_TRUE(fs::equivalent(library.path, dir_.file("libprobe_own.so"))) << library.path;
  EXPECT_EQ(probeValue(library), 42);
  EXPECT_TRUE(isLoaded("libprobe_own.so"));
}

TEST_F(LoaderTest, ANameWithASlashLoadsThatFile) {
  fs::copy_file(Probe42, dir_.file("libprobe_slash.so"));
  LoadedLibrary library = loadLibrary("./libprobe_slash.so");
  ASSERT_TRUE(library) << library.error;
  // With a slash the path comes back exactly as it was passed, not made absolute.
  EXPECT_EQ(library.path, "./libprobe_slash.so");
  EXPECT_EQ(probeValue(library), 42);

  fs::create_directory(dir_.file("sub"));
  fs::copy_file(Probe42, dir_.file("sub/libprobe_absolute.so"));
  // An absolute path works the same way, whatever the current directory is.
  LoadedLibrary absolute = loadLibrary(dir_.file("sub/libprobe_absolute.so"));
  ASSERT_TRUE(absolute) << absolute.error;
  EXPECT_EQ(probeValue(absolute), 42);
}

TEST_F(LoaderTest, AMissingFileGivesAnErrorNamingIt) {
  EXPECT_FALSE(isLoaded("libplatform_no_such_probe.so"));
  LoadedLibrary library = loadLibrary("libplatform_no_such_probe.so");
  EXPECT_FALSE(library);
  EXPECT_EQ(library.handle, nullptr);
  EXPECT_NE(library.error.find("libplatform_no_such_probe.so"), std::string::npos) << library.error;
  // dlerror's own words come along.
  EXPECT_NE(library.error.find("cannot open shared object file"), std::string::npos)
      << library.error;

  // For a path with a slash the error has to hold the whole path, not just the file name.
  LoadedLibrary withSlash = loadLibrary(dir_.file("missing/libx.so"));
  EXPECT_FALSE(withSlash);
  EXPECT_NE(withSlash.error.find(dir_.file("missing/libx.so")), std::string::npos)
      << withSlash.error;
}

TEST_F(LoaderTest, AMissingSymbolGivesAnErrorNamingIt) {
  fs::copy_file(Probe42, dir_.file("libprobe_symbol.so"));
  LoadedLibrary library = loadLibrary("libprobe_symbol.so");
  ASSERT_TRUE(library) << library.error;
  // The library itself has loaded, so this failure belongs to the lookup alone: a null address
  // together with an error text.
  ResolvedSymbol symbol = resolveSymbol(library.handle, "noSuchProbeFunction");
  EXPECT_FALSE(symbol);
  EXPECT_EQ(symbol.address, nullptr);
  EXPECT_NE(symbol.error.find("noSuchProbeFunction"), std::string::npos) << symbol.error;
  EXPECT_NE(symbol.error.find("undefined symbol"), std::string::npos) << symbol.error;
}

TEST(Loader, ExecutableDirectoryIsTheBinFolder) {
  // Compared as folders, since the two paths may be spelled differently.
  EXPECT_TRUE(fs::equivalent(executableDirectory(), BIN_DIR)) << executableDirectory();
}

}  // namespace
}  // namespace platform
