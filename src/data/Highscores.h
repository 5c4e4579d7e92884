#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/HighscoreData.h"
#include "data/StoredRecord.h"

// The local high-score lists: grouped by mode in the order normal, weekly, cursed, endless (no
// other mode), each group won runs first and then higher gold first, equal entries in the
// order they came, at most maxPerMode entries a group. Add keeps that order.
struct Highscores {
    static constexpr std::size_t maxPerMode = 10;

    std::vector<HighscoreData> highscoreList;

    // Files the entry into its group; a group grown past its size loses its last entry, which
    // may be the new one. An entry of another mode is dropped.
    void Add(HighscoreData entry);
    // The entries of the mode, best first.
    std::vector<HighscoreData> EntriesOfMode(RunEnumerations::GameMode mode) const;

    bool operator==(const Highscores&) const = default;
    TW_RECORD_JSON_DECLARE(Highscores, highscoreList)
};
