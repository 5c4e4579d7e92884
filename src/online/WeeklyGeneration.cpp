/*
 * Builds a whole week from its Monday and the game database, with no other source of chance.
 * GenerateWeek first picks the character by replaying the year's draws, then finds that
 * character's class item, and only then fills in taverns, deck and equipment. The year seeds the
 * character walk, while the Monday's date seeds the tavern set and the second item. Because draws
 * become positions in the database lists, the order of those lists matters as much as their
 * content.
 */
#include "online/WeeklyGeneration.h"

#include <algorithm>
#include <memory>

#include "data/VectorExtensionMethods.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"

namespace weekly_generation {
namespace {

// A long walk ends here whatever the dates say; a year has at most 53 Mondays.
constexpr int kMostWalkSteps = 1001;

// The item with its cells from its shape, placed at (x, 0).
Equipment PlacedItem(const Equipment& entry, const WeekInputs& inputs, std::int32_t x) {
    Equipment item = VectorExtensionMethods::Clone(entry);
    const auto shape =
        std::find_if(inputs.shapes.begin(), inputs.shapes.end(), [&](const auto& candidate) {
            return candidate.itemShapeType == item.equipmentItemShapeType;
        });
    if (shape != inputs.shapes.end()) {
        // The first shape of the item's type wins. Without one the item gets a blank grid and the
        // week is still built.
        item.equipmentGridItemSize = ShapeGrid(*shape);
    } else {
        platform::Log::Error("weekly item {} has a shape without cells",
                             platform::EnumName(item.equipmentItem));
        item.equipmentGridItemSize = record_json::CellGrid{};
    }
    // A grid is three cells wide, so the class item at x 0 and the other item at x 3 lie side by
    // side without overlapping.
    item.gridItemXPos = x;
    item.gridItemYPos = 0;
    item.draggedCellXPos = 0;
    item.draggedCellYPos = 0;
    return item;
}

}  // namespace

std::size_t WeeksCharacterIndex(std::size_t characterCount, const CalendarTime& monday) {
    // There is no valid index here; GenerateWeek turns away an empty character list before it
    // calls.
    if (characterCount == 0) {
        return 0;
    }
    auto freshPool = [characterCount] {
        std::vector<std::size_t> pool(characterCount);
        for (std::size_t i = 0; i < characterCount; ++i) {
            pool[i] = i;
        }
        return pool;
    };
    auto draw = [](SubtractiveRandom& generator, const std::vector<std::size_t>& pool) {
        return pool[static_cast<std::size_t>(
            generator.Next(0, static_cast<std::int32_t>(pool.size())))];
    };

    std::vector<std::size_t> pool = freshPool();
    // The seed is the year alone, so each week of a year replays the same sequence and just stops
    // at a different draw.
    SubtractiveRandom generator(monday.year);
    std::size_t pick = draw(generator, pool);
    // Both dates lie one week ahead, because the draw above already stands for the year's first
    // Monday. For 15 January 2024 the walk goes from 8 to 22 January: two more draws, three in all
    // for the third Monday.
    const CalendarTime end = week_calendar::AddDays(monday, 7);
    CalendarTime date = week_calendar::AddDays(week_calendar::FirstMondayOfYear(monday.year), 7);
    // SameDate leaves out the time of day, which monday may carry while the walk runs at midnight.
    // A date that is no Monday is not met, and the step limit ends the loop.
    for (int step = 0; step < kMostWalkSteps && !date.SameDate(end); ++step) {
        // The pool holds each index once, so this removes just last week's pick and keeps the
        // others in order, which later draws rely on.
        std::erase(pool, pick);
        if (pool.empty()) {
            pool = freshPool();
            // Last week's character stays out of the refilled pool, or it could come up twice
            // running.
            std::erase(pool, pick);
            // A database of one character has nobody else to give the next week to.
            if (pool.empty()) {
                pool.push_back(pick);
            }
        }
        pick = draw(generator, pool);
        date = week_calendar::AddDays(date, 7);
    }
    return pick;
}

record_json::CellGrid ShapeGrid(const GridItemGenerator::ItemShape& shape) {
    record_json::CellGrid grid{};
    for (std::size_t x = 0; x < 3; ++x) {
        for (std::size_t y = 0; y < 3; ++y) {
            // The flat list runs row by row while the grid is indexed by x first: entry 5 = 3 * 1
            // + 2 goes to grid[2][1]. Any value but 1 counts as an empty cell.
            grid[x][y] = shape.shape[3 * y + x] == 1 ? 1 : 0;
        }
    }
    return grid;
}

std::optional<WeeklyTavernWendlData> GenerateWeek(const CalendarTime& monday,
                                                  const WeekInputs& inputs) {
    if (inputs.characters.empty() || inputs.playerDecks.empty()) {
        platform::Log::Error("weekly week: the game database has no {}",
                             inputs.characters.empty() ? "character" : "starting deck");
        return std::nullopt;
    }
    // The seed leaves out the time of day, so devices that store different times for the same
    // Monday still draw alike.
    const std::int32_t seed = week_calendar::WeekSeed(monday);

    WeeklyTavernWendlData week;
    week.currentMonday = week_calendar::ToStoredText(monday);
    week.character = VectorExtensionMethods::Clone(
        inputs.characters[WeeksCharacterIndex(inputs.characters.size(), monday)]);

    const auto classEntry = std::find_if(
        inputs.equipment.begin(), inputs.equipment.end(),
        [&](const Equipment& e) { return e.equipmentItem == week.character.equipmentItem; });
    if (classEntry == inputs.equipment.end()) {
        platform::Log::Error("weekly week: the class item {} is not in the game database",
                             platform::EnumName(week.character.equipmentItem));
        return std::nullopt;
    }
    std::vector<Equipment> others;
    for (const Equipment& entry : inputs.equipment) {
        // Compares the item type, not the entry, so duplicates of the class item are left out too.
        if (entry.equipmentItem != classEntry->equipmentItem) {
            others.push_back(entry);
        }
    }
    if (others.empty()) {
        platform::Log::Error("weekly week: the game database has no item besides the class item");
        return std::nullopt;
    }

    // generateTaverns must get an untouched generator, since an earlier draw would shift the whole
    // tavern set. An empty function gives a default TavernData.
    SubtractiveRandom tavernGenerator(seed);
    week.taverns = std::make_shared<TavernData>(
        inputs.generateTaverns ? inputs.generateTaverns(tavernGenerator) : TavernData{});

    // Only the first starting deck is used; the character's cards go on top of it.
    PlayerDeck deck = VectorExtensionMethods::Clone(inputs.playerDecks.front());
    deck.character = week.character;
    for (const CardData& card : week.character.cards) {
        deck.AddNewCard(card);
    }
    week.playerDeck = std::make_shared<PlayerDeck>(std::move(deck));

    auto equipment = std::make_shared<PlayerEquipment>();
    equipment->equipment.push_back(PlacedItem(*classEntry, inputs, 0));
    // A generator of its own on the same seed, so the item does not hang on how many draws
    // the tavern set took.
    SubtractiveRandom itemGenerator(seed);
    const auto other =
        static_cast<std::size_t>(itemGenerator.Next(0, static_cast<std::int32_t>(others.size())));
    equipment->equipment.push_back(PlacedItem(others[other], inputs, 3));
    week.playerEquipment = std::move(equipment);

    week.gameState = nullptr;
    // Reached only by a complete week; the early returns above drop the partly filled one.
    week.wasGenerated = true;
    return week;
}

}  // namespace weekly_generation
