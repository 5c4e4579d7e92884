#pragma once

#include <memory>
#include <string>

#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"
#include "platform/ViewCover.h"

// The scene loader: a full-screen overlay fades in at a given sorting order, the scene loads
// behind it, and the overlay fades out again.
class LoadManager : public platform::SceneObject, public platform::SingleInstance<LoadManager> {
public:
    static constexpr float fadeSeconds = 0.3f;

    LoadManager() : platform::SceneObject("LoadManager") {}
    void Awake() override;

    // Ignored while another load runs.
    void LoadScene(const std::string& scene, int layer);
    platform::Routine CoHideLoadOverlay(int layer, bool isWaitOverlay);
    // The active scene's name without "_Desktop".
    std::string GetCurrentScene() const;

    bool isLoading() const { return loading; }
    platform::ViewCover* overlay() const { return loadOverlay; }

private:
    platform::Routine CoLoadScene(std::string scene, int layer);

    platform::ViewCover* loadOverlay = nullptr;
    std::shared_ptr<platform::SceneLoad> currentLoad;
    bool loading = false;
};
