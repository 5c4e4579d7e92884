#include "data/RandomRange.h"

#include <cstddef>
#include <stdexcept>

#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "run/GameRandomStreams.h"

namespace {

constexpr const char* kNoRanges = "At least one range must be included.";

// The controller that owns the named stream; null, after one warning, when there is no such
// stream to draw from, so that the draw falls back to the engine's generator. The stream's
// accessors would answer 0 there, which is not a value of the ranges.
GameRandomStreams* StreamOwner(GameRandomStreams::RandomSeedType type) {
    if (type == GameRandomStreams::RandomSeedType::None) {
        return nullptr;
    }
    GameRandomStreams* controller = GameRandomStreams::Instance();
    if (controller == nullptr) {
        platform::Log::Warning("weighted draw from stream {} without a game controller",
                               platform::EnumName(type));
        return nullptr;
    }
    if (!controller->HasRandomStream(type)) {
        platform::Log::Warning("weighted draw from stream {} ({}), which is not seeded",
                               platform::EnumName(type), static_cast<int>(type));
        return nullptr;
    }
    return controller;
}

// The index of the range that a weight draw r picks: the first whose cumulative share reaches
// r, else the last.
template <typename Ranges>
std::size_t ChooseIndex(const Ranges& ranges, float r, float total) {
    float cumulative = 0;
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) {
        cumulative += ranges[i].Weight / total;
        if (r <= cumulative) {
            return i;
        }
    }
    return ranges.size() - 1;
}

template <typename Ranges>
float TotalWeight(const Ranges& ranges) {
    float total = 0;
    for (const auto& range : ranges) {
        total += range.Weight;
    }
    return total;
}

}  // namespace

int RandomRange::Range(GameRandomStreams::RandomSeedType type,
                       const std::vector<IntRange>& ranges) {
    if (ranges.empty()) {
        throw std::invalid_argument(kNoRanges);
    }
    GameRandomStreams* controller = StreamOwner(type);
    std::size_t chosen = 0;
    if (ranges.size() > 1) {
        const float r = controller ? controller->GetRandomValueFromSpecificSeed(type)
                                   : platform::EngineRandom::Value();
        chosen = ChooseIndex(ranges, r, TotalWeight(ranges));
    }
    const IntRange& range = ranges[chosen];
    if (controller) {
        return controller->GetRandomRangeFromSpecificSeed(range.Min, range.Max, type);
    }
    return platform::EngineRandom::Range(range.Min, range.Max);
}

float RandomRange::Range(GameRandomStreams::RandomSeedType /*type*/,
                         const std::vector<FloatRange>& ranges) {
    if (ranges.empty()) {
        throw std::invalid_argument(kNoRanges);
    }
    std::size_t chosen = 0;
    if (ranges.size() > 1) {
        chosen = ChooseIndex(ranges, platform::EngineRandom::Value(), TotalWeight(ranges));
    }
    return platform::EngineRandom::Range(ranges[chosen].Min, ranges[chosen].Max);
}
