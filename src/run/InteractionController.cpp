/*
 * Turns the pointer into actions on the board: a tap adds a card to the path or takes cards off
 * it, and a hold confirms the path or opens a card's tooltip. Update classifies the pointer each
 * frame and starts CoHandleTouch, which starts the hold timer on a press and selects or deselects
 * on the lift. The game's canTap flag is the shared gate: it is closed while a selection, a
 * tooltip or a confirmed turn is in progress, and an exit that leaves it closed blocks further
 * touches. The path itself lives in the game controller's selectedCards, while lastSelectedCard
 * here tracks its end. During the tutorial, step tables decide which taps and holds count.
 */
#include "run/InteractionController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "board/Card.h"
#include "platform/App.h"
#include "platform/EnumNames.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Tween.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "tutorial/TutorialController.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"
#include "view/PathUIController.h"
#include "view/ToolTipMenuController.h"
#include "view/TurnConfirmIconController.h"
#include "view/UIController.h"

namespace {

using TutorialType = TutorialController::TutorialType;

// The two delays run one after the other: the icon shows after 0.6 seconds, and the hold takes
// effect 0.9 seconds later, 1.5 seconds after the timer starts.
constexpr float kLongPressIconDelay = 0.6f;
constexpr float kLongPressConfirmDelay = 0.9f;
constexpr float kSelectionSpeed = 0.2f;
constexpr const char* kLongPressRoutine = "CoLongPressWithParams";
// Stand-in touch area of a board card until the card view gives its cards one of their own.
constexpr platform::Vector2 kCardTouchSize{280, 380};
// The colour of the tag "#ColorWhite".
constexpr platform::Color kColorWhite{1, 1, 1, 1};

struct TutorialState {
    TutorialType type;
    // -1: every step.
    std::int32_t step;
};

// True when one listed pair fits the current tutorial. With {cards, 9} in the list, step 9 of
// cards matches and step 10 does not; a step of -1 would match throughout that tutorial.
bool Matches(const TutorialController& tutorial, std::initializer_list<TutorialState> states) {
    return std::any_of(states.begin(), states.end(), [&](const TutorialState& state) {
        return state.type == tutorial.currentTutorialType &&
               (state.step < 0 || state.step == tutorial.currentTutorialStep);
    });
}

platform::Vector3 ScreenToWorld(platform::Vector2 screenPosition) {
    if (platform::App* app = platform::App::Instance()) {
        return app->camera().ScreenToWorld(screenPosition);
    }
    // Without a running app a default camera does the conversion, so callers still get a position.
    return platform::Camera{}.ScreenToWorld(screenPosition);
}

// The card an object belongs to: itself or its nearest card ancestor.
Card* OwningCard(platform::SceneObject* object) {
    for (platform::SceneObject* at = object; at; at = at->parent()) {
        if (auto* card = dynamic_cast<Card*>(at)) {
            return card;
        }
    }
    return nullptr;
}

}  // namespace

void InteractionController::Start() {
    BindGame();
}

GameController* InteractionController::BindGame() {
    // Looked up again as long as it is null, so a controller that appears after Start is still
    // found. Once set, the pointer is kept.
    if (!gameController) {
        gameController = GameController::Instance();
    }
    return gameController;
}

Card* InteractionController::CardAtScreenPoint(platform::Vector2 screenPosition) {
    GameController* game = GameController::Instance();
    if (!game) {
        return nullptr;
    }
    const platform::Vector3 world = ScreenToWorld(screenPosition);
    // The order of the hits matters, because the loop ends at the first one that is not a card off
    // the grid.
    for (platform::SceneObject* hit : platform::Input::RaycastAll(world.xy())) {
        Card* card = OwningCard(hit);
        const bool onGrid =
            card && std::find(game->cards.begin(), game->cards.end(), card) != game->cards.end();
        // A card that left the grid (a pile back, a card flying off) takes no touches.
        if (card && !onGrid) {
            continue;
        }
        // The topmost object decides: anything but a card of the grid that takes touches stops
        // the touch.
        if (!card || !card->cardUI || !card->cardUI->col.enabled) {
            return nullptr;
        }
        return card;
    }
    return nullptr;
}

