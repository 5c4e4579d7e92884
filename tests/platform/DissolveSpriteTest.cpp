#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/DissolveSprite.h"

namespace {

using platform::DissolveSprite;
using platform::NoiseMap;

struct MaskCase {
    std::string name;
    float noise;
    float level;
    float alpha;
    // -1: not checked.
    float burn;
};

class DissolveMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DissolveMask, ShowsWhatIsAboveTheThresholdWithARimWhereItPasses) {
    const MaskCase& c = GetParam();
    const DissolveSprite::Corner corner = DissolveSprite::Mask(c.noise, c.level, 0.1f);
    EXPECT_NEAR(corner.alpha, c.alpha, 1e-4f);
    if (c.burn >= 0) {
        EXPECT_NEAR(corner.burn, c.burn, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corners, DissolveMask,
    ::testing::Values(MaskCase{"DarkestWholeAtTheStart", 0, 0, 1, 0},
                      MaskCase{"LightestWholeAtTheStart", 1, 0, 1, 0},
                      MaskCase{"LightestGoneAtTheEnd", 1, 1, 0, -1},
                      MaskCase{"DarkestGoneAtTheEnd", 0, 1, 0, -1},
                      // Halfway the threshold is 0.5: well above it shows plain, below is gone.
                      MaskCase{"LightKeptHalfway", 0.9f, 0.5f, 1, 0},
                      MaskCase{"DarkGoneHalfway", 0.2f, 0.5f, 0, -1},
                      // On the threshold: whole, in the rim's full colour.
                      MaskCase{"OnTheThresholdBurns", 0.5f, 0.5f, 1, 1},
                      // Half a rim below it: half faded.
                      MaskCase{"JustBelowFades", 0.45f, 0.5f, 0.5f, 1}),
    [](const ::testing::TestParamInfo<MaskCase>& testCase) { return testCase.param.name; });

TEST(NoiseMapTest, SamplesBlendBetweenPixelsAndWrapAtTheEdges) {
    // Two pixels across: black then white.
    const NoiseMap map(2, 1, {0, 1});
    EXPECT_NEAR(map.Sample(0.25f, 0.5f), 0, 1e-5f);
    EXPECT_NEAR(map.Sample(0.75f, 0.5f), 1, 1e-5f);
    EXPECT_NEAR(map.Sample(0.5f, 0.5f), 0.5f, 1e-5f);
    // Past the right edge it comes round to the black pixel again.
    EXPECT_NEAR(map.Sample(1.25f, 0.5f), 0, 1e-5f);
    EXPECT_NEAR(map.Sample(1.0f, 0.5f), 0.5f, 1e-5f);
}

TEST(NoiseMapTest, AMissingPictureGivesAGeneratedNoiseThatSpansTheWholeRange) {
    const auto map = NoiseMap::Load("/nonexistent/noise.png");
    ASSERT_NE(map, nullptr);
    float low = 1;
    float high = 0;
    for (int y = 0; y < map->height(); ++y) {
        for (int x = 0; x < map->width(); ++x) {
            const float value = map->Sample((static_cast<float>(x) + 0.5f) / map->width(),
                                            (static_cast<float>(y) + 0.5f) / map->height());
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    EXPECT_NEAR(low, 0, 1e-4f);
    EXPECT_NEAR(high, 1, 1e-4f);
    EXPECT_EQ(NoiseMap::Load("/nonexistent/noise.png"), map) << "loaded once per path";
}

TEST(NoiseMapTest, MismatchedValuesFallBackToAPlainMiddleGrey) {
    const NoiseMap map(4, 4, {0.1f, 0.2f});
    EXPECT_NEAR(map.Sample(0.3f, 0.7f), 0.5f, 1e-6f);
}

}  // namespace
