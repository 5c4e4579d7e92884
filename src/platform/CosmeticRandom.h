#pragma once

#include <cstdint>
#include <memory>

#include "platform/EngineRandom.h"

namespace platform {

// The generator for draws that only change what is drawn or heard: flickers, jitters, debris,
// coins, flight bends, idle animations, a sound's variation. It is a stream of its own so that
// running, skipping or adding an effect never moves the draws the rules take from EngineRandom:
// a seeded deal comes out the same whichever effects play. Anything the rules read (a card
// picked, a number, a position the board uses) stays on EngineRandom.
// Same arithmetic as EngineRandom; seeded from the clock at start-up. Main thread only.
class CosmeticRandom {
public:
    using RandomSource = EngineRandom::RandomSource;

    // Puts a source in for as long as the guard lives, then gives back the one it replaced.
    class ScopedSource {
    public:
        explicit ScopedSource(std::unique_ptr<RandomSource> source);
        explicit ScopedSource(std::uint32_t seed);
        ~ScopedSource();
        ScopedSource(const ScopedSource&) = delete;
        ScopedSource& operator=(const ScopedSource&) = delete;

    private:
        std::unique_ptr<RandomSource> previous;
    };

    // A float in [0, 1].
    static float Value();
    // From min up to max, max excluded (either order); min, and no draw, when they are equal.
    static int Range(int min, int max);
    // Between the two bounds, both possible (in either order).
    static float Range(float min, float max);

    // Replaces the source (nullptr puts a clock-seeded default back) and returns the old one.
    static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
    static void SetSeed(std::uint32_t seed);
    static void ResetToDefault();

    // Raw draws taken from this stream since the program started.
    static std::uint64_t drawCount();
};

}  // namespace platform
