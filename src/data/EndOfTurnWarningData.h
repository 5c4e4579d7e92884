#pragma once

#include "board/CardEnumerations.h"

// One card that will hurt the player at the end of the turn.
struct EndOfTurnWarningData {
    CardEnumerations::CardName cardName = CardEnumerations::CardName::Player;
};
