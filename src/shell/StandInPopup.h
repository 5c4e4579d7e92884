#pragma once

#include <string>

#include "view/StandInMenu.h"

namespace platform {
class Sprite;
}

// A menu of the shell that is not built yet (settings, run history, high scores, the cursed
// mode menus): a panel with its name, opened by Setup, that closes on a click or Return. While
// it is open it catches the clicks meant for the screen under it.
class StandInPopup : public StandInMenu {
public:
    explicit StandInPopup(std::string menuName) : StandInMenu(std::move(menuName)) {}

    void Setup();
    void Close() override;

private:
    platform::Sprite* blocker = nullptr;
};
