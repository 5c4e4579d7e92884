#pragma once

#include <string>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "view/UIUtility.h"

class TavernRestartWarningMenu;

namespace platform {
class Button;
}

// The board's heads-up display: the player's health and energy, gold (or the tavern level in
// the endless mode), the pile counts, the deck cycle and the boss score, and whether the
// death-warning overlay is on. It only shows values; it never changes the game.
class UIController : public platform::SceneObject {
public:
    // The part of the world the camera shows at least: the board with the display around it.
    static constexpr platform::Vector2 viewSize = UIUtility::viewSize;

    UIController();

    // The two groups the table move slides in.
    platform::SceneObject* TavernUI = nullptr;
    platform::SceneObject* GameUI = nullptr;
    platform::SceneObject* tableMarkerAnimationController = nullptr;
    // The trait button; a trait's white particle starts at its position.
    platform::SceneObject* tavernButton = nullptr;
    TavernRestartWarningMenu* tavernRestartWarningMenu = nullptr;
    // Opens the view of the player's equipment and deck while the board waits for input.
    platform::Button* equipmentButton = nullptr;

    platform::Text* healthText = nullptr;
    platform::Text* energyText = nullptr;
    platform::Text* goldText = nullptr;
    platform::Text* deckText = nullptr;
    platform::Text* discardText = nullptr;
    platform::Text* cycleText = nullptr;
    platform::Text* bossScoreText = nullptr;

    void Awake() override;

    // Refreshes every value from the game.
    void UpdateUI();
    // The equipment button: the equipment view, only while the board takes taps.
    void ShowPlayerEquipment();
    platform::Routine CoShowPlayerEquipment();
    // Records where the board and the display rest; with canMoveGameBoard also runs the move-in.
    platform::Routine CoUpdateLayout(bool canMoveGameBoard);
    // The opening move onto the board: a second's wait, then the groups slide in over 2 s.
    platform::Routine CoMoveGameBoard();

    // Frames the view on the screen's shape: the whole of viewSize shows on any window.
    static void FitCamera();
    // Keeps the view framed while the window changes shape.
    void Update() override;

    platform::Vector3 tavernUIRestingPosition;
    platform::Vector3 gameUIRestingPosition;
    int updateCount = 0;
};
