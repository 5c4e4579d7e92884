/*
 * Restarts the animation already playing on track 0 and moves its time to a random share of its
 * length.
 */
#include "view/RandomCandleOffset.h"

#include "platform/CosmeticRandom.h"
#include "platform/Skeleton.h"

void RandomCandleOffset::Start() {
    if (!animator) {
        return;
    }
    platform::TrackEntry* current = animator->state().GetCurrent(0);
    if (!current || !current->animation) {
        return;
    }
    const float share = platform::CosmeticRandom::Range(0.0f, 1.0f);
    platform::TrackEntry* replayed =
        animator->state().SetAnimation(0, current->animationName(), current->loop);
    if (replayed) {
        // On a 2-second loop a share of 0.25 starts it half a second in.
        replayed->trackTime = share * replayed->duration();
    }
}
