#include <gtest/gtest.h>
TEST(ChipShared, Placeholder) {}
