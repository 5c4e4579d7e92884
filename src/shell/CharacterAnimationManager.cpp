#include "shell/CharacterAnimationManager.h"

#include "platform/SceneManager.h"

void CharacterAnimationManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

void CharacterAnimationManager::Remember(platform::SceneObject* created) {
    currentLoadedAnimations.emplace_back(created);
}

platform::Routine CharacterAnimationManager::CoClearCharacterAnimations(std::string animationName) {
    for (std::size_t n = 0; n < currentLoadedAnimations.size(); ++n) {
        platform::SceneObject* object = currentLoadedAnimations[n].Get();
        if (!object || object->isBeingDestroyed() ||
            object->name.find(animationName) == std::string::npos) {
            continue;
        }
        co_await platform::WaitForEndOfFrame{};
        // The object may have gone while the routine waited.
        if (platform::SceneObject* still = currentLoadedAnimations[n].Get()) {
            platform::Destroy(still);
        }
    }
    co_await platform::WaitForEndOfFrame{};
    co_await platform::WaitForEndOfFrame{};
}

platform::Routine CharacterAnimationManager::CoClearAllCharacterAnimations() {
    for (const platform::ObjectRef<>& entry : currentLoadedAnimations) {
        if (platform::SceneObject* object = entry.Get(); object && !object->isBeingDestroyed()) {
            platform::Destroy(object);
        }
    }
    co_await platform::WaitForEndOfFrame{};
    currentLoadedAnimations.clear();
    co_await platform::WaitForEndOfFrame{};
}