void InteractionController::Update() {
    GameController* game = BindGame();
    if (!game) {
        return;
    }
    // Stand-in: the card view does not give its cards a touch area yet, so the board's cards
    // get one here, on while their view takes touches.
    for (Card* card : game->cards) {
        card->raycastTarget = card->cardUI && card->cardUI->col.enabled;
        // Only a missing size is filled in, so a card that has its own touch area keeps it.
        if (card->hitSize.x <= 0 || card->hitSize.y <= 0) {
            const bool hasFace = card->cardUI && card->cardUI->cardBg;
            card->hitSize = hasFace ? card->cardUI->cardBg->size : kCardTouchSize;
        }
    }
    const platform::Input& input = platform::Input::Get();
    const platform::Vector2 pointer = input.mousePosition();
    const bool fingerDown = input.touchCount() == 1;
    const bool moved = pointer.x != lastFingerPosition.x || pointer.y != lastFingerPosition.y;
    // Stored before the early returns below, so that movement made while taps are closed is not
    // reported as a move once they open again.
    lastFingerPosition = pointer;
    // A press made while the board was busy (a preview, a demonstration, a bubble) is not the
    // board's: its lift must not act on the card of an earlier press.
    if (input.GetMouseButtonDown(0) && !game->canTap) {
        pressSeen = false;
    }
    if (!game->canTap || !fingerDown) {
        return;
    }
    TouchPhase phase = TouchPhase::Stationary;
    // Press and lift are tested before movement. A finger that moves in the same frame as it lifts
    // gives Ended, so the lift is not lost.
    if (input.GetMouseButtonDown(0)) {
        phase = TouchPhase::Began;
    } else if (input.GetMouseButtonUp(0)) {
        phase = TouchPhase::Ended;
    } else if (moved) {
        phase = TouchPhase::Moved;
    }
    StartRoutine(CoHandleTouch(0, platform::Vector3{pointer.x, pointer.y, 0}, phase));
}

platform::Routine InteractionController::CoHandleTouch(int, platform::Vector3 touchPosition,
                                                       TouchPhase phase) {
    if (!BindGame() || !gameController->canTap) {
        co_return;
    }
    switch (phase) {
        case TouchPhase::Began: {
            textTooltipWasActive = false;
            // Ends an earlier hold before the new press is recorded. It also sets
            // hasCancledLongPress, so that flag has to be cleared after this call, as happens
            // below once a card is found.
            CancleTurnConfirmIcon();
            selectedCard = nullptr;
            touchStartPosition = touchPosition;
            pressSeen = true;
            Card* card = CardAtScreenPoint(touchPosition.xy());
            if (!card) {
                co_return;
            }
            selectedCard = card;
            hasCancledLongPress = false;
            std::vector<std::any> data{touchPosition, card};
            // Started under a name so that CancleTurnConfirmIcon can stop it by that name.
            StartRoutine(CoLongPressWithParams(std::move(data)), kLongPressRoutine);
            co_return;
        }
        case TouchPhase::Moved: {
            const float dx = touchPosition.x - touchStartPosition.x;
            const float dy = touchPosition.y - touchStartPosition.y;
            // Straight-line distance from where the press began: offsets of 3 and 4 give 5. Going
            // past the tolerance ends only the hold; selectedCard stays, so the lift still acts on
            // the card first pressed.
            if (std::sqrt(dx * dx + dy * dy) > holdMoveTolerance) {
                CancleTurnConfirmIcon();
            }
            co_return;
        }
        case TouchPhase::Ended:
            CancleTurnConfirmIcon();
            // Reads and clears the flag in one step, so one press leads to at most one action. A
            // lift before the hold completes, even with the icon already showing, still counts as
            // a tap.
            if (!std::exchange(pressSeen, false)) {
                co_return;
            }
            if (!selectedCard || textTooltipWasActive) {
                co_return;
            }
            if (gameController->isTutorial && !TutorialAllowsTap()) {
                co_return;
            }
            // Tapping a card already in the path takes it back, along with the cards chosen after
            // it.
            if (PathContains(selectedCard)) {
                co_await CoDeSelect();
            } else {
                co_await CoSelect();
            }
            co_return;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            co_return;
    }
}

