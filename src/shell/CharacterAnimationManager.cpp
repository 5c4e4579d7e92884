/*
 * Creates character figures under the scene root and remembers them so that they can be destroyed
 * later, by name or all together. The getters only build a path; Create turns it into a figure and
 * passes the object to Remember. The list holds references that do not own their objects, so an
 * entry can turn null at any time and is tested before use.
 */
#include "shell/CharacterAnimationManager.h"

#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "shell/CharacterFigures.h"

// Only the object that wins the claim to be the instance is kept across scene loads.
void CharacterAnimationManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

void CharacterAnimationManager::Remember(platform::SceneObject* created) {
    currentLoadedAnimations.emplace_back(created);
}

// Matches any object whose name contains the text, so "Lurchi" also finds LurchiAnimation. The
// loop goes by index because it waits between steps: a figure remembered meanwhile can reallocate
// the list, which would break an iterator. The text is taken by value so that it lives as long as
// the routine.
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

// The loop has no wait inside, so here it can walk the list directly.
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

platform::SkeletonAnimation* CharacterAnimationManager::Create(const std::string& path) {
    // Keeps what follows the last slash. For a path without one, rfind gives npos, and adding 1
    // wraps to 0, so the whole path is the name.
    const std::string templateName = path.substr(path.rfind('/') + 1);
    std::shared_ptr<const platform::SkeletonData> figure = character_figures::Figure(templateName);
    if (!figure) {
        platform::Log::Error("there is no character template {}", path);
        // Callers get null for an unknown name and have to check for it.
        return nullptr;
    }
    // The object is named after the template, and that name is what CoClearCharacterAnimations
    // searches.
    auto* created =
        platform::SceneManager::Get().sceneRoot().CreateChild<platform::SkeletonAnimation>(
            templateName, std::move(figure));
    Remember(created);
    return created;
}

// The enumerator's name is the template name, so renaming an enumerator changes which figure is
// looked up.
platform::SkeletonAnimation* CharacterAnimationManager::GetCharacterAnimationByName(
    CharacterAnimationName animationName) {
    return Create("Animations/" + std::string(platform::EnumName(animationName)));
}

platform::SkeletonAnimation* CharacterAnimationManager::GetCharacterPortraitAnimationByName(
    CharacterPortaitAnimationName animationName) {
    const std::string path =
        "Animations/CharacterPortrait/" + std::string(platform::EnumName(animationName));
    platform::Log::Message("{}", path);
    return Create(path);
}

platform::SkeletonAnimation* CharacterAnimationManager::CreateTavernCharacter(
    std::string_view animationName) {
    const std::string path = "Animations/" + std::string(animationName);
    platform::Log::Message("{}", path);
    return Create(path);
}

platform::SkeletonAnimation* CharacterAnimationManager::GetGnomiMainAnimation() {
    platform::Log::Message("Animations/GnomiMainAnimation");
    return Create("Animations/GnomiMainAnimation");
}

// The figure's name is LurchiAnimation, so clearing it by name needs a part of that, not the word
// merchant.
platform::SkeletonAnimation* CharacterAnimationManager::GetMerchantAnimation() {
    return Create("Animations/LurchiAnimation");
}

platform::SkeletonAnimation* CharacterAnimationManager::GetAsselAnimation() {
    return Create("Animations/AsselAnimation");
}
