#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/Tavern.h"

struct CardData;
struct TavernData;
class GameDataManager;
class PersistentDataManager;

// The rules of the world map, apart from its views: the graph of the seven nodes (node 0 the
// hub, 1 to 6 a ring around it) and its twelve paths, which taverns may be discovered, the links
// a discovery makes, and what a tavern's button and card show.
namespace world_map {

inline constexpr int kNodeCount = 7;
inline constexpr int kPathCount = 12;

// The nodes next to the last played one; none for a value outside the map.
std::vector<int> CandidateNodes(std::int32_t lastPlayedNode);
// Path k - 1 joins the hub and node k (the spokes 0 to 5); paths 6 to 11 are the ring's edges
// 1-2, 2-3, 3-4, 4-5, 5-6 and 6-1.
std::array<int, 2> PathEnds(int path);
// The three paths of a ring node, the six spokes of the hub; none outside the map.
std::vector<int> PathsOfNode(int node);
// The path joining two nodes, if one does.
std::optional<int> PathBetween(int nodeA, int nodeB);

// How many taverns a visit of the map discovers: two after the first tavern (level 2), one
// after every later one.
std::int32_t DiscoveryQuota(std::int32_t tavernLevel);
// Candidates of the last played node that are not discovered yet, in node order (a node the set
// lacks is left out).
std::vector<int> OpenCandidates(const TavernData& set);
// Gives every tavern its list index as its node.
void NumberNodes(TavernData& set);

// The link records of a discovery: the new tavern's record gets the last played tavern and the
// last played tavern's record the new one (a missing record is made), found by tavern name.
void Link(TavernData& set, const Tavern& discovered, const Tavern& lastPlayed);
// Marks the node's tavern discovered, links it to the last played tavern (the first one named
// currentTavernName) and counts the discovery. False, with nothing changed, for a node outside
// the set; a last played tavern missing from the set is logged and leaves the link out.
bool Discover(TavernData& set, int node);

// The place the tavern takes in the run: 1 + the taverns completed before it, or before the
// next one when it is not completed.
std::int32_t CompletionIndex(const TavernData& set, const Tavern& tavern);
// The boss card of a family at an index 1 to 5 (1 SleepySlime, 2 the family's first boss, 3 and
// 4 its second, 5 its third); none for any other index.
std::optional<CardEnumerations::CardName> BossCardName(Tavern::TavernBossName family,
                                                       std::int32_t index);
// The boss a tavern's button shows: the starting tavern's SleepySlime, else the boss at the
// tavern's completion index.
std::optional<CardEnumerations::CardName> ButtonBossCard(const TavernData& set,
                                                         const Tavern& tavern);
// The boss a tavern's card shows: the one played for a completed tavern, else the boss of the
// week's day (weekly) or of the next tavern level. The weekly mode needs no normal run, so set
// may be null there; without a set and a week's day there is none.
std::optional<CardEnumerations::CardName> DetailBossCard(const TavernData* set,
                                                         const Tavern& tavern,
                                                         std::optional<std::int32_t> weekIndex);

// The gold a tavern pays: its quest's reward and the boss's score.
std::int32_t Bounty(const Tavern& tavern, const CardData* boss);
// Whole numbers rounded to the nearest, halves to the even neighbour.
std::int32_t RoundHalfEven(float value);
// The quest's and house rule's tiers and the rounded difficulties of the uniques and the boss.
std::int32_t Difficulty(const Tavern& tavern, const GameDataManager& database,
                        const CardData* boss);
// How many of the three difficulty marks light up for an amount.
int LitDifficultyMarks(std::int32_t amount);

// What the path drawer ends with after a pass over the set.
struct PathLook {
    bool shown = false;
    // A link runs along it.
    bool travelled = false;
};
std::array<PathLook, kPathCount> PathLooks(const TavernData& set);

// Day (with its ambience) while the share of the day is above 10 and below 80.
inline bool IsDay(int dayShare) {
    return dayShare > 10 && dayShare < 80;
}

// Sets the run going at the tavern: the stored run's mode becomes current, the tavern becomes
// the last played one, and the progress is saved. False, with nothing changed, when there is no
// stored normal or cursed run, when the tavern is not in it or when it is completed.
bool PrepareTavernStart(PersistentDataManager& progress, const Tavern& tavern);

}  // namespace world_map
