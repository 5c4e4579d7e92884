#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "view/UIUtility.h"

class TavernBGController;
class TavernRestartWarningMenu;

namespace platform {
class Button;
class RichText;
class Sprite;
}  // namespace platform

// The board's heads-up display: the player's health and energy, gold (or the tavern level in
// the endless mode), the pile counts, the deck cycle, the boss score, the tavern's name and its
// boss and quest marks, and whether the death-warning overlay is on. It only shows values; it
// never changes the game.
class UIController : public platform::SceneObject {
public:
    // The part of the world the camera shows at least: the board with the display around it.
    static constexpr platform::Vector2 viewSize = UIUtility::viewSize;
    // The layer the three stat texts are drawn on (at one above it).
    static constexpr int statTextLayer = 20;
    // The tint of a mark not yet earned.
    static constexpr std::string_view markNotEarnedHex = "#412619";

    UIController();

    // The stats, in the text layer's markup with their inline icons.
    platform::RichText* playerHealthText = nullptr;
    platform::RichText* playerEnergyText = nullptr;
    platform::RichText* playerGoldText = nullptr;
    // Cards left to deal, the cycle of the tavern ("0/3" in the first) and the boss score.
    platform::Text* deckText = nullptr;
    platform::Text* levelText = nullptr;
    platform::Text* bossText = nullptr;
    platform::Sprite* bossIcon = nullptr;
    platform::Sprite* drawIcon = nullptr;
    platform::Sprite* levelIcon = nullptr;
    // Tinted white once earned.
    platform::Sprite* bossCompleteIcon = nullptr;
    platform::Sprite* questCompleteIcon = nullptr;
    platform::Sprite* uiBG = nullptr;
    platform::Text* discardText = nullptr;
    // The discard pile's mark beside its count, at the foot of the table.
    platform::Sprite* discardIcon = nullptr;
    // The tavern's name in words ("The Drinking Ox").
    platform::Text* dungeonText = nullptr;

    // The groups the layout, the opening move and the parallax move.
    platform::SceneObject* topUI = nullptr;
    platform::SceneObject* board = nullptr;
    platform::SceneObject* playerUI = nullptr;
    platform::SceneObject* animationUI = nullptr;
    platform::SceneObject* deckIconAndTextAnchor = nullptr;
    // Scaled and moved by the camera zoom between the tavern and the board.
    platform::SceneObject* zoomAnchor = nullptr;
    platform::Button* pauseButton = nullptr;
    platform::Button* playerdeckButton = nullptr;
    // The pictures of the display's buttons.
    std::vector<platform::Sprite*> buttonIcons;
    // Where the groups rest in the board view; valid after CoUpdateLayout.
    platform::Vector3 topUIOrgPosition;
    platform::Vector3 boardOrgPosition;
    platform::Vector3 playerUIOrgPosition;
    platform::Vector3 animationUIOrgPosition;

    // The two groups the table move slides in.
    platform::SceneObject* TavernUI = nullptr;
    platform::SceneObject* GameUI = nullptr;
    platform::SceneObject* tableMarkerAnimationController = nullptr;
    // The current tavern's room behind the characters, and its three parallax layers (taken
    // from it by CoParallax).
    platform::SceneObject* currentTavernBg = nullptr;
    TavernBGController* tavernBGController = nullptr;
    platform::SceneObject* vg = nullptr;
    platform::SceneObject* mg = nullptr;
    platform::SceneObject* bg = nullptr;
    // The trait button; a trait's white particle starts at its position.
    platform::SceneObject* tavernButton = nullptr;
    TavernRestartWarningMenu* tavernRestartWarningMenu = nullptr;
    // Opens the view of the player's equipment and deck while the board waits for input.
    platform::Button* equipmentButton = nullptr;

    void Awake() override;
    // Lays out the current tavern: its room under the tavern view and its table under the board.
    void Start() override;
    // The tavern whose room and table the game scene shows: the run's current tavern in the
    // normal, cursed and weekly modes (0 for names past the seventh), else 0.
    static std::int32_t CurrentTavernNumber();

    // Refreshes every value from the game.
    void UpdateUI();
    // The display's buttons. Each does nothing while the board takes no taps; a path being
    // chosen is taken back first.
    void Pause();
    void DisplayPlayerDeck();
    void DisplayPlayerEquipment() { ShowPlayerEquipment(); }
    void DisplayTavernTrait();
    // The equipment button: the equipment view, only while the board takes taps.
    void ShowPlayerEquipment();
    platform::Routine CoShowPlayerEquipment();
    // Records where the board and the display rest; with canMoveGameBoard also runs the move-in.
    platform::Routine CoUpdateLayout(bool canMoveGameBoard);
    // The opening move onto the board: a second's wait, then the groups slide in over 2 s.
    platform::Routine CoMoveGameBoard();
    // Moves the room's layers and the display's groups to where they stand in the board view
    // (toGameBoard) or the tavern view, over time seconds; ends a frame later, the moves go on.
    platform::Routine CoParallax(bool toGameBoard, float time);
    // Scales the camera's anchor for the board view (1) or, on phones, the tavern view (0.8);
    // tablets keep it for the tavern. Ends a frame later, the tween goes on.
    platform::Routine CoCameraZoom(bool toGameBoard, float time);

    // Draws the text and its direct children at one above layer.
    static void MoveTextToLayer(platform::SceneObject& text, int layer);
    // A tavern's name in words: a blank before each capital that follows a lower-case letter or
    // starts a capitalised word, never at the start ("TheDrinkingOx" reads "The Drinking Ox").
    static std::string SplitTavernName(std::string_view enumName);

    // Frames the view on the screen's shape: the whole of viewSize shows on any window.
    static void FitCamera();
    // Keeps the view framed while the window changes shape.
    void Update() override;

    platform::Vector3 tavernUIRestingPosition;
    platform::Vector3 gameUIRestingPosition;

private:
    // Where an object of the layout stood before any layout move.
    struct LayoutBase {
        platform::SceneObject* object = nullptr;
        platform::Vector3 localPosition;
    };

    // Puts every object the layout moves back where it stood before the first layout, then
    // makes the moves for the screen's shape: a layout run after each resize lands where one
    // run would.
    void ApplyLayoutMoves();

    // Takes back the path being chosen, then runs open.
    platform::Routine CoDeselectThen(std::function<void()> open);
    std::vector<LayoutBase> layoutBases;
    bool layoutBasesRecorded = false;

    // Takes the icons' pictures from the display's atlas, for those that have none yet (the
    // atlas may come after the display).
    void LoadIconTextures();
};