bool InteractionController::PathContains(const Card* card) const {
    const auto& path = gameController->selectedCards;
    return card && std::find(path.begin(), path.end(), card) != path.end();
}

// Asked only during the tutorial, where a missing tutorial controller blocks the tap. The basics
// take taps at every step but 9; the other tutorials take them only at the steps listed.
bool InteractionController::TutorialAllowsTap() const {
    const TutorialController* tutorial = gameController->tutorialController;
    if (!tutorial) {
        return false;
    }
    if (tutorial->currentTutorialType == TutorialType::basics) {
        return tutorial->currentTutorialStep != 9;
    }
    return Matches(*tutorial, {{TutorialType::character, 4},
                               {TutorialType::cards, 9},
                               {TutorialType::cards, 14},
                               {TutorialType::goals, 9},
                               {TutorialType::goals, 10},
                               {TutorialType::goals, 17},
                               {TutorialType::merchant, 2},
                               {TutorialType::end, 3}});
}

// Differs from the tap table on purpose-built steps: basics 9 and cards 6 accept a hold but no
// tap, and the other basics steps accept taps but no hold.
bool InteractionController::TutorialAllowsHold() const {
    const TutorialController* tutorial = gameController->tutorialController;
    if (!tutorial) {
        return false;
    }
    return Matches(*tutorial, {{TutorialType::character, 4},
                               {TutorialType::basics, 9},
                               {TutorialType::cards, 6},
                               {TutorialType::cards, 9},
                               {TutorialType::cards, 14},
                               {TutorialType::goals, 9},
                               {TutorialType::goals, 10},
                               {TutorialType::goals, 17},
                               {TutorialType::merchant, 2},
                               {TutorialType::end, 3}});
}

void InteractionController::AdvanceTutorial() {
    TutorialController* tutorial = gameController->tutorialController;
    if (!tutorial) {
        return;
    }
    // The step goes up before the routine is created, so the routine starts with the new number.
    // It runs on the tutorial controller, not on this object.
    ++tutorial->currentTutorialStep;
    tutorial->StartRoutine(tutorial->CoNextTutorialStep());
}

void InteractionController::ToggleButtons(bool active) {
    interfaceButtonsEnabled = active;
}

