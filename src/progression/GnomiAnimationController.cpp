/*
 * Plays the barkeeper's animations on numbered tracks of one skeleton. CoPlayAnimation clears the
 * tracks and then starts either the idle loops or a one-shot reaction followed by its loops.
 * CoRandomIdleAnimations runs beside it and adds small movements while canPlayRandomAnimations is
 * set. ClearAnimation drops that flag and the idle case raises it again, which keeps new random
 * movements out of a reaction.
 */
#include "progression/GnomiAnimationController.h"

#include <string_view>
#include <vector>

#include "platform/CosmeticRandom.h"
#include "shell/AudioManager.h"

namespace {

// Plays the one-shot reaction on track 0, then its loops once it has played.
platform::Routine CoReaction(platform::AnimationState& state, std::string_view once,
                             std::vector<std::string_view> loops) {
    state.timeScale = 1;
    platform::TrackEntry* entry = state.SetAnimation(0, once, false);
    // The wait also ends when there is no entry or when another animation has taken track 0;
    // waiting for completion alone could then last forever.
    co_await platform::WaitUntil{
        [&state, entry] { return !entry || state.GetCurrent(0) != entry || entry->IsComplete(); }};
    // The loops go on the tracks above the one-shot: anger fills 1 to 3, happy 1 and 2, smug 1.
    int track = 1;
    for (std::string_view loop : loops) {
        state.SetAnimation(track++, loop, true);
    }
}

const std::vector<std::string_view> kAngerLoops = {"AngerFistShake", "AngerHeadShake",
                                                   "AngerEyesTwitch"};
const std::vector<std::string_view> kHappyLoops = {"HappyFaceLaugh", "HappyHandsClap"};
const std::vector<std::string_view> kSmugLoops = {"SmugRub"};

}  // namespace

void GnomiAnimationController::ClearAnimation() {
    // Dropped even when there is no skeleton. The idle case raises it again, and does so after its
    // call to this method, since the reverse order would leave it off.
    canPlayRandomAnimations = false;
    if (!skeletonAnimation) {
        return;
    }
    platform::AnimationState& state = skeletonAnimation->state();
    for (int track = 0; track < state.trackCount(); ++track) {
        const platform::TrackEntry* entry = state.GetCurrent(track);
        if (entry && entry->animationName() != "RopeIdle") {
            state.SetEmptyAnimation(track, 0);
        }
    }
}

platform::Routine GnomiAnimationController::CoPlayAnimation(AnimationType animationType) {
    currentAnimation = animationType;
    if (!skeletonAnimation) {
        co_return;
    }
    platform::AnimationState& state = skeletonAnimation->state();
    switch (animationType) {
        case AnimationType::Idle:
            ClearAnimation();
            state.timeScale = 1;
            state.SetAnimation(0, "Idle", true);
            state.SetAnimation(1, "Blink", true);
            state.SetAnimation(2, "HeadIdle", true);
            state.SetAnimation(3, "MouthIdle", true);
            // Not looped, unlike the tracks before it: the random looks replace the eyes on this
            // track and later put this default back.
            state.SetAnimation(5, "EyesIdleDefault", false);
            canPlayRandomAnimations = true;
            break;
        case AnimationType::Anger:
            AudioManager::Play(AudioManager::SoundEvent::GnomiAnger);
            ClearAnimation();
            co_await CoReaction(state, "Anger", kAngerLoops);
            break;
        case AnimationType::Happy:
            AudioManager::Play(AudioManager::SoundEvent::GnomiLaugh);
            ClearAnimation();
            co_await CoReaction(state, "Happy", kHappyLoops);
            break;
        case AnimationType::Smug:
            ClearAnimation();
            co_await CoReaction(state, "Smug", kSmugLoops);
            break;
        case AnimationType::Pull:
        // These two types just record currentAnimation. The phone check seen while idle is played
        // directly by CoRandomIdleAnimations.
        case AnimationType::CheckPhone:
            break;
    }
}

void GnomiAnimationController::HandleEvent(platform::TrackEntry&, const platform::AnimationEvent&) {
}

platform::Routine GnomiAnimationController::CoRandomIdleAnimations() {
    // Waits for a one-shot entry of a track to have played.
    const auto played = [this](int track, const platform::TrackEntry* entry) {
        // The skeleton pointer and the current entry are read anew at each poll, so a figure that
        // is gone or a track that was taken over ends the wait.
        return [this, track, entry] {
            return !skeletonAnimation || !entry ||
                   skeletonAnimation->state().GetCurrent(track) != entry || entry->IsComplete();
        };
    };
    while (true) {
        co_await platform::WaitForSeconds{platform::CosmeticRandom::Range(10.0f, 30.0f)};
        if (!canPlayRandomAnimations || !skeletonAnimation) {
            // Goes back to another wait of 10 to 30 seconds, so the endless loop gives up control
            // even while nothing may play.
            continue;
        }
        platform::AnimationState& state = skeletonAnimation->state();
        // The roll is 0 to 100, the upper bound being excluded as the kLooks index below also
        // needs. 76 to 100 moves the arm, 0 to 25 checks the phone, and the 50 values from 26 to
        // 75 move the eyes.
        const int roll = platform::CosmeticRandom::Range(0, 101);
        if (roll > 75) {
            const platform::TrackEntry* arm = state.SetAnimation(9, "ArmIdle", false);
            co_await platform::WaitUntil{played(9, arm)};
            state.ClearTrack(9);
        } else if (roll < 26) {
            // The phone check needs the whole body, so the idle loops stop first. This also turns
            // random movements off until the Idle routine started below turns them on again.
            ClearAnimation();
            const platform::TrackEntry* phone = state.SetAnimation(0, "CheckPhone", false);
            state.SetAnimation(5, "EyesIdleDown", false);
            co_await platform::WaitUntil{played(0, phone)};
            state.ClearTrack(0);
            StartRoutine(CoPlayAnimation(AnimationType::Idle));
        } else {
            static constexpr std::string_view kLooks[] = {"EyesIdleDown", "EyesIdleUp",
                                                          "EyesIdleLeft", "EyesIdleRight"};
            state.SetAnimation(5, kLooks[platform::CosmeticRandom::Range(0, 4)], false);
            co_await platform::WaitForSeconds{platform::CosmeticRandom::Range(3.0f, 10.0f)};
            // Checked again because the figure may have gone during the 3 to 10 seconds of the
            // look.
            if (skeletonAnimation) {
                skeletonAnimation->state().SetAnimation(5, "EyesIdleDefault", false);
            }
        }
    }
}
