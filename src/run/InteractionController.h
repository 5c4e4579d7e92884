#pragma once

#include <any>
#include <vector>

#include "board/CardEnumerations.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;
class GameController;
class ToolTipMenuController;
class TurnConfirmIconController;

// The one input behaviour of the game scene: single-finger touches on the board become the
// turn's path, and a hold on a card confirms the turn or opens the card's details.
class InteractionController : public platform::SceneObject {
public:
    // The interface buttons (pause, deck, equipment) follow input: off while a turn plays.
    void ToggleButtons(bool active);
    // The phases of one touch, as the platform reports them.
    enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
    using MoveDirection = CardEnumerations::MoveDirection;

    InteractionController() : platform::SceneObject("InteractionController") {}

    void Start() override;
    // Reads the one finger (the mouse on the desktop) and hands each frame of it on.
    void Update() override;

    GameController* gameController = nullptr;
    // The card hit by the current touch; the card a tap selects or deselects.
    Card* selectedCard = nullptr;
    // The last card of the path; null while it is empty and after a turn was confirmed.
    Card* lastSelectedCard = nullptr;
    // Screen pixels, z = 0.
    platform::Vector3 touchStartPosition;
    // The hold has shown its icon and counts the second interval.
    bool longPressActive = false;
    bool hasCancledLongPress = false;
    bool longPressCompleted = false;
    std::vector<TurnConfirmIconController*> turnConfirmIconControllers;
    ToolTipMenuController* tooltipMenu = nullptr;
    // While set, a card may join the path without touching its last card.
    bool canLeap = false;
    // A keyword tooltip opened during the current touch: its end neither selects nor deselects.
    bool textTooltipWasActive = false;
    // The interface buttons take touches; off while a path is selected.
    bool interfaceButtonsEnabled = true;

    // One touch event; the finger id is not used.
    platform::Routine CoHandleTouch(int touchFingerId, platform::Vector3 touchPosition,
                                    TouchPhase phase);
    // Tries to append selectedCard to the path.
    platform::Routine CoSelect();
    // Removes selectedCard and every card after it from the path (the whole path when
    // selectedCard is not in it).
    platform::Routine CoDeSelect();
    // The eight neighbours of a cell, diagonals included.
    bool CheckIfSelectedCardIsAdjacent(const Card* startingCard, const Card* endCard) const;
    MoveDirection GetMoveDirectionFromTo(const Card* fromCard, const Card* toCard) const;
    // Keeps the path arrow in step with the path.
    void UpdateCardPath(bool cardWasAdded, Card* card);
    // Lights the cards that may join the path and dims the others. isSelect is not read.
    void UpdateCardSelectionHighlight(bool isReset, bool isSelect);

    // The hold timer; data holds the touch's screen position (Vector3) and the touched Card*.
    platform::Routine CoLongPressWithParams(std::vector<std::any> data);
    // Stops every hold timer and takes back every confirm icon.
    void CancleTurnConfirmIcon();
    // What a completed hold does: confirm the path, or open the card's details.
    void OnLongPress(Card* longPressedCard);
    void DisplayToolTip(Card* card);
    // Closes the details menu of a board card and opens input again.
    void RemovetooltipMenu();

    // The topmost card under a screen point that takes touches, or null.
    static Card* CardAtScreenPoint(platform::Vector2 screenPosition);

    // How far a finger may wander, in screen pixels, before its hold is cancelled.
    static constexpr float holdMoveTolerance = 40;
    // The confirm icon stands this far above the touch point, in world units.
    static constexpr float confirmIconHeight = 140;

private:
    // The scene's game controller, taken from its single instance when the scene did not set it.
    GameController* BindGame();
    // Tutorial states in which a tap's end may select or deselect.
    bool TutorialAllowsTap() const;
    // Tutorial states in which a hold may run.
    bool TutorialAllowsHold() const;
    // A completed confirming hold in the tutorial that moves the tutorial on instead.
    bool TutorialAdvancesInsteadOfTurn() const;
    void AdvanceTutorial();
    bool PathContains(const Card* card) const;
    // Where the pointer was last frame, to tell a moving finger from a resting one.
    platform::Vector2 lastFingerPosition;
    // The current press began while the board read taps; only such a press acts on its lift.
    bool pressSeen = false;
};
