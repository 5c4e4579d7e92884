#pragma once

// Saved records with every member away from its default, so that a member lost on the way
// shows.

#include "data/CardAbility.h"
#include "data/CardData.h"
#include "data/Character.h"
#include "data/Equipment.h"
#include "data/EquipmentUnlockData.h"
#include "data/GeneralSaveData.h"
#include "data/PersistentData.h"
#include "data/PlayerDeck.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "data/Unlocks.h"

namespace filled_records {

CardAbility FilledAbility(int amount);
CardData FilledCardData(int id);
Equipment FilledEquipment();
Character FilledCharacter();
PlayerDeck FilledPlayerDeck();
Tavern FilledTavern(Tavern::TavernName name);
TavernData FilledTavernData();
EquipmentUnlockData FilledUnlock();
GeneralSaveData FilledGeneralSaveData();
Unlocks FilledUnlocks();
PersistentData FilledPersistentData();

}  // namespace filled_records
