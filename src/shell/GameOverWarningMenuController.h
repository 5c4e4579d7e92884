#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/EndOfTurnWarningData.h"
#include "view/StandInMenu.h"

// The lethal-turn warning: which cards will hurt the player, the total, and whether to play
// the turn anyway.
class GameOverWarningMenuController : public StandInMenu {
public:
    GameOverWarningMenuController() : StandInMenu("GameOverWarningMenu") {}

    bool hasConfirmedTurn = false;
    // What the last Setup was given.
    std::vector<EndOfTurnWarningData> endOfTurnWarnings;
    std::int32_t damageAmount = 0;
    // The text and button labels of the last Setup.
    std::string text;
    std::string confirmLabel;
    std::string cancelLabel;
    // The tutorial offers no way but back.
    bool confirmButtonVisible = true;

    void Setup(const std::vector<EndOfTurnWarningData>& warnings, std::int32_t damage);
    void Confirm();
    void Cancle();
    // A click or Return plays the turn; Escape goes back.
    void Update() override;
    void Close() override { Confirm(); }
};
