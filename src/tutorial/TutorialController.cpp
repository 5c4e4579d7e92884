/*
 * Runs the tutorial as a step machine: a chapter and a step number choose the coroutine that
 * performs the step and the one that answers the tap ending it. CoStartTutorial prepares the run,
 * and CoNextTutorialStep performs the current step; Advance and GoTo change the step first. Taps
 * pass from Update through ReadTouches and CoHandleTouch to CoContinueTutorial and CoOnTap. canTap
 * lets taps be read, canContinue lets one end the step, and game->canTap gates the board
 * separately. Bubbles and hands come from the shared pool and stay listed here until their removal
 * begins.
 */
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <memory>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardSlotController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "shell/AudioManager.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "tutorial/TutorialBubbleController.h"
#include "tutorial/TutorialHandController.h"
#include "view/TextUtility.h"
#include "view/ToolTipMenuController.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {
constexpr int kLoadOverlayLayer = 350;
constexpr std::int32_t kLessonCardIDBase = 1000000;

// Takes an object of either origin: one the pool handed out goes back to it, any other is
// destroyed.
void ReturnToPool(platform::SceneObject* object) {
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    if (pool.IsSpawned(object)) {
        pool.Despawn(object);
    } else {
        platform::Destroy(object);
    }
}
}  // namespace

// World units per reference unit: a length of referenceHeight reference units comes out as exactly
// viewHeight.
float TutorialController::ReferenceUnit() {
    return UIUtility::viewHeight / UIUtility::referenceHeight;
}

// May be called again for the same pool, as Awake does for every new controller; a template
// already there is kept.
void TutorialController::RegisterTemplates(platform::ObjectPool& pool) {
    if (!pool.HasTemplate(bubbleTemplate)) {
        pool.RegisterTemplate(bubbleTemplate,
                              [] { return std::make_unique<TutorialBubbleController>(); });
    }
    if (!pool.HasTemplate(handTemplate)) {
        pool.RegisterTemplate(handTemplate,
                              [] { return std::make_unique<TutorialHandController>(); });
    }
}

TutorialController::TutorialController() : platform::SceneObject("TutorialController") {}

void TutorialController::Awake() {
    RegisterTemplates(platform::ObjectPool::Get("Game"));
}

void TutorialController::OnDestroy() {
    // The pool's objects outlive the scene's lists; nothing here owns them.
    tutorialBubbles.clear();
    tutorialHands.clear();
}

// Step 3 of the chapter loop, for example, gives "tutorial.loop.step.3".
std::string TutorialController::StepKey(TutorialType type, std::int32_t step) {
    return "tutorial." + std::string(platform::EnumName(type)) + ".step." + std::to_string(step);
}

// The counter is raised before it is added: from 0, the first id is 1000001 and the next 1000002.
std::int32_t TutorialController::GetCardID() {
    // Far above the board's own counter, which numbers the deck's cards from 1: no card of the
    // lesson shares an id with one the board made.
    return kLessonCardIDBase + ++cardID;
}

// ---- Set-up ----

