#include "view/UIController.h"

#include <algorithm>
#include <string>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentMenuController.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/ObjectPool.h"
#include "platform/Tween.h"
#include "run/GameController.h"
#include "shell/LocManager.h"
#include "shell/PauseMenuController.h"
#include "shell/PlayerDeckMenuController.h"
#include "view/GameOverOverlayController.h"
#include "view/UIUtility.h"

namespace {

constexpr platform::Color kHudTextColor{0.95f, 0.92f, 0.85f, 1};

platform::Text* MakeLabel(platform::SceneObject& parent, const char* name, platform::Vector3 at) {
    auto* label = parent.CreateChild<platform::Text>(name);
    label->localPosition = at;
    label->fontSize = 24;
    label->bold = true;
    label->SetColor(kHudTextColor);
    label->sortingOrder = 200;
    return label;
}

std::string Fraction(int value, int maximum) {
    return std::to_string(value) + "/" + std::to_string(maximum);
}

}  // namespace

UIController::UIController() : platform::SceneObject("UIController") {}

void UIController::FitCamera() {
    UIUtility::FitCamera();
}

void UIController::Update() {
    FitCamera();
}

void UIController::Awake() {
    FitCamera();
    healthText = MakeLabel(*this, "healthText", {-200, -400, 0});
    energyText = MakeLabel(*this, "energyText", {-200, -436, 0});
    goldText = MakeLabel(*this, "goldText", {200, 436, 0});
    deckText = MakeLabel(*this, "deckText", {-200, 436, 0});
    discardText = MakeLabel(*this, "discardText", {200, -400, 0});
    cycleText = MakeLabel(*this, "cycleText", {0, 436, 0});
    // Beside the boss, who stands in the middle above the board.
    bossScoreText = MakeLabel(*this, "bossScoreText", {95, 400, 0});
    equipmentButton = CreateChild<platform::Button>("equipmentButton");
    equipmentButton->SetSize({120, 44});
    equipmentButton->SetCaption(LocManager::GetText("button.equipment"), 18);
    equipmentButton->SetColors({0.30f, 0.24f, 0.20f, 1}, kHudTextColor);
    equipmentButton->localPosition = {205, -446, 0};
    // Below the menus it opens.
    equipmentButton->SetOrder(190);
    equipmentButton->onClick = [this] { ShowPlayerEquipment(); };
    // The deck viewer and the pause menu, while the board takes taps.
    auto* deckButton = CreateChild<platform::Button>("deckButton");
    deckButton->SetSize({120, 44});
    deckButton->SetCaption(LocManager::GetText("button.deck"), 18);
    deckButton->SetColors({0.30f, 0.24f, 0.20f, 1}, kHudTextColor);
    deckButton->localPosition = {-205, 395, 0};
    deckButton->SetOrder(190);
    deckButton->onClick = [] { PlayerDeckMenuController::Open(); };
    auto* pauseButton = CreateChild<platform::Button>("pauseButton");
    pauseButton->SetSize({110, 44});
    pauseButton->SetCaption(LocManager::GetText("button.pause"), 18);
    pauseButton->SetColors({0.30f, 0.24f, 0.20f, 1}, kHudTextColor);
    pauseButton->localPosition = {205, 395, 0};
    pauseButton->SetOrder(190);
    pauseButton->onClick = [] { PauseMenuController::ShowOverTheTable(); };
}

void UIController::ShowPlayerEquipment() {
    const GameController* game = GameController::Instance();
    if (!game || !game->canTap) {
        return;
    }
    StartRoutine(CoShowPlayerEquipment(), "CoShowPlayerEquipment");
}

platform::Routine UIController::CoShowPlayerEquipment() {
    GameController* game = GameController::Instance();
    co_await EquipmentMenuController::CoOpen(EquipmentMenuController::viewTemplate,
                                             game ? game->GameAnchor : nullptr, false, false, false,
                                             true);
    // The view closes taps on the board while it is open; the board waits for the player again.
    if (GameController* after = GameController::Instance()) {
        after->canTap = true;
    }
}

void UIController::UpdateUI() {
    ++updateCount;
    GameController* game = GameController::Instance();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!game || !progress) {
        return;
    }
    const PlayerDeck& deck = *progress->currentPlayerDeck;
    int health = 0;
    if (game->playerCard) {
        health = std::max(0, game->playerCard->currentHealth());
        energyText->text = Fraction(game->playerCard->currentEnergy(), deck.playerEnergy);
    }
    // The player card was made with the equipment's extra health on top of the deck's.
    healthText->text = Fraction(
        health, deck.playerHealth + EquipmentAbilityController::GetPlayerMaxHealthOffset());
    if (progress->currentGameMode == GameController::GameMode::endless) {
        goldText->text = "Lv " + std::to_string(progress->currentTaverns->currentTavernLevel);
    } else {
        goldText->text = std::to_string(deck.gold);
    }
    deckText->text = std::to_string(game->deck.size());
    discardText->text = std::to_string(game->discard.size());
    cycleText->text = std::to_string(game->cycle);
    bossScoreText->text = Fraction(game->currentTavernScore, game->requiredTavernScore);
    // The barkeeper ends the boss count: the score stays but no longer grows.
    if (game->boardController && game->boardController->barkeeperSpawned) {
        bossScoreText->SetAlpha(0.5f);
    } else {
        bossScoreText->SetAlpha(1);
    }
    const bool playerIsDown = game->playerCard && health <= 0;
    GameOverOverlayController* overlay = game->gameOverOverlayController;
    if (overlay && overlay->overlayIsActive != playerIsDown) {
        overlay->StartRoutine(overlay->CoToggleOverlay(playerIsDown));
    }
}

platform::Routine UIController::CoUpdateLayout(bool canMoveGameBoard) {
    // The layout settles over a couple of frames before the positions are worth keeping.
    co_await platform::NextFrame{};
    FitCamera();
    co_await platform::NextFrame{};
    if (TavernUI) {
        tavernUIRestingPosition = TavernUI->localPosition;
    }
    if (GameUI) {
        gameUIRestingPosition = GameUI->localPosition;
    }
    if (canMoveGameBoard) {
        co_await CoMoveGameBoard();
    }
}

platform::Routine UIController::CoMoveGameBoard() {
    co_await platform::WaitForSeconds{1.0f};
    // The board comes up to the middle of the view and pushes the tavern up out of it.
    const float rise = GameUI ? -GameUI->localPosition.y : 0;
    platform::TweenHandle last;
    if (TavernUI) {
        platform::Vector3 to = TavernUI->localPosition;
        to.y += rise;
        last = platform::Tween::LocalMove(TavernUI, to, 2.0f).SetEase(platform::Ease::InOutSine);
    }
    if (GameUI) {
        last =
            platform::Tween::LocalMove(GameUI, {0, 0, 0}, 2.0f).SetEase(platform::Ease::InOutSine);
    }
    co_await last;
}
