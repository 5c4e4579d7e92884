#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/BountyReward.h"
#include "data/CardData.h"
#include "data/PlayerDeck.h"

class Card;
class GameBoardState;

// The changes the card modification menu and the card forge make to the run's deck, apart
// from their views. A marked entry is found by its deck number.
namespace card_deck_edits {

using CardName = CardEnumerations::CardName;

// The deck entries the modification menu lists, in deck order: all of them, but for a removal of
// energy costs only the cards that still cost energy.
std::vector<PlayerDeck::CardDataWithID> ListedEntries(const PlayerDeck& deck,
                                                      BountyReward::BountyRewardType type);

// A copy of the marked card joins the deck at its end with a new deck number; false when no
// entry has that number.
bool Duplicate(PlayerDeck& deck, std::int32_t playerDeckCardID);
// The marked card costs no energy from now on.
bool DecreaseCardEnergy(PlayerDeck& deck, std::int32_t playerDeckCardID);
// Takes the marked entries out of the deck; how many went.
std::size_t RemoveEntries(PlayerDeck& deck, std::int32_t playerDeckCardID);

// The cards a transformation of the card may become: the same class and type, above the score
// floor (2 for a score-3 card, else its own score), or at the floor when none is above it.
std::vector<const CardData*> TransformCandidates(const std::vector<CardData>& cardDatabase,
                                                 const CardData& marked);
// Replaces the marked card by one of its candidates, chosen by draw(count) in [0, count); the
// new card joins the deck's end. A card without candidates stays as it is (none is returned).
std::optional<CardData> Transform(PlayerDeck& deck, std::int32_t playerDeckCardID,
                                  const std::vector<CardData>& cardDatabase,
                                  const std::function<int(int)>& draw);

// The forge's columns: for each base name of the character's cards (each once, in order, three
// at most), one deck entry holding it. Among several copies the upgradable ones are preferred,
// and one of them is chosen by pick(count) in [0, count).
std::vector<PlayerDeck::CardDataWithID> ForgeColumns(const PlayerDeck& deck,
                                                     const std::function<int(int)>& pick);
// The name one level up: every "1" becomes "2", else every "2" becomes "3"; none at level 3
// or for a name without a level.
std::optional<CardName> UpgradeName(CardName cardName);
// The upgrade of a deck card from the database, carrying over a removed energy cost.
std::optional<CardData> UpgradeFor(const CardData& current,
                                   const std::vector<CardData>& cardDatabase);
// The upgrade takes the place of the deck entry: the entry goes, the upgrade joins the end.
void ApplyUpgrade(PlayerDeck& deck, std::int32_t playerDeckCardID, const CardData& upgrade);
// In the endless mode the running tavern changes too: the first card of the old name in the
// draw list, else in the discard list, else on the board, becomes the upgrade, and so does
// every entry of that name in the tavern's deck list. The board card, if it is the one, is
// returned for its new set-up.
Card* ReplaceInTavern(GameBoardState& game, CardName oldName, const CardData& upgrade);
}  // namespace card_deck_edits
