/*
 * Shows the player's deck as a scrolling grid of cards, dimming those no longer in the draw pile.
 * Open takes a menu from the pool and starts CoSetup, which copies deck and pile, orders them with
 * SortRows and spawns a card per row. The cards come from the same pool and must go back to it,
 * which Close does before returning the taps to the board. The isOpen flag is set only once the
 * grid is complete, so Close has no effect before that.
 */
#include "shell/PlayerDeckMenuController.h"

#include <algorithm>
#include <cmath>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/DeckData.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "shell/RunMenus.h"
#include "view/CardUI.h"
#include "view/UIUtility.h"

namespace {

constexpr int kLayer = 200;
constexpr int kColumns = 3;
constexpr float kColumnPitch = 160;
constexpr float kRowPitch = 215;
constexpr float kViewHeight = 720;
constexpr float kViewWidth = 500;

platform::ObjectPool& GamePool() {
    return platform::ObjectPool::Get("Game");
}

}  // namespace

// Puts deck cards still in the draw pile first, then the other deck cards, then water found only
// in the pile. Cards are matched by cardID, so two copies with the same name are told apart. With
// deck 1, 2, 3 and a pile of 1, 3 and water 9, the rows are 3, 1, 2, 9.
std::vector<PlayerDeckMenuController::CardDataSorted> PlayerDeckMenuController::SortRows(
    const std::vector<DeckData>& deckCards, const std::vector<DeckData>& drawPile) {
    std::vector<CardDataSorted> rows;
    for (const DeckData& entry : deckCards) {
        const bool inDrawPile =
            std::any_of(drawPile.begin(), drawPile.end(),
                        [&](const DeckData& drawn) { return drawn.cardID == entry.cardID; });
        CardDataSorted row{entry.originalCardData, inDrawPile};
        if (inDrawPile) {
            // Inserting at the front reverses the deck order among these cards, while those
            // appended below keep theirs.
            rows.insert(rows.begin(), std::move(row));
        } else {
            platform::Log::Message("is in drawl pile: {} -> False",
                                   platform::EnumName(entry.originalCardData.cardName));
            rows.push_back(std::move(row));
        }
    }
    // Water is put into the draw pile without joining the deck; a water the deck does hold
    // is listed above already.
    for (const DeckData& entry : drawPile) {
        const bool inDeck =
            std::any_of(deckCards.begin(), deckCards.end(),
                        [&](const DeckData& card) { return card.cardID == entry.cardID; });
        if (entry.originalCardData.cardName == Card::CardName::Water && !inDeck) {
            // Takes the current data, where deck rows use the original data.
            rows.push_back({entry.currentCardData, true});
        }
    }
    return rows;
}

PlayerDeckMenuController::PlayerDeckMenuController() : platform::SceneObject(menuName) {
    panel = menu_widgets::MakePanel(*this, "panel", {}, {530, 900}, 0);
    panel->raycastTarget = true;
    panel->hitSize = panel->size;
    headlineText = menu_widgets::MakeText(*this, "headlineText", {0, 410, 0}, 30, 0);
    headlineText->bold = true;
    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->localPosition = {0, 15, 0};
    scrollUI->hitSize = {kViewWidth, kViewHeight};
    scrollUI->raycastTarget = true;
    scrollUI->clipsChildren = true;
    scrollUI->scrollSensitivity = 90;
    // The cards hang under this node, so scrolling moves one object and the view clips what leaves
    // it.
    content = scrollUI->CreateChild<platform::SceneObject>("content");
    scrollUI->content = content;
    closeButton = run_menus::MakeMenuButton(*this, "closeButton", {0, -405, 0}, {240, 60}, 24);
    closeButton->SetColors(menu_widgets::kAccentButtonColor, menu_widgets::kTextColor);
    closeButton->onClick = [this] { Close(); };
}

void PlayerDeckMenuController::Open() {
    GameBoardState* game = GameBoardState::Instance();
    // Setup turns the tap flag off before its first wait, so a second call can't open another menu
    // in the meantime.
    if (!game || !game->canTap) {
        return;
    }
    auto* menu = GamePool().Spawn<PlayerDeckMenuController>(menuName);
    if (!menu) {
        return;
    }
    menu->StartRoutine(menu->CoSetup(), "CoSetup");
}