platform::Routine TutorialController::CoStartTutorial() {
    GameController* game = GameController::Instance();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!game || !progress) {
        platform::Log::Error("the tutorial cannot start without the game and the progress store");
        co_return;
    }
    // The board stays closed to taps through the whole set-up; GiveBoardTaps opens it later.
    game->canTap = false;
    // Marked before anything shows: a lesson left in the middle is not offered again.
    progress->generalSaveData.hasShownTutorialIntroduction = true;
    progress->Save(false, false);

    SubtractiveRandom unseeded;
    progress->currentTaverns = std::make_shared<TavernData>(progress->GenerateTavern(unseeded));
    const GameDataManager* database = GameDataManager::Instance();
    const std::int32_t deckID = progress->generalSaveData.currentPlayerDeckID;
    // The id comes from the save and is used as an index, so both ends of the range are checked.
    // The fallback still creates a deck, because AddNewCard below needs one.
    if (database && deckID >= 0 &&
        static_cast<std::size_t>(deckID) < database->playerDecks.size()) {
        // The run gets a deck object of its own, so the cards added below do not go into the
        // database's deck.
        progress->currentPlayerDeck = std::make_shared<PlayerDeck>(database->playerDecks[deckID]);
    } else {
        platform::Log::Warning("starting deck {} does not exist; the tutorial plays a bare deck",
                               deckID);
        progress->currentPlayerDeck = std::make_shared<PlayerDeck>();
    }
    const std::vector<CardName> addedCards{CardName::SharpDagger1, CardName::Eviscerate1,
                                           CardName::Leech1};
    for (CardName added : addedCards) {
        if (database) {
            if (std::optional<CardData> card =
                    database->GetCardDataFromCardDatabaseByCardName(added)) {
                progress->currentPlayerDeck->AddNewCard(*card);
                continue;
            }
        }
        // Reached when there is no database or it lacks the card; the deck then goes without it
        // and the lesson continues.
        platform::Log::Warning("the tutorial's card {} is not in the game database",
                               platform::EnumName(added));
    }
    progress->currentPlayerEquipment = std::make_shared<PlayerEquipment>();
    // An existing game state is kept, while tavern, deck and equipment are replaced above.
    if (!progress->currentGameState) {
        progress->currentGameState = std::make_shared<GameState>();
    }

    if (game->boardController) {
        co_await game->boardController->CoCreatePlayerCard();
    }
    // The scene may have changed during the wait for the player card, so the controller is looked
    // up again before it is used.
    if (!(game = GameController::Instance())) {
        co_return;
    }
    currentTutorialType = TutorialType::introduction;
    currentTutorialStep = 1;
    canTap = true;
    // Until the first step opens itself, taps are read but cannot end anything.
    canContinue = false;
    game->requiredTavernScore = 2;
    // Hidden before the load overlay is lifted, so the player does not see the parts vanish.
    HideDisplayParts();
    if (LoadManager* loader = LoadManager::Instance()) {
        // Runs on the loader and is not awaited: the first step starts after the one second below,
        // however long the overlay takes.
        loader->StartRoutine(loader->CoHideLoadOverlay(kLoadOverlayLayer, true));
    }
    co_await platform::WaitForSeconds{1};
    StartRoutine(CoNextTutorialStep(), "CoNextTutorialStep");
}

// ---- Reading taps ----

void TutorialController::Update() {
    if (!canTap || pauseMenuOpen) {
        // Forgets a press made before the gate closed, so its lift does not count as a tap once
        // the gate opens again.
        pressSeen = false;
        return;
    }
    const platform::Input& input = platform::Input::Get();
    std::vector<Touch> touches;
    // Two or more fingers give no touch at all; one finger takes precedence over the Return key.
    if (input.touchCount() == 1) {
        Touch touch;
        touch.position = input.mousePosition();
        if (input.GetMouseButtonDown(0)) {
            touch.phase = TouchPhase::Began;
        } else if (input.GetMouseButtonUp(0)) {
            touch.phase = TouchPhase::Ended;
        } else {
            touch.phase = TouchPhase::Moved;
        }
        touches.push_back(touch);
    } else if (input.GetKeyUp(platform::Input::Key::Return)) {
        // Return goes on, as everywhere in the game's screens.
        Touch key;
        key.phase = TouchPhase::Ended;
        // The key delivers just a release, so the press that ReadTouches demands is supplied here.
        pressSeen = true;
        touches.push_back(key);
    }
    ReadTouches(touches);
}

void TutorialController::ReadTouches(const std::vector<Touch>& touches) {
    if (!canTap || pauseMenuOpen || touches.size() != 1) {
        return;
    }
    const Touch& touch = touches.front();
    if (touch.phase == TouchPhase::Began) {
        pressSeen = true;
    }
    if (touch.phase == TouchPhase::Ended) {
        // A finger put down while taps were blocked has no press on record, so lifting it after
        // the gate opens does not skip the new step.
        if (!pressSeen) {
            return;
        }
        pressSeen = false;
    }
    // Began and Moved are passed on too; CoHandleTouch ends at once for them.
    StartRoutine(
        CoHandleTouch(touch.fingerId, {touch.position.x, touch.position.y, 0}, touch.phase));
}

