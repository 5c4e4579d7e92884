#pragma once

#include "platform/SceneObject.h"

namespace platform {
class SkeletonAnimation;
}  // namespace platform

// Puts a candle's flame animation at a random point of its loop when the candle appears, so
// that the candles of one scene do not flicker in step.
class RandomCandleOffset : public platform::SceneObject {
public:
    explicit RandomCandleOffset(platform::SkeletonAnimation* candle = nullptr)
        : platform::SceneObject("RandomCandleOffset"), animator(candle) {}

    // The flame's animation; its first track is the one offset.
    platform::SkeletonAnimation* animator = nullptr;

    void Start() override;
};
