#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/BoardCardData.h"
#include "data/BountyReward.h"
#include "data/CardData.h"
#include "data/DeckData.h"
#include "data/PlayerCardData.h"
#include "data/StoredRecord.h"
#include "equipment/ActiveEquipmentEffect.h"
#include "platform/NamedEnum.h"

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

// The snapshot of a tavern in progress: the board, the piles, the player, every counter of
// the tavern and of its quest and class-item tasks, the draws taken from the six seeded
// streams, the registered item effects, and the step reached after the tavern. The members
// are written in declaration order, their keys too; a snapshot of an older build lacks some of
// them and reads with their defaults, and one written with its keys sorted reads the same.
struct GameState {
    // Where a saved run stands after a tavern: each save point writes the step just completed
    // and a resume goes on with the step after it.
    TW_ENUM_VALUED_DECLARE(ResultState, TW_RESULT_STATE_LIST)

    // The draw and discard piles.
    std::vector<DeckData> deck;
    std::vector<DeckData> discard;
    // The board in dealing order, without the Aura effects the cards received: a resume
    // triggers every Aura again.
    std::vector<BoardCardData> boardCards;
    // None in a snapshot written before the board was saved.
    std::optional<PlayerCardData> playerCard;
    // A copy of the deck controller's neutral monster pool.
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
    // Draws taken from each seeded stream: a resume replays them from the tavern's seeds.
    std::int32_t bonfireRewardSeedCalledAmount = 0;
    std::int32_t merchantSeedCalledAmount = 0;
    std::int32_t tavernRewardSeedCalledAmount = 0;
    std::int32_t bountyRewardSeedCalledAmount = 0;
    std::int32_t treasureSeedCalledAmount = 0;
    std::int32_t monsterGenerationSeedCalledAmount = 0;
    // The board controller's counters.
    std::int32_t id = 0;
    std::int32_t dealCounter = 0;
    std::int32_t dealPerCycleCounter = 0;
    // The entries made from the player's own deck for this tavern.
    std::vector<DeckData> currentPlayerDeckCards;
    // The numbers of draw and discard backs shown.
    std::int32_t drawPileCardsAmount = 0;
    std::int32_t discardPileCardsAmount = 0;
    CardEnumerations::CardName currentTavernBoss = CardEnumerations::CardName::Player;
    bool barkeeperSpawned = false;
    // The item effects registered in this tavern.
    std::vector<ActiveEquipmentEffect> activeEquipmentEffects;
    ResultState currentResultState = ResultState::None;
    BountyReward::BountyRewardType currentBountyReward = BountyReward::BountyRewardType::None;
    // Rerolls bought at the bounty screen this snapshot stands at.
    std::int32_t bountyRolls = 0;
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
    // The class-item tasks' counters, under the task controller's own names.
    std::int32_t amountOfMonstersWithBleedThisTurn = 0;
    std::int32_t amountOfMonstersDefeatedWithBleed = 0;
    std::int32_t amountOfHealthReplenishedByDefeatedMonstersWithBleed = 0;
    std::int32_t amountOfMonsterWithBleedOnTurnStart = 0;
    std::int32_t amountOfCardsBurned = 0;
    std::int32_t amountOfFireDamageFromBurn = 0;
    std::int32_t amountOfEnergyFromBurnedCards = 0;
    std::int32_t amountOfMonstersDefeatedByBurn = 0;
    std::int32_t amountOfMonstersSelectedWithFreezeThatDidNotDie = 0;
    std::int32_t amountOfEnergyReplenishedByGainingItFromFrozenMonsters = 0;
    std::int32_t amountOfMonsterDefeatedThatAreFrozen = 0;
    std::int32_t amountOfMonstersFrozenWithoutCards = 0;
    std::int32_t amountOfShockedCards = 0;
    std::int32_t amountOfEnergyGainedThisTurn = 0;
    std::int32_t amountOfLightningDamageDealed = 0;
    std::int32_t amountOfEnemiesDiscardedWithShock = 0;
    std::int32_t amountOfDamageByHealing = 0;
    std::int32_t amountOfHealthLostThroughEnergyDrain = 0;
    std::int32_t amountOfEnergyGainedThroughAttacks = 0;
    std::int32_t amountOfSacrificesUsed = 0;
    bool taskNotificationWasShown = false;
    // The curse-family task counters; a snapshot written before they were kept reads 0.
    std::int32_t amountOfCurses = 0;
    std::int32_t amountOfEnemiesWithCurseDefeated = 0;
    std::int32_t amountOfHealthRepenishedThroughAllies = 0;

