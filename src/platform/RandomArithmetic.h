#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// How a raw 32-bit draw becomes a game value. Shared by the generators so that the same raw
// numbers give the same values whichever stream they come from.
namespace platform::random_arithmetic {

inline constexpr double kLargestRaw = std::numeric_limits<std::uint32_t>::max();

// A float in [0, 1]: raw 0 gives 0 and the largest raw value gives 1.
inline float Unit(std::uint32_t raw) {
    return static_cast<float>(raw / kLargestRaw);
}

// From min up to max, max excluded (either order); the caller takes no draw when they are equal.
// Multiply and shift rather than a modulo: raw 0 maps to the first bound and the largest raw
// value to the last one before the second bound. The bias is at most span / 2^32, far below
// anything a game range can show.
inline int Whole(std::uint32_t raw, int min, int max) {
    const std::int64_t low = min;
    const std::int64_t high = max;
    const std::uint64_t span = static_cast<std::uint64_t>(low < high ? high - low : low - high);
    const auto offset = static_cast<std::int64_t>((std::uint64_t{raw} * span) >> 32);
    return static_cast<int>(low < high ? low + offset : low - offset);
}

// Between the two bounds, both possible: exactly min at raw 0 and max at the largest raw value.
inline float Between(std::uint32_t raw, float min, float max) {
    return static_cast<float>(
        std::lerp(static_cast<double>(min), static_cast<double>(max), raw / kLargestRaw));
}

}  // namespace platform::random_arithmetic