platform::Routine InteractionController::CoSelect() {
    if (!BindGame()) {
        co_return;
    }
    GameController& game = *gameController;
    Card* const card = selectedCard;
    Card* const last = lastSelectedCard;
    // Closes input for the whole selection. The exits that refuse the card have to open it again
    // themselves.
    game.canTap = false;
    if (!card) {
        game.canTap = true;
        co_return;
    }
    // The first card of a path has no predecessor and is always reachable. Later ones must touch
    // the end of the path, unless canLeap lifts that rule.
    const bool reachable = !last || canLeap || CheckIfSelectedCardIsAdjacent(card, last);
    bool refused = !reachable || card->isEtheral;
    // If the grid holds a card marked as first, an empty path may start only there. If it holds
    // none, the path may start on another card.
    if (game.selectedCards.empty() && !card->isFirstSelectable) {
        const auto first = std::find_if(game.cards.begin(), game.cards.end(),
                                        [](const Card* c) { return c->isFirstSelectable; });
        if (first != game.cards.end()) {
            refused = true;
            // Points the player at the card that must start the path.
            Card* target = *first;
            game.CreatePathParticle(card, target, kColorWhite);
            // The shake ends later, when the card may be gone, so the callback holds a reference
            // it can test rather than a bare pointer. Setting the scale to one removes what the
            // shake may leave behind.
            const platform::ObjectRef<Card> shaken(target);
            platform::Tween::ShakeScale(target, 0.15f, 0.2f, 50, 90, true).OnComplete([shaken] {
                if (Card* c = shaken.Get()) {
                    c->localScale = platform::Vector3::One();
                }
            });
        }
    }
    // A card marked as last closes the path: while it is the end, further cards are refused.
    if (last && last->isLastSelectable) {
        const bool pathHasLast = std::any_of(game.selectedCards.begin(), game.selectedCards.end(),
                                             [](const Card* c) { return c->isLastSelectable; });
        refused = refused || pathHasLast;
    }
    if (refused) {
        game.canTap = true;
        co_return;
    }
    ToggleButtons(false);
    if (game.layerManager) {
        game.layerManager->UpdateCardAndPathLayer();
    }
    // Has to run before the card is appended, while back() is still the previous card. The
    // direction points from the new card to that one: with the previous at (1, 1) and the new one
    // at (2, 1) it is Left. The first card gets no direction.
    if (!game.selectedCards.empty()) {
        card->moveDirections.push_back(GetMoveDirectionFromTo(card, game.selectedCards.back()));
        if (card->cardUI) {
            card->cardUI->UpdateUI();
        }
    }
    lastSelectedCard = card;
    game.selectedCards.push_back(card);
    if (card->cardUI) {
        card->cardUI->StartRoutine(card->cardUI->CoToggleSelection(true, kSelectionSpeed, true));
    }
    // Called after the append, because it decides by the path's length with the new card included.
    UpdateCardPath(true, card);
    // Matches a part of the enum's name, so every card name containing this word plays the sound.
    if (std::string(platform::EnumName(card->cardName)).find("Barkeeper") != std::string::npos) {
        AudioManager::Play(AudioManager::SoundEvent::BarkeeperSelected);
    }
    co_await game.CoUpdateTurnPreview(card);
    game.canTap = true;
    UpdateCardSelectionHighlight(false, true);
    TutorialController* tutorial = game.tutorialController;
    // At basics step 8 the sixth card moves the tutorial to step 9, where taps are refused and
    // holds allowed, so the player can now only confirm the path. Input was opened just above and
    // is closed again for the change.
    if (game.isTutorial && tutorial && tutorial->currentTutorialType == TutorialType::basics &&
        tutorial->currentTutorialStep == 8 && game.selectedCards.size() >= 6) {
        game.canTap = false;
        AdvanceTutorial();
    }
}

platform::Routine InteractionController::CoDeSelect() {
    if (!BindGame()) {
        co_return;
    }
    GameController& game = *gameController;
    game.canTap = false;
    std::vector<Card*> removedCards;
    const auto at = std::find(game.selectedCards.begin(), game.selectedCards.end(), selectedCard);
    // Everything from the tapped card to the end goes. In a path of five with the third tapped,
    // from is 2 and the loop handles indices 4, 3 and 2, leaving two cards. A card that is not in
    // the path gives 0, which clears the whole path.
    const std::ptrdiff_t from =
        at == game.selectedCards.end() ? 0 : at - game.selectedCards.begin();
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(game.selectedCards.size()) - 1; i >= from;
         --i) {
        Card* card = game.selectedCards[static_cast<std::size_t>(i)];
        if (game.playerCard) {
            // Drops the energy losses recorded for this card, so a deselected card no longer costs
            // energy. Recorded increases are kept.
            std::erase_if(game.playerCard->energyChangedThisTurn,
                          [card](const EnergyChangedThisTurn& change) {
                              return change.cardID == card->cardID && !change.wasIncreased;
                          });
        }
        if (game.uiController) {
            game.uiController->UpdateUI();
        }
        // Awaited card by card, from the end backwards. The cards are still in selectedCards at
        // this point and are erased only after the loop, which keeps the indices valid.
        co_await game.CoUpdateTurnPreviewAfterDeselect(card);
        if (card->cardUI) {
            card->cardUI->StartRoutine(
                card->cardUI->CoToggleSelection(false, kSelectionSpeed, false));
        }
        removedCards.push_back(card);
        card->moveDirections.clear();
        if (card->cardUI) {
            card->cardUI->UpdateUI();
        }
    }
    UpdateCardPath(false, selectedCard);
    for (Card* removed : removedCards) {
        std::erase(game.selectedCards, removed);
        UpdateCardSelectionHighlight(false, false);
    }
    if (!game.selectedCards.empty()) {
        if (game.layerManager) {
            game.layerManager->UpdateCardAndPathLayer();
        }
        // The new end of the path becomes the reference for the next adjacency check.
        lastSelectedCard = game.selectedCards.back();
    } else {
        lastSelectedCard = nullptr;
    }
    co_await game.CoUpdateNextTurnPreview();
    co_await game.CoUpateTreasureHighlight();
    game.canTap = true;
    // With the path empty, the interface buttons switched off by the first selection come back and
    // the sorting order is reset.
    if (game.selectedCards.empty()) {
        selectedCard = nullptr;
        ToggleButtons(true);
        if (game.layerManager) {
            game.layerManager->ResetSortingOrder();
        }
    }
}

