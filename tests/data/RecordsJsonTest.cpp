/*
 * Pins down the JSON form of the game's records and what the reader accepts. A record is converted
 * to a json value, often dumped to text, then parsed and read back with get<T>(). How enumerations
 * are written depends on a style that a ScopedJsonEnumStyle sets for its own lifetime, so the
 * conversion has to happen while that object lives. Reading fills a record key by key: an absent
 * key leaves the default, and an unsuitable value throws a type_error whose message carries the
 * path to the member. Clone is held to the same distinction between a missing list and an empty
 * one.
 */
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
#include "data/FilledRecords.h"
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
#include "platform/Json.h"

namespace {

using nlohmann::json;
using platform::JsonEnumStyle;
using platform::ScopedJsonEnumStyle;

using namespace filled_records;

// The names and numbers compared here are the stored form. Renaming one of these enumerators, or
// giving it another number, changes what is written and fails this test.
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
        // The style applies while this object lives, which is why the conversion stands inside the
        // block. The mode written after the block comes out as a name again.
        ScopedJsonEnumStyle numbers(JsonEnumStyle::Numbers);
        const json numbered = ability;
        EXPECT_EQ(numbered, json::parse(R"({"abilityTrigger": 13, "abilityTargetFilters": [3],
            "abilityActionType": 1, "abilityActionAmount": 2})"));
    }
    const json mode = ActiveSaveGame{true, RunEnumerations::GameMode::normal};
    EXPECT_EQ(mode.at("activeSaveGameMode"), "normal");
}

// The five members of a card that can be none, one at a time.
TEST(RecordsJson, ANullListStaysNullAndAnEmptyListStaysEmpty) {
    // emplace() without arguments makes each optional present but empty, the state that must stay
    // distinct from an optional that holds nothing.
    CardData empty;
    empty.immunityTypes.emplace();
    empty.cardAbilities.emplace();
    empty.cardImage.emplace();
    empty.unlockDirectionsForMechanicalChest.emplace();
    const CardData none;

    // Both states are tried in both styles, as the difference between null and an empty value must
    // not depend on how enumerations are written.
    for (auto style : {JsonEnumStyle::Names, JsonEnumStyle::Numbers}) {
        ScopedJsonEnumStyle scoped(style);
        const json writtenNone = none;
        for (const char* key : {"immunityTypes", "cardAbilities", "cardImage",
                                "unlockDirectionsForMechanicalChest"}) {
            EXPECT_TRUE(writtenNone.at(key).is_null()) << key;
        }
        // Goes through text, not just a json value, so the null has to survive dump and parse too.
        EXPECT_EQ(json::parse(writtenNone.dump()).get<CardData>(), none);
        EXPECT_EQ(json::parse(json(empty).dump()).get<CardData>(), empty);
    }
    // Clone must keep the two states apart as well: none stays none, and a present list without
    // entries stays present.
    EXPECT_FALSE(VectorExtensionMethods::Clone(none).cardAbilities.has_value());
    ASSERT_TRUE(VectorExtensionMethods::Clone(empty).cardAbilities.has_value());
    EXPECT_TRUE(VectorExtensionMethods::Clone(empty).cardAbilities->empty());

    // The same rule on another record, whose list is copied by Clone too.
    Tavern tavern;
    EXPECT_FALSE(VectorExtensionMethods::Clone(tavern).tavernUniques.has_value());
    tavern.tavernUniques.emplace();
    EXPECT_EQ(VectorExtensionMethods::Clone(tavern).tavernUniques, std::vector<Card::CardName>{});
}

TEST(RecordsJson, ACloneSharesNothingWithItsSource) {
    CardData source = FilledCardData(1);
    // Cleared before the copy, so one clone covers both an absent list and a filled one.
    source.cardAbilities.reset();
    CardData copy = VectorExtensionMethods::Clone(source);
    EXPECT_FALSE(copy.cardAbilities.has_value());
    // Changes a plain member and a list of the copy. If the list were shared, the source would
    // show a third immunity type below.
    copy.health = 99;
    copy.immunityTypes->push_back(Card::ImmunityType::Physical);
    // 4 and 2 are what FilledCardData(1) puts in; a change to that helper has to be followed here.
    EXPECT_EQ(source.health, 4);
    EXPECT_EQ(source.immunityTypes->size(), 2u);
}

TEST(RecordsJson, MissingKeysKeepTheirDefaults) {
    // Two keys are given and the rest are absent, so the result must equal a default card with
    // just these two members set.
    const auto card = json::parse(R"({"health": 3, "cardName": "Frog"})").get<CardData>();
    CardData expected;
    expected.health = 3;
    expected.cardName = Card::CardName::Frog;
    EXPECT_EQ(card, expected);

    // An empty object is a valid record. The 5 and the 1500 are stated as numbers too, since
    // comparing with PlayerDeck{} alone would not notice a changed default.
    const auto deck = json::parse("{}").get<PlayerDeck>();
    EXPECT_EQ(deck, PlayerDeck{});
    EXPECT_EQ(deck.playerHealth, 5);
    EXPECT_EQ(json::parse("{}").get<GeneralSaveData>().userELO, 1500);
}

