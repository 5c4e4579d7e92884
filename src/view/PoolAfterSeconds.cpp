#include "view/PoolAfterSeconds.h"

#include "platform/Log.h"
#include "platform/ObjectPool.h"

void PoolAfterSeconds::OnEnable() {
    // The pooled object is switched on as the pool hands it out; only then does a time run.
    platform::SceneObject* owner = parent();
    if (owner && platform::ObjectPool::Get("Game").IsSpawned(owner)) {
        StartRoutine(CoPool(), "CoPool");
    }
}

platform::Routine PoolAfterSeconds::CoPool() {
    co_await platform::WaitForSeconds{time};
    platform::SceneObject* owner = parent();
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    if (owner && pool.IsSpawned(owner)) {
        pool.Despawn(owner);
    } else {
        platform::Log::Warning("{}: its object is no longer out of the pool", name);
    }
}
