// The comparisons of the records of a stored run: its cards, snapshot, taverns and the run.

#include "data/BoardCardData.h"
#include "data/CardData.h"
#include "data/DeckData.h"
#include "data/EndlessGameData.h"
#include "data/NormalGameData.h"
#include "data/PlayerDeck.h"
#include "data/TavernData.h"
#include "data/TextComparisonDefinition.h"
#include "online/GameState.h"
#include "online/WeeklyTavernWendlData.h"

namespace text_comparison {

// Each record a test passes to SameText by itself needs a line here, even when a larger record
// such as GameState is also compared, because the linker looks for that exact T.
template bool SameText(const CardData&, const std::string&);
template bool SameText(const DeckData&, const std::string&);
template bool SameText(const BoardCardData&, const std::string&);
template bool SameText(const PlayerDeck::CardDataWithID&, const std::string&);
template bool SameText(const GameState&, const std::string&);
template bool SameText(const TavernData&, const std::string&);
template bool SameText(const NormalGameData&, const std::string&);

// T appears in no parameter of WritesDirectly, so it is named in angle brackets. EndlessGameData
// and WeeklyTavernWendlData are instantiated here for this question alone, with no SameText beside
// them in this source.
template bool WritesDirectly<CardData>();
template bool WritesDirectly<DeckData>();
template bool WritesDirectly<BoardCardData>();
template bool WritesDirectly<GameState>();
template bool WritesDirectly<TavernData>();
template bool WritesDirectly<NormalGameData>();
template bool WritesDirectly<EndlessGameData>();
template bool WritesDirectly<WeeklyTavernWendlData>();

}  // namespace text_comparison
