/*
 * Offers up to three different treasure cards and gives the chosen one to the board. Setup draws
 * the names into treasureCards, then starts CoShowCards, which builds the card views while the
 * screen slides in. A press reaches SelectCardWithIndex, which blocks further choices and starts
 * CoTakeCard to slide out, add the card, mark the treasure as collected and close. A button's
 * index is also the position in treasureCards and in slots, so these three have to keep the same
 * order.
 */
#include "progression/TreasureRewardMenuController.h"

#include <algorithm>
#include <cstddef>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/Tavern.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/EngineRandom.h"
#include "platform/EnumNames.h"
#include "platform/ObjectPool.h"
#include "platform/Text.h"
#include "run/GameRandomStreams.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/CardUI.h"

namespace {

constexpr int kCardLayer = 305;
constexpr float kSlotSpacing = 165;
constexpr float kCardScale = 1.1f;

}  // namespace

TreasureRewardMenuController::TreasureRewardMenuController() : RewardScreen("TreasureRewardMenu") {
    menu_widgets::MakePanel(*layout, "panel", {0, 0, 0}, {520, 520}, baseLayer);
    headlineText = AddText("headlineText", {0, 205, 0}, 32, true);
    headlineText->maxWidth = 480;
    for (int i = 0; i < 3; ++i) {
        // Gives x = -165, 0 and 165, so each button sits under its own slot. The button's callback
        // captures i by value and so keeps its own index after the loop ends.
        const float x = kSlotSpacing * static_cast<float>(i - 1);
        auto* slot = layout->CreateChild<platform::SceneObject>("slot" + std::to_string(i));
        slot->localPosition = {x, 20, 0};
        slots.push_back(slot);
        selectButtons.push_back(AddScreenButton("selectButton" + std::to_string(i), {x, -180, 0},
                                                {145, 60}, 22,
                                                [this, i] { SelectCardWithIndex(i); }));
    }
}

