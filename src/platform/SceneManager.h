#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/SceneObject.h"

namespace platform {

// The progress of an asynchronous scene load.
struct SceneLoad {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool failed = false;
};

// Named scenes built by registered functions, loaded over a few frames. Objects moved to the
// persistent root (DontDestroyOnLoad) survive scene loads.
class SceneManager {
public:
    static SceneManager& Get();

    using Builder = std::function<void(SceneObject& sceneRoot)>;
    void Register(const std::string& sceneName, Builder builder);
    bool IsRegistered(const std::string& sceneName) const;

    // Starts loading a scene: on the next frame the load is under way; on the frame after it the
    // old scene's objects are destroyed, the new scene is built and the load is done. A load
    // requested while another is under way replaces it.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& sceneName);

    const std::string& activeSceneName() const { return activeName; }
    // How many scenes have been built so far: a listener that saw a smaller number has a scene
    // load to hear about.
    int scenesLoaded() const { return loadedCount; }
    SceneObject& sceneRoot();
    SceneObject& persistentRoot();
    void DontDestroyOnLoad(SceneObject* object);

    bool isLoading() const { return pending != nullptr; }
    // Advances a load under way (the App calls this once per frame).
    void Update();
    // Destroys every scene and persistent object (a new App starts from nothing).
    void Reset();

private:
    SceneManager() = default;
    void Activate(const std::string& sceneName);

    std::map<std::string, Builder> builders;
    std::unique_ptr<SceneObject> activeRoot;
    std::unique_ptr<SceneObject> keptRoot;
    std::string activeName;
    std::shared_ptr<SceneLoad> pending;
    int pendingFrames = 0;
    int loadedCount = 0;
};

}  // namespace platform
