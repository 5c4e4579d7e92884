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

namespace {

using nlohmann::json;
using platform::JsonEnumStyle;
using platform::ScopedJsonEnumStyle;

// Records with every member away from its default, so that a member lost on the way shows.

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
    data.activeSaveGames = {{true, GameController::GameMode::cursed}};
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

// The record written in both enumeration styles and read back, and deep-copied, loses nothing;
// it has exactly the expected keys, and every key of the filled record differs from a fresh one.
template <typename T>
void ExpectRoundTrip(const T& record, std::size_t expectedKeys) {
    const json fresh = T{};
    const json written = record;
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written.size(), expectedKeys);
    for (const auto& [key, value] : written.items()) {
        EXPECT_NE(value, fresh.at(key)) << "member " << key << " was left at its default";
    }
    for (auto style : {JsonEnumStyle::Names, JsonEnumStyle::Numbers}) {
        SCOPED_TRACE(style == JsonEnumStyle::Names ? "names" : "numbers");
        std::string text;
        {
            ScopedJsonEnumStyle scoped(style);
            text = json(record).dump();
        }
        EXPECT_EQ(json::parse(text).get<T>(), record);
    }
    EXPECT_EQ(VectorExtensionMethods::Clone(record), record);
}

TEST(RecordsRoundTrip, CardRecordsLoseNothing) {
    ExpectRoundTrip(FilledAbility(3), 4);
    ExpectRoundTrip(FilledCardData(8), 26);

    DeckData deck{4, FilledCardData(4), FilledCardData(40), FilledCardData(41)};
    ExpectRoundTrip(deck, 4);
    BoardCardData board{5,
                        FilledCardData(5),
                        FilledCardData(50),
                        FilledCardData(51),
                        2,
                        1,
                        {},
                        std::vector<std::int32_t>{1, 1}};
    DamagePreventedThisTurn shield(2, DamageRecievedThisTurn::DamageType::physical);
    shield.cardID = 6;
    shield.abilityIndex = 1;
    board.turnStartShields.push_back(shield);
    ExpectRoundTrip(board, 8);

    DamageRecievedThisTurn received(3, DamageRecievedThisTurn::DamageType::energyDrain);
    received.equipmentItem = Equipment::EquipmentItem::FireStone2;
    received.cardID = 9;
    received.abilityIndex = 2;
    received.wasStrikeAttack = true;
    ExpectRoundTrip(received, 6);
    DamagePreventedThisTurn prevented(2, DamageRecievedThisTurn::DamageType::all);
    prevented.equipmentItem = Equipment::EquipmentItem::IronHelmet;
    prevented.cardID = 4;
    prevented.abilityIndex = 1;
    ExpectRoundTrip(prevented, 5);
    ExpectRoundTrip(EnergyChangedThisTurn(2, true, 7), 3);
}

TEST(RecordsRoundTrip, RunRecordsLoseNothing) {
    ExpectRoundTrip(FilledEquipment(), 11);
    ExpectRoundTrip(PlayerEquipment{{FilledEquipment(), FilledEquipment()}}, 1);
    ExpectRoundTrip(FilledCharacter(), 5);
    ExpectRoundTrip(CharacterData{Character::CharacterName::Mechanica, "gears", FilledEquipment()},
                    3);
    ExpectRoundTrip(PlayerDeck::CardDataWithID{FilledCardData(3), 4}, 2);
    ExpectRoundTrip(FilledPlayerDeck(), 12);
    ExpectRoundTrip(FilledTavern(Tavern::TavernName::DazzlingShimmer), 15);
    ExpectRoundTrip(TavernMapData{FilledTavern(Tavern::TavernName::TheWheel),
                                  {FilledTavern(Tavern::TavernName::HowlingPine)}},
                    2);
    ExpectRoundTrip(FilledTavernData(), 17);
    ExpectRoundTrip(
        TavernQuest{TavernQuest::TavernQuestType::Heal10HealthInOneTavern, "heal", 1, 4, true}, 5);
    ExpectRoundTrip(TavernTrait{TavernTrait::TavernTraitType::AllyHealthDecrease, "allies", 2}, 3);
    ExpectRoundTrip(BountyReward{BountyReward::BountyRewardType::Transform, "change", 2, 6}, 4);
    ExpectRoundTrip(TreasureEvent{TreasureEvent::TreasureEventType::MechnicalLockChest, 3}, 2);
    ExpectRoundTrip(TavernCharm{TavernCharm::TavernCharmType::DiscardStop, "stop", 1}, 3);
    ExpectRoundTrip(SynergyCards{Card::CardName::Arrow, {Card::CardName::Quiver}}, 2);
    ExpectRoundTrip(PlayerCardData{3, 2}, 2);
}

