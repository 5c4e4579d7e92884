/*
 * Builds animated card pictures from stacked sprites: a bonfire, an exit door and the small souls
 * of a chest. The bonfire and the door compute their look from the clock on every Update and keep
 * no motion state of their own. A soul moves by tweens instead, started from a routine that Setup
 * launches and that runs until RemoveSoul clears canMove. MoveToLayer stacks the parts of each
 * picture just above a given sorting order.
 */
#include "view/CardArt.h"

#include <cmath>
#include <cstdint>

#include "platform/CosmeticRandom.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "view/CardImageManager.h"

namespace {

// The owner keeps the sprite as its child; the returned pointer is only for reaching it.
platform::Sprite* MakePart(platform::SceneObject& owner, const char* name, platform::Vector2 size,
                           platform::Vector3 at) {
    auto* sprite = owner.CreateChild<platform::Sprite>(name);
    sprite->size = size;
    sprite->localPosition = at;
    return sprite;
}

// The flame's own time, so that two bonfires on the board do not flicker in step.
float Phase(const platform::SceneObject& owner) {
    // The object's address gives an offset from 0 to 9.96 seconds that stays the same for its
    // whole life; a remainder of 250 gives 2.5 seconds.
    return static_cast<float>(reinterpret_cast<std::uintptr_t>(&owner) % 997) * 0.01f;
}

}  // namespace

BonfireCardAnimation::BonfireCardAnimation() : platform::SceneObject("BonfireCardAnimation") {
    // The art's origin sits a little above the picture's middle.
    bg = MakePart(*this, "bg", {126, 98}, {0, -7, 0});
    log = MakePart(*this, "log", {72, 44}, {0, -30, 0});
    flame = MakePart(*this, "flame", {56, 62}, {0, -38, 0});
    // Scaling works about the pivot, so a flame held near its foot stretches upwards in Update and
    // stays on the log.
    flame->pivot = {0.5f, 0.1f};
    sparks = MakePart(*this, "sparks", {34, 34}, {0, 10, 0});
    Refresh();
}

void BonfireCardAnimation::Refresh() {
    bg->texture = CardImageManager::Picture("Bonfire/bonfireCardBg");
    log->texture = CardImageManager::Picture("Bonfire/bonfireCardLog");
    flame->texture = CardImageManager::Picture("Bonfire/bonfireCardFlame");
    sparks->texture = CardImageManager::Picture("Bonfire/bonfireCardSparks");
    // A part without a picture is switched off, and a later Refresh that finds the picture
    // switches it on again.
    for (platform::Sprite* part : {bg, log, flame, sparks}) {
        part->SetActive(part->texture != nullptr);
    }
}

void BonfireCardAnimation::MoveToLayer(int layer) {
    bg->sortingOrder = layer + 1;
    log->sortingOrder = layer + 2;
    flame->sortingOrder = layer + 3;
    sparks->sortingOrder = layer + 4;
}

void BonfireCardAnimation::Update() {
    const float t = static_cast<float>(platform::Time::time()) + Phase(*this);
    // The flame licks: two uneven waves in height, a slight sway in width.
    const float lick = 1 + 0.07f * std::sin(t * 9.0f) + 0.04f * std::sin(t * 23.0f);
    // The height stays between 0.89 and 1.11 of full size, the width between 0.97 and 1.03.
    flame->localScale = {1 + 0.03f * std::sin(t * 5.0f), lick, 1};
    // The sparks rise and fade, over and over.
    const float rise = t * 0.6f - std::floor(t * 0.6f);
    // The rise runs from 0 to 1 in about 1.67 seconds and then starts over. At t = 2 it is 0.2,
    // which puts the sparks at y 9.2 with alpha 0.8. They have faded out by the time they jump
    // back down, so the jump does not show.
    sparks->localPosition = {4 * std::sin(t * 2.0f), 4 + 26 * rise, 0};
    sparks->SetAlpha(1 - rise);
    bg->SetAlpha(0.85f + 0.15f * std::sin(t * 3.0f));
}

ExitDoorAnimation::ExitDoorAnimation() : platform::SceneObject("ExitDoorAnimation") {
    glow = MakePart(*this, "glow", {126, 98}, {0, -25, 0});
    door = MakePart(*this, "door", {60, 76}, {0, -27, 0});
    Refresh();
}

