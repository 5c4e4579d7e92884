/*
 * Tests the bent path of a flying particle, first as plain geometry and then as real flights
 * between cards. PathBend chooses the swing axis from the flight's direction, draws four points
 * about the straight line and builds the trail's colours. The flight tests launch through the
 * game, find the particle under the scene root and count what is still out of the "Game" pool.
 * Because the points are drawn at random, the checks use ranges or the coordinate that the draw
 * leaves alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "platform/CosmeticRandom.h"
#include "platform/ObjectPool.h"
#include "platform/ParticleEmitter.h"
#include "platform/SceneManager.h"
#include "platform/TrailRenderer.h"
#include "run/GameFeedbackHooks.h"
#include "view/PathBend.h"
#include "view/PathParticleController.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;
using Axis = PathBend::Axis;
using platform::Vector3;

// Reads the coordinate in which the path swings; Across reads the other one. For a flight that
// swings on y, Along is y and Across is x.
float Along(Vector3 point, Axis axis) {
    return axis == Axis::x ? point.x : point.y;
}
float Across(Vector3 point, Axis axis) {
    return axis == Axis::x ? point.y : point.x;
}

TEST(PathBendAxis, MostlyHorizontalFlightsSwingUpAndDown) {
    // Diagonals given exactly, the rest as a direction at that angle.
    const struct {
        // The name doubles as the expected angle: it is parsed back into a number and compared
        // with angle360.
        const char* name;
        Vector3 to;
        Axis axis;
    } cases[] = {{"0", {100, 0, 0}, Axis::y},         {"45", {100, 100, 0}, Axis::y},
                 {"46", {96.57f, 100, 0}, Axis::x},   {"90", {0, 100, 0}, Axis::x},
                 {"135", {-100, 100, 0}, Axis::y},    {"180", {-100, 0, 0}, Axis::y},
                 {"225", {-100, -100, 0}, Axis::y},   {"270", {0, -100, 0}, Axis::x},
                 {"314", {96.57f, -100, 0}, Axis::x}, {"315", {100, -100, 0}, Axis::y}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " degrees");
        EXPECT_NEAR(PathBend::angle360({0, 0, 0}, c.to, {1, 0, 0}), std::stof(c.name), 0.01);
        EXPECT_EQ(PathBend::SideAxisOf({0, 0, 0}, c.to), c.axis);
    }
}

// Over many draws: the first and third points lie 50 to 199 units to opposite sides of the
// straight line, the middle within 60 units of the straight midpoint, the end at the end.
TEST(PathBendPoints, StayWithinTheirOffsetsOnOppositeSides) {
    // A fixed seed makes the draws the same on every run, so a failure can be repeated.
    platform::CosmeticRandom::ScopedSource fixed(11u);
    const Vector3 start{-150, 200, 0};
    for (const Axis axis : {Axis::x, Axis::y}) {
        for (const auto kind : {PathBend::Kind::cards, PathBend::Kind::positions}) {
            // The end is chosen so that the flight runs square to the swing axis: 300 units
            // sideways for y, 400 units down for x.
            const Vector3 end = axis == Axis::y ? Vector3{150, 200, 0} : Vector3{-150, -200, 0};
            for (int draw = 0; draw < 200; ++draw) {
                const auto points = PathBend::Points(start, end, axis, kind);
                ASSERT_EQ(points.size(), 4u);
                const Vector3 straightMiddle = (start + end) * 0.5f;
                const float j = Along(points[1], axis) - Along(straightMiddle, axis);
                EXPECT_GE(j, -60);
                EXPECT_LE(j, 59);
                EXPECT_FLOAT_EQ(Across(points[1], axis), Across(straightMiddle, axis));
                // The outer points are measured from the midpoints of the two legs through the
                // already shifted middle, not from the straight line. Swinging on y with a shift
                // of 20, the middle is (0, 220) and a is (-75, 210), so a first point at y 310
                // gives k1 = 100.
                const Vector3 a = (points[1] + start) * 0.5f;
                const Vector3 b = (points[1] + end) * 0.5f;
                const float k1 = Along(points[0], axis) - Along(a, axis);
                const float k2 = Along(points[2], axis) - Along(b, axis);
                EXPECT_GE(std::fabs(k1), 50);
                EXPECT_LE(std::fabs(k1), 199);
                EXPECT_GE(std::fabs(k2), 50);
                EXPECT_LE(std::fabs(k2), 199);
                // The product is negative only when the two offsets have opposite signs.
                EXPECT_LT(k1 * k2, 0) << "the bend swings to both sides";
                EXPECT_EQ(points[3], end);
            }
        }
    }
}

TEST(PathBendGradient, AWhiteFlightFadesFromWhiteToSeventyPercentGrey) {
    const platform::Gradient gradient = PathBend::TrailGradient(platform::Color::White());
    EXPECT_EQ(gradient.Evaluate(0), platform::Color::White());
    EXPECT_EQ(gradient.Evaluate(0.5f), platform::Color::White());
    const platform::Color tail = gradient.Evaluate(1);
    EXPECT_FLOAT_EQ(tail.r, 0.7f);
    EXPECT_FLOAT_EQ(tail.g, 0.7f);
    EXPECT_FLOAT_EQ(tail.a, 1);
    // White cannot show the lightened start, since halfway from white to white is still white. Red
    // shows it, and shows its plain colour at 0.3 and 0.7.
    const platform::Gradient red = PathBend::TrailGradient({1, 0, 0, 1});
    EXPECT_EQ(red.Evaluate(0), (platform::Color{1, 0.5f, 0.5f, 1})) << "halfway to white";
    EXPECT_EQ(red.Evaluate(0.3f), (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(red.Evaluate(0.7f), (platform::Color{1, 0, 0, 1}));
}

class PathParticleFlight : public CardTestBoard {
protected:
    PathParticleController* Flying() const {
        return dynamic_cast<PathParticleController*>(
            platform::SceneManager::Get().sceneRoot().FindChild("PathParticle"));
    }
    static int Out() { return platform::ObjectPool::Get("Game").CountSpawned("PathParticle"); }
};

TEST_F(PathParticleFlight, CardsInARowSwingUpAndDownInAColumnLeftAndRight) {
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        Axis axis;
    } cases[] = {{"same row", 0, 1, 2, 1, Axis::y},
                 {"same column", 1, 0, 1, 2, Axis::x},
                 {"diagonal", 0, 0, 1, 1, Axis::x}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Card* from = AddCard(Class::Monster, c.x1, c.y1);
        Card* to = AddCard(Class::Monster, c.x2, c.y2);
        from->localPosition = {c.x1 * 175.0f, c.y1 * -235.0f, 0};
        to->localPosition = {c.x2 * 175.0f, c.y2 * -235.0f, 0};
        game->CreatePathParticle(from, to, platform::Color{1, 0, 0, 1});
        PathParticleController* particle = Flying();
        ASSERT_NE(particle, nullptr);
        const Vector3 middle = (from->position() + to->position()) * 0.5f;
        // Only the coordinate across the swing is fixed for the middle point; the other carries
        // the random shift.
        EXPECT_FLOAT_EQ(Across(particle->pathPoints[1], c.axis), Across(middle, c.axis));
        EXPECT_EQ(particle->trail->sortingOrder, 340);
        EXPECT_EQ(particle->trailGlow->sortingOrder, 339);
        EXPECT_TRUE(particle->particle->isPlaying());
        EXPECT_GE(particle->flightSeconds, 0.35f);
        EXPECT_LE(particle->flightSeconds, 0.5f);
        // Half a second covers the longest flight allowed above, so the particle has landed
        // whichever duration was drawn.
        h.Advance(0.5);
        EXPECT_NEAR(particle->position().x, to->position().x, 1e-2) << "landed on the target";
        EXPECT_NEAR(particle->position().y, to->position().y, 1e-2);
        EXPECT_GT(particle->trail->pointCount(), 2) << "left a trail";
        h.Advance(0.55);
        // The count must also be zero before the next case, because Flying looks the particle up
        // by name and could otherwise find the previous one.
        EXPECT_EQ(Out(), 0) << "back a second after it set off";
    }
}

TEST_F(PathParticleFlight, AFlightToItselfGoesStraightBack) {
    Card* card = AddCard(Class::Monster, 0, 0);
    game->CreatePathParticle(card, card, platform::Color::White());
    // No time is advanced here: a flight of no length must be back in the pool by the time the
    // call returns, for cards and for bare positions alike.
    EXPECT_EQ(Out(), 0);
    game->CreatePathParticle(Vector3{5, 5, 0}, Vector3{5, 5, 0}, platform::Color::White());
    EXPECT_EQ(Out(), 0);
}

}  // namespace
