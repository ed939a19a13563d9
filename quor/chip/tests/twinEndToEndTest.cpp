// A twin design made by gestures, saved, read into a new model: the same files, the same download.

#include <gtest/gtest.h>

#include <filesystem>

#include "chipEditSupport.h"
#include "downloadSupport.h"
#include "platform/lineReader.h"
#include "platform/paths.h"
#include "quor/chip/ConfigOutput.h"
#include "quor/chip/configFiles.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

namespace fs = std::filesystem;

// The eight forms of the model's design, written into dir; by name.
std::map<std::string, std::string> writeForms(ChipModel& chip, const std::string& dir) {
  // The forms go into the current directory, so the guard makes dir current only while they are
  // written. It ends before the files are read, so that dir, even if relative, is again looked up
  // from where the caller stood.
  fs::create_directories(dir);
  {
    const platform::CurrentDirectoryGuard here(dir);
    for (int code = 5; code <= 12; ++code) chip.writeConfigFile(code);
  }
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = readText(entry.path().string());
  }
  return files;
}

// The parameter is the number of the model, 2 or 3.
class TwinEndToEnd : public ::testing::TestWithParam<int> {};

TEST_P(TwinEndToEnd, SavedReadWrittenAndDownloaded) {
  const int model = GetParam();
  FakeChip device({0xC0});
  ASSERT_FALSE(device.device().empty());
  // Declared outside the block because they carry the first model's results past the end of its
  // bench.
  std::string design;
  std::map<std::string, std::string> built;
  std::string image;
  {
    // This bench lives in a block of its own, since only one may have its recorders installed at a
    // time.
    ChipBench bench(twinOptions(), twinMaker(model));
    buildDemo(bench, model);
    ASSERT_EQ(bench.parts().files.writeCircuitFile(design), 1);
    // Only the name demo counts here, as it names the written forms; the directory in the path is
    // not used.
    bench.chip().setPathName("/d/demo.ckt");
    image = bench.parts().config.buildConfigImage();
    built = writeForms(bench.chip(), bench.startDirectory() + "/../built");
  }
  ChipBench bench(portsIni(device.device()), twinMaker(model));
  const std::string path = bench.startDirectory() + "/../demo.ckt";
  writeText(path, design);
  bench.chip().setPathName(path);
  platform::LineReader in(path, 256);
  ASSERT_EQ(bench.parts().files.readCircuitFile(in), 1);
  const std::map<std::string, std::string> read = writeForms(bench.chip(), path + ".out");
  ASSERT_EQ(read.size(), 8u);
  // Compares names and contents of all eight forms at once, so anything lost in saving or reading
  // that affects the configuration shows up.
  EXPECT_EQ(read, built);
  const std::vector<std::uint8_t> bytes = imageBytes(image);
  EXPECT_EQ(read.at("demo.bin"), std::string(bytes.begin(), bytes.end()));

  prepare(bench);
  bench.chip().downloadConfig(0);
  // Without its line ends the hex text is exactly the image as it goes over the wire, so the
  // download can be checked against the saved file.
  std::string ahf;
  for (char c : read.at("demo.ahf")) {
    if (c != '\r' && c != '\n') ahf += c;
  }
  const std::string sent = "\x02" + ahf + "\x03\x0A";
  EXPECT_EQ(device.received(sent.size()), sent);
  EXPECT_TRUE(bench.sink.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Models, TwinEndToEnd, ::testing::Values(2, 3));

}  // namespace
}  // namespace quor::testing
