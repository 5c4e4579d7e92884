#pragma once

#include <vector>

#include "data/FloatRange.h"
#include "data/IntRange.h"
#include "data/RunEnumerations.h"

// Weighted choice among ranges, drawn from a named seeded stream or, for None, from the
// engine's generator.
class RandomRange {
public:
    RandomRange() = delete;

    // A weighted integer: one counted weight draw (several ranges only) and one counted value
    // draw in [Min, Max) from the stream. Throws std::invalid_argument for no ranges.
    static int Range(RunEnumerations::RandomSeedType type, const std::vector<IntRange>& ranges);

    // A weighted float in [Min, Max]. Nothing needs it to repeat, so it always draws from the
    // engine's generator, whatever the stream. Throws std::invalid_argument for no ranges.
    static float Range(RunEnumerations::RandomSeedType type, const std::vector<FloatRange>& ranges);
};
