/*
 * Checks how a requested window size is fitted to a limit of 8192 pixels a side.
 */
#include <gtest/gtest.h>

#include "platform/WindowRenderer.h"

namespace {

using platform::WindowSize;
using platform::WithinWindowLimits;

TEST(WindowLimits, ASizeWithinTheLimitIsKept) {
    EXPECT_EQ(WithinWindowLimits({720, 1280}), (WindowSize{720, 1280}));
    EXPECT_EQ(WithinWindowLimits({8192, 8192}), (WindowSize{8192, 8192}));
}

TEST(WindowLimits, ALargerSizeShrinksKeepingItsShape) {
    EXPECT_EQ(WithinWindowLimits({32767, 32767}), (WindowSize{8192, 8192}));
    EXPECT_EQ(WithinWindowLimits({16384, 8192}), (WindowSize{8192, 4096}));
    // The longer side sets the scale: 100 * 8192 / 40000 is 20.48, which becomes 20.
    EXPECT_EQ(WithinWindowLimits({100, 40000}), (WindowSize{20, 8192}));
    EXPECT_EQ(WithinWindowLimits({1, 1000000}), (WindowSize{1, 8192})) << "never below a pixel";
}

}  // namespace
