#include <gtest/gtest.h>

#include <string>

#include "platform/Collider.h"
#include "platform/SceneManager.h"
#include "support/Harness.h"

namespace {

using platform::Collider;

class Colliders : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene(testing_support::kEmptyScene);
        Collider::ResetPointer();
        below = Make("below", {0, 0, 0}, 1);
        above = Make("above", {30, 0, 0}, 2);
    }

    Collider* Make(const std::string& name, platform::Vector3 at, int order) {
        auto* collider = platform::SceneManager::Get().sceneRoot().CreateChild<Collider>(name);
        collider->tag = name;
        collider->SetSize({100, 100});
        collider->localPosition = at;
        collider->sortingOrder = order;
        collider->onPointerEnter = [this, name] { events += "+" + name; };
        collider->onPointerExit = [this, name] { events += "-" + name; };
        return collider;
    }

    // The pointer at a world point in the next frame.
    void PointAt(platform::Vector2 point) {
        h.StepFrames(1);
        Collider::UpdatePointer(point);
    }

    testing_support::Harness h;
    Collider* below = nullptr;
    Collider* above = nullptr;
    std::string events;
};

TEST_F(Colliders, ThePointQueryFindsTheTopmostEnabledCollider) {
    EXPECT_EQ(Collider::OverlapPoint({40, 0}), above);
    EXPECT_EQ(Collider::OverlapPointAll({40, 0}).size(), 2u);
    EXPECT_EQ(Collider::OverlapPoint({-40, 0}), below);
    EXPECT_EQ(Collider::OverlapPoint({200, 0}), nullptr);
    above->SetEnabled(false);
    EXPECT_EQ(Collider::OverlapPoint({40, 0}), below);
    below->SetActive(false);
    EXPECT_EQ(Collider::OverlapPoint({40, 0}), nullptr);
}

TEST_F(Colliders, ThePointerEntersAndLeavesTheTopmostOnly) {
    PointAt({-40, 0});
    PointAt({40, 0});
    PointAt({40, 0});
    above->SetEnabled(false);
    PointAt({40, 0});
    PointAt({200, 0});
    EXPECT_EQ(events, "+below-below+above-above+below-below");
}

TEST_F(Colliders, OnlyTheFirstPointerUpdateOfAFrameCounts) {
    PointAt({-40, 0});
    Collider::UpdatePointer({200, 0});
    EXPECT_EQ(events, "+below");
    EXPECT_EQ(Collider::hovered(), below);
}

}  // namespace
