#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "data/ExtensionMethods.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "online/GameSaveManager.h"
#include "online/GameState.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "run/TavernQuestController.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

using GameMode = GameController::GameMode;
using ResultState = GameState::ResultState;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using Immunity = CardEnumerations::ImmunityType;
using testing_support::Harness;
using testing_support::LogCapture;

// A stored normal run of the Rogue whose first tavern has been dealt.
class RunSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        // The same deal every time: a board drawn from the clock would make a case hang on
        // which cards came first.
        ExtensionMethods::rng = SubtractiveRandom(20261228);
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        game = &StartScene();
        ASSERT_TRUE(WaitForBoard());
    }

    // Steps until a dealt board awaits the player, closing the tavern's popup on the way.
    bool WaitForBoard() {
        for (int frame = 0; frame < 30 * 60; ++frame) {
            if (game->tavernQuestMenu && game->tavernQuestMenu->isOpen) {
                game->tavernQuestMenu->Close();
            }
            if (game->cards.size() == 9 && game->canTap) {
                return true;
            }
            h.StepFrames(1);
        }
        return false;
    }

    GameController& StartScene() {
        h.LoadScene("GameScene");
        h.StepFrames(1);
        return *GameController::Instance();
    }

    // Closes the game and opens it again on the same data, as far as the splash's start-up.
    void RestartToSplash() {
        h.Restart();
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
    }

    // ... and into the game scene.
    GameController& Reopen() {
        RestartToSplash();
        game = &StartScene();
        h.Advance(0.2);
        return *game;
    }

    // Stores the progress entry with the normal record's JSON changed by the function.
    template <typename Change>
    void StoreChangedRecord(Change change) {
        // A save the manager still holds back goes first, so that the next launch reads the
        // changed entry.
        if (progress->hasDeferredSave()) {
            progress->Save(false, false);
        }
        nlohmann::json record = nlohmann::json::parse(*progress->persistentData.normalGameDataData);
        change(record);
        progress->persistentData.normalGameDataData = record.dump();
        platform::PreferenceStore::Get().SetString(PersistentDataManager::storageKey,
                                                   platform::ToJsonText(progress->persistentData));
        platform::PreferenceStore::Get().Save();
    }

    GameSaveManager& Saves() { return *GameSaveManager::Instance(); }

    const BoardCardData& SavedEntry(const Card& card) {
        const auto& entries = progress->normalGameData.gameState->boardCards;
        auto found = std::find_if(entries.begin(), entries.end(), [&](const BoardCardData& entry) {
            return entry.cardID == card.cardID;
        });
        EXPECT_NE(found, entries.end());
        return *found;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
};

struct AuraCase {
    const char* name;
    Action action;
    std::vector<Filter> filters;
    // How many Aura records of the neighbour the card carries.
    int records;
    std::vector<Immunity> immunities;
    // Expected saved change of health and energy, saved immunities and immune flag.
    std::int32_t healthChange;
    std::int32_t energyChange;
    std::vector<Immunity> savedImmunities;
    bool savedImmune;
};

class AuraUndo : public RunSnapshot, public ::testing::WithParamInterface<AuraCase> {};

// A neighbour's Aura ability of amount 2 acting on a board card: the snapshot holds the card
// as it would be without that Aura, in its current and in its original values.
TEST_P(AuraUndo, TheSavedCardLosesTheAurasItReceived) {
    const AuraCase& c = GetParam();
    Card& card = *game->cards[0];
    Card& neighbour = *game->cards[1];
    CardAbility aura;
    aura.abilityTrigger = CardAbility::AbilityTrigger::Aura;
    aura.abilityTargetFilters = c.filters;
    aura.abilityActionType = c.action;
    aura.abilityActionAmount = 2;
    neighbour.cardAbilities = std::vector<CardAbility>{aura};
    // Only this case's records: an aura of the dealt board on the card (some deals have one)
    // would be taken off the snapshot too.
    card.affectedByCards.clear();
    for (int i = 0; i < c.records; ++i) {
        card.affectedByCards.push_back(std::make_shared<AffectedCardData>(
            &neighbour, &card, CardAbility::AbilityTrigger::Aura, c.action, 0, true));
    }
    card.immunityTypes = c.immunities;
    card.isImmune = !c.immunities.empty();
    const std::int32_t health = card.health;
    const std::int32_t energy = card.energy;
    const std::int32_t originalHealth = card.originalCardData->health;
    const std::int32_t originalEnergy = card.originalCardData->energy;
    const auto originalImmunities = card.originalCardData->immunityTypes;

    Saves().SaveGameWithActiveGame(true);
    const BoardCardData& saved = SavedEntry(card);
    EXPECT_EQ(saved.currentCardData.health, health + c.healthChange);
    EXPECT_EQ(saved.currentCardData.energy, energy + c.energyChange);
    EXPECT_EQ(saved.originalCardData.health, originalHealth + c.healthChange);
    EXPECT_EQ(saved.originalCardData.energy, originalEnergy);
    EXPECT_EQ(saved.currentCardData.immunityTypes.value_or(std::vector<Immunity>{}),
              c.savedImmunities);
    EXPECT_EQ(saved.currentCardData.isImmune, c.savedImmune);
    EXPECT_EQ(saved.originalCardData.immunityTypes, originalImmunities);
    EXPECT_EQ(card.health, health) << "the live card keeps its values";
}

