/*
 * Shows the deck cards a bounty reward may change, lets one be marked and applies the reward to
 * it. Setup resets the state, then a routine builds the list and slides the menu in. Confirm
 * accepts one answer per Setup and starts the routine that edits the run's deck, which for an
 * exchange also opens the card draft and waits for it. Each path ends in Close(bool), which sets
 * isDone for the opener. The steps share selectedCard and the parallel lists of card views and
 * frames, which are emptied at the next Setup.
 */
#include "progression/CardModificationController.h"

#include <algorithm>
#include <string>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/CardDeckEdits.h"
#include "progression/CardDraftMenuController.h"
#include "progression/CardMenuParts.h"
#include "progression/CardSelectionUIController.h"
#include "run/GameRandomStreams.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/CardUI.h"
#include "view/UIUtility.h"

namespace {

using Type = BountyReward::BountyRewardType;

constexpr int kLayer = 202;
constexpr float kListTop = 290;
constexpr float kListHeight = 600;
constexpr float kListWidth = 500;
constexpr float kCellWidth = 122;
constexpr float kCellHeight = 150;

// Null when there is no manager or no deck. The routines ask for the deck again at each step
// instead of holding the pointer across a wait.
PlayerDeck* RunDeck() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress ? progress->currentPlayerDeck.get() : nullptr;
}

}  // namespace

CardModificationController::CardModificationController() : StandInMenu("CardModificationMenu") {
    BuildLayout();
}

void CardModificationController::BuildLayout() {
    panel = card_menu::MakePanel(this, {530, 840}, kLayer - 1);
    headlineText = card_menu::MakeText(this, "headlineText", 30, {0, 375, 0}, kLayer);
    headlineText->bold = true;
    headlineText->maxWidth = 480;
    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->clipsChildren = true;
    // The position is the list's centre: 290 - 300 = -10, so the list reaches from 290 down to
    // -310.
    scrollUI->localPosition = {0, kListTop - kListHeight / 2, 0};
    scrollUI->hitSize = {kListWidth, kListHeight};
    scrollUI->raycastTarget = true;
    scrollUI->sortingOrder = kLayer + 1;
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    // Order 227 puts the button above the card views, which are drawn from layer 205 up.
    confirmButton =
        card_menu::MakeButton(this, "confirmButton", {220, 64}, {0, -370, 0}, kLayer + 25);
    confirmButton->onClick = [this] { Confirm(); };
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
}

void CardModificationController::MoveToLayer(int layer) {
    panel->sortingOrder = layer + 2;
}

// The card views hang under the frames' anchors and go back to the pool first. The mark is cleared
// as well, since it would otherwise point to a view that has been returned.
void CardModificationController::ClearList() {
    for (Card* card : cards) {
        card_menu::DespawnCardView(card);
    }
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    for (CardSelectionUIController* frame : cardSelectionUIControllers) {
        if (pool.IsSpawned(frame)) {
            pool.Despawn(frame);
        }
    }
    cards.clear();
    cardSelectionUIControllers.clear();
    selectedCard = nullptr;
}

void CardModificationController::Setup(BountyReward bR) {
    bountyReward = std::move(bR);
    hasConfirmed = false;
    isClosed = false;
    // Routines of an earlier opening have to stop before the lists are cleared, or a build still
    // under way would go on adding frames to them.
    StopAllRoutines();
    ClearList();
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (game) {
        game->canTap = false;
        if (game->GameAnchor) {
            SetParent(game->GameAnchor);
        }
    }
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    MoveToLayer(200);
    headlineText->text = LocManager::GetText("cardmodification.headline");
    confirmButton->label()->text = LocManager::GetText("button.ok");
    // The menu counts as open before its list exists, so an answer can arrive while no card is
    // marked yet; CoConfirm handles that case.
    isOpen = true;
    ++setupCount;
    // The menu is passed as a parameter, which is kept with the routine; a captured this would be
    // lost with the temporary lambda. The list is complete before the menu slides in, and Close
    // stops the routine by its name.
    StartRoutine(
        [](CardModificationController* menu) -> platform::Routine {
            co_await menu->CoBuildList();
            co_await UIUtility::CoToggleDisplay(menu, true, false, true);
        }(this),
        "CoOpen");
}