bool InteractionController::CheckIfSelectedCardIsAdjacent(const Card* startingCard,
                                                          const Card* endCard) const {
    if (!startingCard || !endCard) {
        return false;
    }
    const int dx = std::abs(startingCard->x - endCard->x);
    const int dy = std::abs(startingCard->y - endCard->y);
    // Accepts the eight surrounding cells. From (1, 1), the diagonal (2, 2) has differences 1 and
    // 1 and passes, (3, 1) has 2 and fails, and the card's own cell is excluded.
    return dx <= 1 && dy <= 1 && (dx != 0 || dy != 0);
}

InteractionController::MoveDirection InteractionController::GetMoveDirectionFromTo(
    const Card* fromCard, const Card* toCard) const {
    // The y coordinate grows downwards here: a target one higher in y is Bottom. Only straight
    // neighbours are tested, and whatever matches none of the tests gives Top.
    if (toCard->x == fromCard->x && toCard->y == fromCard->y + 1) {
        return MoveDirection::Bottom;
    }
    if (toCard->y == fromCard->y && toCard->x == fromCard->x + 1) {
        return MoveDirection::Right;
    }
    if (toCard->y == fromCard->y && toCard->x == fromCard->x - 1) {
        return MoveDirection::Left;
    }
    return MoveDirection::Top;
}

void InteractionController::UpdateCardPath(bool cardWasAdded, Card* card) {
    if (!BindGame()) {
        return;
    }
    PathUIController* path = gameController->pathUIController;
    if (!path) {
        return;
    }
    if (!cardWasAdded) {
        path->StartRoutine(path->CoRemoveCardFromPath(card));
        return;
    }
    const std::size_t length = gameController->selectedCards.size();
    // One card draws nothing, since a line needs two ends. The second creates the path, and from
    // the third on cards are added to it.
    if (length == 2 && !path->pathCreated) {
        path->CreatePath(card);
    } else if (length >= 3) {
        path->StartRoutine(path->CoAddCardToPath(card));
    }
}

void InteractionController::UpdateCardSelectionHighlight(bool isReset, bool) {
    if (!BindGame()) {
        return;
    }
    GameController& game = *gameController;
    // Without a player card the energy counts as 0, so a card that costs 1 or more shows the
    // warning where warnings are asked for.
    const std::int32_t playerEnergy = game.playerCard ? game.playerCard->currentEnergy() : 0;
    auto light = [playerEnergy](Card* card, bool withEnergyWarning, bool isCurrent) {
        const bool energyWarning =
            withEnergyWarning && card->energy >= 1 && playerEnergy - card->energy < 0;
        if (card->cardUI) {
            card->cardUI->ToggleSelectionHighlight(true, energyWarning, isCurrent);
        }
    };
    auto dim = [](Card* card) {
        if (card->cardUI) {
            card->cardUI->ToggleSelectionHighlight(false, false, false);
        }
    };
    // A reset lights the whole grid without warnings, ethereal cards included. An empty path
    // lights the possible starts with warnings and leaves ethereal cards as they were. Both also
    // clear the drawn path.
    if (isReset || game.selectedCards.empty()) {
        for (Card* card : game.cards) {
            if (isReset) {
                light(card, false, false);
            } else if (!card->isEtheral) {
                light(card, true, false);
            }
        }
        if (game.pathUIController) {
            game.pathUIController->ResetPath();
        }
        return;
    }
    Card* last = game.selectedCards.back();
    for (Card* card : game.cards) {
        const bool inPath = PathContains(card);
        // Neighbours of the path's end are lit as possible next cards. An ethereal neighbour is
        // neither lit nor dimmed. The end itself matches no branch and is lit after the loop, as
        // the current card.
        if (!inPath && CheckIfSelectedCardIsAdjacent(card, last)) {
            if (!card->isEtheral) {
                light(card, true, false);
            }
        } else if (inPath && card != last) {
            light(card, false, false);
        } else if (!inPath) {
            dim(card);
        }
    }
    light(last, false, true);
}

