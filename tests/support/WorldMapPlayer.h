#pragma once

// A player of the world map for the tests that play whole runs: discovers the taverns offered,
// then opens the first discovered tavern not completed yet and plays it from its card.

#include "data/TavernData.h"
#include "platform/Button.h"
#include "progression/TavernMapDetailMenuController.h"
#include "progression/TavernMapItemController.h"
#include "progression/TavernUIController.h"
#include "progression/WorldMapController.h"

namespace world_map_player {

// The card open over the map, if one is.
inline TavernMapDetailMenuController* OpenCard(WorldMapController& map) {
    for (const auto& child : map.layoutRoot()->children()) {
        if (auto* card = dynamic_cast<TavernMapDetailMenuController*>(child.get());
            card && !card->isDone && !card->isBeingDestroyed()) {
            return card;
        }
    }
    return nullptr;
}

// The player's next move on the map; false when there is no map or it waits for nothing the
// player can do yet (a discovery plays, a card slides).
inline bool Act() {
    WorldMapController* map = WorldMapController::Instance();
    TavernData* set = WorldMapController::Set();
    if (!map || !set) {
        return false;
    }
    if (TavernMapDetailMenuController* card = OpenCard(*map)) {
        platform::Button* play = card->tavernMapItem->startButton;
        if (play->activeSelf() && play->interactable) {
            card->tavernMapItem->StartTavern();
            return true;
        }
        return false;
    }
    for (TavernUIController* button : map->tavernUIControllers) {
        if (!button->isActive()) {
            continue;
        }
        const bool offered = set->canDiscoverNewTavern && !button->tavern.tavernDiscovered;
        const bool playable = !set->canDiscoverNewTavern && button->tavern.tavernDiscovered &&
                              !button->tavern.tavernCompleted;
        if (offered || playable) {
            button->OpenTavern();
            return true;
        }
    }
    return false;
}

}  // namespace world_map_player
