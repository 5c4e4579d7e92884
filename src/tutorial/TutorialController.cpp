#include "tutorial/TutorialController.h"

#include <limits>

#include "data/PersistentDataManager.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "run/GameController.h"
#include "shell/LoadManager.h"
#include "shell/MenuText.h"
#include "shell/StandInPopup.h"
#include "view/UIUtility.h"

namespace {
constexpr int kLoadOverlayLayer = 350;

// The first game's hint: the bubble's words in the player's language.
class FirstGameInfoBubble : public StandInPopup {
public:
    FirstGameInfoBubble() : StandInPopup(TutorialController::firstGameInfoKey) {}

protected:
    std::string Title() const override { return MenuText(TutorialController::firstGameInfoKey); }
};
}  // namespace

platform::Routine TutorialController::CoStartTutorial() {
    currentTutorialType = TutorialType::introduction;
    currentTutorialStep = 0;
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->generalSaveData.hasShownTutorialIntroduction = true;
        progress->Save(false, false);
    }
    // Until the scripted lesson exists, the tutorial is one stand-in panel that leads back to
    // the main screen as the lesson's end does.
    LoadManager* loader = LoadManager::Instance();
    if (loader) {
        loader->StartRoutine(loader->CoHideLoadOverlay(kLoadOverlayLayer, true));
    }
    StandInPopup* lesson = CreateChild<StandInPopup>("Tutorial");
    lesson->Setup();
    co_await platform::WaitUntil{[lesson] { return lesson->isDone; }};
    co_await platform::WaitForSeconds{1};
    if ((loader = LoadManager::Instance())) {
        loader->LoadScene("MainScene", kLoadOverlayLayer);
    }
}

platform::Routine TutorialController::CoShowFirstGameInfo() {
    firstGameInfoOpen = true;
    firstGameInfoShown = true;
    if (!reminder) {
        reminder = CreateChild<FirstGameInfoBubble>();
    }
    reminder->isDone = false;
    reminder->Setup();
    co_await platform::NextFrame{};
}

void TutorialController::DismissFirstGameInfo() {
    firstGameInfoShown = false;
    firstGameInfoOpen = false;
    if (reminder && reminder->isOpen) {
        reminder->Close();
    }
}

void TutorialController::RemoveTutorialBubbles() {
    firstGameInfoShown = false;
    if (reminder && reminder->isOpen) {
        reminder->Close();
    }
}

platform::Routine TutorialController::CoNextTutorialStep() {
    requestedSteps.emplace_back(currentTutorialType, currentTutorialStep);
    co_return;
}

TutorialController::TutorialController() : platform::SceneObject("TutorialController") {
    SetReportsTimedUpdates(true);
}

bool TutorialController::FirstGameInfoAnswered() const {
    return firstGameInfoOpen && reminder && reminder->isDone;
}

void TutorialController::Update() {
    // The hint's panel closes on a whole click (or Return), not on the release of a press that
    // began before it showed.
    if (FirstGameInfoAnswered()) {
        DismissFirstGameInfo();
    }
}

double TutorialController::NextTimedUpdate() const {
    return FirstGameInfoAnswered() ? platform::Time::time()
                                   : std::numeric_limits<double>::infinity();
}

platform::Routine TutorialController::CoClosePauseMenu(platform::SceneObject* menu) {
    ++closedPauseMenus;
    if (GameController* game = GameController::Instance()) {
        game->canTap = true;
    }
    co_await UIUtility::CoToggleDisplay(menu, false, true, true);
}