INSTANTIATE_TEST_SUITE_P(
    Auras, AuraUndo,
    ::testing::Values(AuraCase{"healthTwice", Action::ChangeValue, {}, 2, {}, -4, 0, {}, false},
                      AuraCase{"energy", Action::ChangeEnergyValue, {}, 1, {}, 0, -2, {}, false},
                      AuraCase{"fireFromTwoFires",
                               Action::Immune,
                               {Filter::Immune_Fire},
                               1,
                               {Immunity::Fire, Immunity::Fire},
                               0,
                               0,
                               {Immunity::Fire},
                               true},
                      AuraCase{"lastImmunityClearsTheFlag",
                               Action::Immune,
                               {Filter::Immune_Ice},
                               1,
                               {Immunity::Ice},
                               0,
                               0,
                               {},
                               false},
                      AuraCase{
                          "otherActionsStay", Action::HealPercentage, {}, 1, {}, 0, 0, {}, false}),
    [](const ::testing::TestParamInfo<AuraCase>& param) { return param.param.name; });

TEST_F(RunSnapshot, AnAuraWhoseCauseLostTheAbilityIsSkipped) {
    Card& card = *game->cards[0];
    Card& neighbour = *game->cards[1];
    neighbour.cardAbilities.reset();
    card.affectedByCards.clear();  // only this test's record, whatever the deal gave
    card.affectedByCards.push_back(std::make_shared<AffectedCardData>(
        &neighbour, &card, CardAbility::AbilityTrigger::Aura, Action::ChangeValue, 0, true));
    const std::int32_t health = card.health;
    Saves().SaveGameWithActiveGame(true);
    EXPECT_EQ(SavedEntry(card).currentCardData.health, health);
}

// A patron whose damage grows every turn resumes with the damage it has grown to; an aura's
// growth is taken off, since resuming fires the aura again.
TEST_F(RunSnapshot, AbilitiesGrownInTheTavernAreSavedWithoutWhatAnAuraGave) {
    Card& card = *game->cards[0];
    Card& neighbour = *game->cards[1];
    CardAbility hit;
    hit.abilityActionType = Action::DealDamage;
    hit.abilityActionAmount = 1;
    card.originalCardData->cardAbilities = std::vector<CardAbility>{hit};
    card.currentCardData->cardAbilities = card.originalCardData->cardAbilities;
    hit.abilityActionAmount = 4;
    card.cardAbilities = std::vector<CardAbility>{hit};
    CardAbility aura;
    aura.abilityTrigger = CardAbility::AbilityTrigger::Aura;
    aura.abilityActionType = Action::ChangeAbilityActionAmount;
    aura.abilityActionAmount = 2;
    neighbour.cardAbilities = std::vector<CardAbility>{aura};
    auto record =
        std::make_shared<AffectedCardData>(&neighbour, &card, CardAbility::AbilityTrigger::Aura,
                                           Action::ChangeAbilityActionAmount, 0, true);
    record->targetAbilityIndex = 0;
    record->abilityAmountChange = 2;
    card.affectedByCards.clear();  // only this test's record, whatever the deal gave
    card.affectedByCards.push_back(record);

    Saves().SaveGameWithActiveGame(true);

    const BoardCardData& saved = SavedEntry(card);
    ASSERT_TRUE(saved.currentCardData.cardAbilities);
    EXPECT_EQ(saved.currentCardData.cardAbilities->at(0).abilityActionAmount, 2);
    EXPECT_EQ(saved.originalCardData.cardAbilities->at(0).abilityActionAmount, 1);
    EXPECT_EQ(card.cardAbilities->at(0).abilityActionAmount, 4) << "the live card keeps them";
}