platform::Routine InteractionController::CoLongPressWithParams(std::vector<std::any> data) {
    if (data.size() != 2) {
        platform::Log::Error("a hold needs a position and a card, got {} values", data.size());
        co_return;
    }
    // The pointer form of any_cast returns null on a wrong type instead of throwing. The stored
    // type must match exactly: a const Card* would not be found as Card*.
    const auto* position = std::any_cast<platform::Vector3>(&data[0]);
    Card* const* touched = std::any_cast<Card*>(&data[1]);
    if (!position || !touched) {
        platform::Log::Error("a hold needs a position and a card");
        co_return;
    }
    const platform::Vector3 touchPosition = *position;
    // The card may disappear during the waits below, so it is held by a reference that is tested
    // again after each one.
    const platform::ObjectRef<Card> card(*touched);
    if (!BindGame()) {
        co_return;
    }
    GameController& game = *gameController;
    if (game.isTutorial) {
        // In the tutorial a hold counts only at the listed steps and while the player has at least
        // 1 health.
        if (!TutorialAllowsHold() || !game.playerCard || game.playerCard->currentHealth() < 1) {
            co_return;
        }
    }
    co_await platform::WaitForSeconds{kLongPressIconDelay};
    // Stand-in for the keyword tooltip's own open flag: one opened during this touch.
    if (textTooltipWasActive) {
        hasCancledLongPress = true;
    }
    if (hasCancledLongPress || !card) {
        CancleTurnConfirmIcon();
        longPressActive = false;
        co_return;
    }
    longPressCompleted = false;
    longPressActive = true;
    auto* icon = platform::ObjectPool::Get("Game").Spawn<TurnConfirmIconController>(
        "TurnConfirmIcon", game.BoardAnchor);
    if (icon) {
        platform::Vector3 world = ScreenToWorld(touchPosition.xy());
        world.y += confirmIconHeight;
        icon->SetPosition(world);
        // SetPosition took a world position with the camera's depth, so the local depth is put
        // back to 0 afterwards.
        icon->localPosition.z = 0;
        // The icon announces what the hold will do: a sword for confirming a path of two or more
        // cards, a book for the tooltip.
        const bool confirms = PathContains(card.Get()) && game.selectedCards.size() >= 2;
        icon->Display(confirms ? TurnConfirmIconController::ToolTipType::sword
                               : TurnConfirmIconController::ToolTipType::book);
        turnConfirmIconControllers.push_back(icon);
    }
    co_await platform::WaitForSeconds{kLongPressConfirmDelay};
    if (!hasCancledLongPress) {
        longPressCompleted = true;
    }
    if (textTooltipWasActive) {
        hasCancledLongPress = true;
    }
    // Acts only if nothing cancelled the hold during the second wait and the card still exists.
    if (!hasCancledLongPress && longPressCompleted && card) {
        OnLongPress(card.Get());
    }
    CancleTurnConfirmIcon();
    longPressActive = false;
}

void InteractionController::CancleTurnConfirmIcon() {
    // Stops the timer first, so it cannot add another icon after the list is emptied. Calling this
    // with no hold running is harmless to the list, which is then already empty.
    StopRoutine(kLongPressRoutine);
    for (TurnConfirmIconController* icon : turnConfirmIconControllers) {
        icon->Cancel();
    }
    turnConfirmIconControllers.clear();
    longPressActive = false;
    longPressCompleted = false;
    hasCancledLongPress = true;
}

