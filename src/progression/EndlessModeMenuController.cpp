/*
 * Runs the pause between two endless taverns. Setup resets the flags, fills in the texts, adds the
 * two buttons once and opens the panel; a click or Return then leads to Quit or Continue. Quit
 * saves, hides the panel and loads the main scene without going through StandInMenu::Close, while
 * Continue ends the screen through exactly that call. The quitting flag makes the first Quit
 * final: from then on both methods return at once.
 */
#include "progression/EndlessModeMenuController.h"

#include "data/PersistentDataManager.h"
#include "data/TavernData.h"
#include "online/GameSaveManager.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

constexpr int kLayer = 320;
constexpr int kLoadLayer = 350;

void SetLabel(platform::Sprite* button, const std::string& text) {
    // The cast is unchecked, so a child named "label" has to be a platform::Text. A button without
    // such a child is left as it is.
    if (auto* label = static_cast<platform::Text*>(button->FindChild("label"))) {
        label->text = text;
    }
}

}  // namespace

std::string EndlessModeMenuController::DescriptionFor(const std::string& text, int clearedTaverns) {
    return TextUtility::ReplaceAll(text, "#", std::to_string(clearedTaverns));
}

void EndlessModeMenuController::Setup() {
    isDone = false;
    quitting = false;
    GameBoardState* game = GameBoardState::Instance();
    if (game) {
        game->canTap = false;
        if (game->GameAnchor) {
            SetParent(game->GameAnchor);
        }
    }
    name = "EndlessModeMenu";
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    // The level already belongs to the next tavern.
    int cleared = 0;
    if (const PersistentDataManager* progress = PersistentDataManager::Instance();
        progress && progress->currentTaverns) {
        // At currentTavernLevel 4 the text reports 3 cleared taverns; without progress or a tavern
        // list it reports 0.
        cleared = progress->currentTaverns->currentTavernLevel - 1;
    }
    headlineText = LocManager::GetText("endlessmenu.headline");
    descText = DescriptionFor(LocManager::GetText("endlessmenu.desc"), cleared);
    quitButtonText = LocManager::GetText("button.saveandquit");
    continueButtonText = LocManager::GetText("button.continue");
    // Setup may run again on the same object. The buttons are kept then, and the two SetLabel
    // calls below bring their texts up to date.
    if (!quit) {
        quit = AddButton(quitButtonText);
        next = AddButton(continueButtonText);
    }
    SetLabel(quit, quitButtonText);
    SetLabel(next, continueButtonText);
    MoveToLayer(kLayer);
    Open();
}

std::string EndlessModeMenuController::ActionLine() const {
    return "Return continues.";
}

void EndlessModeMenuController::OnClick(platform::Sprite* button) {
    if (button && button == quit) {
        Quit();
    } else if (button && button == next) {
        Continue();
    }
}

void EndlessModeMenuController::Quit() {
    if (!isOpen || quitting) {
        return;
    }
    quitting = true;
    // The endless record already holds the next tavern: a resumed run starts with it.
    if (GameSaveManager* saves = GameSaveManager::Instance()) {
        saves->SaveGameWithActiveGame(false, GameState::ResultState::None,
                                      BountyReward::BountyRewardType::None);
    } else {
        platform::Log::Warning("no save manager: the endless run is left as last saved");
    }
    isOpen = false;
    HidePanel();
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("MainScene", kLoadLayer);
    }
}

void EndlessModeMenuController::Continue() {
    // After Quit the main scene is on its way; a late Return or Close must not finish the screen
    // as if the next tavern had been chosen.
    if (quitting) {
        return;
    }
    // The qualified name matters: this class overrides Close to call Continue, so a plain Close()
    // here would recurse without end.
    StandInMenu::Close();
}
