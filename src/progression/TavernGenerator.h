#pragma once

#include <string>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/SubtractiveRandom.h"
#include "data/TavernData.h"
#include "data/TavernQuest.h"
#include "data/TavernTrait.h"
#include "data/TreasureEvent.h"

// The game tables a tavern set is drawn from, in their row order.
struct TavernTables {
    const std::vector<TreasureEvent>& treasureEventDatabase;
    const std::vector<TavernQuest>& tavernQuestDatabase;
    const std::vector<TavernTrait>& tavernTraitDatabase;
};

// Draws the taverns of a run. The weekly mode hands every player the same seed, so for equal
// seeds, tables and first-game flag every device must draw the same set: the order of the draws
// below is fixed and every set takes the same number of them (56, or 57 once the player has
// finished a first game), even when the tables are too small and a tavern goes without a quest,
// trait or treasure event (logged as an error).
class TavernGenerator {
public:
    // The cards a tavern may hold as its three uniques, in the order the draws index.
    static const std::vector<CardEnumerations::CardName>& UniqueCards();

    // The seven taverns of a normal, cursed, weekly or tutorial run: the starting tavern
    // TheDrinkingOx at node 0, then six taverns with their own names, boss families, uniques,
    // treasure events, quests and traits. The level is left at 0 for the caller to set.
    static TavernData GenerateTavern(SubtractiveRandom& generator, const TavernTables& tables,
                                     bool hasCompletedFirstGame);
    // The single tavern an endless run starts with.
    static TavernData GenerateFirstEndlessTavern(SubtractiveRandom& generator,
                                                 const TavernTables& tables);
    // The endless tavern after previous (its first tavern): no boss family, treasure event
    // type, trait type or unique of it again, and no quest from level 6 on. Keeps the level.
    static TavernData GenerateNextEndlessTavern(const TavernData& previous,
                                                SubtractiveRandom& generator,
                                                const TavernTables& tables);

    // What keeps the tables from filling every set, whatever the seed; empty when they can.
    static std::vector<std::string> CheckTables(const TavernTables& tables);
};
