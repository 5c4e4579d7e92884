#include "progression/CardDraftMenuController.h"

#include "platform/SceneObject.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"

void CardDraftMenuController::Setup(bool bountyReward, bool exchangeClassCard) {
    isBountyReward = bountyReward;
    isExchangeClassCard = exchangeClassCard;
    leaving = false;
    Open();
}

void CardDraftMenuController::Close() {
    GameController* game = GameController::Instance();
    TavernCharacterAnimationController* characters =
        game ? game->tavernCharacterAnimationController : nullptr;
    if (isBountyReward || !characters || leaving) {
        if (!leaving) {
            StandInMenu::Close();
        }
        return;
    }
    leaving = true;
    HidePanel();
    const platform::ObjectRef<CardDraftMenuController> menu = this;
    characters->StartRoutine(
        [](TavernCharacterAnimationController* from,
           platform::ObjectRef<CardDraftMenuController> draft) -> platform::Routine {
            co_await from->CoRemoveLurchi();
            if (CardDraftMenuController* still = draft.Get()) {
                still->StandInMenu::Close();
            }
        }(characters, menu));
}
