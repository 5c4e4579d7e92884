#pragma once

#include <cstdint>
#include <string>

#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/RunEnumerations.h"
#include "data/StoredRecord.h"
#include "data/TavernData.h"

// The summary of one finished run: its mode, whether it was won, its score (gold: the deck's
// gold, the cursed items' tiers of a won cursed run, the levels passed of an endless run, the
// uploaded score on the weekly boards), and the run's deck, items and taverns at its end.
struct HighscoreData {
    using GameMode = RunEnumerations::GameMode;

    // A summary of the run with its own copies of the run's records.
    static HighscoreData Build(GameMode mode, bool isWin, std::int32_t score,
                               const PlayerDeck& deck, const PlayerEquipment& equipment,
                               const TavernData& taverns);
    // The score the result screen records for a finished run.
    static std::int32_t RunScore(GameMode mode, bool isWin, const PlayerDeck& deck,
                                 const PlayerEquipment& equipment, const TavernData& taverns);
    // The JSON text sent with a score (enumerations by name, keys in their fixed order).
    std::string ToJsonText() const;

    // The counts the leaderboard rows show, each as a count out of five.
    std::int32_t CompletedTaverns() const;
    std::int32_t DefeatedBosses() const;
    std::int32_t CompletedQuests() const;
    static std::string OutOfFive(std::int32_t count);

    RunEnumerations::GameMode gameMode = RunEnumerations::GameMode::tutorial;
    bool isWin = false;
    std::int32_t gold = 0;
    PlayerDeck playerDeck;
    PlayerEquipment playerEquipment;
    TavernData taverns;

    bool operator==(const HighscoreData&) const = default;
    TW_RECORD_JSON_DECLARE(HighscoreData, gameMode, isWin, gold, playerDeck, playerEquipment,
                           taverns)
    // The summary's six keys stand in a fixed order, the one listed here.
    TW_RECORD_KEYS_IN_LISTED_ORDER(HighscoreData)
};
