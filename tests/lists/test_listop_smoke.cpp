/*
 * Checks a single case: a minus just before the digits is taken as the sign.
 */
#include "ListOp.h"

#include <gtest/gtest.h>

TEST(ListOpSmoke, ExtractsANumber) { EXPECT_EQ(ExtractNumber("item-12"), -12); }
