// The week every weekly player shares: the generator it is drawn with, the character walk over
// the year's Mondays, and the week made of the game database.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/SubtractiveRandom.h"
#include "online/WeekCalendar.h"
#include "online/WeeklyGeneration.h"

namespace {

using namespace weekly_generation;
using EquipmentItem = Equipment::EquipmentItem;
using Shape = GridItemGenerator::ItemShapeType;

CalendarTime Day(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour = 0) {
    return CalendarTime{year, month, day, hour, 0, 0};
}

TEST(WeeklyGenerator, SeedZeroGivesTheKnownRawValues) {
    SubtractiveRandom generator(0);
    EXPECT_EQ(generator.Next(), 1559595546);
    EXPECT_EQ(generator.Next(), 1755192844);
    EXPECT_EQ(generator.Next(), 1649316166);
}

TEST(WeeklyGenerator, TheYear2024DrawsThePinnedRanges) {
    SubtractiveRandom generator(2024);
    std::vector<std::int32_t> draws;
    for (std::int32_t size : {6, 5, 4, 3, 2, 1, 5, 4}) {
        draws.push_back(generator.Next(0, size));
    }
    EXPECT_EQ(draws, (std::vector<std::int32_t>{0, 3, 2, 1, 0, 0, 3, 3}));
}

TEST(WeeklyCharacterWalk, SixCharactersOverTheFirstMondaysOf2024) {
    std::vector<std::size_t> picks;
    CalendarTime monday = Day(2024, 1, 1, 9);
    for (int week = 0; week < 8; ++week) {
        picks.push_back(WeeksCharacterIndex(6, monday));
        monday = week_calendar::AddDays(monday, 7);
    }
    EXPECT_EQ(picks, (std::vector<std::size_t>{0, 4, 3, 2, 1, 5, 3, 4}));
}

// Over every Monday of several years: the first weeks of a year show every character once
// before any comes again, and no week repeats the week before within a year.
TEST(WeeklyCharacterWalk, NoRepeatsBeforeAllWereDrawnAndNoTwoWeeksInARow) {
    for (std::size_t count : {2u, 6u, 9u}) {
        for (std::int32_t year : {2023, 2024, 2025, 2026, 2027, 2028}) {
            SCOPED_TRACE(std::to_string(count) + " characters in " + std::to_string(year));
            std::vector<std::size_t> picks;
            for (CalendarTime monday = week_calendar::FirstMondayOfYear(year); monday.year == year;
                 monday = week_calendar::AddDays(monday, 7)) {
                picks.push_back(WeeksCharacterIndex(count, monday));
            }
            ASSERT_GE(picks.size(), 52u);
            const std::set<std::size_t> firstRound(picks.begin(), picks.begin() + count);
            EXPECT_EQ(firstRound.size(), count);
            for (std::size_t week = 1; week < picks.size(); ++week) {
                EXPECT_NE(picks[week], picks[week - 1]) << "week " << week + 1;
            }
        }
    }
}

TEST(WeeklyCharacterWalk, EachYearWalksOnItsOwn) {
    // The first Monday of a year is the year generator's first draw, whatever came before.
    for (std::int32_t year : {2023, 2024, 2025}) {
        SubtractiveRandom generator(year);
        EXPECT_EQ(WeeksCharacterIndex(6, week_calendar::FirstMondayOfYear(year)),
                  static_cast<std::size_t>(generator.Next(0, 6)))
            << year;
    }
}

TEST(WeeklyCharacterWalk, ASingleCharacterHasEveryWeek) {
    for (CalendarTime monday = Day(2024, 1, 1); monday.year == 2024;
         monday = week_calendar::AddDays(monday, 7)) {
        ASSERT_EQ(WeeksCharacterIndex(1, monday), 0u) << week_calendar::WeekDateText(monday);
    }
}

TEST(WeeklyItemShape, TheFirstIndexIsTheColumn) {
    GridItemGenerator::ItemShape shape;
    shape.shape = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    const record_json::CellGrid grid = ShapeGrid(shape);
    for (std::size_t x = 0; x < 3; ++x) {
        for (std::size_t y = 0; y < 3; ++y) {
            EXPECT_EQ(grid[x][y], (y == 0 && x < 2) ? 1 : 0) << x << "," << y;
        }
    }
}

// A small database: three characters, each with a class item and two cards of its own, and
// other items to draw the second one from. The tavern set is a stand-in that shows the
// generator it was given.
struct SmallDatabase {
    SmallDatabase() {
        const EquipmentItem classItems[] = {EquipmentItem::RogueHood, EquipmentItem::FocusCap,
                                            EquipmentItem::IronHelmet};
        for (int i = 0; i < 3; ++i) {
            Character character;
            character.characterDescription = "character " + std::to_string(i);
            character.equipmentItem = classItems[i];
            for (int card = 0; card < 2; ++card) {
                CardData data;
                data.cardID = 10 * i + card;
                character.cards.push_back(data);
            }
            characters.push_back(character);
        }
        PlayerDeck deck;
        deck.playerHealth = 7;
        playerDecks.push_back(deck);
        auto item = [this](EquipmentItem name, Shape shape, std::int32_t tier) {
            Equipment entry;
            entry.equipmentItem = name;
            entry.equipmentItemShapeType = shape;
            entry.tier = tier;
            equipment.push_back(entry);
        };
        item(EquipmentItem::RogueHood, Shape::Two_Horizontal, 1);
        item(EquipmentItem::FocusCap, Shape::One, 1);
        item(EquipmentItem::IronHelmet, Shape::One, 1);
        item(EquipmentItem::FireGem, Shape::Two_Vertical, 1);
        item(EquipmentItem::RogueHood, Shape::One, 2);
        shapes = {{Shape::One, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
                  {Shape::Two_Horizontal, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
                  {Shape::Two_Vertical, {1, 0, 0, 1, 0, 0, 0, 0, 0}}};
    }

    WeekInputs Inputs() {
        return WeekInputs{characters, playerDecks, equipment, shapes,
                          [](SubtractiveRandom& generator) {
                              TavernData set;
                              set.currentTavernLevel = generator.Next(0, 1000000);
                              return set;
                          }};
    }

    std::vector<Character> characters;
    std::vector<PlayerDeck> playerDecks;
    std::vector<Equipment> equipment;
    std::vector<GridItemGenerator::ItemShape> shapes;
};

TEST(WeekFromDatabase, TheWeekIsMadeOfItsMondaysSeedAndCharacter) {
    SmallDatabase db;
    const CalendarTime monday = Day(2025, 1, 13, 14);
    const auto week = GenerateWeek(monday, db.Inputs());
    ASSERT_TRUE(week);
    EXPECT_TRUE(week->wasGenerated);
    EXPECT_EQ(week->currentMonday, "2025-01-13T14:00:00");
    EXPECT_EQ(week->gameState, nullptr);

    const Character& expected = db.characters[WeeksCharacterIndex(3, monday)];
    EXPECT_EQ(week->character, expected);

    // The tavern set gets a fresh generator on the seed 2025113.
    SubtractiveRandom taverns(2025113);
    ASSERT_NE(week->taverns, nullptr);
    EXPECT_EQ(week->taverns->currentTavernLevel, taverns.Next(0, 1000000));

    // The starting deck with the character's cards, numbered from 1.
    ASSERT_NE(week->playerDeck, nullptr);
    EXPECT_EQ(week->playerDeck->playerHealth, 7);
    EXPECT_EQ(week->playerDeck->character, expected);
    ASSERT_EQ(week->playerDeck->cards.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(week->playerDeck->cards[i].card.cardID, expected.cards[i].cardID);
        EXPECT_EQ(week->playerDeck->cards[i].playerDeckCardID, static_cast<std::int32_t>(i + 1));
    }

    // The class item at the left, the other item at x 3, drawn among the items that are not
    // the class item with a second generator on the same seed.
    ASSERT_NE(week->playerEquipment, nullptr);
    const auto& items = week->playerEquipment->equipment;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].equipmentItem, expected.equipmentItem);
    EXPECT_EQ(items[0].tier, 1);  // the first entry of the class item
    EXPECT_EQ(items[0].gridItemXPos, 0);
    std::vector<EquipmentItem> others;
    for (const Equipment& entry : db.equipment) {
        if (entry.equipmentItem != expected.equipmentItem) {
            others.push_back(entry.equipmentItem);
        }
    }
    SubtractiveRandom itemGenerator(2025113);
    EXPECT_EQ(items[1].equipmentItem, others[static_cast<std::size_t>(itemGenerator.Next(
                                          0, static_cast<std::int32_t>(others.size())))]);
    EXPECT_EQ(items[1].gridItemXPos, 3);
    for (const Equipment& item : items) {
        EXPECT_EQ(item.gridItemYPos, 0);
        EXPECT_EQ(item.draggedCellXPos, 0);
        EXPECT_EQ(item.draggedCellYPos, 0);
        ASSERT_TRUE(item.equipmentGridItemSize);
    }
}

TEST(WeekFromDatabase, TheClassItemGetsTheCellsOfItsShape) {
    SmallDatabase db;
    // The hood of the only character lies two cells wide.
    db.characters.resize(1);
    const auto week = GenerateWeek(Day(2024, 1, 1), db.Inputs());
    ASSERT_TRUE(week);
    const Equipment& hood = week->playerEquipment->equipment.front();
    ASSERT_TRUE(hood.equipmentGridItemSize);
    record_json::CellGrid expected{};
    expected[0][0] = 1;
    expected[1][0] = 1;
    EXPECT_EQ(*hood.equipmentGridItemSize, expected);
    // No entry of the class item is drawn as the second item.
    EXPECT_NE(week->playerEquipment->equipment[1].equipmentItem, EquipmentItem::RogueHood);
}

TEST(WeekFromDatabase, EqualSeedsGiveEqualTavernSets) {
    SmallDatabase db;
    const auto january = GenerateWeek(Day(2025, 1, 13), db.Inputs());
    const auto november = GenerateWeek(Day(2025, 11, 3), db.Inputs());
    const auto other = GenerateWeek(Day(2025, 1, 20), db.Inputs());
    ASSERT_TRUE(january && november && other);
    EXPECT_EQ(*january->taverns, *november->taverns);
    EXPECT_NE(*january->taverns, *other->taverns);
}

TEST(WeekFromDatabase, ADatabaseWithoutWhatAWeekNeedsGivesNoWeek) {
    struct Case {
        const char* name;
        void (*damage)(SmallDatabase&);
    };
    const Case cases[] = {
        {"no characters", [](SmallDatabase& f) { f.characters.clear(); }},
        {"no starting deck", [](SmallDatabase& f) { f.playerDecks.clear(); }},
        {"no class item",
         [](SmallDatabase& f) {
             f.characters.resize(1);
             std::erase_if(f.equipment, [](const Equipment& e) {
                 return e.equipmentItem == EquipmentItem::RogueHood;
             });
         }},
        {"nothing but the class item",
         [](SmallDatabase& f) {
             f.characters.resize(1);
             std::erase_if(f.equipment, [](const Equipment& e) {
                 return e.equipmentItem != EquipmentItem::RogueHood;
             });
         }},
    };
    for (const Case& c : cases) {
        SmallDatabase fixture;
        c.damage(fixture);
        EXPECT_FALSE(GenerateWeek(Day(2024, 1, 1), fixture.Inputs())) << c.name;
    }
}

}  // namespace
