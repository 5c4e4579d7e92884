#pragma once

#include "view/StandInMenu.h"

// The run's result screen. Setting it up records the run for the progress store; closing it
// leaves the game scene, for the end screen after a win and the main screen otherwise.
class GameResultMenuController : public StandInMenu {
public:
    GameResultMenuController() : StandInMenu("GameResultMenu") {}

    void Setup(bool isWin);
    void Close() override;

    bool wasWin = false;

protected:
    std::string Body() const override { return wasWin ? "You won the run." : "You lost the run."; }
    std::string ActionLine() const override {
        return "Click or press Return to go on to the main screen.";
    }
};
