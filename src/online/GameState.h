#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/BoardCardData.h"
#include "data/BountyReward.h"
#include "data/CardData.h"
#include "data/DeckData.h"
#include "data/RecordJson.h"
#include "platform/EnumNames.h"

// clang-format off
#define TW_RESULT_STATE_LIST(X)          \
    X(None, 0)                          \
    X(TavernCompleted, 1)               \
    X(TavernResult, 2)                  \
    X(TavernReward, 3)                  \
    X(TavernRewardEquipment, 4)         \
    X(TavernRewardCharm, 5)             \
    X(TavernRewardForge, 6)             \
    X(BountyReward, 7)                  \
    X(BountyRewardFirstPickDone, 8)     \
    X(EndlessChestReward, 9)            \
    X(EndlessChestRewardEquipment, 10)  \
    X(EndlessChestRewardCharm, 11)      \
    X(EndlessChestRewardUpgrade, 12)
// clang-format on

// The snapshot of a tavern in progress. The progress store only creates, holds, stores and
// restores it; the run snapshot writer fills the rest.
struct GameState {
    // Where a saved run stands after a tavern: each save point writes the step just completed
    // and a resume goes on with the step after it.
    TW_ENUM_VALUED(ResultState, TW_RESULT_STATE_LIST)

    std::vector<CardData> deck;
    std::vector<CardData> discard;
    std::vector<BoardCardData> boardCards;
    std::vector<CardData> currentPlayerDeckCards;
    // A copy of the deck controller's neutral monster pool; none until a snapshot is taken.
    std::optional<std::vector<DeckData>> currentNeutralMonsterCardPool;
    // The game controller's counters and flags of the tavern.
    std::int32_t cycle = 0;
    std::int32_t turnCounter = 0;
    bool tavernBossIsSpawned = false;
    bool bossWasKilled = false;
    bool treasureEventCompleted = false;
    std::int32_t requiredTavernScore = 0;
    std::int32_t currentTavernScore = 0;
    std::int32_t playerHealthOnTurnStart = 0;
    std::int32_t playerHealthLost = 0;
    // The numbers of draw and discard backs shown.
    std::int32_t drawPileCardsAmount = 0;
    std::int32_t discardPileCardsAmount = 0;
    std::int32_t id = 0;
    std::int32_t dealCounter = 0;
    std::int32_t dealPerCycleCounter = 0;
    bool barkeeperSpawned = false;
    // Draws taken from each seeded stream: a resume replays them from the tavern's seeds.
    std::int32_t merchantSeedCalledAmount = 0;
    std::int32_t bonfireRewardSeedCalledAmount = 0;
    std::int32_t tavernRewardSeedCalledAmount = 0;
    std::int32_t bountyRewardSeedCalledAmount = 0;
    std::int32_t treasureSeedCalledAmount = 0;
    std::int32_t monsterGenerationSeedCalledAmount = 0;
    ResultState currentResultState = ResultState::None;
    BountyReward::BountyRewardType currentBountyReward = BountyReward::BountyRewardType::None;
    // The tavern quest's counters, under the tracker's own names.
    std::int32_t amountOfMonstersKilled = 0;
    std::int32_t amountOfDamageDealtinATurn = 0;
    // Both start high, as the tracker's do, so a snapshot without them fails no quest.
    std::int32_t lowestHealthAmount = 99;
    std::int32_t amountOfMonstersKilledThisTurn = 0;
    std::int32_t bossSpawnedInDepth = 99;
    std::int32_t amountOfCardsSelectedThisTurn = 0;
    std::int32_t amountOf5CardsSelectedInOneTurn = 0;
    std::int32_t amountOfHealthLostFromEnergyInOneTurn = 0;
    std::int32_t amountOfHealthLostFromEnergy = 0;
    std::int32_t amountOfHealthHealed = 0;
    std::int32_t amountOfBonfireCardsSelected = 0;
    std::int32_t amountOfTurnsTaken = 0;
    bool questNotificationWasShown = false;

    bool operator==(const GameState&) const = default;
    TW_RECORD_JSON(GameState, deck, discard, boardCards, currentPlayerDeckCards,
                   currentNeutralMonsterCardPool, cycle, turnCounter, tavernBossIsSpawned,
                   bossWasKilled, treasureEventCompleted, requiredTavernScore, currentTavernScore,
                   playerHealthOnTurnStart, playerHealthLost, drawPileCardsAmount,
                   discardPileCardsAmount, id, dealCounter, dealPerCycleCounter, barkeeperSpawned,
                   merchantSeedCalledAmount, bonfireRewardSeedCalledAmount,
                   tavernRewardSeedCalledAmount, bountyRewardSeedCalledAmount,
                   treasureSeedCalledAmount, monsterGenerationSeedCalledAmount, currentResultState,
                   currentBountyReward, amountOfMonstersKilled, amountOfDamageDealtinATurn,
                   lowestHealthAmount, amountOfMonstersKilledThisTurn, bossSpawnedInDepth,
                   amountOfCardsSelectedThisTurn, amountOf5CardsSelectedInOneTurn,
                   amountOfHealthLostFromEnergyInOneTurn, amountOfHealthLostFromEnergy,
                   amountOfHealthHealed, amountOfBonfireCardsSelected, amountOfTurnsTaken,
                   questNotificationWasShown)
};
