/*
 * An empty gtest case that passes as soon as it runs.
 */
#include <gtest/gtest.h>
TEST(P, P) {}
