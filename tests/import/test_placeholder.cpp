/*
 * Holds one empty test, which passes whenever the test program builds and runs.
 */
#include <gtest/gtest.h>
TEST(Build, Compiles) {}
