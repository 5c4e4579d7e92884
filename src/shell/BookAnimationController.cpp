#include "shell/BookAnimationController.h"

#include <algorithm>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "platform/Ease.h"
#include "platform/EngineRandom.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/MenuWidgets.h"
#include "view/CardUI.h"

namespace {

using Name = CardEnumerations::CardName;

constexpr int kPageOrder = 5;
constexpr int kTurningPageOrder = 25;
constexpr int kCardLayer = 6;
constexpr int kHiddenCardLayer = 4;
constexpr float kSlotPitchX = 170;
constexpr float kSlotPitchY = 220;

bool WaitsForSetup(const CardData& record) {
    return record.cardGroup == CardEnumerations::CardGroup::Bonfire ||
           record.cardGroup == CardEnumerations::CardGroup::TreasureChest ||
           record.cardName == Name::Exit;
}

}  // namespace

const std::vector<CardEnumerations::CardName>& BookAnimationController::ExcludedCards() {
    static const std::vector<Name> excluded{Name::BonfireCursedBread,
                                            Name::BonfireCursedWater,
                                            Name::BonfireFlame,
                                            Name::BonfireMushroom,
                                            Name::BonfirePotatoe,
                                            Name::BonfireSparkingWater,
                                            Name::BonfireTee,
                                            Name::Frog,
                                            Name::Hex,
                                            Name::HiddenGoblinStash,
                                            Name::LockedFountain,
                                            Name::SmallVase,
                                            Name::TimeWarp,
                                            Name::TavernGhost,
                                            Name::CursedApple,
                                            Name::RustyDagger};
    return excluded;
}

std::vector<CardData> BookAnimationController::BookCards(
    const std::vector<CardData>& cardDatabase) {
    std::vector<CardData> cards;
    const auto& excluded = ExcludedCards();
    for (const CardData& card : cardDatabase) {
        if (std::find(excluded.begin(), excluded.end(), card.cardName) == excluded.end()) {
            cards.push_back(card);
        }
    }
    return cards;
}

BookAnimationController::BookAnimationController() : platform::SceneObject("BookAnimation") {}

void BookAnimationController::Start() {
    menu_widgets::MakeSprite(*this, "book", {}, {2 * kSlotPitchX + 80, 2 * kSlotPitchY + 60},
                             {0.45f, 0.30f, 0.18f, 1}, 3);
    if (cardSlots.empty()) {
        for (int i = 0; i < slotCount; ++i) {
            auto* slot = CreateChild<platform::SceneObject>("cardSlot");
            slot->localPosition = {(static_cast<float>(i % 2) - 0.5f) * kSlotPitchX,
                                   (0.5f - static_cast<float>(i / 2)) * kSlotPitchY, 0};
            cardSlots.push_back(slot);
        }
    }
    PageAnchor = CreateChild<platform::SceneObject>("PageAnchor");
    pageAnimation =
        menu_widgets::MakeSprite(*PageAnchor, "page", {}, {kSlotPitchX + 20, 2 * kSlotPitchY + 40},
                                 {0.93f, 0.88f, 0.76f, 1}, kPageOrder);
    pageAnimation->pivot = {0, 0.5f};
    pageAnimation->SetAlpha(0);
    StartRoutine(CoLoadCards(), "CoLoadCards");
    if (const GameDataManager* database = GameDataManager::Instance()) {
        allCards = BookCards(database->cardDatabase);
    }
}

platform::Routine BookAnimationController::CoLoadCards() {
    for (platform::SceneObject* slot : cardSlots) {
        Card* card = slot->CreateChild<Card>();
        card->localPosition = {};
        if (card->cardUI) {
            card->cardUI->MoveToLayer(kCardLayer);
        }
        currentDisplayedCards.push_back(card);
    }
    co_await platform::NextFrame{};
}

void BookAnimationController::NextPage() {
    if (!isTurning) {
        StartRoutine(CoNextPage(), "CoNextPage");
    }
}

platform::Routine BookAnimationController::CoNextPage() {
    isTurning = true;
    pageAnimation->sortingOrder = kTurningPageOrder;
    const platform::ObjectRef<BookAnimationController> self(this);
    for (Card* card : currentDisplayedCards) {
        if (allCards.empty() || !card) {
            break;
        }
        const platform::ObjectRef<Card> cardRef(card);
        if (card->cardUI) {
            card->cardUI->MoveToLayer(kHiddenCardLayer);
        }
        card->OnSpawned();
        const CardData& record = allCards[static_cast<std::size_t>(
            platform::EngineRandom::Range(0, static_cast<int>(allCards.size())))];
        if (WaitsForSetup(record)) {
            co_await card->CoSetup(record, false, false);
        } else {
            card->StartRoutine(card->CoSetup(record, false, false), "CoSetup");
        }
        if (!self || !cardRef) {
            co_return;
        }
        if (CardUI* view = card->cardUI) {
            view->UpdateUI();
            view->col.enabled = false;
            view->ResetSelection();
            view->ToggleCardSide(true);
        }
    }
    co_await platform::WaitForEndOfFrame{};
    // The page sweeps over the cards while they change.
    pageAnimation->SetAlpha(1);
    pageAnimation->localScale = {1, 1, 1};
    co_await platform::Tween::Scale(pageAnimation, {-1, 1, 1}, pageTurnSeconds)
        .SetEase(platform::Ease::InOutSine);
    if (!self) {
        co_return;
    }
    pageAnimation->SetAlpha(0);
    isTurning = false;
    for (Card* card : currentDisplayedCards) {
        if (card && card->cardUI) {
            card->cardUI->MoveToLayer(kCardLayer);
        }
    }
    pageAnimation->sortingOrder = kPageOrder;
    ++pagesTurned;
}
