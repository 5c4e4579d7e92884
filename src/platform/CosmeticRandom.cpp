#include "platform/CosmeticRandom.h"

#include <utility>

#include "platform/RandomArithmetic.h"

namespace platform {
namespace {

std::unique_ptr<CosmeticRandom::RandomSource> ClockSeeded() {
    // Folded with a constant so that it never starts in step with the engine's stream when both
    // are seeded in the same tick.
    return std::make_unique<EngineRandom::XorShift128>(EngineRandom::ClockSeed() ^ 0x5BD1E995u);
}

std::unique_ptr<CosmeticRandom::RandomSource>& CurrentSource() {
    static std::unique_ptr<CosmeticRandom::RandomSource> source = ClockSeeded();
    return source;
}

constinit std::uint64_t draws = 0;

std::uint32_t NextRaw() {
    ++draws;
    return CurrentSource()->NextUInt32();
}

}  // namespace

CosmeticRandom::ScopedSource::ScopedSource(std::unique_ptr<RandomSource> source)
    : previous(SetSource(std::move(source))) {}

CosmeticRandom::ScopedSource::ScopedSource(std::uint32_t seed)
    : ScopedSource(std::make_unique<EngineRandom::XorShift128>(seed)) {}

CosmeticRandom::ScopedSource::~ScopedSource() {
    SetSource(std::move(previous));
}

float CosmeticRandom::Value() {
    return random_arithmetic::Unit(NextRaw());
}

int CosmeticRandom::Range(int min, int max) {
    if (min == max) {
        return min;
    }
    return random_arithmetic::Whole(NextRaw(), min, max);
}

float CosmeticRandom::Range(float min, float max) {
    return random_arithmetic::Between(NextRaw(), min, max);
}

std::unique_ptr<CosmeticRandom::RandomSource> CosmeticRandom::SetSource(
    std::unique_ptr<RandomSource> source) {
    if (!source) {
        source = ClockSeeded();
    }
    return std::exchange(CurrentSource(), std::move(source));
}

void CosmeticRandom::SetSeed(std::uint32_t seed) {
    SetSource(std::make_unique<EngineRandom::XorShift128>(seed));
}

void CosmeticRandom::ResetToDefault() {
    SetSource(nullptr);
}

std::uint64_t CosmeticRandom::drawCount() {
    return draws;
}

}  // namespace platform
