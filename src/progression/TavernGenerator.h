#pragma once

#include "data/SubtractiveRandom.h"
#include "data/TavernData.h"

// Makes the tavern data a run starts with. For now one first tavern at level 1 with the six
// stream seeds drawn; the tavern set with its map, bosses, traits and quests comes with the
// world map.
class TavernGenerator {
public:
    static TavernData GenerateFirstTavern(SubtractiveRandom& generator);
    // The next endless tavern: one new tavern at the previous set's level, with six new seeds.
    static TavernData GenerateNextEndlessTavern(const TavernData& previous,
                                                SubtractiveRandom& generator);
};
