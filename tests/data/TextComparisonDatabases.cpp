// The comparisons of the shipped game database's lists.

#include <vector>

#include "data/BountyReward.h"
#include "data/CardData.h"
#include "data/Character.h"
#include "data/CharacterAchievement.h"
#include "data/DungeonDeck.h"
#include "data/Equipment.h"
#include "data/EquipmentUnlockData.h"
#include "data/PlayerDeck.h"
#include "data/SynergyCards.h"
#include "data/TavernQuest.h"
#include "data/TavernTrait.h"
#include "data/TextComparisonDefinition.h"
#include "data/TreasureEvent.h"

namespace text_comparison {

// The body of SameText is not in data/TextComparison.h, so a test that includes only that header
// links against an instantiation like these; a list type without one fails at link time. T is the
// whole vector here: both writers write the list as one value, and HoldsKeysInListedOrder is asked
// about the vector type rather than its element. A new list needs its own line and the header of
// its element type.
template bool SameText(const std::vector<CardData>&, const std::string&);
template bool SameText(const std::vector<PlayerDeck>&, const std::string&);
template bool SameText(const std::vector<DungeonDeck>&, const std::string&);
template bool SameText(const std::vector<Equipment>&, const std::string&);
template bool SameText(const std::vector<EquipmentUnlockData>&, const std::string&);
template bool SameText(const std::vector<TavernTrait>&, const std::string&);
template bool SameText(const std::vector<TavernQuest>&, const std::string&);
template bool SameText(const std::vector<BountyReward>&, const std::string&);
template bool SameText(const std::vector<TreasureEvent>&, const std::string&);
template bool SameText(const std::vector<Character>&, const std::string&);
template bool SameText(const std::vector<CharacterAchievement>&, const std::string&);
template bool SameText(const std::vector<SynergyCards>&, const std::string&);

}  // namespace text_comparison