struct TurnStartCase {
    const char* name;
    Action action;
    std::vector<Filter> filters;
};

class TurnStartEffect : public RunSnapshot, public ::testing::WithParamInterface<TurnStartCase> {
protected:
    // The card's records of turn-start effects, as the rules read them.
    static std::vector<std::tuple<std::int32_t, Action, std::int32_t, bool, bool>> TurnStartRecords(
        const Card::AffectedCardList& list) {
        std::vector<std::tuple<std::int32_t, Action, std::int32_t, bool, bool>> out;
        for (const auto& record : list) {
            if (record->triggerType == CardAbility::AbilityTrigger::OnTurnStart) {
                const Card* giver = record->affectingCard.Get();
                out.emplace_back(giver ? giver->cardID : -1, record->actionType,
                                 record->abilityIndex, record->targetHadStatus,
                                 record->targetCardCanRevokeEffect);
            }
        }
        return out;
    }

    static Card* CardWithID(GameController& game, std::int32_t cardID) {
        for (Card* card : game.cards) {
            if (card->cardID == cardID) {
                return card;
            }
        }
        return nullptr;
    }
};

// A card's own turn-start ability (an immunity, a block) has acted on it in the turn the board
// waits in. The resumed card holds the records that ability wrote, and a save right after the
// resume is the save before it.
TEST_P(TurnStartEffect, IsResumedWithItsRecords) {
    Card* card = game->cards[0];
    CardAbility ability;
    ability.abilityTrigger = CardAbility::AbilityTrigger::OnTurnStart;
    ability.abilityActionType = GetParam().action;
    ability.abilityTargetFilters = GetParam().filters;
    card->cardAbilities = std::vector<CardAbility>{ability};
    card->affectedByCards.clear();  // only this test's records, whatever the deal gave
    card->affectedCards.clear();
    platform::RoutineHandle run =
        card->cardAbilityController->StartRoutine(card->cardAbilityController->CoTriggerAbility(
            CardAbility::AbilityTrigger::OnTurnStart, nullptr, true, nullptr, 0));
    for (int frame = 0; frame < 600 && run.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    ASSERT_FALSE(run.IsRunning());
    const auto receivedBefore = TurnStartRecords(card->affectedByCards);
    const auto givenBefore = TurnStartRecords(card->affectedCards);
    ASSERT_EQ(receivedBefore.size(), 1u) << "the ability did not act on its card";
    const std::int32_t cardID = card->cardID;
    Saves().SaveGameWithActiveGame(true);
    const BoardCardData savedBefore = SavedEntry(*card);

    GameController& resumed = Reopen();
    ASSERT_TRUE(WaitForBoard());
    Card* again = CardWithID(resumed, cardID);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TurnStartRecords(again->affectedByCards), receivedBefore);
    EXPECT_EQ(TurnStartRecords(again->affectedCards), givenBefore);
    Saves().SaveGameWithActiveGame(true);
    EXPECT_EQ(platform::ToJson(SavedEntry(*again)), platform::ToJson(savedBefore));
}

INSTANTIATE_TEST_SUITE_P(
    Effects, TurnStartEffect,
    ::testing::Values(
        TurnStartCase{"iceImmunity",
                      Action::Immune,
                      {Filter::Target_Card, Filter::Specific_Self, Filter::Immune_Ice}},
        TurnStartCase{"block", Action::Block, {Filter::Target_Card, Filter::Specific_Self}}),
    [](const ::testing::TestParamInfo<TurnStartCase>& param) { return param.param.name; });

