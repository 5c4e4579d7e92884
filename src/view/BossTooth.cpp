#include "view/BossTooth.h"

#include "board/Card.h"
#include "platform/Ease.h"
#include "platform/ObjectPool.h"
#include "platform/Tween.h"

namespace {
constexpr float kBounceDistance = 60.0f;
constexpr float kBounceSeconds = 0.5f;
constexpr float kFadeSeconds = 1.0f;
}  // namespace

void BossTooth::OnSpawned() {
    localScale = {1, 1, 1};
}

platform::Routine BossTooth::CoCheckBounce(Card* card) {
    // Away from the middle of the board, so teeth of neighbouring kills do not pile up; a
    // tooth of the middle cell hops upwards.
    float dx = 0;
    float dy = 1;
    if (card && (card->x != 1 || card->y != 1)) {
        dx = static_cast<float>(card->x - 1);
        dy = static_cast<float>(1 - card->y);
    }
    const platform::Vector3 from = position();
    const platform::Vector3 to{from.x + dx * kBounceDistance, from.y + dy * kBounceDistance,
                               from.z};
    co_await platform::Tween::Move(this, to, kBounceSeconds).SetEase(platform::Ease::OutBack);
}

platform::Routine BossTooth::CoRemove() {
    platform::Tween::Kill(this);
    co_await platform::Tween::Scale(this, 0.0f, kFadeSeconds).SetEase(platform::Ease::InSine);
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    if (pool.IsSpawned(this)) {
        pool.Despawn(this);
    }
}
