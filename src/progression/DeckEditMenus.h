#pragma once

#include "data/BountyReward.h"
#include "data/PlayerDeck.h"
#include "platform/Routine.h"

namespace platform {
class SceneObject;
}

// Where the reward screens hand over to the deck edits (the card forge and the card
// modification menu) and what decides whether one can be offered. The reward screens only wait
// for these menus; what they do to the deck is theirs.
namespace deck_edit_menus {

// A class card of the deck can still be raised: one of its Character cards has a name without
// the digit 3, the highest class-card level.
bool CanUpgradeClassCard(const PlayerDeck& deck);
// Some card of the deck costs energy, so one can be made to cost none.
bool HasCardWithEnergy(const PlayerDeck& deck);

// Opens the card forge ("CardUpgradeMenu") and waits until it is done. isTavernR: opened by the
// tavern reward choice rather than the bounty shop.
platform::Routine CoOpenCardForge(platform::SceneObject* parent, bool isTavernR);
// Opens the card modification menu ("CardModificationMenu") for the bounty offer and waits until
// it is done.
platform::Routine CoOpenCardModification(platform::SceneObject* parent, BountyReward offer);

}  // namespace deck_edit_menus
