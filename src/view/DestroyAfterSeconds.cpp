#include "view/DestroyAfterSeconds.h"

#include "platform/SceneManager.h"

void DestroyAfterSeconds::Start() {
    StartRoutine(CoDestroy(), "CoDestroy");
}

platform::Routine DestroyAfterSeconds::CoDestroy() {
    co_await platform::WaitForSeconds{time};
    platform::SceneObject* owner = parent();
    platform::Destroy(owner && owner != &platform::SceneManager::Get().sceneRoot() ? owner : this);
}
