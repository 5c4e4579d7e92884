/*
 * Picks the tavern the run goes on to, names it in the screen's text and, on closing, makes it the
 * current one. Body and Close both ask ChooseNextTavern, so the tavern named is the one entered as
 * long as the run does not change in between. Close updates and saves the run before handing over
 * to the base class, which it does even when no tavern could be chosen.
 */
#include "progression/WorldMapStandIn.h"

#include <algorithm>
#include <vector>

#include "data/PersistentDataManager.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"

namespace {

// The map's nodes: 0 the hub, 1 to 6 a ring around it.
std::vector<std::size_t> Neighbours(std::int32_t node) {
    // Every value outside 1 to 6 is treated like the hub, so a negative node still yields the
    // ring.
    if (node <= 0 || node > 6) {
        return {1, 2, 3, 4, 5, 6};
    }
    const auto ring = static_cast<std::size_t>(node);
    const std::size_t before = ring == 1 ? 6 : ring - 1;
    const std::size_t after = ring == 6 ? 1 : ring + 1;
    return {0, before, after};
}

TavernData* NormalSet() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->normalGameData.taverns ? progress->normalGameData.taverns.get()
                                                        : nullptr;
}

}  // namespace

std::optional<std::size_t> WorldMapStandIn::ChooseNextTavern(TavernData& set) {
    // Numbered first because Close stores the chosen tavern's tavernMapIndex as the last played
    // node.
    for (std::size_t i = 0; i < set.taverns.size(); ++i) {
        set.taverns[i].tavernMapIndex = static_cast<std::int32_t>(i);
    }
    auto open = [&](std::size_t node) {
        return node < set.taverns.size() && !set.taverns[node].tavernCompleted;
    };
    std::vector<std::size_t> candidates = Neighbours(set.lastPlayedTavernMapIndex);
    // Neighbours lists node 6's as {0, 5, 1}; sorting makes node 1 come before node 5.
    std::sort(candidates.begin(), candidates.end());
    for (std::size_t node : candidates) {
        if (open(node)) {
            return node;
        }
    }
    for (std::size_t node = 0; node < set.taverns.size(); ++node) {
        if (open(node)) {
            return node;
        }
    }
    return std::nullopt;
}

std::string WorldMapStandIn::Body() const {
    TavernData* set = NormalSet();
    if (!set) {
        return {};
    }
    // ChooseNextTavern writes node numbers into the set it is given, so the text is built from a
    // copy and the stored run stays untouched.
    TavernData preview = *set;
    const std::optional<std::size_t> next = ChooseNextTavern(preview);
    if (!next) {
        return {};
    }
    return "On to " + ReadableName(platform::EnumName(preview.taverns[*next].tavernName)) + ".";
}

void WorldMapStandIn::Close() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    TavernData* set = NormalSet();
    if (progress && set) {
        if (const std::optional<std::size_t> next = ChooseNextTavern(*set)) {
            Tavern& tavern = set->taverns[*next];
            tavern.tavernDiscovered = true;
            set->canDiscoverNewTavern = false;
            set->currentTavernName = tavern.tavernName;
            set->lastPlayedTavernMapIndex = tavern.tavernMapIndex;
            progress->currentGameMode = progress->normalGameData.gameMode;
            platform::Log::Message("world map: the run goes on at {} (node {})",
                                   platform::EnumName(tavern.tavernName), tavern.tavernMapIndex);
            progress->Save(false, false);
        } else {
            platform::Log::Warning("world map: every tavern of the run is completed");
        }
    } else {
        platform::Log::Error("world map: there is no normal run to go on with");
    }
    StandInSceneScreen::Close();
}