TEST(RecordsRoundTrip, ProgressRecordsLoseNothing) {
    ExpectRoundTrip(FilledUnlock(), 8);
    ExpectRoundTrip(
        CharacterAchievement{true, CharacterAchievement::CharacterAchievementType::Win3Games,
                             "three wins"},
        3);
    ExpectRoundTrip(CharacterUnlockData{true, {FilledUnlock()}}, 2);
    ExpectRoundTrip(FilledUnlocks(), 5);
    ExpectRoundTrip(ActiveSaveGame{true, GameController::GameMode::endless}, 2);
    ExpectRoundTrip(HighscoreSynchData{"board", "3", "{}"}, 3);
    ExpectRoundTrip(WeeklyMatchSynchData{"a", "b", "c", "d", "e", "f", "g"}, 7);
    ExpectRoundTrip(WeeklyDailyLeaderboardSynchData{"a", "b", "c", "d", "e", "f", "g"}, 7);
    ExpectRoundTrip(WeeklyLeaderboardSynchData{"a", "b", "c", "d", "e", "f"}, 6);
    ExpectRoundTrip(FilledGeneralSaveData(), 22);
    ExpectRoundTrip(FilledPersistentData(), 12);
}

TEST(RecordsJson, EnumerationValuesAreWrittenAsNamesOrAsNumbers) {
    const CardAbility ability{CardAbility::AbilityTrigger::Aura,
                              {CardAbility::AbilityTargetFilter::Selection_All},
                              CardAbility::AbilityActionType::ChangeValue,
                              2};
    const json named = ability;
    EXPECT_EQ(named, json::parse(R"({"abilityTrigger": "Aura",
        "abilityTargetFilters": ["Selection_All"], "abilityActionType": "ChangeValue",
        "abilityActionAmount": 2})"));
    {
        ScopedJsonEnumStyle numbers(JsonEnumStyle::Numbers);
        const json numbered = ability;
        EXPECT_EQ(numbered, json::parse(R"({"abilityTrigger": 13, "abilityTargetFilters": [3],
            "abilityActionType": 1, "abilityActionAmount": 2})"));
    }
    const json mode = ActiveSaveGame{true, GameController::GameMode::normal};
    EXPECT_EQ(mode.at("activeSaveGameMode"), "normal");
}

// The five members of a card that can be none, one at a time.
TEST(RecordsJson, ANullListStaysNullAndAnEmptyListStaysEmpty) {
    CardData empty;
    empty.immunityTypes.emplace();
    empty.cardAbilities.emplace();
    empty.cardImage.emplace();
    empty.unlockDirectionsForMechanicalChest.emplace();
    const CardData none;

    for (auto style : {JsonEnumStyle::Names, JsonEnumStyle::Numbers}) {
        ScopedJsonEnumStyle scoped(style);
        const json writtenNone = none;
        for (const char* key : {"immunityTypes", "cardAbilities", "cardImage",
                                "unlockDirectionsForMechanicalChest"}) {
            EXPECT_TRUE(writtenNone.at(key).is_null()) << key;
        }
        EXPECT_EQ(json::parse(writtenNone.dump()).get<CardData>(), none);
        EXPECT_EQ(json::parse(json(empty).dump()).get<CardData>(), empty);
    }
    EXPECT_FALSE(VectorExtensionMethods::Clone(none).cardAbilities.has_value());
    ASSERT_TRUE(VectorExtensionMethods::Clone(empty).cardAbilities.has_value());
    EXPECT_TRUE(VectorExtensionMethods::Clone(empty).cardAbilities->empty());

    Tavern tavern;
    EXPECT_FALSE(VectorExtensionMethods::Clone(tavern).tavernUniques.has_value());
    tavern.tavernUniques.emplace();
    EXPECT_EQ(VectorExtensionMethods::Clone(tavern).tavernUniques, std::vector<Card::CardName>{});
}

TEST(RecordsJson, ACloneSharesNothingWithItsSource) {
    CardData source = FilledCardData(1);
    source.cardAbilities.reset();
    CardData copy = VectorExtensionMethods::Clone(source);
    EXPECT_FALSE(copy.cardAbilities.has_value());
    copy.health = 99;
    copy.immunityTypes->push_back(Card::ImmunityType::Physical);
    EXPECT_EQ(source.health, 4);
    EXPECT_EQ(source.immunityTypes->size(), 2u);
}