// A totem shields the other cards at the turn start and is killed before the turn's save: its
// shield lasts for the rest of the turn, in the resumed run as in the one that went on, and a
// save right after the resume is the save before it.
TEST_F(TurnStartEffect, AShieldWhoseGiverLeftBeforeTheSaveStillTakesTheResumedHit) {
    using Trigger = CardAbility::AbilityTrigger;
    using DamageType = DamageRecievedThisTurn::DamageType;
    Card* giver = game->cards[0];
    Card* target = game->cards[1];
    CardAbility shield;
    shield.abilityTrigger = Trigger::OnTurnStart;
    shield.abilityActionType = Action::PreventDamageAmount;
    shield.abilityTargetFilters = {Filter::Target_Card, Filter::Specific_NotSelf};
    shield.abilityActionAmount = 1;
    giver->cardAbilities = std::vector<CardAbility>{shield};
    const auto runUntilDone = [&](platform::RoutineHandle run) {
        for (int frame = 0; frame < 1200 && run.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        return !run.IsRunning();
    };
    ASSERT_TRUE(runUntilDone(
        giver->cardAbilityController->StartRoutine(giver->cardAbilityController->CoTriggerAbility(
            Trigger::OnTurnStart, nullptr, true, nullptr, 0))));
    const std::int32_t giverID = giver->cardID;
    ASSERT_TRUE(std::any_of(
        target->damagePreventedThisTurn.begin(), target->damagePreventedThisTurn.end(),
        [&](const DamagePreventedThisTurn& prevented) { return prevented.cardID == giverID; }))
        << "the totem did not shield the card";

    // The totem leaves as a killed card does, and the deal that fills its cell saves the run.
    std::erase(game->cards, giver);
    game->cardGrid[static_cast<std::size_t>(giver->x)][static_cast<std::size_t>(giver->y)] =
        nullptr;
    game->removedCards.push_back(giver);
    ASSERT_TRUE(runUntilDone(giver->StartRoutine(giver->CoClearStates(true, false))));
    ASSERT_TRUE(
        runUntilDone(game->boardController->StartRoutine(game->boardController->CoDeal(false))));
    ASSERT_TRUE(WaitForBoard());
    const std::int32_t targetID = target->cardID;
    const std::vector<DamagePreventedThisTurn> shieldsBefore = target->damagePreventedThisTurn;
    // The damage a hit of 2 deals the card, what its shields let through.
    const auto hitTaken = [](Card& card) {
        const std::int32_t before = card.GetDamageRecievedThisTurn(false);
        card.damageRecievedThisTurn.emplace_back(2, DamageType::physical);
        const std::int32_t taken = card.GetDamageRecievedThisTurn(false) - before;
        card.damageRecievedThisTurn.pop_back();
        return taken;
    };
    const std::int32_t hitBefore = hitTaken(*target);
    ASSERT_LT(hitBefore, 2) << "the shield did not take its point off the hit";
    const BoardCardData savedBefore = SavedEntry(*target);

    GameController& resumed = Reopen();
    ASSERT_TRUE(WaitForBoard());
    Card* again = CardWithID(resumed, targetID);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->damagePreventedThisTurn, shieldsBefore);
    EXPECT_EQ(hitTaken(*again), hitBefore);
    Saves().SaveGameWithActiveGame(true);
    EXPECT_EQ(platform::ToJson(SavedEntry(*again)), platform::ToJson(savedBefore));
}

// The snapshot's keys as the stored record holds them, in the order written.
std::vector<std::string> StoredSnapshotKeys(const std::string& record) {
    // Held: items() refers to the object it walks, which must outlive the loop.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(record);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.at("gameState").items()) {
        keys.push_back(key);
    }
    return keys;
}

