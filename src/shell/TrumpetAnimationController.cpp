/*
 * Plays the end screen's fanfare: Setup parks the trumpets, then CoDisplay slides them in, blows
 * for two seconds and sends them back. The trumpets, emitters and camera anchor must be assigned
 * before these run.
 */
#include "shell/TrumpetAnimationController.h"

#include "platform/ParticleEmitter.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "view/UIUtility.h"

void TrumpetAnimationController::Setup() {
    trumpetL->localPosition = {-kParkedX, trumpetL->localPosition.y, 0};
    trumpetR->localPosition = {kParkedX, trumpetR->localPosition.y, 0};
}

platform::Routine TrumpetAnimationController::CoDisplay() {
    using platform::Tween;
    AudioManager::Play(AudioManager::SoundEvent::Trumpets);
    Tween::LocalMove(trumpetL, {-kBlowingX, trumpetL->localPosition.y, 0}, 0.5f).SetEase("OutBack");
    Tween::LocalMove(trumpetR, {kBlowingX, trumpetR->localPosition.y, 0}, 0.4f).SetEase("OutBack");
    // The longer slide takes 0.5 seconds, so both trumpets stand still by 0.8, when the shaking
    // starts.
    co_await platform::WaitForSeconds{0.8f};
    StartRoutine(UIUtility::CoShake(10, 1, cameraAnchor), "CoShake");
    for (platform::SceneObject* trumpet : trumpets) {
        Tween::ShakeScale(trumpet, 1, 1.4f, 20, 90, true);
    }
    for (platform::ParticleEmitter* particles : trumpetParticles) {
        particles->Play();
    }
    co_await platform::WaitForSeconds{2};
    for (platform::ParticleEmitter* particles : trumpetParticles) {
        particles->Stop();
    }
    // Neither slide is awaited: the routine ends about one second before the trumpets are parked
    // again.
    Tween::LocalMove(trumpetL, {-kParkedX, trumpetL->localPosition.y, 0}, 1).SetEase("InOutBack");
    Tween::LocalMove(trumpetR, {kParkedX, trumpetR->localPosition.y, 0}, 1).SetEase("InOutBack");
}
