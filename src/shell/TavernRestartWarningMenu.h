#pragma once

#include <optional>
#include <string>

#include "view/StandInMenu.h"

struct NormalGameData;
class StoredText;
namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

// Offered after a defeat in the normal mode: restart the tavern from the copy of the run saved
// when it began, or give up (Close), which lets the defeat go on to the result screen. When
// that copy is missing or cannot be read, only giving up is offered and the warning says why;
// nothing of the stored progress changes. Listed among the game's screens, so drivers answer it
// through Close().
class TavernRestartWarningMenu : public StandInMenu {
public:
    static constexpr const char* buttonTag = "tavernRestartWarningButton";

    TavernRestartWarningMenu();

    platform::Sprite* panel = nullptr;
    platform::RichText* descText = nullptr;
    platform::Text* quitButtonText = nullptr;
    platform::Text* restartButtonText = nullptr;
    platform::Button* quitButton = nullptr;
    platform::Button* restartButton = nullptr;
    // The restart is offered: the tavern's start copy could be read.
    bool canRestart = false;
    int canvasOrder = 0;

    void Setup();
    // Quit: the defeat goes on.
    void Close() override;
    // Restart the tavern. False (nothing changed) when there is no readable start copy.
    bool Continue();
    void MoveToLayer(int layer);
    void Update() override;

    // The normal run as it stood when the current tavern began; none when the copy is missing,
    // cannot be parsed or lacks a part of the run (deck, equipment, taverns, snapshot).
    static std::optional<NormalGameData> ReadTavernStart(const StoredText& copy);
};