// Finger and position play no part: a lift anywhere on the screen counts.
platform::Routine TutorialController::CoHandleTouch(int, platform::Vector3, TouchPhase touchPhase) {
    if (touchPhase != TouchPhase::Ended) {
        co_return;
    }
    if (canContinue && !pauseMenuOpen) {
        // Closed at once, so that a second lift in the same frame starts no second continue.
        canTap = false;
        canContinue = false;
        StartRoutine(CoContinueTutorial(), "CoContinueTutorial");
    }
    // CoShowFirstGameInfo clears canContinue, so for its reminder the branch above is passed over
    // and the tap closes the bubble without touching the steps.
    if (firstGameInfoOpen) {
        RemoveTutorialBubbles();
        firstGameInfoOpen = false;
        canTap = false;
    }
    co_await platform::NextFrame{};
}

// ---- Step machine ----

platform::Routine TutorialController::CoNextTutorialStep() {
    platform::Log::Message("Tutorial Step: {} / {}", platform::EnumName(currentTutorialType),
                           currentTutorialStep);
    requestedSteps.emplace_back(currentTutorialType, currentTutorialStep);
    // Closed while the step builds its display; Open lets taps in again.
    canTap = false;
    co_await CoPerform();
}

platform::Routine TutorialController::CoContinueTutorial() {
    const std::string chapter(platform::EnumName(currentTutorialType));
    platform::Log::Message("Continue: {} / {}", chapter, currentTutorialStep);
    // Step 3 of loop is reported as "Tutorial:loop:3"; the same text is kept in continues.
    const std::string event = "Tutorial:" + chapter + ":" + std::to_string(currentTutorialStep);
    continues.push_back(event);
    platform::Analytics::DesignEvent(event);
    canTap = false;
    // The step number has not moved yet, so the tap is answered for the step that was last
    // performed.
    co_await CoOnTap();
}

platform::Routine TutorialController::CoPerform() {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    // Chapters are grouped as in CoOnTap. There is no default, so a new chapter needs a case in
    // both switches, or its steps pass without doing anything.
    switch (currentTutorialType) {
        case TutorialType::introduction:
        case TutorialType::basics:
            co_await CoPerformIntroductionOrBasics(*game);
            break;
        case TutorialType::loop:
            co_await CoPerformLoop(*game);
            break;
        case TutorialType::character:
        case TutorialType::cards:
            co_await CoPerformCharacterOrCards(*game);
            break;
        case TutorialType::goals:
            co_await CoPerformGoals(*game);
            break;
        case TutorialType::merchant:
        case TutorialType::end:
            co_await CoPerformMerchantOrEnd(*game);
            break;
    }
}

platform::Routine TutorialController::CoOnTap() {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    switch (currentTutorialType) {
        case TutorialType::introduction:
        case TutorialType::basics:
            co_await CoTapIntroductionOrBasics(*game);
            break;
        case TutorialType::loop:
            co_await CoTapLoop(*game);
            break;
        case TutorialType::character:
        case TutorialType::cards:
            co_await CoTapCharacterOrCards(*game);
            break;
        case TutorialType::goals:
            co_await CoTapGoals(*game);
            break;
        case TutorialType::merchant:
        case TutorialType::end:
            co_await CoTapMerchantOrEnd(*game);
            break;
    }
}

// ---- Building blocks ----

void TutorialController::Open() {
    // Both flags are needed: without canTap Update reads nothing, without canContinue
    // CoHandleTouch does not act on the lift.
    canTap = true;
    canContinue = true;
}

platform::Routine TutorialController::CoOpenAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    Open();
}

// Ends the talking part of a step: the tutorial's own taps are shut first and the board's opened a
// frame later, so one lift cannot serve both.
platform::Routine TutorialController::CoHandOver() {
    RemoveTutorialBubbles();
    canTap = false;
    canContinue = false;
    // The lift that handed over must not also tap the card under it.
    co_await platform::NextFrame{};
    GiveBoardTaps();
}

void TutorialController::GiveBoardTaps() {
    GameController* game = GameController::Instance();
    if (!game) {
        return;
    }
    // A pause menu opened meanwhile gives the board its taps when it closes.
    if (pauseMenuOpen) {
        // CoClosePauseMenu copies this value into game->canTap; setting canTap directly here would
        // open the board under the menu.
        gameCanTapState = true;
    } else {
        game->canTap = true;
    }
}

