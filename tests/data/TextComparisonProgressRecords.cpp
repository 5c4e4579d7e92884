// The comparisons of the progress records: the player's deck and items, the general progress,
// the scores, the unlocks and the progress entry.

#include "data/Character.h"
#include "data/GeneralSaveData.h"
#include "data/Highscores.h"
#include "data/PersistentData.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/TextComparisonDefinition.h"
#include "data/Unlocks.h"

namespace text_comparison {

template bool SameText(const PlayerDeck&, const std::string&);
template bool SameText(const PlayerEquipment&, const std::string&);
template bool SameText(const GeneralSaveData&, const std::string&);
template bool SameText(const Highscores&, const std::string&);
template bool SameText(const Unlocks&, const std::string&);
template bool SameText(const PersistentData&, const std::string&);

template bool WritesDirectly<PlayerDeck>();
template bool WritesDirectly<PlayerEquipment>();
template bool WritesDirectly<Character>();
template bool WritesDirectly<GeneralSaveData>();
template bool WritesDirectly<Highscores>();
template bool WritesDirectly<Unlocks>();
template bool WritesDirectly<PersistentData>();

}  // namespace text_comparison
