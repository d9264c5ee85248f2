#include "platform/MouseButtons.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseButtons, OverrideDecidesUntilCleared)
{
    SetMouseButtonDownOverride(true);
    EXPECT_TRUE(IsMouseButtonDown());
    SetMouseButtonDownOverride(false);
    EXPECT_FALSE(IsMouseButtonDown());
    SetMouseButtonDownOverride(std::nullopt);
    // Nobody holds a button on the offscreen platform.
    EXPECT_FALSE(IsMouseButtonDown());
}

} // namespace
