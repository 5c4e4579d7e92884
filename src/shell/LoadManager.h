#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"
#include "platform/Sprite.h"
#include "platform/ViewCover.h"

// The scene loader. Every change of scene goes through it: a cover over the whole view and a
// loading icon fade in, what the old scene loaded is let go, the next scene's atlases are
// asked for, the scene loads behind the cover and the cover fades out again (the game scene
// and the weekly hub take it away themselves once they are set up).
class LoadManager : public platform::SceneObject, public platform::SingleInstance<LoadManager> {
public:
    static constexpr float fadeSeconds = 0.3f;

    LoadManager() : platform::SceneObject("LoadManager") {}
    void Awake() override;
    void Update() override;

    // A change of scene behind the overlay; dropped without a word while canLoad is false.
    void LoadScene(const std::string& scene, int layer);
    // Starts loading at once: no guard, no overlay, nothing let go or preloaded.
    void LoadSceneWithoutOverlay(const std::string& scene);
    // The active scene's name without "_Desktop".
    std::string GetCurrentScene() const;

    // The load sequence that LoadScene starts.
    platform::Routine CoDisplayLoadOverlay(std::string scene, int layer);
    // Covers the view up to alpha without loading anything; ends a frame later.
    platform::Routine CoDisplayLoadOverlayWithoutLoad(int layer, float alpha);
    // Dims a cover that is up to half; ends a frame later.
    platform::Routine CoDisplayLoadOverlayWithoutLoadFromActiveOverlay(int layer);
    // Fades the cover out: from full cover, or (isWaitOverlay) from where it stands.
    platform::Routine CoHideLoadOverlay(int layer, bool isWaitOverlay);

    // The scene name with every "_Desktop" taken out.
    static std::string WithoutDesktopSuffix(std::string_view scene);
    // The atlases a scene needs, in the order they are asked for.
    static std::vector<std::string> AtlasesOf(std::string_view scene);
    // Whether the scene takes the cover away itself.
    static bool HidesOverlayItself(std::string_view scene);

    // False from an accepted LoadScene until its scene has started loading.
    bool canLoad = true;
    // A change of scene is under way: from an accepted LoadScene until the next scene is built
    // and the cover is gone (canLoad alone turns true while the engine still loads).
    bool isLoading() const;
    platform::ViewCover* overlay() const { return loadOverlay; }
    platform::Sprite* icon() const { return loadIcon; }

private:
    void OnSceneLoaded(const std::string& scene);
    void ShowAt(int layer);

    platform::ViewCover* loadOverlay = nullptr;
    platform::Sprite* loadIcon = nullptr;
    int scenesHeard = 0;
};
