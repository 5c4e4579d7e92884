/*
 * Shows one quest banner: the constructor builds a panel with a headline and a description, and
 * CoDisplay fills them, slides the banner in, holds it and slides it out. At the end CoDisplay
 * gives the banner up itself, to the pool or to destruction, so a caller should not count on it
 * once isDone is set.
 */
#include "view/TavernQuestNotificationController.h"

#include <utility>

#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "view/UIUtility.h"

TavernQuestNotificationController::TavernQuestNotificationController()
    : platform::SceneObject("TavernQuestNotification") {
    canvas = CreateChild<platform::SceneObject>("canvas");
    const float scale = UIUtility::viewHeight / UIUtility::referenceHeight;
    canvas->localScale = {scale, scale, 1};
    panel = canvas->CreateChild<platform::Sprite>("panel");
    panel->size = {1200, 420};
    panel->SetColor({0.13f, 0.10f, 0.09f, 0.96f});
    headline = canvas->CreateChild<platform::Text>("headline");
    headline->fontSize = 60;
    headline->bold = true;
    headline->localPosition = {0, 120, 0};
    headline->SetColor({1.0f, 0.85f, 0.40f, 1});
    description = canvas->CreateChild<platform::RichText>("description");
    description->fontSize = 50;
    description->wrapWidth = 1080;
    description->localPosition = {0, -60, 0};
}

platform::Routine TavernQuestNotificationController::CoDisplay(std::string questTextText,
                                                               std::string questDescTextText,
                                                               bool isCompleted) {
    isDone = false;
    // A banner taken back from the pool still holds the last outcome's animation.
    playedAnimation.clear();
    // Parented before localPosition is set, because that position is relative to the parent.
    if (GameBoardState* game = GameBoardState::Instance(); game && game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    questText = std::move(questTextText);
    questDescText = std::move(questDescTextText);
    localPosition = platform::Vector3{0, 700, 0};
    sortingOrder = canvasSortingOrder;
    panel->sortingOrder = canvasSortingOrder;
    headline->sortingOrder = canvasSortingOrder + 1;
    description->sortingOrder = canvasSortingOrder + 1;
    headline->text = questText;
    description->text = questDescText;
    if (questCompleteAnim) {
        // The fixed 305 lies above the text only while canvasSortingOrder + 1 (301 by default) is
        // below it.
        questCompleteAnim->sortingOrder = 305;
    }
    platform::Tween::LocalMove(this, {0, 0, -1}, 0.5f).SetEase(platform::Ease::InOutSine);
    co_await platform::WaitForSeconds{0.5f};
    if (isCompleted) {
        playedAnimation = "questCompleteAnimation";
    }
    co_await platform::WaitForSeconds{3.0f};
    platform::Tween::LocalMove(this, {0, 700, -1}, 0.5f).SetEase(platform::Ease::InSine);
    // The wait is 0.1 s longer than the slide, so the banner has left before it is released; the
    // three waits add up to 4.1 s.
    co_await platform::WaitForSeconds{0.6f};
    isDone = true;
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    // Only a banner the pool handed out can go back to it; one made directly is destroyed.
    if (pool.IsSpawned(this)) {
        pool.Despawn(this);
    } else {
        platform::Destroy(this);
    }
}
