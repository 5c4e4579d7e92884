#pragma once

#include <vector>

#include "data/DeckData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;

// The tavern's characters (boss and barkeeper) and the camera pan over the tavern. Until they
// are animated the routines take the time their animations take and keep what was asked.
class TavernCharacterAnimationController : public platform::SceneObject {
public:
    TavernCharacterAnimationController()
        : platform::SceneObject("TavernCharacterAnimationController") {}

    // Pans the camera to the tavern (false) or back to the table (true).
    platform::Routine CoToggleCameraPan(bool toTable);
    // The boss and barkeeper react to the end of the tavern: cheering on a win.
    platform::Routine CoGameOverAnimation(bool isWin);
    // Slides boss and barkeeper off and unloads them.
    platform::Routine CoClearCharacters();

    // The boss arrives: pan to the tavern, the boss card joins the draw pile, pan back.
    platform::Routine CoBossSpawnAnimation(DeckData bossDeckData);
    // The boss card, already off the board, is removed; an unshocked big slime splits into
    // small slimes that join the draw pile.
    platform::Routine CoBossDefeatAnimation(Card* bossCard);

    // The merchant enters the tavern for a card draft. Until the merchant is animated it takes
    // the time of the entrance and counts the visit.
    platform::Routine CoSpawnLurchi();

    // The bosses brought in and the boss cards defeated, in order.
    std::vector<DeckData> spawnedBosses;
    int bossDefeats = 0;
    int cameraPans = 0;
    int gameOverAnimations = 0;
    int characterClears = 0;
    int merchantVisits = 0;
};