bool InteractionController::TutorialAdvancesInsteadOfTurn() const {
    const GameController& game = *gameController;
    const TutorialController* tutorial = game.tutorialController;
    if (!game.isTutorial || !tutorial) {
        return false;
    }
    const auto& path = game.selectedCards;
    auto pathHas = [&](Card::CardName cardName) {
        return std::any_of(path.begin(), path.end(),
                           [cardName](const Card* c) { return c->cardName == cardName; });
    };
    // True here means the confirmed path moves the tutorial on without playing a turn. For this
    // step that is when fewer than two monsters in the path are at 0 health or below: one at 0 and
    // one at 3 count as 1, so no turn is played.
    if (Matches(*tutorial, {{TutorialType::cards, 9}})) {
        const auto killed = std::count_if(path.begin(), path.end(), [](const Card* c) {
            return c->cardClass == Card::CardClass::Monster && c->currentHealth() <= 0;
        });
        return killed < 2;
    }
    if (Matches(*tutorial, {{TutorialType::goals, 10}})) {
        const auto slime = std::find_if(game.cards.begin(), game.cards.end(), [](const Card* c) {
            return c->cardName == Card::CardName::SleepySlime;
        });
        // Looks at the whole grid, not just the path, and judges by the first such card found.
        // With none on the grid the turn goes ahead.
        return slime != game.cards.end() && (*slime)->CheckIfCardCurrentValueIsAboveZero();
    }
    if (Matches(*tutorial, {{TutorialType::merchant, 2}})) {
        return !pathHas(Card::CardName::Merchant);
    }
    if (Matches(*tutorial, {{TutorialType::end, 3}})) {
        const auto exit = std::find_if(path.begin(), path.end(), [](const Card* c) {
            return c->cardName == Card::CardName::Exit;
        });
        // The exit has to be the last card. A path that merely passes through it is treated like
        // one without it.
        return exit == path.end() || path.back() != *exit;
    }
    return false;
}

void InteractionController::OnLongPress(Card* longPressedCard) {
    if (!BindGame()) {
        return;
    }
    GameController& game = *gameController;
    if (!game.canTap) {
        return;
    }
    // A path needs at least two cards to be confirmed; otherwise the hold opens the tooltip. Input
    // stays closed then until RemovetooltipMenu opens it.
    if (!PathContains(selectedCard) || game.selectedCards.size() < 2) {
        game.canTap = false;
        DisplayToolTip(longPressedCard);
        return;
    }
    // Forgets the end of the path, so the next selection is not measured against a card of this
    // turn.
    lastSelectedCard = nullptr;
    game.canTap = false;
    AudioManager::Play(AudioManager::SoundEvent::PathConfirm);
    if (TutorialAdvancesInsteadOfTurn()) {
        AdvanceTutorial();
        return;
    }
    TutorialController* tutorial = game.tutorialController;
    if (game.isTutorial && tutorial && Matches(*tutorial, {{TutorialType::basics, 8}})) {
        tutorial->RemoveTutorialBubbles();
    }
    // Runs on the game controller, so stopping this object's routines does not stop the turn.
    // Input is still closed when it starts.
    game.StartRoutine(game.CoCheckForEndOfTurnDeath());
}

void InteractionController::DisplayToolTip(Card* card) {
    if (!BindGame()) {
        return;
    }
    tooltipMenu = platform::ObjectPool::Get("Game").Spawn<ToolTipMenuController>(
        "ToolTipMenu", gameController->GameAnchor);
    if (tooltipMenu) {
        tooltipMenu->Display(card, true);
    } else {
        // No menu to close means nothing would open input again.
        gameController->canTap = true;
    }
    // Cleared so that lifting the finger after the hold does not also select the card.
    selectedCard = nullptr;
}

void InteractionController::RemovetooltipMenu() {
    if (!BindGame()) {
        return;
    }
    if (!tooltipMenu) {
        return;
    }
    // The field is emptied before the menu is despawned, so a second call finds nothing and
    // returns. The check below avoids despawning a menu the pool has already taken back.
    ToolTipMenuController* menu = std::exchange(tooltipMenu, nullptr);
    if (platform::ObjectPool::Get("Game").IsSpawned(menu)) {
        platform::ObjectPool::Get("Game").Despawn(menu);
    }
    gameController->canTap = true;
    ToggleButtons(true);
}
