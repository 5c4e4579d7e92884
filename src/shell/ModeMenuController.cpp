/*
 * Lays out three choices, one below the other, and passes the player's pick to the character
 * selection controller. Awake creates the widgets and stores them in the member pointers; Start
 * then writes the localised texts into them, so it relies on Awake having run. The click handlers
 * hold no state of their own: they set the mode or switch menus on the controller, and do nothing
 * while that pointer is null.
 */
#include "shell/ModeMenuController.h"

#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"

namespace {
constexpr int kOrder = 205;
constexpr float kDimmed = 0.3f;
}  // namespace

void ModeMenuController::Awake() {
    using namespace menu_widgets;
    // One row of the page: its height, the member pointers to fill and the handler of its button.
    // The double pointers let one loop store new widgets in differently named members.
    struct Block {
        float y;
        platform::Text** headline;
        platform::Text** desc;
        platform::Button** button;
        platform::Text** buttonText;
        void (ModeMenuController::*action)();
    };
    const Block blocks[] = {
        {560, &adventureHeadlineText, &adventureDescText, &adventureButton, &adventureButtonText,
         &ModeMenuController::Adventure},
        {60, &cursedHeadlineText, &cursedDescText, &cursedButton, &cursedButtonText,
         &ModeMenuController::Cursed},
        {-440, &challengeHeadlineText, &challengeDescText, &challengeButton, &challengeButtonText,
         &ModeMenuController::Challenge},
    };
    // Parts are placed relative to the row's y. For the first row, 560, the headline lands at 710,
    // the description at 580 and the button at 430. The backing sprite sits one order lower so the
    // texts draw over it.
    for (const Block& block : blocks) {
        MakeSprite(*this, "modeBack", {0, block.y, 0}, {1180, 440}, {0.10f, 0.07f, 0.05f, 0.9f},
                   kOrder - 1);
        *block.headline = MakeText(*this, "headline", {0, block.y + 150, 0}, 66, kOrder);
        (*block.headline)->bold = true;
        *block.desc = MakeText(*this, "desc", {0, block.y + 20, 0}, 40, kOrder);
        (*block.desc)->wrapWidth = 1050;
        // The click comes long after the table of rows has gone, so the lambda must hold its own
        // copy of the handler and not a reference to the row.
        const auto action = block.action;
        *block.button = MakeButton(
            *this, "selectButton", {0, block.y - 130, 0}, {420, 120}, "", 46, kOrder,
            [this, action] { (this->*action)(); }, "menuButton");
        *block.buttonText = (*block.button)->label();
    }
    MakeButton(
        *this, "backButton", {-420, -950, 0}, {300, 120}, MenuText("button.back"), 44, kOrder,
        [this] { Back(); }, "menuButton");
}

void ModeMenuController::Start() {
    isDone = false;
    name = "ModeMenu";
    adventureHeadlineText->text = MenuText("button.adventure");
    cursedHeadlineText->text = MenuText("button.cursemode");
    challengeHeadlineText->text = MenuText("button.challenge");
    adventureDescText->text = MenuText("modemenu.adventure.desc");
    cursedDescText->text = MenuText("modemenu.cursed.desc");
    challengeDescText->text = MenuText("modemenu.challenge.desc");
    for (platform::Text* label : {adventureButtonText, cursedButtonText, challengeButtonText}) {
        label->text = MenuText("button.select");
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // A missing data manager counts as no finished game. The fading is visual only: the buttons
    // keep their handlers, and a click still reaches Cursed or Challenge.
    if (!progress || !progress->generalSaveData.hasCompletedFirstGame) {
        for (platform::Text* text :
             {cursedHeadlineText, cursedDescText, cursedButtonText, challengeHeadlineText,
              challengeDescText, challengeButtonText}) {
            text->SetAlpha(kDimmed);
        }
    }
}

void ModeMenuController::Adventure() {
    if (!characterSelectionMenuController) {
        return;
    }
    // The mode is stored before the equipment page is shown, so that page already finds the choice
    // in place.
    characterSelectionMenuController->currentSelectedGameMode = GameBoardState::GameMode::normal;
    characterSelectionMenuController->ToggleTalismanButton(true);
    characterSelectionMenuController->ToggleMenu("ModeMenu", false);
    characterSelectionMenuController->ToggleMenu("EquipmentMenu", true);
}

// Unlike Adventure, switches no page here; the controller's CursedMode decides what follows, as
// ChallengeMode does for the third choice.
void ModeMenuController::Cursed() {
    if (characterSelectionMenuController) {
        characterSelectionMenuController->CursedMode();
    }
}

void ModeMenuController::Challenge() {
    if (characterSelectionMenuController) {
        characterSelectionMenuController->ChallengeMode();
    }
}

void ModeMenuController::Back() {
    if (!characterSelectionMenuController) {
        return;
    }
    characterSelectionMenuController->ToggleMenu("ModeMenu", false);
    characterSelectionMenuController->ToggleMenu("CharacterMenu", true);
}

// The layer is ignored: the widgets keep the orders Awake gave them from kOrder.
void ModeMenuController::MoveToLayer(int) {}