void TutorialController::Advance() {
    ++currentTutorialStep;
    // Started rather than awaited, so the calling step can finish and steps do not pile up inside
    // one another.
    StartRoutine(CoNextTutorialStep(), "CoNextTutorialStep");
}

// Jumps to a step of any chapter. Type and step are set together before the routine starts, since
// it reads both.
void TutorialController::GoTo(TutorialType type, std::int32_t step) {
    currentTutorialType = type;
    currentTutorialStep = step;
    StartRoutine(CoNextTutorialStep(), "CoNextTutorialStep");
}

void TutorialController::Bubble(const std::string& key, platform::Vector3 position) {
    DisplayTutorialBubble(LocManager::GetText(key), position);
}

void TutorialController::Swap(const std::string& key) {
    UpdateTutorialBubbleText(LocManager::GetText(key));
}

// Looks for the slot at column 1, row 1. Without it the board's anchor serves, and without that
// the origin.
platform::Vector3 TutorialController::GridCentre() const {
    const GameController* game = GameController::Instance();
    if (!game) {
        return {};
    }
    for (const CardSlotController* slot : game->cardSlots) {
        if (slot && slot->x == 1 && slot->y == 1) {
            return slot->position();
        }
    }
    return game->BoardAnchor ? game->BoardAnchor->position() : platform::Vector3{};
}

// With several cards of that name, the first in the order of game->cards is returned; null when
// there is none.
Card* TutorialController::FirstBoardCard(CardName cardName) const {
    const GameController* game = GameController::Instance();
    if (!game) {
        return nullptr;
    }
    for (Card* card : game->cards) {
        if (card && card->cardName == cardName) {
            return card;
        }
    }
    return nullptr;
}

// Zero means a full grid but also a missing game, so callers cannot tell these apart by the count.
int TutorialController::EmptyCells() const {
    const GameController* game = GameController::Instance();
    if (!game) {
        return 0;
    }
    int empty = 0;
    for (const auto& column : game->cardGrid) {
        for (const Card* card : column) {
            empty += card ? 0 : 1;
        }
    }
    return empty;
}

// Row 1 gets an offset of 600 reference units downwards; other rows get none.
platform::Vector3 TutorialController::RowOffset(int y) {
    return y == 1 ? platform::Vector3{0, -600 * ReferenceUnit(), 0} : platform::Vector3{};
}

// Shortens but does not pad: with a count of 3, five names become the first three and two names
// stay two.
void TutorialController::TrimToCount(std::vector<CardName>& names, std::size_t count) {
    if (names.size() > count) {
        names.resize(count);
    }
}

std::vector<TutorialController::CardName> TutorialController::MerchantSecondDeal(
    const std::vector<DeckData>& drawPile) {
    std::vector<CardName> names{CardName::MonsterHealer1, CardName::Dagger, CardName::DamageDealer1,
                                CardName::Dagger,         CardName::Water,  CardName::Dagger,
                                CardName::Dagger};
    const bool keyWaits = std::any_of(drawPile.begin(), drawPile.end(), [](const DeckData& entry) {
        return entry.currentCardData.cardName == CardName::AssembledKey;
    });
    // The key takes the place of the first name instead of being added, so the deal stays at seven
    // cards.
    if (keyWaits) {
        names.front() = CardName::AssembledKey;
    }
    return names;
}

// ---- Bubbles and hands ----

bool TutorialController::BubbleIsAttached() const {
    // Reads the current chapter and step, so these must be set before a bubble is shown. Basics 1
    // is free-standing and basics 2 attached; end 4 is attached and end 5 free-standing.
    if (currentTutorialType == TutorialType::introduction) {
        return false;
    }
    if (currentTutorialType == TutorialType::basics && currentTutorialStep == 1) {
        return false;
    }
    return !(currentTutorialType == TutorialType::end && currentTutorialStep >= 5);
}

