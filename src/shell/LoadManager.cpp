#include "shell/LoadManager.h"

#include <utility>

#include "platform/Ease.h"
#include "platform/Tween.h"

void LoadManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    loadOverlay = CreateChild<platform::ViewCover>("LoadOverlay");
    loadOverlay->SetColor(platform::Color{0, 0, 0, 0});
    loadOverlay->SetActive(false);
}

void LoadManager::LoadScene(const std::string& scene, int layer) {
    if (loading) {
        return;
    }
    loading = true;
    StartRoutine(CoLoadScene(scene, layer), "CoLoadScene");
}

platform::Routine LoadManager::CoLoadScene(std::string scene, int layer) {
    loadOverlay->sortingOrder = layer;
    loadOverlay->SetActive(true);
    loadOverlay->SetAlpha(0);
    platform::Tween::Fade(loadOverlay, 1.0f, fadeSeconds).SetEase(platform::Ease::InOutSine);
    co_await platform::WaitForSeconds{fadeSeconds};
    currentLoad = platform::SceneManager::Get().LoadSceneAsync(scene);
    co_await platform::WaitUntil{[this] { return currentLoad->isDone; }};
    co_await CoHideLoadOverlay(layer, false);
    loading = false;
}

platform::Routine LoadManager::CoHideLoadOverlay(int layer, bool isWaitOverlay) {
    loadOverlay->SetActive(true);
    loadOverlay->sortingOrder = layer;
    // A scene that keeps the overlay up fades it from where it stands.
    if (!isWaitOverlay) {
        loadOverlay->SetAlpha(1);
    }
    platform::Tween::Fade(loadOverlay, 0.0f, fadeSeconds).SetEase(platform::Ease::InSine);
    co_await platform::WaitForSeconds{fadeSeconds};
    loadOverlay->SetActive(false);
}

std::string LoadManager::GetCurrentScene() const {
    std::string scene = platform::SceneManager::Get().activeSceneName();
    constexpr std::string_view suffix = "_Desktop";
    if (auto at = scene.find(suffix); at != std::string::npos) {
        scene.erase(at, suffix.size());
    }
    return scene;
}
