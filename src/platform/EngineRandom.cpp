#include "platform/EngineRandom.h"

#include <chrono>
#include <cstddef>
#include <utility>

#include "platform/RandomArithmetic.h"

namespace platform {
namespace {

std::unique_ptr<EngineRandom::RandomSource>& CurrentSource() {
    static std::unique_ptr<EngineRandom::RandomSource> source =
        std::make_unique<EngineRandom::XorShift128>(EngineRandom::ClockSeed());
    return source;
}

constinit std::uint64_t draws = 0;

std::uint32_t NextRaw() {
    ++draws;
    return CurrentSource()->NextUInt32();
}

// Spreads a 32-bit seed over the generator's 128 bits of state (splitmix64), so that nearby
// seeds start far apart and no seed leaves the state all zero.
std::uint64_t SplitMix64(std::uint64_t& counter) {
    std::uint64_t z = (counter += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

EngineRandom::XorShift128::XorShift128(std::uint32_t seed) {
    std::uint64_t counter = seed;
    for (std::size_t i = 0; i < state.size(); i += 2) {
        const std::uint64_t mixed = SplitMix64(counter);
        state[i] = static_cast<std::uint32_t>(mixed);
        state[i + 1] = static_cast<std::uint32_t>(mixed >> 32);
    }
    if ((state[0] | state[1] | state[2] | state[3]) == 0) {
        state[0] = 1;
    }
}

std::uint32_t EngineRandom::XorShift128::NextUInt32() {
    std::uint32_t t = state[3];
    const std::uint32_t s = state[0];
    state[3] = state[2];
    state[2] = state[1];
    state[1] = s;
    t ^= t << 11;
    t ^= t >> 8;
    state[0] = t ^ s ^ (s >> 19);
    return state[0];
}

EngineRandom::ScopedSource::ScopedSource(std::unique_ptr<RandomSource> source)
    : previous(SetSource(std::move(source))) {}

EngineRandom::ScopedSource::ScopedSource(std::uint32_t seed)
    : ScopedSource(std::make_unique<XorShift128>(seed)) {}

EngineRandom::ScopedSource::~ScopedSource() {
    SetSource(std::move(previous));
}

float EngineRandom::Value() {
    return random_arithmetic::Unit(NextRaw());
}

int EngineRandom::Range(int min, int max) {
    if (min == max) {
        return min;
    }
    return random_arithmetic::Whole(NextRaw(), min, max);
}

float EngineRandom::Range(float min, float max) {
    return random_arithmetic::Between(NextRaw(), min, max);
}

std::unique_ptr<EngineRandom::RandomSource> EngineRandom::SetSource(
    std::unique_ptr<RandomSource> source) {
    if (!source) {
        source = std::make_unique<XorShift128>(ClockSeed());
    }
    return std::exchange(CurrentSource(), std::move(source));
}

void EngineRandom::SetSeed(std::uint32_t seed) {
    SetSource(std::make_unique<XorShift128>(seed));
}

void EngineRandom::ResetToDefault() {
    SetSource(nullptr);
}

std::uint64_t EngineRandom::drawCount() {
    return draws;
}

std::uint32_t EngineRandom::ClockSeed() {
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace platform
