#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "data/Character.h"
#include "data/Equipment.h"
#include "data/PlayerDeck.h"
#include "data/SubtractiveRandom.h"
#include "data/TavernData.h"
#include "equipment/GridItemGenerator.h"
#include "online/WeekCalendar.h"
#include "online/WeeklyTavernWendlData.h"

// The week every weekly player shares, derived from its Monday and the game database alone:
// equal inputs give the same week on every device.
namespace weekly_generation {

// What a week is drawn from.
struct WeekInputs {
    const std::vector<Character>& characters;
    const std::vector<PlayerDeck>& playerDecks;
    const std::vector<Equipment>& equipment;
    const std::vector<GridItemGenerator::ItemShape>& shapes;
    // The week's tavern set from the week's generator, which nothing has drawn from before.
    std::function<TavernData(SubtractiveRandom&)> generateTaverns;
};

// The position in a database of characterCount characters of the week's character. Each year
// walks its Mondays from its first on, with a generator seeded by the year: every Monday draws
// from the characters not yet drawn, never the one of the week before; once all were drawn the
// pool is full again, less last week's.
std::size_t WeeksCharacterIndex(std::size_t characterCount, const CalendarTime& monday);

// The 3×3 cells of a shape (cell [x][y] from entry 3y + x).
record_json::CellGrid ShapeGrid(const GridItemGenerator::ItemShape& shape);

// The week of the Monday (whose time of day is kept as the stored Monday): the character, the
// tavern set, the starting deck with the character's cards, the class item and one other item.
// Nothing, with the reason logged, when the database lacks what a week needs (a character, a
// starting deck, the class item, another item).
std::optional<WeeklyTavernWendlData> GenerateWeek(const CalendarTime& monday,
                                                  const WeekInputs& inputs);

}  // namespace weekly_generation
