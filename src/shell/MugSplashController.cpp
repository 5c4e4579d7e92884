/*
 * Plays a falling mug and ties the splash, camera shake and later foam to it. Display starts the
 * fall and a timer; the animation's own event triggers the splash, so it stays in step with the
 * landing.
 */
#include "shell/MugSplashController.h"

#include "platform/CosmeticRandom.h"
#include "platform/Skeleton.h"
#include "shell/AudioManager.h"
#include "shell/EndScreenArt.h"
#include "view/UIUtility.h"

namespace {
constexpr platform::Color kSplash{0.98f, 0.92f, 0.65f, 0.95f};
constexpr float kSplashHeight = 210;
}  // namespace

void MugSplashController::Awake() {
    mugAnim = CreateChild<platform::SkeletonAnimation>("mugAnim", end_screen_art::MugFigure());
}

void MugSplashController::Display(int layer) {
    // Clears the mirroring of an earlier Display before a new draw.
    localScale = {1, 1, 1};
    // Range leaves out its upper bound, so draws run from 1 to 100, and 1 to 49 mirror.
    if (IsMirrored(platform::CosmeticRandom::Range(1, 101))) {
        localScale.x = -1;
    }
    splashLayer = layer + 1;
    mugAnim->sortingOrder = layer;
    mugAnim->state().timeScale = 1;
    AudioManager::Play(AudioManager::SoundEvent::MugTableImpact);
    mugAnim->state().SetAnimation(0, "mugFall", false);
    mugAnim->state().onEvent = [this](platform::TrackEntry& entry,
                                      const platform::AnimationEvent& event) {
        AnimationState_Event(entry, event);
    };
    foamDelay = platform::CosmeticRandom::Range(7, 12);
    StartRoutine(CoFoam(), "CoFoam");
}

void MugSplashController::AnimationState_Event(platform::TrackEntry& entry,
                                               const platform::AnimationEvent& event) {
    (void)entry;
    // Other events of the skeleton are ignored.
    if (event.name != "MugTableHit") {
        return;
    }
    hasSplashed = true;
    const platform::Vector3 at = position();
    // The height follows the world scale, so the burst stays at the same spot on a resized mug.
    end_screen_art::PlayBurst({at.x, at.y + kSplashHeight * lossyScale().y, at.z}, splashLayer,
                              kSplash, 22, 320);
    StartRoutine(UIUtility::CoShake(8, 0.2f, cameraAnchor), "CoShake");
}

platform::Routine MugSplashController::CoFoam() {
    co_await platform::WaitForSeconds{static_cast<float>(foamDelay)};
    // Track 1 lets the foam play without replacing the fall on track 0.
    mugAnim->state().SetAnimation(1, "foam", false);
}