void TutorialController::DisplayTutorialBubble(const std::string& text, platform::Vector3 position,
                                               platform::SceneObject*) {
    GameController* game = GameController::Instance();
    // A bubble that is not attached, or finds no board anchor, becomes a child of this controller.
    platform::SceneObject* anchor = game && BubbleIsAttached() ? game->BoardAnchor : nullptr;
    auto* bubble = platform::ObjectPool::Get("Game").Spawn<TutorialBubbleController>(
        bubbleTemplate, anchor ? anchor : this);
    if (!bubble) {
        return;
    }
    // With GameUI moved to x = -1000 and unscaled, a position at x = -800 becomes 200, its place
    // when the board is in view.
    if (!anchor && game && game->GameUI) {
        // The view pans by moving the board's group away rather than the camera: a bubble that
        // does not follow the board stands where the position would be with the board in view,
        // which keeps it on screen while the view shows the tavern.
        position = game->GameUI->InverseTransformPoint(position);
    }
    bubble->SetPosition(position);
    bubble->localPosition.z = 0;
    tutorialBubbles.push_back(bubble);
    bubble->StartRoutine(bubble->CoDisplay(TextUtility::GetTextWithIcons(text, false)),
                         "CoDisplay");
}

void TutorialController::UpdateTutorialBubbleText(const std::string& text) {
    // The icons are expanded once here, as the bubbles take finished text and do no expansion
    // themselves.
    const std::string expanded = TextUtility::GetTextWithIcons(text, false);
    for (TutorialBubbleController* bubble : tutorialBubbles) {
        bubble->StartRoutine(bubble->CoUpdateText(expanded), "CoUpdateText");
    }
}

void TutorialController::RemoveTutorialBubbles() {
    for (TutorialBubbleController* bubble : tutorialBubbles) {
        // A swap still running would fade the text back in while CoRemove fades it out.
        bubble->StopRoutine("CoUpdateText");
        // Run by the controller: the bubble goes back to the pool at the routine's end, which
        // would stop a routine of its own in the middle of its step.
        StartRoutine(bubble->CoRemove());
    }
    // Emptied at once although the bubbles are still fading: a later text change does not reach
    // them, and a second call does not remove them twice.
    tutorialBubbles.clear();
}

void TutorialController::DisplayTutorialHand(platform::Vector3 position,
                                             platform::SceneObject* parent,
                                             TutorialHandDirection tutorialHandDirection) {
    GameController* game = GameController::Instance();
    platform::SceneObject* anchor = parent ? parent : (game ? game->BoardAnchor : nullptr);
    auto* hand = platform::ObjectPool::Get("Game").Spawn<TutorialHandController>(
        handTemplate, anchor ? anchor : this);
    if (!hand) {
        return;
    }
    hand->Orient(tutorialHandDirection);
    // With a parent, the position is an offset from it in reference units; without one, it is a
    // world position.
    if (parent) {
        hand->localPosition = position * ReferenceUnit();
        hand->localPosition.z = 0;
        // A card's own scale must not shrink the hand.
        const float scale = parent->localScale.x != 0 ? 1 / parent->localScale.x : 1;
        // A parent at scale 0.5 gives a factor of 2, so the hand appears at full size. Its x keeps
        // the factor it had after Orient, and a parent scale of 0 counts as 1 to avoid dividing by
        // zero.
        hand->localScale = {hand->localScale.x * scale, scale, 1};
    } else {
        hand->SetPosition(position);
        hand->localPosition.z = 0;
    }
    tutorialHands.push_back(hand);
    hand->StartRoutine(hand->CoDisplay(tutorialHandDirection), "CoDisplay");
}

void TutorialController::RemoveTutorialHands() {
    for (TutorialHandController* hand : tutorialHands) {
        StartRoutine(hand->CoRemove());
    }
    // As with the bubbles, clearing now keeps a second call from starting another removal.
    tutorialHands.clear();
}

// ---- The first-game reminder ----

platform::Routine TutorialController::CoShowFirstGameInfo() {
    firstGameInfoOpen = true;
    canTap = true;
    canContinue = false;
    // The reminder thus needs a fresh press and lift; the end of an earlier press does not close
    // it.
    pressSeen = false;
    DisplayTutorialBubble(LocManager::GetText(firstGameInfoKey),
                          GridCentre() + platform::Vector3{0, 600 * ReferenceUnit(), 0});
    co_await platform::NextFrame{};
}

// ---- Pause and manual ----