// A key of the wrong kind throws, naming the record and the member; nested records add their
// names in front.
TEST(RecordsJson, AKeyOfTheWrongKindThrowsAndIsNamed) {
    // The text is JSON that parses but does not fit the record; the fragment is the part of the
    // error message that has to be there.
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Covers wrong kinds, unknown names and a number that is no card class: 42 has the form the
    // numeric style writes and is still refused. In the nested cases the outer member comes first
    // in the path, then the inner record.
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
        // Caught by hand because the message is examined as well as the type. ADD_FAILURE marks
        // the case and lets the loop go on; an exception of another type leaves the loop and fails
        // the whole test.
        try {
            (void)json::parse(testCase.text).get<CardData>();
            ADD_FAILURE() << "no error";
        } catch (const json::type_error& error) {
            // A search and not an equality, as nlohmann puts its own prefix in front of the
            // message.
            EXPECT_NE(std::string(error.what()).find(testCase.fragment), std::string::npos)
                << error.what();
        }
    }

    // Three records deep: each level puts its record and member in front of the message from
    // below, so the path reads from the outside in.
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
    // The counterpart to the line above: this member can be none, so null is read as an empty
    // optional.
    EXPECT_FALSE(json::parse(R"({"hexCardData": null})").get<DeckData>().hexCardData);
}

// Numbers are not flags, and an integer member takes only a whole number it can hold: none of
// these may come back as some other value.
TEST(RecordsJson, ANumberKeyTakesOnlyANumberItCanHold) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // The numbers are chosen for what a careless conversion would make of them: 3.7 cut to 3, true
    // taken as 1, 4294967297 (2^32 + 1) cut to 1 in 32 bits, and -2147483649, one below the lowest
    // 32-bit integer, wrapped to 2147483647.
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
    // Cut to 32 bits, the middle cell would be 1 and the grid would look like a proper shape, so
    // the range check must reach the cells too.
    EXPECT_THROW(
        (void)json::parse(R"({"equipmentGridItemSize": [[1,0,0],[0,4294967297,0],[0,0,0]]})")
            .get<Equipment>(),
        json::type_error);
    // A whole number written with a point is still that number.
    EXPECT_EQ(json::parse(R"({"health": 3.0})").get<CardData>().health, 3);
    // The last value that fits is accepted, while the table above refuses the one just below it.
    EXPECT_EQ(json::parse(R"({"energy": -2147483648})").get<CardData>().energy,
              std::numeric_limits<std::int32_t>::min());
}

// The shape is stored as three rows of three whole numbers, and the reader refuses other sizes
// instead of padding or cutting them.
TEST(RecordsEquipment, TheShapeMaskRoundTripsAndOtherShapesAreRefused) {
    const Equipment item = FilledEquipment();
    const json written = item;
    EXPECT_EQ(written.at("equipmentGridItemSize"), json::parse("[[1,0,0],[1,1,0],[0,1,0]]"));
    // The link to the grid item is not part of the saved record; just the mask is.
    EXPECT_FALSE(written.contains("equipmentGridItem"));
    EXPECT_EQ(written.get<Equipment>().equipmentGridItemSize, item.equipmentGridItemSize);

    // In order: a short row, too few rows, too many rows, a cell that is text, and two values that
    // are not lists.
    const char* badShapes[] = {
        "[[1,1],[1,1,1],[1,1,1]]",       "[[1,1,1],[1,1,1]]", "[[1,1,1],[1,1,1],[1,1,1],[1,1,1]]",
        "[[1,1,1],[1,1,1],[1,1,\"a\"]]", "\"One\"",           "7"};
    for (const char* shape : badShapes) {
        SCOPED_TRACE(shape);
        // Starts from a valid record and replaces one key, so an error can come from the shape
        // alone.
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

// The key is spelled with a capital, unlike "tavernName" inside it. Both spellings are checked, so
// writing the node under a second, lower-case key would fail too.
TEST(RecordsTavernMapData, TheNodeIsWrittenUnderACapitalKey) {
    const json written = TavernMapData{FilledTavern(Tavern::TavernName::GrinningHare), {}};
    EXPECT_TRUE(written.contains("Tavern"));
    EXPECT_FALSE(written.contains("tavern"));
    EXPECT_EQ(written.at("Tavern").at("tavernName"), "GrinningHare");
}

}  // namespace
