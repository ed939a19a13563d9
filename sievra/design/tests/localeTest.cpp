// Runs in a process of its own: the locale stays switched for every test in it.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "sievra/design/designPipeline.h"
#include "testSupport.h"

namespace sievra::design {
namespace {

// Puts the process under a locale with a decimal comma, which the C library's number reading and
// printing would follow.
class CommaDecimalLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here keeps the test body from running, so a missing locale cannot pass
    // unnoticed under "C".
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (scripts/install-deps generates it)";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaDecimalLocale, NumbersAndTableIgnoreTheLocale) {
  EXPECT_EQ(parseParameter("3.5"), 3.5);
  // The comma ends the number, which leaves 3.
  EXPECT_EQ(parseParameter("3,5"), 3.0);
  EXPECT_EQ(runPipeline(testing::defaults(BandPass, Elliptic)).ipmoduleTable,
            "IPmodule\tType\t\tFo-Khz\tDC Gn\tHF Gn\tQ\r\n"
            "1     F08   BandStop HiQ \t2.11  \t0.0859\t0.488 \t5.2   \r\n"
            "2     F08   BandStop HiQ \t9.46  \t2.78  \t0.488 \t5.2   \r\n"
            "3     F06   BandPass HiQ \t4.47  \t0.488 \t\t1.78  \r\n");
}

}  // namespace
}  // namespace sievra::design
