/*
 * Turns the run's taverns into a seating plan for the end screen. DefeatedBosses gives the list,
 * and SeatBosses works on its own copy, removing each boss as it is placed so that one entry
 * cannot be seated twice. Fixed seats are filled first, then the random draws share what remains.
 */
#include "shell/EndScreenSeating.h"

#include <algorithm>

namespace end_screen_seating {

namespace {

using Boss = Tavern::TavernBossName;

// Removes only the first match and tells whether there was one; a second entry of the same boss
// stays in the list for the draws.
bool Take(std::vector<Boss>& bosses, Boss boss) {
    const auto found = std::find(bosses.begin(), bosses.end(), boss);
    if (found == bosses.end()) {
        return false;
    }
    bosses.erase(found);
    return true;
}

}  // namespace

std::vector<Boss> DefeatedBosses(const std::vector<Tavern>& taverns) {
    std::vector<Boss> bosses;
    for (const Tavern& tavern : taverns) {
        if (tavern.tavernCompleted) {
            bosses.push_back(tavern.tavernBossName);
        }
    }
    return bosses;
}

std::vector<SeatedBoss> SeatBosses(std::vector<Boss> bosses, const Pick& pick) {
    std::vector<SeatedBoss> seated;
    auto pickInto = [&](Seat seat, int order) {
        if (bosses.empty()) {
            return false;
        }
        // The clamp keeps an out-of-range pick inside the list. It needs the empty check above,
        // since the upper bound would otherwise be -1.
        const int drawn = std::clamp(pick(static_cast<int>(bosses.size())), 0,
                                     static_cast<int>(bosses.size()) - 1);
        seated.push_back({bosses[static_cast<std::size_t>(drawn)], seat, order});
        bosses.erase(bosses.begin() + drawn);
        return true;
    };

    // The result is ignored because the slime sits down anyway; taking it out keeps that entry
    // from being drawn for another seat.
    Take(bosses, Boss::SleepySlime);
    seated.push_back({Boss::SleepySlime, Seat::hoerniSlot, 7});
    const bool hasImp = Take(bosses, Boss::RevengeBoss);
    if (hasImp) {
        seated.push_back({Boss::RevengeBoss, Seat::impSlot, 8});
    }
    const bool hasBat = Take(bosses, Boss::VampireBoss);
    if (hasBat) {
        seated.push_back({Boss::VampireBoss, Seat::batSlot, 3});
    }
    const bool hasOgre = Take(bosses, Boss::OgreKing);
    if (hasOgre) {
        seated.push_back({Boss::OgreKing, Seat::slotLBack, 2});
    }
    if (!hasBat) {
        pickInto(Seat::slotCBack, 3);
    } else if (hasImp) {
        pickInto(Seat::slotLFront, 6);
    } else {
        pickInto(Seat::slotRBack, 4);
    }
    if (!hasOgre) {
        pickInto(Seat::slotLBack, 2);
    }
    if (!(hasBat && hasImp)) {
        pickInto(Seat::slotLFront, 6);
    }
    // With only the slime and the goblin king beaten, the king is drawn for slotCBack, nobody is
    // left for slotRBack, and so he moves there with order 3.
    if (!pickInto(Seat::slotRBack, 3) && !hasBat) {
        for (SeatedBoss& entry : seated) {
            if (entry.seat == Seat::slotCBack) {
                entry.seat = Seat::slotRBack;
                entry.sortingOrder = 3;
                entry.movedFromCentre = true;
            }
        }
    }
    return seated;
}

float ScaleOf(Boss boss) {
    switch (boss) {
        case Boss::OgreKing:
            return 1.3f;
        case Boss::GoblinKing:
            return 0.75f;
        default:
            return 1;
    }
}

}  // namespace end_screen_seating