// The snapshot's keys in their fixed order, the tavern's counters first and the quest's and the
// tasks' after them; the three curse counters the snapshot also keeps come last.
const std::vector<std::string>& SnapshotKeysInOrder() {
    static const std::vector<std::string> keys = {
        "deck",
        "discard",
        "boardCards",
        "playerCard",
        "currentNeutralMonsterCardPool",
        "cycle",
        "turnCounter",
        "tavernBossIsSpawned",
        "bossWasKilled",
        "treasureEventCompleted",
        "requiredTavernScore",
        "currentTavernScore",
        "playerHealthOnTurnStart",
        "playerHealthLost",
        "bonfireRewardSeedCalledAmount",
        "merchantSeedCalledAmount",
        "tavernRewardSeedCalledAmount",
        "bountyRewardSeedCalledAmount",
        "treasureSeedCalledAmount",
        "monsterGenerationSeedCalledAmount",
        "id",
        "dealCounter",
        "dealPerCycleCounter",
        "currentPlayerDeckCards",
        "drawPileCardsAmount",
        "discardPileCardsAmount",
        "currentTavernBoss",
        "barkeeperSpawned",
        "activeEquipmentEffects",
        "currentResultState",
        "currentBountyReward",
        "bountyRolls",
        "amountOfMonstersKilled",
        "amountOfDamageDealtinATurn",
        "lowestHealthAmount",
        "amountOfMonstersKilledThisTurn",
        "bossSpawnedInDepth",
        "amountOfCardsSelectedThisTurn",
        "amountOf5CardsSelectedInOneTurn",
        "amountOfHealthLostFromEnergyInOneTurn",
        "amountOfHealthLostFromEnergy",
        "amountOfHealthHealed",
        "amountOfBonfireCardsSelected",
        "amountOfTurnsTaken",
        "questNotificationWasShown",
        "amountOfMonstersWithBleedThisTurn",
        "amountOfMonstersDefeatedWithBleed",
        "amountOfHealthReplenishedByDefeatedMonstersWithBleed",
        "amountOfMonsterWithBleedOnTurnStart",
        "amountOfCardsBurned",
        "amountOfFireDamageFromBurn",
        "amountOfEnergyFromBurnedCards",
        "amountOfMonstersDefeatedByBurn",
        "amountOfMonstersSelectedWithFreezeThatDidNotDie",
        "amountOfEnergyReplenishedByGainingItFromFrozenMonsters",
        "amountOfMonsterDefeatedThatAreFrozen",
        "amountOfMonstersFrozenWithoutCards",
        "amountOfShockedCards",
        "amountOfEnergyGainedThisTurn",
        "amountOfLightningDamageDealed",
        "amountOfEnemiesDiscardedWithShock",
        "amountOfDamageByHealing",
        "amountOfHealthLostThroughEnergyDrain",
        "amountOfEnergyGainedThroughAttacks",
        "amountOfSacrificesUsed",
        "taskNotificationWasShown",
        "amountOfCurses",
        "amountOfEnemiesWithCurseDefeated",
        "amountOfHealthRepenishedThroughAllies",
    };
    return keys;
}

// The stored snapshot writes its keys in that order; the records inside it keep theirs sorted.
TEST_F(RunSnapshot, TheStoredSnapshotWritesItsKeysInTheirFixedOrder) {
    Saves().SaveGameWithActiveGame(true);
    // Twice: the second save makes the record of kept texts.
    Saves().SaveGameWithActiveGame(true);
    if (progress->hasDeferredSave()) {
        progress->Save(false, false);
    }
    ASSERT_TRUE(progress->persistentData.normalGameDataData);

    const std::string& record = *progress->persistentData.normalGameDataData;
    EXPECT_EQ(StoredSnapshotKeys(record), SnapshotKeysInOrder());
    // The records inside it keep their keys sorted.
    const nlohmann::ordered_json card =
        nlohmann::ordered_json::parse(record).at("gameState").at("boardCards").at(0);
    std::vector<std::string> cardKeys;
    for (const auto& [key, value] : card.items()) {
        cardKeys.push_back(key);
    }
    EXPECT_TRUE(std::is_sorted(cardKeys.begin(), cardKeys.end()));
}

// A run saved by an older build, its snapshot's keys sorted by name, resumes as it was saved,
// and its next save writes the keys in their order.
TEST_F(RunSnapshot, ASnapshotWithItsKeysSortedLoadsToTheSameSnapshot) {
    Saves().SaveGameWithActiveGame(true);
    const nlohmann::json saved = platform::ToJson(*progress->normalGameData.gameState);
    // Read and written again by the tree, the record has every key sorted, as older builds
    // wrote it.
    StoreChangedRecord([](nlohmann::json&) {});
    const std::vector<std::string> sortedKeys =
        StoredSnapshotKeys(*progress->persistentData.normalGameDataData);
    ASSERT_TRUE(std::is_sorted(sortedKeys.begin(), sortedKeys.end()));

    RestartToSplash();
    ASSERT_TRUE(progress->normalGameData.gameState);
    EXPECT_EQ(platform::ToJson(*progress->normalGameData.gameState), saved);
    progress->Save(false, false);
    const std::vector<std::string> keys =
        StoredSnapshotKeys(*progress->persistentData.normalGameDataData);
    EXPECT_EQ(keys.front(), "deck");
    EXPECT_FALSE(std::is_sorted(keys.begin(), keys.end()));
}

