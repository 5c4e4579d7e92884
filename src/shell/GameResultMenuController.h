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
};
