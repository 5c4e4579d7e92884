/*
 * Shows the filtered card database as a scrolling popup and gives its pooled cards back on
 * closing. Open creates the popup and starts CoSetup, which slides it in and then builds cells one
 * after another, waiting for each card's set-up. Close can come in the middle of that, so the two
 * work together through isOpen: Close clears it and returns the cards, and CoSetup checks it after
 * each wait and stops. The cells handle the taps on the cards themselves.
 */
#include "shell/CardLibraryMenuController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/ObjectPool.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shell/CardLibraryHolderController.h"
#include "shell/CardListExclusions.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/CardUI.h"
#include "view/UIUtility.h"

namespace {

using Name = CardEnumerations::CardName;

// The popup's own parts take orders 200 to 203 in MoveToLayer, so cards at 205 lie above the
// panel, and the cells' buttons at 225 above the cards.
constexpr int kLayer = 200;
constexpr int kCardLayer = 205;
constexpr float kColumnPitch = 160;
constexpr float kRowPitch = 215;
constexpr float kViewHeight = 720;
constexpr float kViewWidth = 500;

// CoSetup and Close both fetch the pool here, so cards return to the pool they came from and the
// template is registered before the first Spawn.
platform::ObjectPool& GamePool() {
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    // Outside the game scene the pool may not know cards yet.
    if (!pool.HasTemplate("Card")) {
        pool.RegisterTemplate("Card", [] { return std::make_unique<Card>(); });
    }
    return pool;
}

}  // namespace

const std::vector<CardEnumerations::CardName>& CardLibraryMenuController::ExcludedCards() {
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
                                            Name::CursedApple};
    return excluded;
}

std::vector<CardData> CardLibraryMenuController::MenuCards(
    const std::vector<CardData>& cardDatabase) {
    return card_lists::Without(cardDatabase, ExcludedCards());
}

CardLibraryMenuController::CardLibraryMenuController() : platform::SceneObject(menuName) {
    shadow = menu_widgets::MakeBlocker(*this, {0, 0, 0, 0}, 0);
    canvas = menu_widgets::MakePanel(*this, "canvas", {}, {530, 900}, 0);
    canvas->raycastTarget = true;
    canvas->hitSize = canvas->size;
    headlineText = menu_widgets::MakeText(*this, "headlineText", {0, 410, 0}, 30, 0);
    headlineText->bold = true;
    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->localPosition = {0, 15, 0};
    scrollUI->hitSize = {kViewWidth, kViewHeight};
    scrollUI->raycastTarget = true;
    scrollUI->clipsChildren = true;
    // One scroll step moves half a row, 107.5 units.
    scrollUI->scrollSensitivity = kRowPitch / 2;
    content = scrollUI->CreateChild<platform::SceneObject>("content");
    scrollUI->content = content;
    closeButton = menu_widgets::MakeButton(*this, "closeButton", {0, -405, 0}, {240, 60}, {}, 24, 0,
                                           [this] { Close(); });
    closeButton->SetColors(menu_widgets::kAccentButtonColor, menu_widgets::kTextColor);
}

CardLibraryMenuController* CardLibraryMenuController::Open(platform::SceneObject& parent) {
    auto* menu = parent.CreateChild<CardLibraryMenuController>();
    menu->StartRoutine(menu->CoSetup(), "CoSetup");
    return menu;
}

