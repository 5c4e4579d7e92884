#include "data/FilledRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/ActiveSaveGame.h"
#include "data/AffectedCardData.h"
#include "data/AmountHealedThisTurnByAbility.h"
#include "data/BoardCardData.h"
#include "data/BountyReward.h"
#include "data/CardAbility.h"
#include "data/CardData.h"
#include "data/Character.h"
#include "data/CharacterAchievement.h"
#include "data/CharacterData.h"
#include "data/CharacterUnlockData.h"
#include "data/DamagePreventedThisTurn.h"
#include "data/DamageRecievedThisTurn.h"
#include "data/DeckData.h"
#include "data/EnergyChangedThisTurn.h"
#include "data/Equipment.h"
#include "data/EquipmentUnlockData.h"
#include "data/GeneralSaveData.h"
#include "data/HighscoreSynchData.h"
#include "data/PersistentData.h"
#include "data/PlayerCardData.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/RunEnumerations.h"
#include "data/SynergyCards.h"
#include "data/Tavern.h"
#include "data/TavernCharm.h"
#include "data/TavernData.h"
#include "data/TavernMapData.h"
#include "data/TavernQuest.h"
#include "data/TavernTrait.h"
#include "data/TreasureEvent.h"
#include "data/Unlocks.h"
#include "data/VectorExtensionMethods.h"
#include "data/WeeklyDailyLeaderboardSynchData.h"
#include "data/WeeklyLeaderboardSynchData.h"
#include "data/WeeklyMatchSynchData.h"

