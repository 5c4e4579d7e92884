/*
 * Builds lines from a few points and checks the vertex strips they turn into: one for the body and
 * one for each end cap. A test sets up a VectorLine, calls Draw and then reads the strips from
 * BuildMesh, which works from the points as they stood at that Draw. Positions are judged by
 * looking for a vertex at a given place or by measuring how far a strip reaches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/VectorLine.h"

namespace {

using platform::EndCap;
using platform::Joins;
using platform::LineMesh;
using platform::LineType;
using platform::StripVertex;
using platform::Vector2;
using platform::VectorLine;

bool HasVertexAt(const std::vector<StripVertex>& strip, Vector2 at) {
    return std::any_of(strip.begin(), strip.end(), [at](const StripVertex& vertex) {
        return (vertex.position - at).Length() < 1e-3f;
    });
}

// The extent of a strip along x and across y.
struct Extent {
    float minX, maxX, minY, maxY;
};

Extent ExtentOf(const std::vector<StripVertex>& strip) {
    // Starts inside out, so the first vertex replaces all four bounds. An empty strip keeps them,
    // with minX at 1e9, and so fails the nearness checks below.
    Extent extent{1e9f, -1e9f, 1e9f, -1e9f};
    for (const StripVertex& vertex : strip) {
        extent.minX = std::min(extent.minX, vertex.position.x);
        extent.maxX = std::max(extent.maxX, vertex.position.x);
        extent.minY = std::min(extent.minY, vertex.position.y);
        extent.maxY = std::max(extent.maxY, vertex.position.y);
    }
    return extent;
}

TEST(VectorLine, WeldedBendMeetsAtTheMitre) {
    VectorLine line("bend", {{0, 0}, {100, 0}, {100, 100}}, 20, LineType::Continuous, Joins::Weld);
    line.Draw();
    const LineMesh mesh = line.BuildMesh(nullptr);
    // One pair of vertices for each of the three points: the weld lets both segments share the
    // pair at the bend.
    ASSERT_EQ(mesh.body.size(), 6u);
    // The outer and inner corners of a right-angled bend, half the width out on both edges.
    EXPECT_TRUE(HasVertexAt(mesh.body, {90, 10}));
    EXPECT_TRUE(HasVertexAt(mesh.body, {110, -10}));
    EXPECT_TRUE(mesh.front.empty());
    EXPECT_TRUE(mesh.back.empty());
}

TEST(VectorLine, OnlyTheDrawnPointsShowAndRepeatedPointsDrawNothing) {
    VectorLine line("line", {{0, 0}, {100, 0}}, 10);
    EXPECT_TRUE(line.BuildMesh(nullptr).body.empty()) << "never drawn";
    line.Draw();
    // Moved after Draw and not drawn again. A mesh built from the new point would stand upright
    // and reach only x = 5, half the width.
    line.points.back() = {0, 300};
    EXPECT_FLOAT_EQ(ExtentOf(line.BuildMesh(nullptr).body).maxX, 100);

    VectorLine grown("grown", {{0, 0}, {100, 0}, {100, 0}}, 10, LineType::Continuous, Joins::Weld);
    grown.Draw();
    EXPECT_EQ(grown.BuildMesh(nullptr).body.size(), 4u) << "a segment of no length is skipped";
    VectorLine point("point", {{5, 5}, {5, 5}}, 10);
    point.Draw();
    EXPECT_TRUE(point.BuildMesh(nullptr).body.empty());
}

struct CapCase {
    std::string name;
    float length = 0;
    // Along x: where the body starts and ends, where the head starts; its width.
    float bodyStart = 0;
    float bodyEnd = 0;
    float headStart = 0;
    float headWidth = 0;
};

class ArrowCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(ArrowCaps, CapsSitInsideTheEndsAndTheBodyRunsBetween) {
    const CapCase& c = GetParam();
    const EndCap arrow{.frontOffset = -1,
                       .backOffset = -1,
                       .frontScale = 1,
                       .backScale = 1.6f,
                       .lineTexture = {},
                       .backTexture = {},
                       .frontTexture = {}};
    VectorLine line("path", {{0, 0}, {c.length, 0}}, 50, LineType::Continuous, Joins::Weld);
    line.Draw();
    const LineMesh mesh = line.BuildMesh(&arrow);
    const Extent head = ExtentOf(mesh.back);
    EXPECT_NEAR(head.minX, c.headStart, 1e-3);
    EXPECT_NEAR(head.maxX, c.length, 1e-3) << "the tip is the line's end";
    EXPECT_NEAR(head.maxY - head.minY, c.headWidth, 1e-3);
    EXPECT_NEAR(ExtentOf(mesh.front).minX, 0, 1e-3);
    if (c.bodyEnd > c.bodyStart) {
        EXPECT_NEAR(ExtentOf(mesh.body).minX, c.bodyStart, 1e-3);
        EXPECT_NEAR(ExtentOf(mesh.body).maxX, c.bodyEnd, 1e-3);
        EXPECT_NEAR(ExtentOf(mesh.body).maxY, 25, 1e-3);
    } else {
        EXPECT_TRUE(mesh.body.empty());
    }
}

// A cap is as long as it is wide: 50 at the front and 50 * 1.6 = 80 at the back, so on a length of
// 300 the body runs from 50 to 220. On 65 the two would need 130, so both are halved to 25 and 40,
// meet at x = 25 and leave no body.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ArrowCaps,
    ::testing::Values(CapCase{"LongLine", 300, 50, 220, 220, 80},
                      // Shorter than both caps: they shrink alike to fit, as a growing line's.
                      CapCase{"ShorterThanItsCaps", 65, 0, 0, 25, 40}),
    [](const auto& param) { return param.param.name; });

}  // namespace