// The popup starts to appear before the list is built, and cards turn up one at a time as their
// set-ups end. The waits make this routine last over many frames, during which the popup may be
// closed or destroyed.
platform::Routine CardLibraryMenuController::CoSetup() {
    name = menuName;
    isSetUp = false;
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    MoveToLayer(kLayer);
    headlineText->text = LocManager::GetText("button.cardlibrary");
    closeButton->label()->text = LocManager::GetText("button.close");
    // Puts the content's origin at the top edge of the scroll view, 360 above its middle; the rows
    // run downwards from there.
    content->localPosition = {0, kViewHeight / 2, 0};
    isOpen = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
    platform::Tween::Fade(shadow, 0.5f, 0.1f).SetEase(platform::Ease::OutSine);

    std::vector<CardData> records;
    if (const GameDataManager* database = GameDataManager::Instance()) {
        records = MenuCards(database->cardDatabase);
    }
    const platform::ObjectRef<CardLibraryMenuController> self(this);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto column = static_cast<float>(static_cast<int>(i) % columns);
        const auto row = static_cast<float>(static_cast<int>(i) / columns);
        auto* cell = content->CreateChild<CardLibraryHolderController>();
        // Card 4 falls in column 1, row 1, and so lies at x 0, y -322.5. Subtracting 1 centres the
        // three columns on -160, 0 and 160, which holds only while columns is 3; the half pitch
        // keeps the first row wholly below the top edge.
        cell->localPosition = {(column - 1) * kColumnPitch, -kRowPitch / 2 - row * kRowPitch, 6};
        cell->localScale = platform::Vector3::One();
        cell->menuTooltipAnchor = this;
        cell->button->SetOrder(kCardLayer + 20);
        // Recorded before the card is spawned and awaited, so that Close can reach a card whose
        // set-up is still running through the cell's anchor.
        holders.push_back(cell);
        Card* card = GamePool().Spawn<Card>("Card", cell->cardAnchor);
        // The cell stays in the grid without a card, and a tap on it does nothing.
        if (!card) {
            continue;
        }
        const platform::ObjectRef<Card> cardRef(card);
        card->localPosition = {};
        card->localScale = platform::Vector3::One();
        co_await card->CoSetup(records[i], false, false);
        // Tested before isOpen, because that member can be read only while the popup still exists.
        if (!self || !cardRef) {
            co_return;
        }
        if (!isOpen) {
            // Closed while the list was still being built: the close took the card back.
            co_return;
        }
        if (CardUI* view = card->cardUI) {
            view->UpdateUI();
            view->col.enabled = false;
            view->ResetSelection();
            // Every card face up, met or not; only met ones open their details.
            view->ToggleCardSide(true);
            view->MoveToLayer(kCardLayer);
        }
        // Assigned only now, so a tap cannot open details for a card that is still being set up.
        cell->card = card;
        cards.push_back(card);
    }
    // The division is done in float so that a part-filled last row counts as a whole one: 100
    // cells make 34 rows.
    const float rowsShown = std::ceil(static_cast<float>(holders.size()) / columns);
    scrollUI->minY = kViewHeight / 2;
    // Those 34 rows are 7310 high, 6590 more than the view, so maxY becomes 6950. Up to three
    // rows, 645 high, fit in the view; the limit then equals minY and the list does not move.
    scrollUI->maxY = kViewHeight / 2 + std::max(0.0f, rowsShown * kRowPitch - kViewHeight);
    // Reached only when the whole list was built; closing early leaves it false.
    isSetUp = true;
}

// A second call does nothing, so cards are not returned twice. Clearing isOpen is also what makes
// a running CoSetup stop after its current wait.
void CardLibraryMenuController::Close() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    // Every card goes back, also the one a set-up still works on.
    platform::ObjectPool& pool = GamePool();
    for (CardLibraryHolderController* cell : holders) {
        // Collected first, because returning a card may take it out of the anchor's children while
        // they are being walked.
        std::vector<platform::SceneObject*> held;
        for (const auto& child : cell->cardAnchor->children()) {
            held.push_back(child.get());
        }
        for (platform::SceneObject* child : held) {
            // Hands back only what the pool counts as spawned and leaves other children of the
            // anchor alone.
            if (pool.IsSpawned(child)) {
                pool.Despawn(child);
            }
        }
        // The card belongs to the pool again and may be reused elsewhere, so the cell must not
        // keep pointing at it.
        cell->card = nullptr;
    }
    cards.clear();
    platform::Tween::Fade(shadow, 0, 0.1f).SetEase(platform::Ease::OutSine);
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true));
}

// From the bottom up: shadow at layer, panel at layer + 1, scroll view at layer + 2, headline and
// close button at layer + 3. The cards are not moved along; CoSetup gives them a fixed layer.
void CardLibraryMenuController::MoveToLayer(int layer) {
    const int order = layer + 1;
    shadow->sortingOrder = layer;
    canvas->sortingOrder = order;
    if (auto* body = canvas->FindChild("body")) {
        // The cast is unchecked, so a child of the panel named body must be a Sprite.
        static_cast<platform::Sprite*>(body)->sortingOrder = order;
    }
    headlineText->sortingOrder = order + 2;
    closeButton->SetOrder(order + 2);
    scrollUI->sortingOrder = order + 1;
}