platform::Routine CardModificationController::CoBuildList() {
    const PlayerDeck* deck = RunDeck();
    if (!deck) {
        co_return;
    }
    // The entries are held in a local list, so the loop does not depend on the deck staying
    // unchanged while it waits for card views.
    const std::vector<PlayerDeck::CardDataWithID> listed =
        card_deck_edits::ListedEntries(*deck, bountyReward.bountyRewardType);
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    for (std::size_t n = 0; n < listed.size(); ++n) {
        auto* frame =
            pool.HasTemplate("CardSelectionUI")
                ? pool.Spawn<CardSelectionUIController>("CardSelectionUI", scrollUI->content)
                : nullptr;
        if (!frame) {
            platform::Log::Error("the card modification list has no frame template");
            co_return;
        }
        const float column = static_cast<float>(n % listColumns);
        const float row = static_cast<float>(n / listColumns);
        // Columns are centred around x = 0. The first row lies at 300 - 75 = 225 and each further
        // row 150 lower, so the second is at 75.
        frame->localPosition = {(column - (listColumns - 1) / 2.0f) * kCellWidth,
                                kListHeight / 2 - kCellHeight / 2 - row * kCellHeight, 3};
        frame->localScale = {listCardScale, listCardScale, 1};
        frame->cardModificationController = this;
        Card* card = nullptr;
        co_await card_menu::CoSpawnCardView(frame->cardAnchor, listed[n].card, false, &card);
        // The frame is not in the list yet, so ClearList would not find it; it has to be returned
        // here.
        if (!card) {
            pool.Despawn(frame);
            continue;
        }
        card->localPosition = {0, 0, 4};
        // The edits find their deck entry by this ID, which tells apart copies of the same card.
        card->playerDeckCardID = listed[n].playerDeckCardID;
        frame->card = card;
        frame->Deselect();
        cards.push_back(card);
        cardSelectionUIControllers.push_back(frame);
    }
    // Adding listColumns - 1 before the integer division rounds up, so a partly filled last row
    // counts in full. Four rows of 150 just fill the 600 of the list and give no scrolling; a
    // fifth allows 150.
    const float rows =
        static_cast<float>((cardSelectionUIControllers.size() + listColumns - 1) / listColumns);
    scrollUI->content->localPosition = {0, 0, 0};
    scrollUI->minY = 0;
    scrollUI->maxY = std::max(0.0f, rows * kCellHeight - kListHeight);
    // The first card starts out marked, so confirming without a tap still has a card to work on.
    if (!cardSelectionUIControllers.empty()) {
        cardSelectionUIControllers.front()->Select();
    }
}

// The flag is set before the routine starts, so a second press, or a driver's Close() after a
// press, cannot apply the reward twice.
void CardModificationController::Confirm() {
    if (hasConfirmed) {
        return;
    }
    hasConfirmed = true;
    isOpen = false;
    StartRoutine(CoConfirm(), "CoConfirm");
}

platform::Routine CardModificationController::CoConfirm() {
    PlayerDeck* deck = RunDeck();
    const Type type = bountyReward.bountyRewardType;
    // Reached when the list is empty or the answer came before it was built. The menu still
    // closes, because the opener would otherwise wait for isDone without end.
    if (!selectedCard || !deck) {
        platform::Log::Warning("the card modification has no card marked; the deck stays as it is");
        Close(false);
        co_return;
    }
    const std::int32_t marked = selectedCard->playerDeckCardID;
    // The short edits close the menu here, while the transform and exchange routines close it
    // themselves once their animation or draft is over.
    switch (type) {
        case Type::Duplicate:
            card_deck_edits::Duplicate(*deck, marked);
            Close(false);
            break;
        case Type::DecreaseCardEnergy:
            card_deck_edits::DecreaseCardEnergy(*deck, marked);
            Close(false);
            break;
        case Type::Transform:
            co_await CoTransform();
            break;
        case Type::Exchange:
        case Type::ExchangeClassCard:
            co_await CoExchange(type == Type::ExchangeClassCard);
            break;
        default:
            Close(false);
            break;
    }
}

