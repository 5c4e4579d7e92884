#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/DeckData.h"
#include "platform/Math.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

// clang-format off
#define TW_TUTORIAL_TYPE_LIST(X) \
    X(introduction, 0)           \
    X(basics, 1)                 \
    X(loop, 2)                   \
    X(character, 3)              \
    X(cards, 4)                  \
    X(goals, 5)                  \
    X(merchant, 6)               \
    X(end, 7)

#define TW_TUTORIAL_HAND_DIRECTION_LIST(X) \
    X(bottom, 0)                           \
    X(left, 1)                             \
    X(right, 2)                            \
    X(up, 3)
// clang-format on

class BonfireMenuController;
class Card;
class GameController;
class TutorialBubbleController;
class TutorialHandController;
namespace platform {
class ObjectPool;
}

// The scripted lesson a first-time player plays on the real board of the game scene: a state
// machine over a chapter and a step inside it. Each step talks through speech bubbles, points
// with hands, deals scripted cards, and either waits for a tap to go on or hands the board to
// the player for one real turn under the board's input gates. In a normal run it only shows the
// first-game reminder and answers the pause hooks.
class TutorialController : public platform::SceneObject {
public:
    TW_ENUM_VALUED_DECLARE(TutorialType, TW_TUTORIAL_TYPE_LIST)
    TW_ENUM_VALUED_DECLARE(TutorialHandDirection, TW_TUTORIAL_HAND_DIRECTION_LIST)
    using CardName = CardEnumerations::CardName;

    // The phase of one sample of a touch, as the platform reports a finger.
    enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
    struct Touch {
        int fingerId = 0;
        platform::Vector2 position;
        TouchPhase phase = TouchPhase::Stationary;
    };

    // The reference layout's units per world unit: the step offsets are written in the
    // reference layout and scaled to the board's world.
    static float ReferenceUnit();
    static constexpr const char* firstGameInfoKey = "tutorial.reminder";
    static constexpr const char* bubbleTemplate = "TutorialBubble";
    static constexpr const char* handTemplate = "TutorialHand";
    static void RegisterTemplates(platform::ObjectPool& pool);

    TutorialController();

    std::int32_t currentTutorialStep = 1;
    std::vector<TutorialBubbleController*> tutorialBubbles;
    std::vector<TutorialHandController*> tutorialHands;
    // The tutorial reads taps; a released tap continues while canContinue is set too.
    bool canTap = false;
    bool canContinue = false;
    // Counter behind GetCardID.
    std::int32_t cardID = 0;
    TutorialType currentTutorialType = TutorialType::introduction;
    // The pause menu or the manual is open: taps are ignored.
    bool pauseMenuOpen = false;
    BonfireMenuController* bonfireMenu = nullptr;
    // The board's tap flag as it stood when the pause menu opened.
    bool gameCanTapState = false;
    // The first-game reminder bubble is shown; cleared when the player taps it away.
    bool firstGameInfoOpen = false;
    // The 5 s reminder of the tooltip lesson.
    platform::RoutineHandle WaitForTooltipRoutine;

    // ---- Flow ----
    // Marks the introduction shown and saves first, builds the lesson's tavern, deck and player
    // card, hides the display parts the lesson reveals later, then performs the first step.
    platform::Routine CoStartTutorial();
    // Performs the current (chapter, step).
    platform::Routine CoNextTutorialStep();
    // The action of a tap on the current (chapter, step), then usually the next step.
    platform::Routine CoContinueTutorial();
    // One touch sample; only a lift acts.
    platform::Routine CoHandleTouch(int touchFingerId, platform::Vector3 touchPosition,
                                    TouchPhase touchPhase);
    // The frame's touches: exactly one finger is read; with several nothing happens.
    void ReadTouches(const std::vector<Touch>& touches);
    // The first-game reminder over the board of a real run's first tavern.
    platform::Routine CoShowFirstGameInfo();
    // The pause menu opens over the lesson: the board's tap flag is kept for its closing.
    void SaveCurrentInteractionState();
    // Closes the pause menu or the manual opened over the lesson and gives the board back its
    // tap flag as it was when the menu opened.
    platform::Routine CoClosePauseMenu(platform::SceneObject* pauseMenu);
    // The reminder of the tooltip lesson: the step's text again after 5 s.
    platform::Routine CoWaitForToolTip();
    // Stops the tooltip lesson's reminder (a tooltip was opened).
    void StopTooltipReminder();
    // Raises cardID by 1 and returns it.
    std::int32_t GetCardID();

