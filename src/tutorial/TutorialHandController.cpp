/*
 * Builds a pointing hand from an icon and its shadow, turns it, bobs it and takes it away.
 * CoDisplay fades the hand in and starts CoPointAnimation as a separate routine, which repeats
 * while canPoint holds; CoRemove clears that flag, plays the exit and gives the object up.
 * CoDisplay does not turn the hand, so Orient has to be called with the same direction for the
 * picture and the motion to agree.
 */
#include "tutorial/TutorialHandController.h"

#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "view/AtlasManager.h"

namespace {
using platform::Ease;
using platform::Tween;

constexpr float kReferenceSize = 190;
constexpr float kReferenceBob = 50;

float Units(float reference) {
    return reference * TutorialController::ReferenceUnit();
}
}  // namespace

TutorialHandController::TutorialHandController() : platform::SceneObject("TutorialHand") {
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->size = {Units(kReferenceSize), Units(kReferenceSize)};
    shadow->localPosition = {Units(10), -Units(14), 0};
    shadow->SetColor({0, 0, 0, 0.5f});
    icon = CreateChild<platform::Sprite>("icon");
    icon->size = shadow->size;
    // A warm skin tone over the white shape of the hand.
    icon->SetColor({1.0f, 0.88f, 0.74f, 1});
    // The hand's point is the picture's centre: the lessons place a hand that far beside
    // what it points at, so the finger comes down onto the target as it bobs.
    icon->localPosition = {};
}

void TutorialHandController::MoveToLayer(int layer) {
    icon->sortingOrder = layer;
    shadow->sortingOrder = layer - 1;
}

// Rotation and scale are reset first because a reused hand still carries its last pose. The left
// case also mirrors x, which leaves the pointing axis alone and swaps the sides of the hand.
void TutorialHandController::Orient(Direction direction) {
    localRotation = 0;
    localScale = platform::Vector3::One();
    switch (direction) {
        case Direction::up:
            localRotation = 180;
            break;
        case Direction::right:
            localRotation = 90;
            break;
        case Direction::left:
            localScale.x = -1;
            localRotation = -90;
            break;
        case Direction::bottom:
            break;
    }
}

platform::Routine TutorialHandController::CoDisplay(Direction direction) {
    if (!icon->texture) {
        icon->texture = AtlasManager::Sprite("tutorialHand", "GameUIAtlas");
        shadow->texture = icon->texture;
    }
    MoveToLayer(300);
    icon->SetAlpha(0);
    shadow->SetAlpha(0);
    Tween::Fade(icon, 1, 0.3f);
    Tween::Fade(shadow, 0.5f, 0.3f);
    // Set before the routine starts, which tests it ahead of its first move; CoRemove leaves it
    // false on a reused hand.
    canPoint = true;
    StartRoutine(CoPointAnimation(direction), "CoPointAnimation");
    co_return;
}

platform::Routine TutorialHandController::CoPointAnimation(Direction direction) {
    struct Bob {
        bool alongX;
        float away;
        Ease awayEase;
        Ease backEase;
    };
    Bob bob{false, Units(kReferenceBob), Ease::OutSine, Ease::InSine};
    switch (direction) {
        case Direction::bottom:
            break;
        case Direction::up:
            bob.away = -bob.away;
            break;
        case Direction::left:
            bob = {true, -Units(kReferenceBob), Ease::OutSine, Ease::OutSine};
            break;
        case Direction::right:
            bob = {true, Units(kReferenceBob), Ease::OutSine, Ease::OutSine};
            break;
    }
    while (canPoint) {
        // One lap goes out and back: with 50 for away, y runs from 100 to 150 and returns to 100.
        // Targets are measured from the current position, so the wait has to match the tween's 0.5
        // s, or the hand would drift.
        for (const float move : {bob.away, -bob.away}) {
            const Ease ease = move == bob.away ? bob.awayEase : bob.backEase;
            if (bob.alongX) {
                Tween::LocalMoveX(this, localPosition.x + move, 0.5f).SetEase(ease);
            } else {
                Tween::LocalMoveY(this, localPosition.y + move, 0.5f).SetEase(ease);
            }
            co_await platform::WaitForSeconds{0.5f};
        }
    }
}

platform::Routine TutorialHandController::CoRemove() {
    canPoint = false;
    Tween::LocalMoveY(this, localPosition.y + Units(kReferenceBob), 0.4f).SetEase(Ease::InOutSine);
    Tween::Fade(icon, 0, 0.3f);
    Tween::Fade(shadow, 0, 0.3f);
    co_await platform::WaitForSeconds{0.4f};
    // Stops tweens on the hand before it is given up, so that none moves it in its next use.
    Tween::Kill(this);
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    if (pool.IsSpawned(this)) {
        pool.Despawn(this);
    } else {
        platform::Destroy(this);
    }
}
