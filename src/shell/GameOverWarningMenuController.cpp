/*
 * Asks whether to play a turn that would kill the player. Setup stores the warnings, composes the
 * texts, makes the buttons once and opens the panel. Clicks, Return and the back key all end in
 * Confirm or Cancle, which leave the answer in hasConfirmedTurn and then raise isDone.
 */
#include "shell/GameOverWarningMenuController.h"

#include "platform/EnumNames.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "run/GameBoardState.h"
#include "shell/LocManager.h"

namespace {

std::string LocalisedText(const std::string& key) {
    return LocManager::GetText(key);
}

// The text of a key, or the given words while the key has no text of its own.
std::string Readable(const std::string& key, const std::string& words) {
    // Relies on GetText handing back the key itself when it has no text for it.
    const std::string localised = LocalisedText(key);
    return localised == key ? words : localised;
}

}  // namespace

void GameOverWarningMenuController::Setup(const std::vector<EndOfTurnWarningData>& warnings,
                                          std::int32_t damage) {
    name = "GameOverWarningMenu";
    endOfTurnWarnings = warnings;
    damageAmount = damage;
    GameBoardState* game = GameBoardState::Instance();
    if (game && game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    confirmLabel = LocalisedText("button.confirm");
    cancelLabel = LocalisedText("button.cancle");
    text = LocalisedText("gameovermenu.header") + "\n\n";
    std::string sources;
    // Both lists grow in step: text takes the localised names as they come, sources falls back to
    // a readable form of the card's name. The comma goes before each name but the first.
    for (std::size_t n = 0; n < endOfTurnWarnings.size(); ++n) {
        const std::string cardName(platform::EnumName(endOfTurnWarnings[n].cardName));
        if (n > 0) {
            text += ", ";
            sources += ", ";
        }
        text += LocalisedText(cardName + ".name");
        sources += Readable(cardName + ".name", ReadableName(cardName));
    }
    text += "\n" + LocalisedText("gameovermenu.totaldamage") + " " + std::to_string(damageAmount);
    shownText = Readable("gameovermenu.header", "This turn will kill you.") + "\n\n" + sources +
                "\n" + Readable("gameovermenu.totaldamage", "Total damage:") + " " +
                std::to_string(damageAmount);
    // Without a game board the confirm button is shown.
    confirmButtonVisible = !(game && game->isTutorial);
    hasConfirmedTurn = false;
    // A repeated Setup reuses the two buttons instead of adding another pair.
    if (!confirm) {
        confirm = AddButton(Readable("button.confirm", "Play the turn"));
        cancle = AddButton(Readable("button.cancle", "Take it back"));
    }
    // The tutorial hides the confirm button; the cancel button then stands alone, centred.
    confirm->SetActive(confirmButtonVisible);
    // The hidden button must not catch clicks either.
    confirm->raycastTarget = confirmButtonVisible;
    Open();
    platform::Log::Message("{}", text);
}

std::string GameOverWarningMenuController::Title() const {
    return "Lethal turn";
}

std::string GameOverWarningMenuController::Body() const {
    return shownText;
}

std::string GameOverWarningMenuController::ActionLine() const {
    if (!confirmButtonVisible) {
        return "Click the button or press Return or Escape to take the turn back.";
    }
    return "Click a button: Return plays the turn, Escape takes it back.";
}

// Also reached through Close, so closing the menu from outside counts as playing the turn.
void GameOverWarningMenuController::Confirm() {
    hasConfirmedTurn = true;
    isDone = true;
    isOpen = false;
    HidePanel();
}

void GameOverWarningMenuController::Cancle() {
    hasConfirmedTurn = false;
    isDone = true;
    isOpen = false;
    HidePanel();
}

void GameOverWarningMenuController::OnClick(platform::Sprite* button) {
    // Both button pointers are null until the first Setup, so without the null check a click on
    // nothing would match confirm.
    if (button && button == confirm && confirmButtonVisible) {
        Confirm();
    } else if (button && button == cancle) {
        Cancle();
    }
}

void GameOverWarningMenuController::OnReturn() {
    if (confirmButtonVisible) {
        Confirm();
    } else {
        Cancle();
    }
}

void GameOverWarningMenuController::Update() {
    // Handled before the base class, and returning at once keeps the base from acting in the same
    // frame after the menu has closed.
    if (isOpen && platform::Input::Get().IsBackKeyDown()) {
        Cancle();
        return;
    }
    StandInMenu::Update();
}
