// ammdump as a user runs it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "circuitSupport.h"

namespace quor {
namespace {

using ::testing::Contains;

// Runs the built ammdump program through a shell and checks what it prints and how it exits. The
// helper ammdump() builds the command line, collects standard output line by line and decodes the
// wait status into an Output. The tests then compare those lines and the exit code, or load the
// PNG the program wrote and look at its pixels. An exit code of -1 stands for a pipe that could
// not be opened or a process that did not exit normally.
struct Output {
  std::vector<std::string> lines;
  int exitCode = -1;
};

Output ammdump(const std::string& arguments) {
  Output output;
  const std::string command = std::string(BIN_DIR) + "/ammdump " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer{};
  // fgets takes at most 4095 characters at a time, so a longer output line would arrive as several
  // entries; only the piece that ends in a newline has one to strip.
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
    std::string line = buffer.data();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    output.lines.push_back(line);
  }
  const int status = pclose(pipe);
  output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

const std::string Samples = std::string(TEST_SOURCE_DIR) + "/../../../data/libraries/Corvane A/";

TEST(AmmDump, PrintsWhatTheReaderMadeOfAFile) {
  const Output g01 = ammdump(quoted(Samples + "G01.amm"));
  EXPECT_EQ(g01.exitCode, 0);
  for (const char* line :
       {"library Corvane A", "entry (G01) Inverting Gain", "kind MACRO", "version 1",
        "parameters 2", "ports 2 (1 in, 1 out)", "SIMSTEP 0", "boxes 0"}) {
    EXPECT_THAT(g01.lines, Contains(line));
  }
  EXPECT_THAT(g01.lines, Contains(::testing::StartsWith("cell (0,0) 20 20 255 0 255 clock 0")));
  ASSERT_FALSE(g01.lines.empty());
  EXPECT_EQ(g01.lines.back(), "loaded");

  const Output refused = ammdump(quoted(ammFixture("no_version.amm")));
  // Exit code 1 goes with a file that was refused, 2 with arguments that cannot be used.
  EXPECT_EQ(refused.exitCode, 1);
  ASSERT_FALSE(refused.lines.empty());
  EXPECT_EQ(refused.lines.back(), "Version mismatch\\r\\n");

  // The version question, answered No.
  const Output no = ammdump("--want 2 --answer no " + quoted(Samples + "C01.amm"));
  EXPECT_EQ(no.exitCode, 1);
  EXPECT_THAT(no.lines, Contains("boxes 1"));
  EXPECT_EQ(no.lines.back(), "Version mismatch\\r\\n");

  EXPECT_EQ(ammdump("--answer maybe x.amm").exitCode, 2);
  EXPECT_EQ(ammdump("").exitCode, 2);
}

TEST(AmmDump, RendersTheModule) {
  TempDir dir;
  const std::string png = dir.file("f07.png");
  const Output f07 = ammdump("--png " + quoted(png) + " " + quoted(Samples + "F07.amm"));
  EXPECT_EQ(f07.exitCode, 0);
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(768, 537));
  int green = 0;
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // qRgb gives an alpha of 255, so only fully opaque pixels of the exact colour are counted.
      green += p == qRgb(0, 255, 0);
      red += p == qRgb(255, 0, 0);
    }
  }
  EXPECT_GT(green, 500);
  EXPECT_EQ(red, 0);

  // The same path is written again, so the pixel read next comes from this second run.
  ASSERT_EQ(ammdump("--selected --png " + quoted(png) + " " + quoted(Samples + "F07.amm")).exitCode,
            0);
  EXPECT_EQ(QImage(QString::fromStdString(png)).pixel(0, 0), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace quor