TEST(RecordsJson, MissingKeysKeepTheirDefaults) {
    const auto card = json::parse(R"({"health": 3, "cardName": "Frog"})").get<CardData>();
    CardData expected;
    expected.health = 3;
    expected.cardName = Card::CardName::Frog;
    EXPECT_EQ(card, expected);

    const auto deck = json::parse("{}").get<PlayerDeck>();
    EXPECT_EQ(deck, PlayerDeck{});
    EXPECT_EQ(deck.playerHealth, 5);
    EXPECT_EQ(json::parse("{}").get<GeneralSaveData>().userELO, 1500);
}

// A key of the wrong kind throws, naming the record and the member; nested records add their
// names in front.
TEST(RecordsJson, AKeyOfTheWrongKindThrowsAndIsNamed) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cardCases[] = {
        {R"({"health": "three"})", "CardData.health"},
        {R"({"isFrozen": 1})", "CardData.isFrozen"},
        {R"({"cardName": "NotACard"})", "CardData.cardName"},
        {R"({"cardClass": 42})", "CardData.cardClass"},
        {R"({"immunityTypes": "Fire"})", "CardData.immunityTypes"},
        {R"({"cardImage": 3})", "CardData.cardImage"},
        {R"({"cardAbilities": [{"abilityTrigger": "Never"}]})",
         "CardData.cardAbilities: CardAbility.abilityTrigger"},
        {R"({"cardAbilities": [7]})", "CardAbility must be an object"},
        {R"([1, 2])", "CardData must be an object"},
    };
    for (const auto& testCase : cardCases) {
        SCOPED_TRACE(testCase.text);
        try {
            (void)json::parse(testCase.text).get<CardData>();
            ADD_FAILURE() << "no error";
        } catch (const json::type_error& error) {
            EXPECT_NE(std::string(error.what()).find(testCase.fragment), std::string::npos)
                << error.what();
        }
    }

    try {
        (void)json::parse(R"({"cards": [{"card": {"cardName": "Nope"}}]})").get<PlayerDeck>();
        ADD_FAILURE() << "no error";
    } catch (const json::type_error& error) {
        EXPECT_NE(std::string(error.what())
                      .find("PlayerDeck.cards: CardDataWithID.card: CardData.cardName"),
                  std::string::npos)
            << error.what();
    }
    // A plain member cannot be null; only the members that can be none accept it.
    EXPECT_THROW((void)json::parse(R"({"currentCardData": null})").get<DeckData>(),
                 json::type_error);
    EXPECT_FALSE(json::parse(R"({"hexCardData": null})").get<DeckData>().hexCardData);
}

// Numbers are not flags, and an integer member takes only a whole number it can hold: none of
// these may come back as some other value.
TEST(RecordsJson, ANumberKeyTakesOnlyANumberItCanHold) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"health": true})", "CardData.health"},
        {R"({"health": 3.7})", "CardData.health"},
        {R"({"health": 4294967297})", "CardData.health"},
        {R"({"energy": -2147483649})", "CardData.energy"},
        {R"({"difficulty": false})", "CardData.difficulty"},
        {R"({"difficulty": 1e300})", "CardData.difficulty"},
        {R"({"unlockDirectionsForMechanicalChest": [1, 2.5]})",
         "CardData.unlockDirectionsForMechanicalChest"},
        {R"({"unlockDirectionsForMechanicalChest": [true]})",
         "CardData.unlockDirectionsForMechanicalChest"},
        {R"({"cardAbilities": [{"abilityActionAmount": 2147483648}]})",
         "CardData.cardAbilities: CardAbility.abilityActionAmount"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        try {
            (void)json::parse(testCase.text).get<CardData>();
            ADD_FAILURE() << "no error";
        } catch (const json::type_error& error) {
            EXPECT_NE(std::string(error.what()).find(testCase.fragment), std::string::npos)
                << error.what();
        }
    }
    EXPECT_THROW(
        (void)json::parse(R"({"equipmentGridItemSize": [[1,0,0],[0,4294967297,0],[0,0,0]]})")
            .get<Equipment>(),
        json::type_error);
    // A whole number written with a point is still that number.
    EXPECT_EQ(json::parse(R"({"health": 3.0})").get<CardData>().health, 3);
    EXPECT_EQ(json::parse(R"({"energy": -2147483648})").get<CardData>().energy,
              std::numeric_limits<std::int32_t>::min());
}

