#include "view/PoolAfterSeconds.h"

#include "platform/Log.h"
#include "platform/ObjectPool.h"

// The pool's first spawn makes the object (its start); every later one switches it on again.
void PoolAfterSeconds::Start() {
    OnEnable();
}

void PoolAfterSeconds::OnEnable() {
    platform::SceneObject* owner = parent();
    if (!timer.IsRunning() && owner && platform::ObjectPool::Get("Game").IsSpawned(owner)) {
        timer = StartRoutine(CoPool(), "CoPool");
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
