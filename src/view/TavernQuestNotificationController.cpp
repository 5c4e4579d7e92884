#include "view/TavernQuestNotificationController.h"

#include <utility>

#include "platform/ObjectPool.h"
#include "platform/Tween.h"
#include "run/GameController.h"

platform::Routine TavernQuestNotificationController::CoDisplay(std::string questTextText,
                                                               std::string questDescTextText,
                                                               bool isCompleted) {
    isDone = false;
    // A banner taken back from the pool still holds the last outcome's animation.
    playedAnimation.clear();
    if (GameController* game = GameController::Instance(); game && game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    questText = std::move(questTextText);
    questDescText = std::move(questDescTextText);
    localPosition = platform::Vector3{0, 700, 0};
    sortingOrder = canvasSortingOrder;
    if (questCompleteAnim) {
        questCompleteAnim->sortingOrder = 305;
    }
    platform::Tween::LocalMove(this, {0, 0, -1}, 0.5f).SetEase(platform::Ease::InOutSine);
    co_await platform::WaitForSeconds{0.5f};
    if (isCompleted) {
        playedAnimation = "questCompleteAnimation";
    }
    co_await platform::WaitForSeconds{3.0f};
    platform::Tween::LocalMove(this, {0, 700, -1}, 0.5f).SetEase(platform::Ease::InSine);
    co_await platform::WaitForSeconds{0.6f};
    isDone = true;
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    if (pool.IsSpawned(this)) {
        pool.Despawn(this);
    } else {
        platform::Destroy(this);
    }
}
