/*
 * Adds two items to a new string list and checks that it counts both.
 */
#include "Classes.h"

#include <gtest/gtest.h>

TEST(StringListSmoke, AddsAndCounts) {
    TStringList list;
    list.Add("b");
    list.Add("a");
    EXPECT_EQ(list.Count(), 2);
}