// A run record stored by an earlier build, with fewer snapshot keys, all sorted by name, still
// loads with every value it holds, and the next save writes the keys in their order.
TEST_F(RunSnapshot, ARecordStoredByAnEarlierBuildLoadsAndIsWrittenBackInOrder) {
    const auto file = testing_support::FixtureDirectory().parent_path() / "fuzz" / "corpus" /
                      "snapshot" / "normal-game-data.json";
    const std::optional<nlohmann::json> earlier = platform::ReadJsonFile(file);
    ASSERT_TRUE(earlier && earlier->at("gameState").is_object()) << file;
    const nlohmann::json& earlierSnapshot = earlier->at("gameState");
    std::vector<std::string> earlierKeys;
    for (const auto& [key, value] : earlierSnapshot.items()) {
        earlierKeys.push_back(key);
    }
    ASSERT_TRUE(std::is_sorted(earlierKeys.begin(), earlierKeys.end()));
    ASSERT_LT(earlierKeys.size(), SnapshotKeysInOrder().size()) << "not an earlier build's";
    StoreChangedRecord([&](nlohmann::json& record) { record = *earlier; });

    RestartToSplash();
    ASSERT_TRUE(progress->normalGameData.gameState) << "the earlier snapshot was refused";
    const nlohmann::json loaded = platform::ToJson(*progress->normalGameData.gameState);
    for (const std::string& key : earlierKeys) {
        EXPECT_EQ(loaded.at(key), earlierSnapshot.at(key)) << key;
    }
    progress->Save(false, false);
    EXPECT_EQ(StoredSnapshotKeys(*progress->persistentData.normalGameDataData),
              SnapshotKeysInOrder());
}

TEST_F(RunSnapshot, EverySavePointMakesANewSnapshotAndAClearedOneIsEmpty) {
    Saves().SaveGameWithActiveGame(true);
    const std::shared_ptr<GameState> first = Saves().currentGameState;
    first->bountyRolls = 3;
    Saves().SaveGameWithActiveGame(true, ResultState::TavernCompleted);
    ASSERT_NE(Saves().currentGameState, first);
    EXPECT_EQ(Saves().currentGameState->bountyRolls, 0) << "a new snapshot starts its rerolls";
    EXPECT_EQ(progress->normalGameData.gameState, Saves().currentGameState);

    const std::shared_ptr<GameState> last = Saves().currentGameState;
    Saves().SaveGameWithActiveGame(false);
    EXPECT_EQ(progress->normalGameData.gameState, nullptr);
    EXPECT_EQ(Saves().currentGameState, last) << "a cleared save keeps the last snapshot";
    const auto stored = nlohmann::json::parse(*progress->persistentData.normalGameDataData);
    EXPECT_TRUE(stored.at("gameState").is_null());
}

// The draw pile shows at most five backs after a resume, whatever it held; its content comes
// back in full.
TEST_F(RunSnapshot, AResumedPileShowsAtMostFiveBacks) {
    for (const std::int32_t backs : {12, 0}) {
        SCOPED_TRACE(backs);
        Saves().SaveGameWithActiveGame(true);
        progress->normalGameData.gameState->drawPileCardsAmount = backs;
        const std::size_t deckSize = game->deck.size();
        progress->Save(false, false);
        GameController& resumed = Reopen();
        EXPECT_EQ(resumed.boardController->drawPileCards.size(),
                  static_cast<std::size_t>(std::min(backs, 5)));
        EXPECT_EQ(resumed.deck.size(), deckSize);
    }
}

TEST_F(RunSnapshot, AStreamResumesAtTheDrawAfterTheSavedCount) {
    using Type = GameController::RandomSeedType;
    const std::int32_t before = game->treasureSeedCalledAmount;
    for (int draw = 0; draw < 7; ++draw) {
        game->GetRandomValueFromSpecificSeed(Type::TreasureSeed);
    }
    Saves().SaveGameWithActiveGame(true);
    SubtractiveRandom expected(progress->currentTaverns->tavernTreasureSeed);
    for (int draw = 0; draw < before + 7; ++draw) {
        expected.Next();
    }
    GameController& resumed = Reopen();
    EXPECT_EQ(resumed.treasureSeedCalledAmount, before + 7);
    EXPECT_EQ(resumed.GetRandomRangeFromSpecificSeed(0, 1001, Type::TreasureSeed),
              expected.Next(0, 1001));
}

