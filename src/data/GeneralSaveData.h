#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/ActiveSaveGame.h"
#include "data/Equipment.h"
#include "data/HighscoreSynchData.h"
#include "data/StoredRecord.h"
#include "data/WeeklyDailyLeaderboardSynchData.h"
#include "data/WeeklyLeaderboardSynchData.h"
#include "data/WeeklyMatchSynchData.h"

// The general progress of the progress entry. Its texts start empty: no reader tells an unset
// text from an empty one, so they are plain strings.
struct GeneralSaveData {
    // At most one entry per mode.
    std::vector<ActiveSaveGame> activeSaveGames;
    // The starting deck used for new runs.
    std::int32_t currentPlayerDeckID = 0;
    std::vector<CardEnumerations::CardName> discoveredCards;
    std::vector<Equipment::EquipmentItem> discoveredEquipment;
    bool hasShownTutorialIntroduction = false;
    bool hasStartedFirstGame = false;
    bool hasStartedFirstWeekly = false;
    // A first run has ended, won, lost or abandoned.
    bool hasCompletedFirstGame = false;
    std::int32_t winStreakAmount = 0;
    std::int32_t totalGamesPlayed = 0;
    // The upload queues.
    std::vector<HighscoreSynchData> highscoreSynchData;
    std::vector<WeeklyMatchSynchData> weeklyMatchSynchData;
    std::vector<WeeklyDailyLeaderboardSynchData> weeklyDailyLeaderboardSynchData;
    std::vector<WeeklyLeaderboardSynchData> weeklyLeaderboardSynchData;
    // The player id given by the game server, and the name chosen for the weekly boards.
    std::string userID;
    std::string userName;
    std::string currentDate;
    std::int32_t currentChallengeID = 0;
    std::int32_t userELO = 1500;
    std::int32_t userBestELO = 1500;
    std::vector<std::int32_t> openChallengeIDs;
    std::string gameState;

    bool operator==(const GeneralSaveData&) const = default;
    TW_RECORD_JSON_DECLARE(GeneralSaveData, activeSaveGames, currentPlayerDeckID, discoveredCards,
                           discoveredEquipment, hasShownTutorialIntroduction, hasStartedFirstGame,
                           hasStartedFirstWeekly, hasCompletedFirstGame, winStreakAmount,
                           totalGamesPlayed, highscoreSynchData, weeklyMatchSynchData,
                           weeklyDailyLeaderboardSynchData, weeklyLeaderboardSynchData, userID,
                           userName, currentDate, currentChallengeID, userELO, userBestELO,
                           openChallengeIDs, gameState)
};
