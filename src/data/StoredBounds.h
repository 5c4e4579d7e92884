#pragma once

#include <algorithm>
#include <cstdint>

// How far the numbers of a run go in play. A save that holds more was damaged or written by
// hand: the loader brings such numbers back within these, and the rules keep their sums within
// them, so that no stored number can overflow the arithmetic of a turn.
namespace stored_bounds {

inline constexpr std::int32_t kMaxGold = 999'999;
inline constexpr std::int32_t kMaxHealth = 9'999;
// Turns, deals, cycles, card ids, scores and the run's tallies.
inline constexpr std::int32_t kMaxCount = 10'000'000;

// The gold after a gain or a price, never below nothing nor past kMaxGold.
inline std::int32_t GoldAfter(std::int32_t gold, std::int32_t change) {
    const std::int64_t sum = static_cast<std::int64_t>(gold) + change;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMaxGold));
}

}  // namespace stored_bounds
