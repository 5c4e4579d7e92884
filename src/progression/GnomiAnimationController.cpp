#include "progression/GnomiAnimationController.h"

#include <string_view>
#include <vector>

namespace {

// Plays the one-shot reaction on track 0, then its loops once it has played.
platform::Routine CoReaction(platform::AnimationState& state, std::string_view once,
                             std::vector<std::string_view> loops) {
    state.timeScale = 1;
    platform::TrackEntry* entry = state.SetAnimation(0, once, false);
    co_await platform::WaitUntil{
        [&state, entry] { return !entry || state.GetCurrent(0) != entry || entry->IsComplete(); }};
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
            state.SetAnimation(5, "EyesIdleDefault", false);
            canPlayRandomAnimations = true;
            break;
        case AnimationType::Anger:
            ClearAnimation();
            co_await CoReaction(state, "Anger", kAngerLoops);
            break;
        case AnimationType::Happy:
            ClearAnimation();
            co_await CoReaction(state, "Happy", kHappyLoops);
            break;
        case AnimationType::Smug:
            ClearAnimation();
            co_await CoReaction(state, "Smug", kSmugLoops);
            break;
        case AnimationType::Pull:
        case AnimationType::CheckPhone:
            break;
    }
}