TEST(RecordsEquipment, TheShapeMaskRoundTripsAndOtherShapesAreRefused) {
    const Equipment item = FilledEquipment();
    const json written = item;
    EXPECT_EQ(written.at("equipmentGridItemSize"), json::parse("[[1,0,0],[1,1,0],[0,1,0]]"));
    EXPECT_FALSE(written.contains("equipmentGridItem"));
    EXPECT_EQ(written.get<Equipment>().equipmentGridItemSize, item.equipmentGridItemSize);

    const char* badShapes[] = {
        "[[1,1],[1,1,1],[1,1,1]]",       "[[1,1,1],[1,1,1]]", "[[1,1,1],[1,1,1],[1,1,1],[1,1,1]]",
        "[[1,1,1],[1,1,1],[1,1,\"a\"]]", "\"One\"",           "7"};
    for (const char* shape : badShapes) {
        SCOPED_TRACE(shape);
        json data = written;
        data["equipmentGridItemSize"] = json::parse(shape);
        try {
            (void)data.get<Equipment>();
            ADD_FAILURE() << "no error";
        } catch (const json::type_error& error) {
            EXPECT_NE(std::string(error.what()).find("Equipment.equipmentGridItemSize"),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST(RecordsTavernMapData, TheNodeIsWrittenUnderACapitalKey) {
    const json written = TavernMapData{FilledTavern(Tavern::TavernName::GrinningHare), {}};
    EXPECT_TRUE(written.contains("Tavern"));
    EXPECT_FALSE(written.contains("tavern"));
    EXPECT_EQ(written.at("Tavern").at("tavernName"), "GrinningHare");
}

TEST(RecordsPlayerDeck, AddNewCardGivesIdsThatAreNeverReused) {
    PlayerDeck deck;
    const CardData card = FilledCardData(1);
    deck.AddNewCard(card);
    deck.AddNewCard(card);
    ASSERT_EQ(deck.cards.size(), 2u);
    EXPECT_EQ(deck.cards[0].playerDeckCardID, 1);
    EXPECT_EQ(deck.cards[1].playerDeckCardID, 2);
    EXPECT_EQ(deck.cards[0].card, card);
    EXPECT_EQ(deck.playerDeckCardID, 2);

    deck.cards.pop_back();
    deck.AddNewCard(card);
    EXPECT_EQ(deck.cards.back().playerDeckCardID, 3);

    // The ids survive a save: the counter goes on where it stood.
    PlayerDeck reloaded = json::parse(json(deck).dump()).get<PlayerDeck>();
    reloaded.AddNewCard(card);
    EXPECT_EQ(reloaded.cards.back().playerDeckCardID, 4);
}

TEST(RecordsPlayerDeck, AnIdCounterBehindItsCardsContinuesAfterTheHighestId) {
    PlayerDeck damaged;
    damaged.cards = {{CardData{}, 4}, {CardData{}, 7}};
    damaged.playerDeckCardID = 0;
    damaged.AddNewCard(CardData{});
    EXPECT_EQ(damaged.cards.back().playerDeckCardID, 8);
    EXPECT_EQ(damaged.playerDeckCardID, 8);
}

TEST(RecordsDefaults, AFreshRecordHoldsTheStatedDefaults) {
    const CardData card;
    EXPECT_EQ(card.cardName, Card::CardName::Player);
    EXPECT_EQ(card.health, 0);
    EXPECT_FALSE(card.isPermanent);
    EXPECT_FALSE(card.immunityTypes.has_value());
    EXPECT_FALSE(card.cardAbilities.has_value());
    EXPECT_FALSE(card.cardImage.has_value());
    EXPECT_FALSE(card.unlockDirectionsForMechanicalChest.has_value());

    const CardAbility ability;
    EXPECT_TRUE(ability.abilityTargetFilters.empty());
    EXPECT_EQ(ability.abilityTrigger, CardAbility::AbilityTrigger::OnTurnStart);
    EXPECT_EQ(ability.abilityActionType, CardAbility::AbilityActionType::None);

    EXPECT_FALSE(DeckData{}.hexCardData.has_value());
    EXPECT_FALSE(BoardCardData{}.hexCardData.has_value());

    const PlayerDeck deck;
    EXPECT_EQ(deck.playerHealth, 5);
    EXPECT_EQ(deck.torchAmount, 1);
    EXPECT_EQ(deck.gold, 0);
    EXPECT_EQ(deck.playerEnergy, 0);
    EXPECT_TRUE(deck.cards.empty());
    EXPECT_EQ(deck.character, Character{});
    EXPECT_EQ(deck.character.characterName, Character::CharacterName::Rogue);
    EXPECT_EQ(deck.character.equipmentItem, Equipment::EquipmentItem::None);

    const Equipment item;
    EXPECT_EQ(item.equipmentType, Equipment::EquipmentType::ClassEquipment);
    EXPECT_EQ(item.equipmentItemShapeType, GridItemGeneratorEnumerations::ItemShapeType::One);
    EXPECT_FALSE(item.equipmentGridItemSize.has_value());
    EXPECT_EQ(item.equipmentGridItem, platform::ObjectRef<GridItemController>{});

    const Tavern tavern;
    EXPECT_EQ(tavern.tavernName, Tavern::TavernName::TheDrinkingOx);
    EXPECT_EQ(tavern.tavernBossName, Tavern::TavernBossName::SleepySlime);
    EXPECT_EQ(tavern.tavernBoss, Card::CardName::Player);
    EXPECT_FALSE(tavern.tavernQuest || tavern.tavernTrait || tavern.treasureEvent ||
                 tavern.tavernUniques);
    EXPECT_EQ(TavernData{}.currentTavernName, Tavern::TavernName::TheDrinkingOx);

    const GeneralSaveData general;
    EXPECT_EQ(general.userELO, 1500);
    EXPECT_EQ(general.userBestELO, 1500);
    EXPECT_EQ(ActiveSaveGame{}.activeSaveGameMode, GameController::GameMode::tutorial);
    EXPECT_FALSE(CharacterData{}.characterEquipment.has_value());
    EXPECT_EQ(EquipmentUnlockData{}.equipmentUnlockTaskType,
              EquipmentUnlockData::EquipmentUnlockTaskType::None);

    // Every field of the envelope starts none and is written as null.
    const json envelope = PersistentData{};
    for (const auto& [key, value] : envelope.items()) {
        EXPECT_TRUE(value.is_null()) << key;
    }
}

TEST(RecordsTurnLogs, CreatingAnEntrySetsWhatItIsGiven) {
    const DamageRecievedThisTurn received(4, DamageRecievedThisTurn::DamageType::fire);
    EXPECT_EQ(received.amount, 4);
    EXPECT_EQ(received.damageType, DamageRecievedThisTurn::DamageType::fire);
    EXPECT_EQ(received.equipmentItem, Equipment::EquipmentItem::None);
    EXPECT_FALSE(received.wasStrikeAttack);

    const DamagePreventedThisTurn prevented(1, DamageRecievedThisTurn::DamageType::all);
    EXPECT_EQ(prevented.amount, 1);
    EXPECT_EQ(prevented.damageType, DamageRecievedThisTurn::DamageType::all);

    const EnergyChangedThisTurn energy(2, true, 5);
    EXPECT_EQ(energy.amount, 2);
    EXPECT_TRUE(energy.wasIncreased);
    EXPECT_EQ(energy.cardID, 5);
}

TEST(RecordsAffectedCardData, CreationFillsSixMembersAndTheCardLinksFollowTheCards) {
    auto attacker = std::make_unique<Card>();
    auto target = std::make_unique<Card>();
    const AffectedCardData record(attacker.get(), target.get(),
                                  CardAbility::AbilityTrigger::OnSelect,
                                  CardAbility::AbilityActionType::AttackOtherCard,
                                  AffectedCardData::attackAbilityIndex, true);
    EXPECT_EQ(record.affectingCard.Get(), attacker.get());
    EXPECT_EQ(record.targetCard.Get(), target.get());
    EXPECT_EQ(record.triggerType, CardAbility::AbilityTrigger::OnSelect);
    EXPECT_EQ(record.actionType, CardAbility::AbilityActionType::AttackOtherCard);
    EXPECT_EQ(record.abilityIndex, 99);
    EXPECT_TRUE(record.targetCardCanRevokeEffect);
    EXPECT_FALSE(record.cardThatTriggeredThisAbility);
    EXPECT_FALSE(record.cardThatAttachedAbility);
    EXPECT_EQ(record.triggeredActionType, CardAbility::AbilityActionType::None);
    EXPECT_EQ(record.damage, 0);
    EXPECT_FALSE(record.isEnergyDrain);

    // A card that is gone is not reached through an old record.
    target.reset();
    EXPECT_EQ(record.targetCard.Get(), nullptr);
    EXPECT_EQ(record.affectingCard.Get(), attacker.get());

    AmountHealedThisTurnByAbility heal;
    heal.targetCard = attacker.get();
    EXPECT_EQ(heal.targetCard.Get(), attacker.get());
}

}  // namespace
