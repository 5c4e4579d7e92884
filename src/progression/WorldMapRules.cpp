/*
 * Works out the map's graph, the discoveries, the bosses with their payouts and the look of the
 * paths from the run's TavernData, without touching any view. A node number doubles as an index
 * into set.taverns, so the order of that list is the layout of the map. Links are kept apart in
 * tavernMapData and matched by tavernName. OpenCandidates goes by lastPlayedTavernMapIndex while
 * Discover links by currentTavernName; PrepareTavernStart writes the two together so that both
 * mean the same tavern. It copies tavernMapIndex for that, so the nodes need their numbers by
 * then.
 */
#include "progression/WorldMapRules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/CardData.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/TavernData.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "run/GameBoardState.h"

namespace world_map {

namespace {

using GameMode = GameBoardState::GameMode;

bool OnMap(int node) {
    return node >= 0 && node < kNodeCount;
}

// The set's tavern of a name; nullptr when the set has none.
const Tavern* FindByName(const TavernData& set, Tavern::TavernName tavernName) {
    const auto found =
        std::find_if(set.taverns.begin(), set.taverns.end(),
                     [&](const Tavern& tavern) { return tavern.tavernName == tavernName; });
    return found == set.taverns.end() ? nullptr : &*found;
}

// The node of the set's tavern of a name; -1 when the set has none.
int NodeOf(const TavernData& set, Tavern::TavernName tavernName) {
    const Tavern* tavern = FindByName(set, tavernName);
    // FindByName returns a pointer into set.taverns itself, so the distance from the start is the
    // node: the third tavern gives 2. The -1 can be passed on to PathBetween, which finds no path
    // for it.
    return tavern ? static_cast<int>(tavern - set.taverns.data()) : -1;
}

// The reference points into tavernMapData, and a later call that adds a record can move the whole
// list. Use it at once, as Link does with a separate call for each side.
TavernMapData& RecordOf(TavernData& set, const Tavern& tavern) {
    for (TavernMapData& record : set.tavernMapData) {
        if (record.Tavern.tavernName == tavern.tavernName) {
            return record;
        }
    }
    set.tavernMapData.push_back({tavern, {}});
    return set.tavernMapData.back();
}

}  // namespace

std::vector<int> CandidateNodes(std::int32_t lastPlayedNode) {
    if (lastPlayedNode == 0) {
        return {1, 2, 3, 4, 5, 6};
    }
    if (lastPlayedNode < 1 || lastPlayedNode > 6) {
        return {};
    }
    const int before = lastPlayedNode == 1 ? 6 : lastPlayedNode - 1;
    const int after = lastPlayedNode == 6 ? 1 : lastPlayedNode + 1;
    // The wrap around the ring can leave the neighbours out of order: node 6 gives {0, 5, 1},
    // sorted to {0, 1, 5}. OpenCandidates passes this order on.
    std::vector<int> nodes{0, before, after};
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

std::array<int, 2> PathEnds(int path) {
    if (path < 6) {
        return {0, path + 1};
    }
    // Path 6 starts at node 1 and path 11 at node 6, whose edge closes the ring back to node 1.
    // The path must be 0 to 11, as there is no range check.
    const int from = path - 5;
    return {from, from == 6 ? 1 : from + 1};
}

std::vector<int> PathsOfNode(int node) {
    if (node == 0) {
        return {0, 1, 2, 3, 4, 5};
    }
    if (!OnMap(node)) {
        return {};
    }
    // The spoke, the ring edge to the next node and the one from the node before.
    const int ringBefore = node == 1 ? 11 : node + 4;
    // Node 3 has spoke 2, edge 8 to node 4 and edge 7 from node 2. Node 1 needs its own case
    // above: node + 4 would give 5, the spoke of node 6, instead of the closing edge 11.
    std::vector<int> paths{node - 1, node + 5, ringBefore};
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Accepts the two nodes in either order. Two ring nodes that are not neighbours, equal nodes and a
// -1 from NodeOf match no path.
std::optional<int> PathBetween(int nodeA, int nodeB) {
    for (int path = 0; path < kPathCount; ++path) {
        const std::array<int, 2> ends = PathEnds(path);
        if ((ends[0] == nodeA && ends[1] == nodeB) || (ends[0] == nodeB && ends[1] == nodeA)) {
            return path;
        }
    }
    return std::nullopt;
}

std::int32_t DiscoveryQuota(std::int32_t tavernLevel) {
    return tavernLevel == 2 ? 2 : 1;
}

std::vector<int> OpenCandidates(const TavernData& set) {
    std::vector<int> open;
    for (int node : CandidateNodes(set.lastPlayedTavernMapIndex)) {
        if (node < static_cast<int>(set.taverns.size()) &&
            !set.taverns[static_cast<std::size_t>(node)].tavernDiscovered) {
            open.push_back(node);
        }
    }
    return open;
}

void NumberNodes(TavernData& set) {
    for (std::size_t i = 0; i < set.taverns.size(); ++i) {
        set.taverns[i].tavernMapIndex = static_cast<std::int32_t>(i);
    }
}

void Link(TavernData& set, const Tavern& discovered, const Tavern& lastPlayed) {
    RecordOf(set, discovered).connectedToTavern.push_back(lastPlayed);
    RecordOf(set, lastPlayed).connectedToTavern.push_back(discovered);
}

bool Discover(TavernData& set, int node) {
    if (node < 0 || node >= static_cast<int>(set.taverns.size())) {
        platform::Log::Error("world map: node {} is not a tavern of the run", node);
        return false;
    }
    Tavern& tavern = set.taverns[static_cast<std::size_t>(node)];
    // Set before Link, so that the copies stored in the link records already carry the flag.
    tavern.tavernDiscovered = true;
    if (const Tavern* lastPlayed = FindByName(set, set.currentTavernName)) {
        const Tavern last = *lastPlayed;
        Link(set, tavern, last);
    } else {
        platform::Log::Error(
            "world map: the last played tavern {} is not in the run; {} is discovered unlinked",
            platform::EnumName(set.currentTavernName), platform::EnumName(tavern.tavernName));
    }
    set.tavernDiscoverCounter += 1;
    return true;
}

std::int32_t CompletionIndex(const TavernData& set, const Tavern& tavern) {
    const auto& order = set.tavernCompletionOrder;
    const auto found = std::find(order.begin(), order.end(), tavern.tavernName);
    // For a tavern that is not completed, found is the end of the list and the distance is its
    // full length: after two completed taverns an open one gets 3, while the first completed one
    // keeps 1.
    return 1 + static_cast<std::int32_t>(found - order.begin());
}

std::optional<CardEnumerations::CardName> BossCardName(Tavern::TavernBossName family,
                                                       std::int32_t index) {
    std::string name;
    switch (index) {
        case 1:
            return CardEnumerations::CardName::SleepySlime;
        case 2:
            name = std::string(platform::EnumName(family)) + "1";
            break;
        case 3:
        case 4:
            name = std::string(platform::EnumName(family)) + "2";
            break;
        case 5:
            name = std::string(platform::EnumName(family)) + "3";
            break;
        default:
            return std::nullopt;
    }
    // The card is found by its spelling, the family's enumerator name followed by 1, 2 or 3.
    // Renaming an enumerator in TavernBossName or CardName without the other breaks the match.
    return platform::EnumFromName<CardEnumerations::CardName>(name);
}

std::optional<CardEnumerations::CardName> ButtonBossCard(const TavernData& set,
                                                         const Tavern& tavern) {
    // Checked before the completion index, which would give the slime only to a tavern in first
    // place.
    if (tavern.tavernBoss == CardEnumerations::CardName::SleepySlime) {
        return CardEnumerations::CardName::SleepySlime;
    }
    return BossCardName(tavern.tavernBossName, CompletionIndex(set, tavern));
}

std::optional<CardEnumerations::CardName> DetailBossCard(const TavernData* set,
                                                         const Tavern& tavern,
                                                         std::optional<std::int32_t> weekIndex) {
    // Comes first because a completed tavern stores its boss, while the day or the current level
    // could name a different one.
    if (tavern.tavernCompleted) {
        return tavern.tavernBoss;
    }
    if (weekIndex) {
        return BossCardName(tavern.tavernBossName, *weekIndex);
    }
    if (!set) {
        return std::nullopt;
    }
    return BossCardName(tavern.tavernBossName, set->currentTavernLevel);
}

std::int32_t Bounty(const Tavern& tavern, const CardData* boss) {
    const std::int32_t reward = tavern.tavernQuest ? tavern.tavernQuest->reward : 0;
    return reward + (boss ? boss->score : 0);
}

std::int32_t RoundHalfEven(float value) {
    // nearbyint follows the current rounding mode, which by default sends halves to the even side:
    // 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

std::int32_t Difficulty(const Tavern& tavern, const GameDataManager& database,
                        const CardData* boss) {
    std::int32_t amount = tavern.tavernQuest ? tavern.tavernQuest->tier : 0;
    amount += tavern.tavernTrait ? tavern.tavernTrait->tier : 0;
    // Gives the loop an empty list to walk when the tavern has no uniques set.
    const std::vector<CardEnumerations::CardName> none;
    for (CardEnumerations::CardName unique : tavern.tavernUniques ? *tavern.tavernUniques : none) {
        if (const std::optional<CardData> card =
                database.GetCardDataFromCardDatabaseByCardName(unique)) {
            // Each card is rounded before it is added, so two uniques of 2.5 count 2 + 2 = 4, not
            // 5. A unique the database does not know adds nothing.
            amount += RoundHalfEven(card->difficulty);
        }
    }
    if (boss) {
        amount += RoundHalfEven(boss->difficulty);
    }
    return amount;
}

// Amounts of 7 and 8 light one mark, 9 to 14 two, and 15 or more all three.
int LitDifficultyMarks(std::int32_t amount) {
    if (amount <= 6) {
        return 0;
    }
    if (amount <= 8) {
        return 1;
    }
    return amount <= 14 ? 2 : 3;
}

// Works in three passes whose order matters: discovered taverns show all their paths, the links
// mark what was travelled, and only then can the last pass hide the rest. With the hub linked to
// nodes 2 and 3, paths 1 and 2 stay and the other four spokes go.
std::array<PathLook, kPathCount> PathLooks(const TavernData& set) {
    std::array<PathLook, kPathCount> looks{};
    // Bounded both ways: a short set has no tavern for the later nodes, and a longer one has no
    // paths past node 6.
    const int nodes = std::min(static_cast<int>(set.taverns.size()), kNodeCount);
    for (int node = 0; node < nodes; ++node) {
        if (set.taverns[static_cast<std::size_t>(node)].tavernDiscovered) {
            for (int path : PathsOfNode(node)) {
                looks[static_cast<std::size_t>(path)].shown = true;
            }
        }
    }
    // The records hold copies of the taverns; their nodes are looked up in the set by name.
    for (const TavernMapData& record : set.tavernMapData) {
        const int from = NodeOf(set, record.Tavern.tavernName);
        for (const Tavern& to : record.connectedToTavern) {
            if (const std::optional<int> path = PathBetween(from, NodeOf(set, to.tavernName))) {
                looks[static_cast<std::size_t>(*path)].travelled = true;
            }
        }
    }
    // A node with more than one link keeps only the paths travelled.
    for (int node = 0; node < nodes; ++node) {
        const Tavern& tavern = set.taverns[static_cast<std::size_t>(node)];
        for (const TavernMapData& record : set.tavernMapData) {
            if (record.Tavern.tavernName != tavern.tavernName ||
                record.connectedToTavern.size() <= 1) {
                continue;
            }
            for (int path : PathsOfNode(node)) {
                PathLook& look = looks[static_cast<std::size_t>(path)];
                // This can only hide. A path dropped from one end stays hidden even if the tavern
                // at its other end has a single link.
                look.shown = look.shown && look.travelled;
            }
        }
    }
    return looks;
}

bool PrepareTavernStart(PersistentDataManager& progress, const Tavern& tavern) {
    const GameMode mode = progress.normalGameData.gameMode;
    TavernData* set = progress.normalGameData.taverns.get();
    if (!set || (mode != GameMode::normal && mode != GameMode::cursed)) {
        platform::Log::Error("world map: there is no stored normal or cursed run to play {} in",
                             platform::EnumName(tavern.tavernName));
        return false;
    }
    const Tavern* inSet = FindByName(*set, tavern.tavernName);
    if (!inSet) {
        platform::Log::Error("world map: {} is not a tavern of the run",
                             platform::EnumName(tavern.tavernName));
        return false;
    }
    // Only the name of the passed tavern is trusted to find the entry; completion and node are
    // read from the run's own, since the caller may hold an outdated copy.
    if (inSet->tavernCompleted) {
        platform::Log::Warning("world map: {} is completed and is not played again",
                               platform::EnumName(tavern.tavernName));
        return false;
    }
    progress.currentGameMode = mode;
    set->currentTavernName = inSet->tavernName;
    set->lastPlayedTavernMapIndex = inSet->tavernMapIndex;
    platform::Log::Message("world map: the run goes on at {} (node {})",
                           platform::EnumName(inSet->tavernName), inSet->tavernMapIndex);
    // Saved after the mode, name and node are all set, so the stored progress has them in step.
    progress.Save(false, false);
    return true;
}

}  // namespace world_map