TEST_F(RunSnapshot, ThePlayersMaximumHealthComesFromTheDeckNotTheSnapshot) {
    game->playerCard->health = 2;
    Saves().SaveGameWithActiveGame(true);
    progress->currentPlayerDeck->playerHealth = 9;
    progress->Save(true, false);
    GameController& resumed = Reopen();
    ASSERT_NE(resumed.playerCard, nullptr);
    EXPECT_EQ(resumed.playerCard->health, 2);
    EXPECT_EQ(resumed.playerCard->originalCardData->maxHealth,
              9 + EquipmentAbilityController::GetPlayerMaxHealthOffset());
}

TEST_F(RunSnapshot, AFinishedTavernComesBackWithoutItsBoardButWithItsQuestCounters) {
    game->tavernQuestController->amountOfMonstersKilled = 6;
    Saves().SaveGameWithActiveGame(true, ResultState::TavernCompleted);
    GameController& resumed = Reopen();
    EXPECT_TRUE(resumed.cards.empty());
    EXPECT_EQ(resumed.tavernQuestController->amountOfMonstersKilled, 6);
}

TEST(RunSnapshotCounters, ASnapshotWrittenBeforeTheCurseCountersWereKeptReadsThemAsZero) {
    GameState state;
    state.amountOfCurses = 4;
    state.amountOfEnemiesWithCurseDefeated = 2;
    state.amountOfHealthRepenishedThroughAllies = 6;
    state.amountOfCardsBurned = 5;
    nlohmann::json old = state;
    old.erase("amountOfCurses");
    old.erase("amountOfEnemiesWithCurseDefeated");
    old.erase("amountOfHealthRepenishedThroughAllies");
    const GameState back = old.get<GameState>();
    EXPECT_EQ(back.amountOfCurses, 0);
    EXPECT_EQ(back.amountOfEnemiesWithCurseDefeated, 0);
    EXPECT_EQ(back.amountOfHealthRepenishedThroughAllies, 0);
    EXPECT_EQ(back.amountOfCardsBurned, 5);
}

TEST_F(RunSnapshot, TheRegistryAndEveryTaskCounterComeBack) {
    EquipmentTaskController& tasks = *game->equipmentTaskController;
    tasks.amountOfShockedCards = 3;
    tasks.amountOfHealthLostThroughEnergyDrain = 4;
    tasks.amountOfSacrificesUsed = 2;
    tasks.amountOfCardsBurned = 5;
    tasks.amountOfCurses = 6;
    tasks.amountOfEnemiesWithCurseDefeated = 1;
    tasks.amountOfHealthRepenishedThroughAllies = 3;
    ActiveEquipmentEffect& entry =
        game->equipmentAbilityController->activeEquipmentEffects.emplace_back(
            game->cards[0]->cardID, Equipment::EquipmentItem::CultistRobe1, std::nullopt,
            game->cards[1]->cardID);
    entry.damageDealt = 2;
    entry.energyRestored = 1;
    entry.extraPoison = 4;
    entry.cardIDOfCardThatTriggeredThisEffect = game->cards[2]->cardID;
    const ActiveEquipmentEffect saved = entry;
    Saves().SaveGameWithActiveGame(true);
    // The stored entry holds every member of the record, the snapshot's copy taking 0 for the
    // card that set it off.
    const nlohmann::json stored = nlohmann::json::parse(
        *PersistentDataManager::Instance()
             ->persistentData.normalGameDataData)["gameState"]["activeEquipmentEffects"];
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_TRUE(stored[0].contains("cardIDOfCardThatTriggeredThisEffect")) << stored.dump();
    EXPECT_EQ(stored[0]["cardIDOfCardThatTriggeredThisEffect"], 0);

    GameController& resumed = Reopen();
    const EquipmentTaskController& back = *resumed.equipmentTaskController;
    EXPECT_EQ(back.amountOfShockedCards, 3);
    EXPECT_EQ(back.amountOfHealthLostThroughEnergyDrain, 4);
    EXPECT_EQ(back.amountOfSacrificesUsed, 2);
    EXPECT_EQ(back.amountOfCardsBurned, 5);
    EXPECT_EQ(back.amountOfCurses, 6);
    EXPECT_EQ(back.amountOfEnemiesWithCurseDefeated, 1);
    EXPECT_EQ(back.amountOfHealthRepenishedThroughAllies, 3);
    ASSERT_EQ(resumed.equipmentAbilityController->activeEquipmentEffects.size(), 1u);
    const ActiveEquipmentEffect& restored =
        resumed.equipmentAbilityController->activeEquipmentEffects[0];
    EXPECT_EQ(restored.cardID, saved.cardID);
    EXPECT_EQ(restored.itemType, saved.itemType);
    EXPECT_EQ(restored.targetCardID, saved.targetCardID);
    EXPECT_EQ(restored.damageDealt, 2);
    EXPECT_EQ(restored.energyRestored, 1);
    EXPECT_EQ(restored.extraPoison, 0);
    EXPECT_EQ(restored.cardIDOfCardThatTriggeredThisEffect, 0);
}

