/*
 * Holds at most one pending load and two root objects created on first use. A request only records
 * the load; Update later takes it and passes its name to Activate, which empties the scene root
 * and runs the registered builder on it. Callers follow the outcome through the shared SceneLoad.
 */
#include "platform/SceneManager.h"

#include "platform/Log.h"

namespace platform {

SceneManager& SceneManager::Get() {
    static SceneManager manager;
    return manager;
}

void SceneManager::Register(const std::string& sceneName, Builder builder) {
    builders[sceneName] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& sceneName) const {
    return builders.contains(sceneName);
}

SceneObject& SceneManager::sceneRoot() {
    if (!activeRoot) {
        activeRoot = std::make_unique<SceneObject>("Scene");
    }
    return *activeRoot;
}

SceneObject& SceneManager::persistentRoot() {
    if (!keptRoot) {
        keptRoot = std::make_unique<SceneObject>("DontDestroyOnLoad");
    }
    return *keptRoot;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    // An object without a parent, such as a root itself, is left where it is.
    if (object && object->parent() && object->parent() != &persistentRoot()) {
        object->SetParent(&persistentRoot(), true);
    }
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& sceneName) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = sceneName;
    if (!IsRegistered(sceneName)) {
        Log::Error("scene {} does not exist", sceneName);
        load->failed = true;
        load->isDone = true;
        return load;
    }
    // The replaced load ends as failed and done, so code polling isDone stops waiting.
    if (pending) {
        pending->failed = true;
        pending->isDone = true;
    }
    pending = load;
    pendingFrames = 0;
    return load;
}

void SceneManager::Update() {
    if (!pending) {
        return;
    }
    ++pendingFrames;
    // The first call counts 1 and reports 0.9; the second counts 2 and activates.
    if (pendingFrames < 2) {
        pending->progress = 0.9f;
        return;
    }
    // Emptied before the build, so a load requested by the builder becomes the new pending one.
    auto load = std::exchange(pending, nullptr);
    Activate(load->sceneName);
    load->progress = 1;
    load->isDone = true;
}

void SceneManager::Activate(const std::string& sceneName) {
    SceneObject& root = sceneRoot();
    while (!root.children().empty()) {
        DestroyImmediate(root.children().back().get());
    }
    activeName = sceneName;
    root.name = sceneName;
    builders[sceneName](root);
    ++loadedCount;
}

void SceneManager::Reset() {
    pending.reset();
    pendingFrames = 0;
    activeName.clear();
    // Both roots are notified before either is freed.
    for (auto* root : {activeRoot.get(), keptRoot.get()}) {
        if (root) {
            root->NotifyDestroyed();
        }
    }
    activeRoot.reset();
    keptRoot.reset();
    FlushDestroyed();
}

}  // namespace platform