    bool operator==(const GameState&) const = default;
    // More members than one JSON macro takes: written and read in two runs, in member order.
#define TW_GAME_STATE_FIRST_MEMBERS                                                                \
    deck, discard, boardCards, playerCard, currentNeutralMonsterCardPool, cycle, turnCounter,      \
        tavernBossIsSpawned, bossWasKilled, treasureEventCompleted, requiredTavernScore,           \
        currentTavernScore, playerHealthOnTurnStart, playerHealthLost,                             \
        bonfireRewardSeedCalledAmount, merchantSeedCalledAmount, tavernRewardSeedCalledAmount,     \
        bountyRewardSeedCalledAmount, treasureSeedCalledAmount, monsterGenerationSeedCalledAmount, \
        id, dealCounter, dealPerCycleCounter, currentPlayerDeckCards, drawPileCardsAmount,         \
        discardPileCardsAmount, currentTavernBoss, barkeeperSpawned, activeEquipmentEffects,       \
        currentResultState, currentBountyReward, bountyRolls, amountOfMonstersKilled
#define TW_GAME_STATE_SECOND_MEMBERS                                                               \
    amountOfDamageDealtinATurn, lowestHealthAmount, amountOfMonstersKilledThisTurn,                \
        bossSpawnedInDepth, amountOfCardsSelectedThisTurn, amountOf5CardsSelectedInOneTurn,        \
        amountOfHealthLostFromEnergyInOneTurn, amountOfHealthLostFromEnergy, amountOfHealthHealed, \
        amountOfBonfireCardsSelected, amountOfTurnsTaken, questNotificationWasShown,               \
        amountOfMonstersWithBleedThisTurn, amountOfMonstersDefeatedWithBleed,                      \
        amountOfHealthReplenishedByDefeatedMonstersWithBleed, amountOfMonsterWithBleedOnTurnStart, \
        amountOfCardsBurned, amountOfFireDamageFromBurn, amountOfEnergyFromBurnedCards,            \
        amountOfMonstersDefeatedByBurn, amountOfMonstersSelectedWithFreezeThatDidNotDie,           \
        amountOfEnergyReplenishedByGainingItFromFrozenMonsters,                                    \
        amountOfMonsterDefeatedThatAreFrozen, amountOfMonstersFrozenWithoutCards,                  \
        amountOfShockedCards, amountOfEnergyGainedThisTurn, amountOfLightningDamageDealed,         \
        amountOfEnemiesDiscardedWithShock, amountOfDamageByHealing,                                \
        amountOfHealthLostThroughEnergyDrain, amountOfEnergyGainedThroughAttacks,                  \
        amountOfSacrificesUsed, taskNotificationWasShown, amountOfCurses,                          \
        amountOfEnemiesWithCurseDefeated, amountOfHealthRepenishedThroughAllies
    friend bool twSameStored(const GameState& twRecordA_, const GameState& twRecordB_) {
        return true TW_FOR_EACH(TW_RECORD_SAME_, TW_GAME_STATE_FIRST_MEMBERS)
            TW_FOR_EACH(TW_RECORD_SAME_, TW_GAME_STATE_SECOND_MEMBERS);
    }
    template <typename Visit>
    friend void twForEachStoredMember(const GameState& twRecord_, Visit&& twVisit_) {
        TW_FOR_EACH(TW_RECORD_VISIT_, TW_GAME_STATE_FIRST_MEMBERS)
        TW_FOR_EACH(TW_RECORD_VISIT_, TW_GAME_STATE_SECOND_MEMBERS)
    }
    template <typename Visit>
    friend void twReadEachStoredMember(GameState& twRecord_, Visit&& twVisit_) {
        TW_FOR_EACH(TW_RECORD_VISIT_, TW_GAME_STATE_FIRST_MEMBERS)
        TW_FOR_EACH(TW_RECORD_VISIT_, TW_GAME_STATE_SECOND_MEMBERS)
    }
    friend std::string_view twRecordName(const GameState&) {
        return "GameState";
    }
    // The snapshot's keys stand in a fixed order: the members' order here.
    TW_RECORD_KEYS_IN_LISTED_ORDER(GameState)
    friend void to_json(nlohmann::json& twJson_, const GameState& twRecord_);
    friend void from_json(const nlohmann::json& twJson_, GameState& twRecord_);
#undef TW_GAME_STATE_FIRST_MEMBERS
#undef TW_GAME_STATE_SECOND_MEMBERS
};