// A snapshot of a build that did not save the board: every member it lacks takes its default,
// and since its board cannot come back, the tavern is dealt again.
TEST_F(RunSnapshot, ASnapshotOfAnOlderBuildLoadsWithDefaultsAndTheTavernStartsAgain) {
    StoreChangedRecord([](nlohmann::json& record) {
        record["gameState"] = {{"deck", nlohmann::json::array()},
                               {"discard", nlohmann::json::array()},
                               {"boardCards", nlohmann::json::array()},
                               {"currentPlayerDeckCards", nlohmann::json::array()},
                               {"currentNeutralMonsterCardPool", nullptr},
                               {"turnCounter", 4},
                               {"dealCounter", 5},
                               {"currentResultState", "None"}};
    });
    LogCapture log;
    RestartToSplash();
    ASSERT_NE(progress->normalGameData.gameState, nullptr);
    const GameState& old = *progress->normalGameData.gameState;
    EXPECT_EQ(old.turnCounter, 4);
    EXPECT_FALSE(old.playerCard.has_value());
    EXPECT_EQ(old.bossSpawnedInDepth, 99);
    EXPECT_TRUE(old.activeEquipmentEffects.empty());

    game = &StartScene();
    ASSERT_TRUE(WaitForBoard());
    EXPECT_EQ(game->turnCounter, 0);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0);
}

struct DamageCase {
    const char* name;
    // Members of the stored snapshot replaced by damaged values.
    nlohmann::json change;
};

class DamagedSnapshot : public RunSnapshot, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSnapshot, IsRefusedOnceKeptAsABackupAndTheRunGoesOn) {
    Saves().SaveGameWithActiveGame(true);
    const std::int32_t seed = progress->currentTaverns->monsterGenerationSeed;
    const std::size_t deckCards = progress->currentPlayerDeck->cards.size();
    std::string damaged;
    StoreChangedRecord([&](nlohmann::json& record) {
        for (const auto& [key, value] : GetParam().change.items()) {
            record["gameState"][key] = value;
        }
        damaged = record["gameState"].dump();
    });

    LogCapture log;
    RestartToSplash();
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1);
    const std::string backupKey =
        std::string(PersistentDataManager::backupKeyPrefix) + "normalGameDataData.gameState";
    EXPECT_TRUE(log.Contains(backupKey));
    EXPECT_EQ(nlohmann::json::parse(platform::PreferenceStore::Get().GetString(backupKey)),
              nlohmann::json::parse(damaged));
    EXPECT_EQ(progress->normalGameData.gameState, nullptr);
    ASSERT_NE(progress->normalGameData.taverns, nullptr);
    EXPECT_EQ(progress->normalGameData.taverns->monsterGenerationSeed, seed);
    EXPECT_EQ(progress->normalGameData.playerDeck->cards.size(), deckCards);

    game = &StartScene();
    EXPECT_TRUE(WaitForBoard()) << "the tavern is dealt again";
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedSnapshot,
    ::testing::Values(DamageCase{"wrongKind", {{"turnCounter", "four"}}},
                      DamageCase{"cardOffTheGrid", {{"boardCards", {{{"cardID", 3}, {"x", 7}}}}}},
                      DamageCase{"twoCardsInACell",
                                 {{"boardCards", {{{"cardID", 3}}, {{"cardID", 4}}}}}},
                      DamageCase{"endlessReplay", {{"treasureSeedCalledAmount", 2000000000}}}),
    [](const ::testing::TestParamInfo<DamageCase>& param) { return param.param.name; });

}  // namespace
