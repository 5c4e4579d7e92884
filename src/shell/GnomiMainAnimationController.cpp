#include "shell/GnomiMainAnimationController.h"

#include "platform/CosmeticRandom.h"
#include "platform/Skeleton.h"
#include "shell/CharacterAnimationManager.h"

void GnomiMainAnimationController::Start() {
    if (!gnomi) {
        CharacterAnimationManager* figures = CharacterAnimationManager::Instance();
        gnomi = figures ? figures->GetGnomiMainAnimation() : nullptr;
        if (!gnomi) {
            return;
        }
        gnomi->SetParent(this);
        gnomi->localPosition = {-511, -1838, 0};
    }
    StartRoutine(CoIdle(), "CoIdle");
}

platform::Routine GnomiMainAnimationController::CoIdle() {
    const platform::ObjectRef<platform::SkeletonAnimation> figure(gnomi);
    platform::AnimationState& state = gnomi->state();
    state.ClearTracks();
    state.timeScale = 1;
    state.SetAnimation(1, "browsIdle", true);
    state.SetAnimation(2, "eyeBlink", true);
    state.SetAnimation(3, "eyesIdle", true);
    state.SetAnimation(4, "mouthIdle", true);
    state.SetAnimation(5, "idle", true);
    while (figure) {
        cleaningSeconds = platform::CosmeticRandom::Range(5, 25);
        state.SetAnimation(0, "cleanMug", true);
        co_await platform::WaitForSeconds{static_cast<float>(cleaningSeconds)};
        if (!figure) {
            break;
        }
        state.ClearTrack(0);
        state.SetEmptyAnimation(0, 0.2f);
        co_await platform::WaitForSeconds{0.2f};
        if (!figure) {
            break;
        }
        platform::TrackEntry* scratch = state.SetAnimation(0, "scratch", false);
        if (scratch) {
            co_await platform::WaitUntil{[&figure, &state] {
                const platform::TrackEntry* entry = figure ? state.GetCurrent(0) : nullptr;
                return !entry || entry->IsComplete();
            }};
        }
        if (!figure) {
            break;
        }
        state.ClearTrack(0);
        co_await platform::WaitForSeconds{0.2f};
    }
}
