#pragma once

#include <functional>
#include <vector>

#include "data/Tavern.h"

// Who sits where at the end screen's table. Three bosses have seats of their own; the others
// are drawn at random for the free seats, so each won run shows its own company.
namespace end_screen_seating {

enum class Seat { hoerniSlot, impSlot, batSlot, slotLBack, slotLFront, slotRBack, slotCBack };

struct SeatedBoss {
    Tavern::TavernBossName boss = Tavern::TavernBossName::SleepySlime;
    Seat seat = Seat::hoerniSlot;
    int sortingOrder = 0;
    // Picked for the centre seat and moved to the right back seat when no boss was left for it.
    bool movedFromCentre = false;
};

// Draws an index in [0, count); count is at least 1.
using Pick = std::function<int(int count)>;

// The bosses of the completed taverns, in tavern order.
std::vector<Tavern::TavernBossName> DefeatedBosses(const std::vector<Tavern>& taverns);

// The seating, in the order the bosses are placed. The sleepy slime always sits at its seat,
// whether the run met it or not. Bosses beyond the free seats are not shown; with none left for
// a pick, that seat stays empty.
std::vector<SeatedBoss> SeatBosses(std::vector<Tavern::TavernBossName> bosses, const Pick& pick);

// The scale a boss is drawn at at the table.
float ScaleOf(Tavern::TavernBossName boss);

}  // namespace end_screen_seating