platform::Routine PlayerDeckMenuController::CoSetup() {
    name = menuName;
    isSetUp = false;
    run_menus::SetCanTap(false);
    SetParent(run_menus::RunMenuParent());
    run_menus::PanCamera(false);
    run_menus::PlaceHidden(*this);
    headlineText->text = LocManager::GetText("playerdeckmenu.headline");
    closeButton->label()->text = LocManager::GetText("button.close");
    MoveToLayer(kLayer);
    // Half the view's height puts the content's origin at the top edge, the same value as minY
    // below, so a reopened menu starts unscrolled.
    content->localPosition = {0, kViewHeight / 2, 0};

    std::vector<DeckData> deckCards;
    std::vector<DeckData> drawPile;
    if (GameBoardState* game = GameBoardState::Instance()) {
        // These are copies: the setup can pause between cards, and the rows must not depend on
        // lists that change meanwhile.
        drawPile = game->deck;
        if (game->boardController) {
            deckCards = game->boardController->currentPlayerDeckCards;
        }
    }
    const std::vector<CardDataSorted> rows = SortRows(deckCards, drawPile);
    // A wait can outlast the menu or the card. These references turn false when their object is
    // gone, which a plain pointer would not show.
    const platform::ObjectRef<PlayerDeckMenuController> self(this);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Card* card = GamePool().Spawn<Card>("Card", content);
        if (!card) {
            continue;
        }
        const platform::ObjectRef<Card> cardRef(card);
        // Bonfire cards are awaited until their setup has ended; others run theirs alongside while
        // the loop goes on.
        if (rows[i].cardData.cardGroup == CardEnumerations::CardGroup::Bonfire) {
            co_await card->CoSetup(rows[i].cardData, false, false);
        } else {
            card->StartRoutine(card->CoSetup(rows[i].cardData, false, false), "CoSetup");
        }
        // Stops before touching members or the card if either went away during the wait.
        if (!self || !cardRef) {
            co_return;
        }
        // Index 4 gives column 1 and row 1, so the card lies at x 0 and y -107.5 - 215 = -322.5.
        // The index counts rows, not spawned cards, so a failed spawn leaves an empty place.
        const auto column = static_cast<float>(static_cast<int>(i) % kColumns);
        const auto row = static_cast<float>(static_cast<int>(i) / kColumns);
        card->SetParent(content);
        card->localPosition = {(column - 1) * kColumnPitch, -kRowPitch / 2 - row * kRowPitch, 6};
        card->localScale = platform::Vector3::One();
        if (CardUI* view = card->cardUI) {
            view->UpdateUI();
            // With its collider off the card takes no hits in this list.
            view->col.enabled = false;
            view->ResetSelection();
            view->ToggleCardSide(true);
            view->MoveToLayer(kLayer + 5);
            if (!rows[i].isInDrawpile && view->selectionOverlay) {
                platform::Tween::Fade(view->selectionOverlay, dimmedAlpha, 0.3f)
                    .SetEase(platform::Ease::OutSine);
            }
        }
        // Both lists grow together, so the same index refers to the same card in each.
        cards.push_back(card);
        cardIsInDrawpile.push_back(rows[i].isInDrawpile);
    }
    // Ten cards make 4 rows, 860 high, so the content can move 140 past the 720 view, from 360 to
    // 500. Three rows need only 645; the max with 0 then makes both limits equal and nothing
    // scrolls.
    const float rowsShown = std::ceil(static_cast<float>(cards.size()) / kColumns);
    scrollUI->minY = kViewHeight / 2;
    scrollUI->maxY = kViewHeight / 2 + std::max(0.0f, rowsShown * kRowPitch - kViewHeight);
    isOpen = true;
    isSetUp = true;
    run_menus::ToggleDisplay(this, true, true);
}

void PlayerDeckMenuController::Close() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    run_menus::PanCamera(true);
    // The cards go back to the pool before the lists are emptied, as these pointers are how the
    // menu finds them. Left uncleared, the lists would add old cards to the next opening and
    // lengthen its scroll range.
    for (Card* card : cards) {
        GamePool().Despawn(card);
    }
    cards.clear();
    cardIsInDrawpile.clear();
    run_menus::SetCanTap(true);
    run_menus::ToggleDisplay(this, false, true);
}

// For layer 200 the panel gets 201, the scroll view 202, and headline and close button 203. The
// cards aren't touched here; CoSetup places them at 205.
void PlayerDeckMenuController::MoveToLayer(int layer) {
    const int order = layer + 1;
    panel->sortingOrder = order;
    if (auto* body = panel->FindChild("body")) {
        static_cast<platform::Sprite*>(body)->sortingOrder = order;
    }
    headlineText->sortingOrder = order + 2;
    closeButton->SetOrder(order + 2);
    scrollUI->sortingOrder = order + 1;
}
