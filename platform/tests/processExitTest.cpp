#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

#include "platform/processExit.h"

namespace platform {
namespace {

TEST(ProcessExitDeathTest, EndsTheProcessWithCodeOne) {
  EXPECT_EXIT(exitProcess(1), ::testing::ExitedWithCode(1), "");
}

TEST(ProcessExitDeathTest, EndsTheProcessWithCodeTwo) {
  EXPECT_EXIT(exitProcess(2), ::testing::ExitedWithCode(2), "");
}

// What the binding boxes wrote must not be lost in a buffer when the process ends.
TEST(ProcessExitDeathTest, FlushesTheStandardStreams) {
  EXPECT_EXIT(
      {
        static char buffer[256];
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
        std::fputs("buffered C text;", stderr);
        std::cerr << "stream text";
        exitProcess(2);
      },
      ::testing::ExitedWithCode(2), "buffered C text;stream text");
}

}  // namespace
}  // namespace platform