namespace filled_records {

CardAbility FilledAbility(int amount) {
    return {CardAbility::AbilityTrigger::Aura,
            {CardAbility::AbilityTargetFilter::Selection_All,
             CardAbility::AbilityTargetFilter::DamageType_Fire},
            CardAbility::AbilityActionType::ChangeValue,
            amount};
}

CardData FilledCardData(int id) {
    CardData card;
    card.cardID = id;
    card.playerDeckCardID = id + 100;
    card.cardName = Card::CardName::BonfirePotatoe;
    card.cardGroup = Card::CardGroup::Bonfire;
    card.cardClass = Card::CardClass::Utility;
    card.cardType = Card::CardType::Spell;
    card.isPermanent = true;
    card.health = 4;
    card.maxHealth = 6;
    card.energy = 2;
    card.score = 3;
    card.difficulty = 1.25f;
    card.complexity = 0.1f;
    card.isFrozen = true;
    card.isShocked = true;
    card.isCursed = true;
    card.isImmune = true;
    card.isBlocked = true;
    card.hasBleed = true;
    card.hasBurn = true;
    card.hasCurse = true;
    card.hasEnergyCostRemoved = true;
    card.immunityTypes = {Card::ImmunityType::Fire, Card::ImmunityType::Ice};
    card.cardAbilities = std::vector{FilledAbility(2), FilledAbility(-1)};
    card.cardImage = "keyPart2";
    card.unlockDirectionsForMechanicalChest = std::vector{0, 3, 1};
    return card;
}

Equipment FilledEquipment() {
    Equipment item;
    item.equipmentItem = Equipment::EquipmentItem::BoneSigil4;
    item.equipmentType = Equipment::EquipmentType::CursedEquipment;
    item.equipmentDescription = "bones";
    item.equipmentItemShapeType = GridItemGeneratorEnumerations::ItemShapeType::Six_Horizontal;
    item.tier = 4;
    item.equipmentGridItemSize = record_json::CellGrid{{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
    item.gridItemXPos = 3;
    item.gridItemYPos = 2;
    item.draggedCellXPos = 1;
    item.draggedCellYPos = 2;
    item.girdItemCellAmount = 4;
    return item;
}

Character FilledCharacter() {
    return {2,
            Character::CharacterName::Necromancer,
            "raises the dead",
            Equipment::EquipmentItem::BoneSigil1,
            {FilledCardData(1), FilledCardData(2)}};
}

PlayerDeck FilledPlayerDeck() {
    PlayerDeck deck;
    deck.playerID = 3;
    deck.character = FilledCharacter();
    deck.playerHealth = 9;
    deck.playerEnergy = 4;
    deck.talismanLevel = 2;
    deck.torchAmount = 3;
    deck.gold = 17;
    deck.tavernCharms = {{TavernCharm::TavernCharmType::RandomUtitlity, "charm", 2}};
    deck.AddNewCard(FilledCardData(5));
    deck.AddNewCard(FilledCardData(6));
    deck.cardsShownInDraft = {FilledCardData(7)};
    deck.firstGameEnergyBonusGiven = true;
    return deck;
}

Tavern FilledTavern(Tavern::TavernName name) {
    Tavern tavern;
    tavern.tavernName = name;
    tavern.tavernBossName = Tavern::TavernBossName::BigSlime;
    tavern.tavernBoss = Card::CardName::BigSlime2;
    tavern.tavernBossDefeated = true;
    tavern.tavernQuestGenerated = true;
    tavern.tavernQuest =
        TavernQuest{TavernQuest::TavernQuestType::Kill3MonsternsInOneTurn, "quest", 2, 5, true};
    tavern.tavernQuestCompleted = true;
    tavern.tavernTraitGenerated = true;
    tavern.tavernTrait = TavernTrait{TavernTrait::TavernTraitType::ExtraHealthBoss, "trait", 3};
    tavern.treasureEvent = TreasureEvent{TreasureEvent::TreasureEventType::SoulChest, 2};
    tavern.tavernTreasureCollected = true;
    tavern.tavernUniques = std::vector{Card::CardName::Mimic, Card::CardName::TavernGhost};
    tavern.tavernCompleted = true;
    tavern.tavernDiscovered = true;
    tavern.tavernMapIndex = 4;
    return tavern;
}

TavernData FilledTavernData() {
    TavernData data;
    data.taverns = {FilledTavern(Tavern::TavernName::BattleBroethers),
                    FilledTavern(Tavern::TavernName::OldHarpy)};
    data.currentTavernLevel = 3;
    data.currentTavernName = Tavern::TavernName::OldHarpy;
    data.tavernCompletionOrder = {Tavern::TavernName::BattleBroethers};
    data.tavernBonfireRewardSeed = 11;
    data.tavernMerchantSeed = 12;
    data.tavernTavernRewardSeed = 13;
    data.tavernBountyRewardSeed = 14;
    data.tavernTreasureSeed = 15;
    data.monsterGenerationSeed = -16;
    data.tavernRewardCompleted = true;
    data.tavernBountyRewardCompleted = true;
    data.tavernMapData = {{FilledTavern(Tavern::TavernName::TheWheel),
                           {FilledTavern(Tavern::TavernName::BlueFlame)}}};
    data.lastPlayedTavernMapIndex = 5;
    data.canDiscoverNewTavern = true;
    data.tavernDiscoverCounter = 2;
    data.adventureWasRestarted = true;
    return data;
}

EquipmentUnlockData FilledUnlock() {
    return {Equipment::EquipmentItem::Whetstone3,
            true,
            40,
            100,
            EquipmentUnlockData::EquipmentUnlockTaskType::TaskWhetstone3,
            "bleed them",
            25,
            true};
}

GeneralSaveData FilledGeneralSaveData() {
    GeneralSaveData data;
    data.activeSaveGames = {{true, RunEnumerations::GameMode::cursed}};
    data.currentPlayerDeckID = 2;
    data.discoveredCards = {Card::CardName::Frog, Card::CardName::Exit};
    data.discoveredEquipment = {Equipment::EquipmentItem::Talisman};
    data.hasShownTutorialIntroduction = true;
    data.hasStartedFirstGame = true;
    data.hasStartedFirstWeekly = true;
    data.hasCompletedFirstGame = true;
    data.winStreakAmount = 3;
    data.totalGamesPlayed = 12;
    data.highscoreSynchData = {{"highscoreRogue", "25", "{\"gold\":25}"}};
    data.weeklyMatchSynchData = {{"complete", "ann", "u1", "True", "completed", "2024-1-15", "2"}};
    data.weeklyDailyLeaderboardSynchData = {
        {"update", "ann", "u1", "9", "2", "2024-1-15", "{\"gold\":9}"}};
    data.weeklyLeaderboardSynchData = {{"update", "ann", "u1", "30", "2024-1-15", "{}"}};
    data.userID = "u1";
    data.userName = "ann";
    data.currentDate = "today";
    data.currentChallengeID = 7;
    data.userELO = 1600;
    data.userBestELO = 1700;
    data.openChallengeIDs = {4, 5};
    data.gameState = "state";
    return data;
}

Unlocks FilledUnlocks() {
    Unlocks unlocks;
    unlocks.characterUnlockData = {{true, {FilledUnlock(), FilledUnlock()}}};
    unlocks.currentTalismanValue = 2;
    unlocks.talismanIsActive = true;
    unlocks.characterAchievements = {
        {true, CharacterAchievement::CharacterAchievementType::Win3Games, "three"}};
    unlocks.listOfWinsWithCharacters = {Character::CharacterName::FlameMage};
    return unlocks;
}

PersistentData FilledPersistentData() {
    PersistentData data;
    data.currentGameModeData = "\"normal\"";
    data.currentPlayerDeckData = "{}";
    data.currentPlayerEquipmentData = "{\"equipment\":[]}";
    data.currentTavernsDataData = "{}";
    data.currentGameStateData = "{}";
    data.highscoresData = "{\"highscoreList\":[]}";
    data.unlocksData = "{}";
    data.generalSaveDataData = "{}";
    data.weeklyWendlDataData = "{}";
    data.normalGameDataData = "{}";
    data.endlessGameDataData = "{}";
    data.currentFirstGameStateData = "";
    return data;
}

}  // namespace filled_records
