/*
 * Offers up to three deck cards with their upgrades and swaps the chosen one in the deck. Setup
 * picks the columns and looks up the upgrades, then CoOpen spawns the card views and slides the
 * menu in. A column index ties together the current card, its upgrade, its slots and its button.
 * SelectCardWithIndex edits the deck and then calls Close, while Close without a choice goes back
 * through SelectCardWithIndex, with hasChosen ending that loop.
 */
#include "progression/CardUpgradeMenuController.h"

#include <string>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/EngineRandom.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/CardDeckEdits.h"
#include "progression/CardDraftPicker.h"
#include "progression/CardMenuParts.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/ToolTipMenuController.h"
#include "view/UIUtility.h"

namespace {

constexpr int kLayer = 200;
constexpr float kColumnSpacing = 165;
constexpr float kCurrentRowY = 135;
constexpr float kUpgradeRowY = -105;
constexpr float kButtonRowY = -255;

}  // namespace

CardUpgradeMenuController::CardUpgradeMenuController() : StandInMenu("CardUpgradeMenu") {
    BuildLayout();
}

void CardUpgradeMenuController::BuildLayout() {
    panel = card_menu::MakePanel(this, {520, 760}, kLayer + 1);
    headlineText = card_menu::MakeText(this, "headlineText", 30, {0, 335, 0}, kLayer + 2);
    headlineText->bold = true;
    headlineText->maxWidth = 480;
    descText = card_menu::MakeText(this, "descText", 20, {0, 285, 0}, kLayer + 2);
    descText->wrapWidth = 470;
    for (int column = 0; column < columnCount; ++column) {
        const auto i = static_cast<std::size_t>(column);
        // The middle column sits at 0, so columns 0, 1 and 2 get x = -165, 0 and 165.
        const float x = kColumnSpacing * static_cast<float>(column - 1);
        cardSlots[i] = CreateChild<platform::SceneObject>("cardSlot" + std::to_string(column));
        cardSlots[i]->localPosition = {x, kCurrentRowY, 0};
        upgradeCardSlots[i] =
            CreateChild<platform::SceneObject>("upgradeCardSlot" + std::to_string(column));
        upgradeCardSlots[i]->localPosition = {x, kUpgradeRowY, 0};
        auto* arrow = card_menu::MakeText(this, "arrow", 34,
                                          {x, (kCurrentRowY + kUpgradeRowY) / 2, 0}, kLayer + 2);
        arrow->text = "v";
        arrow->bold = true;
        selectionButtons[i] = card_menu::MakeButton(this, "selectionButton", {140, 52},
                                                    {x, kButtonRowY, 0}, kLayer + 25);
        selectionButtons[i]->onClick = [this, column] { SelectCardWithIndex(column); };
    }
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
}

// The cards list holds the views of both rows, so despawning it covers upgradableCards too; that
// array merely points at some of the same views and is reset so that no tooltip uses a despawned
// one.
void CardUpgradeMenuController::ClearCardViews() {
    for (Card* card : cards) {
        card_menu::DespawnCardView(card);
    }
    cards.clear();
    upgradableCards = {};
}

// The menu can be set up again, so the flags, views and running routines of the last use are
// cleared first. The routines stop before the views go, otherwise a CoOpen still in progress could
// add cards to the emptied list.
void CardUpgradeMenuController::Setup(bool isTavernR) {
    isTavernReward = isTavernR;
    hasChosen = false;
    isClosed = false;
    GameBoardState* game = GameBoardState::Instance();
    if (game) {
        game->canTap = false;
        if (game->GameAnchor) {
            SetParent(game->GameAnchor);
        }
    }
    StopAllRoutines();
    ClearCardViews();
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    headlineText->text = LocManager::GetText("cardupgrademenu.headline");
    descText->text = LocManager::GetText("cardupgrademenu.desc");
    for (platform::Button* button : selectionButtons) {
        button->label()->text = LocManager::GetText("button.select");
    }

    currentCharCards.clear();
    upgradeCards = {};
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    if (progress && progress->currentPlayerDeck) {
        // Which of several copies is offered need not repeat after a resume.
        currentCharCards = card_deck_edits::ForgeColumns(
            *progress->currentPlayerDeck,
            [](int count) { return platform::EngineRandom::Range(0, count); });
    }
    // The index runs over currentCharCards but also addresses the fixed upgradeCards array, so
    // ForgeColumns must return no more than columnCount cards.
    for (std::size_t i = 0; i < currentCharCards.size(); ++i) {
        if (database) {
            upgradeCards[i] =
                card_deck_edits::UpgradeFor(currentCharCards[i].card, database->cardDatabase);
        }
    }
    // A column without a card or without an upgrade hides its button; upgradeCards was emptied
    // above, so columns beyond the found cards count as having none.
    for (std::size_t i = 0; i < selectionButtons.size(); ++i) {
        selectionButtons[i]->SetActive(upgradeCards[i].has_value());
    }
    isOpen = true;
    ++setupCount;
    StartRoutine(CoOpen(), "CoOpen");
}

