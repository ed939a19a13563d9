// scope_shot: the picture it writes (size, black background, dotted grey grid, the four channel
// colours) and its failures.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/TempDir.h"

namespace {

// Runs the scope_shot program as a child process and judges it from outside, by its exit code, its
// error text and the PNG it leaves. scopeShot builds the shell command and returns both results in
// a ShotRun; the tests then load the picture and count exact pixel colours, or check the refusals.
// Files go into a TempDir made by each test.
struct ShotRun {
  int exitCode = -1;
  std::string err;
};

// The arguments go to the shell as they are, so callers must quote a path themselves. Error output
// is redirected to a file in dir and read back after the child has ended.
ShotRun scopeShot(const platform::testing::TempDir& dir, const std::string& arguments) {
  const std::string err = dir.file("stderr.txt");
  const std::string command =
      "'" + std::string(BIN_DIR) + "/scope_shot' " + arguments + " 2>'" + err + "'";
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only after a normal exit; otherwise the exit code is -1, which no
  // expected value matches.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, platform::testing::readTextFile(err)};
}

TEST(ScopeShot, WritesFourTracesOnBlackUnderTheDottedGrid) {
  platform::testing::TempDir dir;
  const std::string out = dir.file("out.png");
  const ShotRun run = scopeShot(dir, "'" + out + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(out), "PNG"));
  ASSERT_EQ(image.size(), QSize(401, 321));
  // RGB32 pixels read back with full alpha, as qRgb builds them, so whole values can be compared.
  image = image.convertToFormat(QImage::Format_RGB32);

  const QRgb black = qRgb(0, 0, 0), grey = qRgb(102, 102, 102);
  const QRgb channels[4] = {qRgb(255, 0, 255), qRgb(51, 255, 51), qRgb(102, 255, 255),
                            qRgb(255, 255, 51)};
  int blacks = 0, counts[4] = {};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      blacks += pixel == black;
      for (int c = 0; c < 4; ++c) counts[c] += pixel == channels[c];
      // Grey lies on the grid lines only.
      if (pixel == grey) {
        EXPECT_TRUE(x % 40 == 0 || y % 40 == 0) << x << "," << y;
      }
    }
  EXPECT_GT(blacks, image.width() * image.height() * 3 / 4);
  for (int c = 0; c < 4; ++c) EXPECT_GT(counts[c], 300) << "CH" << c + 1;

  // Lines every 40 pixels (9 rows, 11 columns: a 10 x 8 grid), dotted: grey and black alternate.
  for (int y = 0; y <= 320; y += 40) {
    int greys = 0, gaps = 0;
    for (int x = 0; x < image.width(); ++x) {
      greys += image.pixel(x, y) == grey;
      gaps += image.pixel(x, y) == black;
    }
    // Both counts are needed: a solid line would have no gaps and a missing one no greys.
    EXPECT_GT(greys, 100) << "row " << y;
    EXPECT_GT(gaps, 100) << "row " << y;
  }
  for (int x = 0; x <= 400; x += 40) {
    int greys = 0;
    for (int y = 0; y < image.height(); ++y) greys += image.pixel(x, y) == grey;
    EXPECT_GT(greys, 80) << "column " << x;
  }
}

TEST(ScopeShot, RefusesAnUnwritablePathAndAWrongCommandLine) {
  platform::testing::TempDir dir;
  // The folder does not exist, so the file cannot be created; the blanks in its name also need the
  // quotes.
  const std::string out = dir.file("no such folder/out.png");
  const ShotRun run = scopeShot(dir, "'" + out + "'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("scope_shot: cannot write " + out), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(out));

  // Code 2 stands for a wrong command line, against 1 for a failed write. Unquoted, the two names
  // below reach the program as two arguments.
  EXPECT_EQ(scopeShot(dir, "").exitCode, 2);
  EXPECT_EQ(scopeShot(dir, "a.png b.png").exitCode, 2);
}

}  // namespace
