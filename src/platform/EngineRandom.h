#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace platform {

// The engine's process-wide generator for the rules' draws that need not repeat after a resume
// (quotas, picks the run snapshot restores anyway). Unseeded: it starts from the clock.
// What only changes the picture or the sound draws from CosmeticRandom instead.
// The arithmetic is our own, never a <random> distribution, so a fixed source gives the same
// values with every standard library. Main thread only.
class EngineRandom {
public:
    // Where the raw numbers come from; tests put in a fixed one.
    class RandomSource {
    public:
        virtual ~RandomSource() = default;
        virtual std::uint32_t NextUInt32() = 0;
    };

    // The default source: Marsaglia's xorshift128.
    class XorShift128 final : public RandomSource {
    public:
        explicit XorShift128(std::uint32_t seed);
        std::uint32_t NextUInt32() override;

    private:
        std::array<std::uint32_t, 4> state{};
    };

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

    // A float in [0, 1]: raw 0 gives 0 and the largest raw value gives 1.
    static float Value();
    // An integer from min up to max, max excluded; min when they are equal. When max < min
    // the first bound still is the one that can come out and the second the one that cannot:
    // Range(5, 2) is 5, 4 or 3. Takes one raw draw, none when the bounds are equal.
    static int Range(int min, int max);
    // A float between the two bounds, both possible (in either order); exactly min at raw 0 and
    // exactly max at the largest raw value.
    static float Range(float min, float max);

    // Replaces the source (nullptr puts a clock-seeded default back) and returns the old one.
    static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
    // A default generator with this seed: the same seed gives the same draws.
    static void SetSeed(std::uint32_t seed);
    // A default generator seeded from the clock, as at start-up.
    static void ResetToDefault();

    // Raw draws taken since the program started, from whatever source: runs that should match
    // draw by draw can be held against each other.
    static std::uint64_t drawCount();

    // The seed of a default generator: the clock's ticks folded into 32 bits.
    static std::uint32_t ClockSeed();
};

}  // namespace platform