void ExitDoorAnimation::Refresh() {
    glow->texture = CardImageManager::Picture("Exit/exitDoorGlow");
    door->texture = CardImageManager::Picture("Exit/exitDoorImage");
    glow->SetActive(glow->texture != nullptr);
    door->SetActive(door->texture != nullptr);
}

void ExitDoorAnimation::MoveToLayer(int layer) {
    glow->sortingOrder = layer + 1;
    door->sortingOrder = layer + 2;
}

void ExitDoorAnimation::Update() {
    const float t = static_cast<float>(platform::Time::time());
    // Alpha swings between 0.5 and 1. No phase is added here, so several doors glow in step.
    glow->SetAlpha(0.75f + 0.25f * std::sin(t * 1.5f));
}

SoulChestSoulController::SoulChestSoulController() : platform::SceneObject("Soul") {
    flame = MakePart(*this, "flame", {22, 26}, {0, 3, 0});
    skull = MakePart(*this, "skull", {14, 14}, {0, 0, 0});
    deathImage = MakePart(*this, "deathImage", {22, 22}, {0, 0, 0});
    flame->texture = CardImageManager::Picture("Treasure/soulFlame");
    skull->texture = CardImageManager::Picture("Treasure/soulSkull");
    deathImage->texture = CardImageManager::Picture("Treasure/soulDeath");
    deathImage->SetActive(false);
    ToggleVisible(false);
}

void SoulChestSoulController::Setup() {
    alreadyDead = false;
    canMove = true;
    isActive = true;
    ToggleVisible(false);
    deathImage->SetActive(false);
    flame->SetActive(true);
    skull->SetActive(true);
    // The old routine and its tween must end before CoMove starts again, or two loops would pull
    // at the same position. canMove has to be true by then as well, since the loop checks it
    // first.
    StopAllRoutines();
    platform::Tween::Kill(this);
    StartRoutine(CoMove());
}

// Works through alpha only, so a hidden soul keeps bobbing and the death picture is left alone.
void SoulChestSoulController::ToggleVisible(bool show) {
    visible = show;
    flame->SetAlpha(show ? 1.0f : 0.0f);
    skull->SetAlpha(show ? 1.0f : 0.0f);
}

void SoulChestSoulController::RemoveSoul() {
    alreadyDead = true;
    // This only keeps CoMove from starting another move; a bob already under way runs to its end.
    canMove = false;
    flame->SetActive(false);
    skull->SetActive(false);
    deathImage->SetActive(true);
    deathImage->SetAlpha(1);
    deathImage->localScale = platform::Vector3::One() * 0.6f;
    platform::Tween::Scale(deathImage, 1.4f, 0.6f).SetEase(platform::Ease::OutSine);
    platform::Tween::Fade(deathImage, 0, 0.6f).SetEase(platform::Ease::InSine);
}

void SoulChestSoulController::MoveToLayer(int layer) {
    flame->sortingOrder = layer + 1;
    skull->sortingOrder = layer + 2;
    deathImage->sortingOrder = layer + 3;
}

// Moves the soul up and down by the same amount, so a full round brings it back to its starting
// height. Range leaves out its upper bound: a move takes 4, 5 or 6 seconds, and the rise is 5 to
// 14 card units, or about 1.7 to 4.7 of ours.
platform::Routine SoulChestSoulController::CoMove() {
    // Each soul keeps its own pace and bobs by its own height each time.
    const auto seconds = static_cast<float>(platform::CosmeticRandom::Range(4, 7));
    // The bob's heights are given on a card 570 units high; ours is 190.
    constexpr float kUnit = 190.0f / 570.0f;
    while (canMove) {
        const float rise = static_cast<float>(platform::CosmeticRandom::Range(5, 15)) * kUnit;
        platform::Tween::LocalMoveY(this, localPosition.y + rise, seconds)
            .SetEase(platform::Ease::InOutSine);
        co_await platform::WaitForSeconds{seconds};
        // The soul may have been removed during the wait, and must not start on its way down then.
        if (!canMove) {
            break;
        }
        platform::Tween::LocalMoveY(this, localPosition.y - rise, seconds)
            .SetEase(platform::Ease::InOutSine);
        co_await platform::WaitForSeconds{seconds};
    }
}
