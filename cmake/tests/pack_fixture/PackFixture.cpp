// Cases for the test pack check (cmake/tests/TestPacks.cmake): small suites that share a pack, one
// bigger than a pack, a long one whose cases run alone, and value-parameterised cases.
#include <gtest/gtest.h>

TEST(Small, One) {}
TEST(Small, Two) {}
TEST(Wide, A) {}
TEST(Wide, B) {}
TEST(Wide, C) {}
TEST(Wide, D) {}
TEST(Wide, E) {}
TEST(Long, First) {}
TEST(Long, Second) {}
TEST(Tail, Only) {}

class Valued : public ::testing::TestWithParam<int> {};
TEST_P(Valued, Holds) { EXPECT_GE(GetParam(), 0); }
INSTANTIATE_TEST_SUITE_P(Some, Valued, ::testing::Values(0, 1, 2));
