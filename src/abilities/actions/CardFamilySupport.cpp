/*
 * Spawns a pooled effect under a parent, optionally tweens it by a drift, and gives it back to the
 * pool once the given seconds pass. The wait runs as a routine on the GameBoardState instance, so
 * without that instance nothing is spawned that could not be returned.
 */
#include "abilities/actions/CardFamilySupport.h"

#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"

namespace card_family {

namespace {

// Holds an ObjectRef across the wait because the effect may be gone by then; IsSpawned keeps one
// already returned from being despawned again.
platform::Routine CoReturnToPool(platform::ObjectRef<> effect, float seconds) {
    co_await platform::WaitForSeconds{seconds};
    if (platform::SceneObject* shown = effect.Get()) {
        auto& pool = platform::ObjectPool::Get("Game");
        if (pool.IsSpawned(shown)) {
            pool.Despawn(shown);
        }
    }
}

}  // namespace

void ShowEffectBriefly(const char* templateName, platform::SceneObject* parent,
                       platform::Vector3 position, int sortingOrder, float seconds,
                       platform::Vector3 drift) {
    auto& pool = platform::ObjectPool::Get("Game");
    GameBoardState* game = GameBoardState::Instance();
    if (!game || !pool.HasTemplate(templateName)) {
        return;
    }
    platform::SceneObject* effect = pool.Spawn(templateName, parent);
    if (!effect) {
        return;
    }
    effect->SetPosition(position);
    effect->sortingOrder = sortingOrder;
    if (drift != platform::Vector3{}) {
        platform::Tween::Move(effect, position + drift, seconds).SetEase(platform::Ease::OutSine);
    }
    game->StartRoutine(CoReturnToPool(platform::ObjectRef<>(effect), seconds), "CoReturnToPool");
}

}  // namespace card_family
