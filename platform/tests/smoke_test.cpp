/*
 * Checks that formatNumber writes a decimal point, not a comma.
 */
#include <gtest/gtest.h>

#include "platform/numbers.h"

TEST(Numbers, FormatsInTheCLocale) { EXPECT_EQ(platform::formatNumber("%.1f", 3.5), "3.5"); }
