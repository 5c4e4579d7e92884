#pragma once

#include "view/StandInMenu.h"

// Offered after a defeat in the normal mode: restart the tavern from the state saved when it
// began, or give up (Close), which lets the defeat go on to the result screen.
class TavernRestartWarningMenu : public StandInMenu {
public:
    TavernRestartWarningMenu() : StandInMenu("TavernRestartWarningMenu") {}

    void Setup();
    void Update() override;
    // Puts the normal run back to the start of the tavern and plays it again. False when there
    // is no start state to go back to; the menu then stays open.
    bool Restart();

protected:
    std::string Body() const override { return "You died in this tavern."; }
    std::string ActionLine() const override {
        return "Click or press Return to give up the run; press R to restart the tavern.";
    }
};
