#pragma once

#include "platform/SceneObject.h"

// Places the current tavern's treasure event in the tavern's deck: its cards, with their puzzle
// values drawn from the treasure stream so that a resumed run sees the same puzzle.
class TreasureEventController : public platform::SceneObject {
public:
    TreasureEventController() : platform::SceneObject("TreasureEventController") {}

    // Appends the event's entries to GameController::deck with ids from BoardController::id.
    // A tavern without an event, or an event card missing from the database, adds nothing.
    void Setup();
};