    // ---- Bubbles and hands ----
    void DisplayTutorialBubble(const std::string& text, platform::Vector3 position,
                               platform::SceneObject* parent = nullptr);
    void UpdateTutorialBubbleText(const std::string& text);
    void RemoveTutorialBubbles();
    void DisplayTutorialHand(platform::Vector3 position, platform::SceneObject* parent,
                             TutorialHandDirection tutorialHandDirection);
    void RemoveTutorialHands();

    // ---- Scripted deals ----
    // Deals cards made from the database by name into the empty cells; each dealt card takes
    // the first name off the list, names left over stay in it.
    platform::Routine CoDealCards(std::vector<CardName>& nextCardsToDeal, bool removeDrawPile);
    // The same for prepared entries: each card is made from the entry's current data.
    platform::Routine CoDealCardsWithDeckData(std::vector<DeckData>& nextCardsToDeal,
                                              bool removeDrawPile);

    // ---- Script helpers, open for tests ----
    // The names lose their last one until no more remain than count.
    static void TrimToCount(std::vector<CardName>& names, std::size_t count);
    // The merchant's second deal: an assembled key in the draw pile takes the first place.
    static std::vector<CardName> MerchantSecondDeal(const std::vector<DeckData>& drawPile);
    // The cells the slime lesson's deal fills, in order, given the cells the thinning left
    // taken: the first empty cell with an empty neighbour takes the slime and that neighbour
    // the sword, so the sword can always strike the slime; the other empty cells follow in the
    // usual order. Where the usual order already puts them side by side, it is kept.
    static std::vector<std::pair<int, int>> SlimeLessonDealOrder(
        const std::array<std::array<bool, 3>, 3>& taken);
    // The bubble's offset for a card pointed at: below the board centre for the middle row.
    static platform::Vector3 RowOffset(int y);
    // The localisation key of a step ("tutorial.basics.step.4").
    static std::string StepKey(TutorialType type, std::int32_t step);

    // The (chapter, step) pairs performed, in order.
    std::vector<std::pair<TutorialType, std::int32_t>> requestedSteps;
    // The analytics names of the continues, in order.
    std::vector<std::string> continues;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One step of the chapters; each returns when its perform (or on-tap) is done.
    platform::Routine CoPerform();
    platform::Routine CoOnTap();
    platform::Routine CoPerformIntroductionOrBasics(GameController& game);
    platform::Routine CoTapIntroductionOrBasics(GameController& game);
    platform::Routine CoPerformLoop(GameController& game);
    platform::Routine CoTapLoop(GameController& game);
    platform::Routine CoPerformCharacterOrCards(GameController& game);
    platform::Routine CoTapCharacterOrCards(GameController& game);
    platform::Routine CoPerformGoals(GameController& game);
    platform::Routine CoTapGoals(GameController& game);
    platform::Routine CoPerformMerchantOrEnd(GameController& game);
    platform::Routine CoTapMerchantOrEnd(GameController& game);

    // Building blocks of the step tables.
    platform::Routine CoOpenAfter(float seconds);
    void Open();
    platform::Routine CoHandOver();
    void GiveBoardTaps();
    void Advance();
    void GoTo(TutorialType type, std::int32_t step);
    void Bubble(const std::string& key, platform::Vector3 position);
    void Swap(const std::string& key);
    platform::Vector3 GridCentre() const;
    platform::Routine CoSelect(int x, int y, bool select);
    platform::Routine CoDiscardFromBoard(Card* card, bool waitForPile);
    platform::Routine CoWipeBoard();
    platform::Routine CoThinBoard(std::size_t keep);
    platform::Routine CoOpenBonfireMenu();
    platform::Routine CoWaitForBonfireChoice();
    platform::Routine CoBonfireRest(const std::string& levelText);
    platform::Routine CoAddFourCardsToTheDeck();
    platform::Routine CoDealKeyCards();
    platform::Routine CoMerchantSetup();
    platform::Routine CoExitDeal();
    template <typename Entry>
    platform::Routine CoDealEntries(std::vector<Entry>& entries, bool removeDrawPile,
                                    float settleSeconds,
                                    const std::vector<std::pair<int, int>>& order);
    // The slime lesson's deal: the slime first, the sword on a cell next to it.
    platform::Routine CoDealSlimeLesson(std::vector<CardName>& deal);
    // Tops the player's energy up to what the card on the board costs, so playing it never
    // drains health in the lesson that asks for it.
    void GiveEnergyFor(CardName cardName);
    // The display parts the lesson hides at its start.
    void HideDisplayParts();
    void ShowDisplayPart(const std::string& partName);
    Card* FirstBoardCard(CardName cardName) const;
    int EmptyCells() const;
    bool BubbleIsAttached() const;
    // The release of a press the tutorial saw begin: a press that began before it read taps
    // does not continue on its lift.
    bool pressSeen = false;
    bool tooltipReminderStopped = false;
    platform::RoutineHandle stepRoutine;
};