void TreasureRewardMenuController::Setup() {
    // Built fresh each time, so that the three offers differ from one another.
    std::vector<CardName> goldTreasures = {CardName::BagOfGold,  CardName::GoldenDagger,
                                           CardName::GoldenIdol, CardName::CursedGold,
                                           CardName::BloodGold,  CardName::ForbiddenGold};
    GameRandomStreams* game = GameRandomStreams::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    if (game && game->GameAnchor && parent() != game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    PlaceHidden();
    localPosition.z = 0;
    headlineText->text = LocManager::GetText("treasuremenu.headline");
    treasureCards.clear();
    // A choice leaves this false, so it has to be set again before the screen can be used once
    // more.
    canSelectCard = true;
    std::vector<bool> filled(slots.size(), false);
    for (std::size_t slot = 0; slot < slots.size() && !goldTreasures.empty(); ++slot) {
        const int count = static_cast<int>(goldTreasures.size());
        // A normal run draws from the treasure stream, so the same seed gives the same offers. The
        // tutorial, or a screen without a game, uses the engine's generator and leaves that stream
        // untouched.
        const int index = game && !game->isTutorial
                              ? game->GetRandomRangeFromSpecificSeed(
                                    0, count, GameRandomStreams::RandomSeedType::TreasureSeed)
                              : platform::EngineRandom::Range(0, count);
        const CardName offer = goldTreasures[static_cast<std::size_t>(index)];
        if (!database || !database->GetCardDataFromCardDatabaseByCardName(offer)) {
            platform::Log::Error("the treasure {} is missing from the card database",
                                 platform::EnumName(offer));
            continue;
        }
        treasureCards.push_back(offer);
        filled[slot] = true;
        // A drawn name leaves the list, so it cannot be offered twice. When all three are found,
        // the draws are made from 6, 5 and then 4 names.
        goldTreasures.erase(goldTreasures.begin() + index);
    }
    // The offers fill the slots from the left; a missing one leaves the last slot empty.
    for (std::size_t n = 0; n < selectButtons.size(); ++n) {
        selectButtons[n]->SetActive(n < treasureCards.size());
        selectButtons[n]->label()->text = LocManager::GetText("button.select");
    }
    OpenScreen();
    AudioManager::Play(AudioManager::SoundEvent::MenuOpen);
    // The cards are set up one after another in their own routine, so the slide-in does not wait
    // for them.
    StartRoutine(CoShowCards(), "CoShowCards");
    StartRoutine(CoSlideIn(1.0f), "CoToggleDisplay");
}

platform::Routine TreasureRewardMenuController::CoShowCards() {
    // Views left from an earlier showing are given back first, otherwise they would stay in the
    // slots beneath the new ones.
    ReleaseCards();
    const GameDataManager* database = GameDataManager::Instance();
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    const platform::ObjectRef<TreasureRewardMenuController> self(this);
    // A copy, so the loop keeps its own list of offers across the waits even if treasureCards
    // changes meanwhile.
    const std::vector<CardName> offers = treasureCards;
    for (std::size_t n = 0; n < offers.size() && database; ++n) {
        std::optional<CardData> data = database->GetCardDataFromCardDatabaseByCardName(offers[n]);
        if (!data) {
            continue;
        }
        platform::SceneObject* slot = slots[n];
        // Without a registered "Card" template the card is created directly in the slot.
        // ReleaseCards has to tell the two kinds apart later.
        Card* card =
            pool.HasTemplate("Card") ? pool.Spawn<Card>("Card", slot) : slot->CreateChild<Card>();
        if (!card) {
            continue;
        }
        // Recorded before the wait below, so that ReleaseCards also finds a card that is still
        // being set up.
        treasureCardViews.push_back(card);
        card->localPosition = {0, 0, 0};
        card->localScale = {kCardScale, kCardScale, 1};
        card->originalCardData = *data;
        card->currentCardData = *data;
        const platform::ObjectRef<Card> ref(card);
        co_await card->CoSetup(*data, false, false);
        // The screen or the card may have been destroyed during CoSetup. Both references are
        // checked before either object is touched again.
        if (!self || !ref) {
            co_return;
        }
        if (CardUI* view = card->cardUI) {
            view->UpdateUI();
            view->col.enabled = false;
            view->ResetSelection();
            view->ToggleCardSide(true);
            view->MoveToLayer(kCardLayer);
        }
    }
}

void TreasureRewardMenuController::ReleaseCards() {
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    for (Card* card : treasureCardViews) {
        // Spawned cards go back to the pool and directly created ones are destroyed. Clearing the
        // list afterwards keeps a second call from releasing the same card twice.
        if (pool.IsSpawned(card)) {
            pool.Despawn(card);
        } else {
            platform::Destroy(card);
        }
    }
    treasureCardViews.clear();
}

void TreasureRewardMenuController::SelectCardWithIndex(int index) {
    // Turns down a second press and an index without an offer: with two offers, index 2 does
    // nothing.
    if (!canSelectCard || index < 0 || static_cast<std::size_t>(index) >= treasureCards.size()) {
        return;
    }
    // Set before the routine starts, so another press during the slide-out cannot take a second
    // card.
    canSelectCard = false;
    StopInput();
    StartRoutine(CoTakeCard(treasureCards[static_cast<std::size_t>(index)]), "CoTakeCard");
}

// The name is passed by value, so it stays valid through the waits whatever happens to
// treasureCards.
platform::Routine TreasureRewardMenuController::CoTakeCard(CardName cardName) {
    co_await CoSlideOut(0.8f);
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (game && game->boardController) {
        // Awaited, so the treasure is marked as collected only after the board has finished adding
        // the card.
        co_await game->boardController->CoAddNewCardWithName(cardName, nullptr, false, true);
    }
    platform::Analytics::DesignEvent("TreasureReward:" + std::string(platform::EnumName(cardName)));
    // Fetched again because the instance may have changed or gone while the card was being added.
    game = GameRandomStreams::Instance();
    if (game) {
        game->treasureEventCompleted = true;
    }
    if (Tavern* tavern = TavernQuestController::GetCurrentTavern()) {
        tavern->tavernTreasureCollected = true;
    }
    co_await platform::WaitForSeconds{0.1f};
    // Released only now, so the cards stay on the screen while it slides out.
    ReleaseCards();
    Close();
}
