#include "shell/GameOverWarningMenuController.h"

#include "platform/EnumNames.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "run/GameController.h"

namespace {

// Stand-in until the localisation tables can be read by key: a missing text shows its key.
std::string LocalisedText(const std::string& key) {
    return key;
}

}  // namespace

void GameOverWarningMenuController::Setup(const std::vector<EndOfTurnWarningData>& warnings,
                                          std::int32_t damage) {
    name = "GameOverWarningMenu";
    endOfTurnWarnings = warnings;
    damageAmount = damage;
    GameController* game = GameController::Instance();
    if (game && game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    confirmLabel = LocalisedText("button.confirm");
    cancelLabel = LocalisedText("button.cancle");
    text = LocalisedText("gameovermenu.header") + "\n\n";
    for (std::size_t n = 0; n < endOfTurnWarnings.size(); ++n) {
        if (n > 0) {
            text += ", ";
        }
        text +=
            LocalisedText(std::string(platform::EnumName(endOfTurnWarnings[n].cardName)) + ".name");
    }
    text += "\n" + LocalisedText("gameovermenu.totaldamage") + " " + std::to_string(damageAmount);
    confirmButtonVisible = !(game && game->isTutorial);
    hasConfirmedTurn = false;
    Open();
    platform::Log::Message("{}\n(click or Return plays the turn, Escape goes back)", text);
}

void GameOverWarningMenuController::Confirm() {
    hasConfirmedTurn = true;
    isDone = true;
    isOpen = false;
}

void GameOverWarningMenuController::Cancle() {
    hasConfirmedTurn = false;
    isDone = true;
    isOpen = false;
}

void GameOverWarningMenuController::Update() {
    if (!isOpen) {
        return;
    }
    const platform::Input& input = platform::Input::Get();
    // Without the confirm button every way out goes back.
    if (input.IsBackKeyDown() ||
        (!confirmButtonVisible && input.GetKeyDown(platform::Input::Key::Return))) {
        Cancle();
        return;
    }
    if (!confirmButtonVisible) {
        return;
    }
    StandInMenu::Update();
}
