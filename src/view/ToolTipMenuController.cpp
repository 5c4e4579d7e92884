#include "view/ToolTipMenuController.h"

#include "board/Card.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "tutorial/TutorialController.h"

void ToolTipMenuController::Display(Card* card, bool boardCard) {
    cardToDisplay = card;
    isBoardCard = boardCard;
    isDone = false;
    if (card) {
        platform::Log::Message("details of {}", platform::EnumName(card->cardName));
    }
    // The lesson waiting for a tooltip has its answer: its reminder stops.
    GameController* game = GameController::Instance();
    if (game && game->isTutorial && game->tutorialController &&
        game->tutorialController->currentTutorialType == TutorialController::TutorialType::cards &&
        game->tutorialController->currentTutorialStep == 6) {
        game->tutorialController->StopTooltipReminder();
    }
    Open();
}

std::string ToolTipMenuController::Body() const {
    return cardToDisplay ? ReadableName(platform::EnumName(cardToDisplay->cardName))
                         : std::string{};
}

void ToolTipMenuController::Close() {
    StandInMenu::Close();
    GameController* game = GameController::Instance();
    if (game && game->isTutorial && game->tutorialController) {
        TutorialController& tutorial = *game->tutorialController;
        if (tutorial.currentTutorialType == TutorialController::TutorialType::cards &&
            tutorial.currentTutorialStep == 6) {
            game->canTap = false;
            tutorial.currentTutorialStep = 3;
            tutorial.StartRoutine(tutorial.CoNextTutorialStep());
        }
    }
    cardToDisplay = nullptr;
    if (isBoardCard) {
        if (game && game->interactionController) {
            game->interactionController->RemovetooltipMenu();
            return;
        }
    }
    if (platform::ObjectPool::Get("Game").IsSpawned(this)) {
        platform::ObjectPool::Get("Game").Despawn(this);
    } else {
        platform::Destroy(this);
    }
}