platform::Routine CardUpgradeMenuController::CoOpen() {
    // The loops below suspend while views spawn, so they walk local copies rather than members
    // that may change in between.
    const std::vector<PlayerDeck::CardDataWithID> columns = currentCharCards;
    const auto upgrades = upgradeCards;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Card* card = nullptr;
        co_await card_menu::CoSpawnCardView(cardSlots[i], columns[i].card, false, &card);
        if (card) {
            cards.push_back(card);
        }
    }
    for (std::size_t i = 0; i < upgrades.size(); ++i) {
        if (!upgrades[i]) {
            continue;
        }
        Card* card = nullptr;
        co_await card_menu::CoSpawnCardView(upgradeCardSlots[i], *upgrades[i], false, &card);
        if (card) {
            cards.push_back(card);
            upgradableCards[i] = card;
        }
    }
    co_await UIUtility::CoToggleDisplay(this, true, false, true);
}

// Ignores an index out of range, a second pick and a column with no upgrade. The deck entry is
// found by its playerDeckCardID, not by name, so with two copies of a card the one on offer is the
// one replaced.
void CardUpgradeMenuController::SelectCardWithIndex(int index) {
    if (index < 0 || index >= columnCount || hasChosen ||
        static_cast<std::size_t>(index) >= currentCharCards.size() ||
        !upgradeCards[static_cast<std::size_t>(index)]) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    AudioManager::Play(AudioManager::SoundEvent::CardImproved);
    // Must be set before Close is called below, because Close without a choice would pick a column
    // again.
    hasChosen = true;
    const CardData upgrade = *upgradeCards[i];
    const PlayerDeck::CardDataWithID current = currentCharCards[i];
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (progress && progress->currentPlayerDeck) {
        card_deck_edits::ApplyUpgrade(*progress->currentPlayerDeck, current.playerDeckCardID,
                                      upgrade);
    }
    GameBoardState* game = GameBoardState::Instance();
    // In endless mode the card is also replaced in the tavern on the board, and the board card
    // that was changed is set up again to show its new data.
    if (game && progress && progress->currentGameMode == GameBoardState::GameMode::endless) {
        if (Card* boardCard =
                card_deck_edits::ReplaceInTavern(*game, current.card.cardName, upgrade)) {
            boardCard->StartRoutine(boardCard->CoSetup(*boardCard->currentCardData, false, false));
        }
    }
    if (isTavernReward) {
        platform::Analytics::DesignEvent("TavernReward:CardUpgrade:" +
                                         CardDraftPicker::BaseName(upgrade.cardName));
    }
    Close();
}

// Needs the spawned upgrade view, so nothing happens until CoOpen has filled that column.
void CardUpgradeMenuController::DisplayTooltipForSlot(int index) {
    if (index < 0 || index >= columnCount || !upgradableCards[static_cast<std::size_t>(index)]) {
        return;
    }
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    if (auto* tooltip = pool.Spawn<ToolTipMenuController>("ToolTipMenu", parent())) {
        tooltip->Display(upgradableCards[static_cast<std::size_t>(index)], false);
    }
}

// With no choice made, the first column holding an upgrade is taken and the call returns, since
// SelectCardWithIndex calls Close itself. If columns 0 and 1 are empty, column 2 is taken. With
// nothing on offer the menu closes without touching the deck, and isClosed keeps a repeated call
// from closing the display twice.
void CardUpgradeMenuController::Close() {
    if (!hasChosen) {
        for (int column = 0; column < columnCount; ++column) {
            if (upgradeCards[static_cast<std::size_t>(column)]) {
                SelectCardWithIndex(column);
                return;
            }
        }
        platform::Log::Warning("the card forge closes without an upgrade on offer");
    }
    if (isClosed) {
        return;
    }
    isClosed = true;
    isOpen = false;
    isDone = true;
    // Views may still be spawning when the choice is made; stopping CoOpen keeps it from sliding
    // the menu in again after the close.
    StopRoutine("CoOpen");
    card_menu::CloseDisplay(this, true);
}
