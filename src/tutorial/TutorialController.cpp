#include "tutorial/TutorialController.h"

#include "data/PersistentDataManager.h"
#include "platform/Input.h"

platform::Routine TutorialController::CoStartTutorial() {
    currentTutorialType = TutorialType::introduction;
    currentTutorialStep = 0;
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->generalSaveData.hasShownTutorialIntroduction = true;
        progress->Save(false, false);
    }
    co_return;
}

platform::Routine TutorialController::CoShowFirstGameInfo() {
    firstGameInfoOpen = true;
    firstGameInfoShown = true;
    co_await platform::NextFrame{};
}

void TutorialController::DismissFirstGameInfo() {
    firstGameInfoShown = false;
    firstGameInfoOpen = false;
}

void TutorialController::RemoveTutorialBubbles() {
    firstGameInfoShown = false;
}

platform::Routine TutorialController::CoNextTutorialStep() {
    requestedSteps.emplace_back(currentTutorialType, currentTutorialStep);
    co_return;
}

void TutorialController::Update() {
    if (firstGameInfoOpen && platform::Input::Get().GetMouseButtonUp(0)) {
        DismissFirstGameInfo();
    }
}