platform::Routine CardModificationController::CoTransform() {
    PlayerDeck* deck = RunDeck();
    const GameDataManager* database = GameDataManager::Instance();
    Card* view = selectedCard;
    // The view can go away during any of the waits below, so this reference is tested again after
    // each one before the view is touched.
    const platform::ObjectRef<Card> viewRef(view);
    std::optional<CardData> drawn;
    if (deck && database) {
        // The deck is changed before the animation starts, so the result does not depend on the
        // animation finishing. The callback returns an index from 0 to count - 1, taken from the
        // bounty stream except in the tutorial or without a game.
        drawn = card_deck_edits::Transform(
            *deck, view->playerDeckCardID, database->cardDatabase, [](int count) {
                GameRandomStreams* game = GameRandomStreams::Instance();
                return game && !game->isTutorial
                           ? game->GetRandomRangeFromSpecificSeed(
                                 0, count, GameRandomStreams::RandomSeedType::BountyRewardSeed)
                           : platform::EngineRandom::Range(0, count);
            });
    }
    if (drawn && viewRef && view->cardUI) {
        for (CardSelectionUIController* frame : cardSelectionUIControllers) {
            if (frame->card == view) {
                frame->Deselect();
            }
        }
        // The card is turned face down first, so that its data is swapped out of sight, and then
        // turned up as the new card.
        co_await view->cardUI->CoToggleCardSide(false, 0.2f);
        if (viewRef) {
            view->originalCardData = *drawn;
            view->currentCardData = *drawn;
            co_await view->CoSetup(*drawn, false, true);
        }
        if (viewRef && view->cardUI) {
            view->cardUI->UpdateUI();
            co_await view->cardUI->CoToggleCardSide(true, 0.2f);
        }
    }
    // This wait also runs when nothing was drawn; the menu then closes after 2 s with no
    // animation.
    co_await platform::WaitForSeconds{2.0f};
    Close(false);
}

platform::Routine CardModificationController::CoExchange(bool isExchangeClassCard) {
    // The card leaves the deck before the draft opens, so the draft neither counts it as a copy
    // nor as a synergy partner.
    if (PlayerDeck* deck = RunDeck(); deck && selectedCard) {
        card_deck_edits::RemoveEntries(*deck, selectedCard->playerDeckCardID);
    }
    co_await platform::WaitForSeconds{0.2f};
    AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    platform::Tween::LocalMove(this, {0, UIUtility::hiddenMenuHeight, 0}, 0.8f)
        .SetEase(platform::Ease::InBack);
    // Slightly longer than the 0.8 s slide, so the menu is moved aside only after the tween has
    // ended.
    co_await platform::WaitForSeconds{0.81f};
    localPosition.x = 5000;
    GameRandomStreams* game = GameRandomStreams::Instance();
    co_await CoShowMenu<CardDraftMenuController>(
        "CardDraftMenu", game ? game->GameAnchor : parent(), true, isExchangeClassCard);
    // Called only after the draft is over, so the opener keeps waiting until the new card is
    // settled. Passing true skips a second slide and closing sound, as the menu is already out of
    // view.
    Close(true);
}

void CardModificationController::Close(bool menuIsHidden) {
    if (isClosed) {
        return;
    }
    isClosed = true;
    isOpen = false;
    isDone = true;
    // Stops an opening still in progress, which would otherwise go on building the list or sliding
    // the menu in while it closes.
    StopRoutine("CoOpen");
    if (!menuIsHidden) {
        card_menu::CloseDisplay(this, true);
    }
}

// Answers like a press of the button, with whichever card is marked. isDone is set by the routine
// this starts, for some rewards only seconds later, so callers have to wait for it.
void CardModificationController::Close() {
    Confirm();
}
