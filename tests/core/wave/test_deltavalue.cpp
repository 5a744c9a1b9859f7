/*
 * Checks that Set returns the new value, moves the old one to previous and keeps the step between
 * them as difference.
 */
#include "core/wave/deltavalue.h"

#include <gtest/gtest.h>

TEST(DeltaValue, StartsAtZeroAndFollowsEachStep) {
    DeltaValue d;
    EXPECT_EQ(d.current, 0.0);
    EXPECT_EQ(d.previous, 0.0);
    EXPECT_EQ(d.difference, 0.0);

    EXPECT_EQ(d.Set(5.0), 5.0);
    EXPECT_EQ(d.difference, 5.0);
    EXPECT_EQ(d.Set(8.0), 8.0);
    EXPECT_EQ(d.current, 8.0);
    EXPECT_EQ(d.previous, 5.0);
    EXPECT_EQ(d.difference, 3.0);
}