void TutorialController::SaveCurrentInteractionState() {
    if (const GameController* game = GameController::Instance()) {
        gameCanTapState = game->canTap;
    }
}

platform::Routine TutorialController::CoClosePauseMenu(platform::SceneObject* pauseMenu) {
    AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    // Two waits follow in which the menu may be destroyed; the reference then yields null at the
    // end and nothing is returned to the pool.
    const platform::ObjectRef<platform::SceneObject> menu(pauseMenu);
    if (pauseMenu) {
        co_await platform::Tween::LocalMove(pauseMenu, {0, 3000, 0}, 0.8f)
            .SetEase(platform::Ease::InBack);
    }
    GameController* game = GameController::Instance();
    if (game && game->tavernCharacterAnimationController) {
        co_await game->tavernCharacterAnimationController->CoToggleCameraPan(true);
    }
    // Lowered after the slide and the camera pan, so the tutorial reads no taps while the view is
    // still moving.
    pauseMenuOpen = false;
    if ((game = GameController::Instance())) {
        game->canTap = gameCanTapState;
    }
    UIUtility::ToggleButtons(true, "button");
    if (platform::SceneObject* closed = menu.Get()) {
        ReturnToPool(closed);
    }
}

// ---- The tooltip lesson's reminder ----

platform::Routine TutorialController::CoWaitForToolTip() {
    co_await platform::WaitForSeconds{5};
    // Only while the lesson still waits for a tooltip, and none stands open.
    const GameController* game = GameController::Instance();
    const bool tooltipOpen = game && game->interactionController &&
                             game->interactionController->tooltipMenu &&
                             game->interactionController->tooltipMenu->isOpen;
    if (currentTutorialType != TutorialType::cards || currentTutorialStep != 6 ||
        tooltipReminderStopped || tooltipOpen) {
        co_return;
    }
    // The step number is unchanged, so step 6 of cards is performed a second time as the reminder.
    StartRoutine(CoNextTutorialStep(), "CoNextTutorialStep");
}

void TutorialController::StopTooltipReminder() {
    // The flag backs up the stop: a wait that still reaches its check in CoWaitForToolTip ends
    // there.
    tooltipReminderStopped = true;
    WaitForTooltipRoutine.Stop();
}

// ---- The display parts the lesson reveals ----

namespace {
struct DisplayPart {
    const char* name;
    platform::SceneObject* object;
};

// Built afresh at each call, so the pointers belong to the current scene's UI. Entries may be
// null, which both users check; without a UI the list is empty and they do nothing.
std::vector<DisplayPart> DisplayParts() {
    const GameController* game = GameController::Instance();
    const UIController* ui = game ? game->uiController : nullptr;
    if (!ui) {
        return {};
    }
    platform::SceneObject* equipmentPanel = game->playerEquipmentInventoryUIController;
    return {{"pauseButton", ui->pauseButton},
            {"playerdeckButton", ui->playerdeckButton},
            {"deckText", ui->deckText},
            {"discardText", ui->discardText},
            {"bossCompleteIcon", ui->bossCompleteIcon},
            {"questCompleteIcon", ui->questCompleteIcon},
            {"tavernButton", ui->tavernButton},
            {"bossIcon", ui->bossIcon},
            {"bossText", ui->bossText},
            {"levelIcon", ui->levelIcon},
            {"levelText", ui->levelText},
            {"dungeonText", ui->dungeonText},
            {"playerUIIconsAnchor", ui->playerHealthText},
            {"playerUIIconsAnchor", ui->playerEnergyText},
            {"playerEquipmentUI", equipmentPanel},
            {"playerEquipmentButton", ui->equipmentButton}};
}
}  // namespace

void TutorialController::HideDisplayParts() {
    for (const DisplayPart& part : DisplayParts()) {
        if (part.object) {
            part.object->SetActive(false);
        }
    }
}

void TutorialController::ShowDisplayPart(const std::string& partName) {
    // The loop runs on after a match because a name can stand for several objects:
    // "playerUIIconsAnchor" shows both the health and the energy text. An unknown name changes
    // nothing.
    for (const DisplayPart& part : DisplayParts()) {
        if (part.object && partName == part.name) {
            part.object->SetActive(true);
        }
    }
}
