/*
 * Changes scenes behind a fading cover and stays alive across them. LoadScene() starts
 * CoDisplayLoadOverlay(), which fades the cover in, clears the old scene's images and figures,
 * loads the new atlases and starts the load. Update() notices the finished load by the scene
 * count, and OnSceneLoaded() then fades the cover out unless the scene does that itself.
 */
#include "shell/LoadManager.h"

#include <utility>

#include "platform/App.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "shell/CharacterAnimationManager.h"
#include "view/AtlasManager.h"
#include "view/CardImageManager.h"

namespace {

constexpr std::string_view kDesktopSuffix = "_Desktop";
constexpr platform::Vector2 kIconSize{56, 56};
// Turns a second, so the player sees that something is under way.
constexpr float kIconDegreesPerSecond = 180;

}  // namespace

void LoadManager::Awake() {
    // A second manager stops here and never gets a cover or icon, so Update() and isLoading() have
    // to test those pointers.
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    loadOverlay = CreateChild<platform::ViewCover>("LoadOverlay");
    loadOverlay->SetColor(platform::Color{0, 0, 0, 0});
    loadOverlay->SetActive(false);
    loadIcon = CreateChild<platform::Sprite>("LoadIcon");
    loadIcon->size = kIconSize;
    loadIcon->SetColor(platform::Color{0.95f, 0.80f, 0.45f, 0});
    loadIcon->SetActive(false);
    // The scene that holds the manager was opened by the engine, not by the loader.
    scenesHeard = platform::SceneManager::Get().scenesLoaded();
}

void LoadManager::Update() {
    platform::SceneManager& scenes = platform::SceneManager::Get();
    // The count is compared, not the name, so loading the same scene again is noticed too.
    if (scenes.scenesLoaded() != scenesHeard) {
        scenesHeard = scenes.scenesLoaded();
        OnSceneLoaded(scenes.activeSceneName());
    }
    // The icon turns in the lower part of the view.
    if (loadIcon && loadIcon->activeSelf()) {
        if (platform::App* app = platform::App::Instance()) {
            const platform::Rect view = platform::ViewCover::ViewRect(app->camera());
            loadIcon->SetPosition({view.x + view.width / 2, view.y + view.height * 0.15f, 0});
        }
        // Scaled by the frame time: at 60 frames a second the icon turns 3 degrees a frame, a full
        // turn in two seconds.
        loadIcon->localRotation -= kIconDegreesPerSecond * platform::Time::deltaTime();
    }
}

std::string LoadManager::WithoutDesktopSuffix(std::string_view scene) {
    std::string name(scene);
    // Removes the suffix wherever it occurs, so "GameScene_Desktop" becomes "GameScene". Each pass
    // shortens the name, so the loop ends.
    for (auto at = name.find(kDesktopSuffix); at != std::string::npos;
         at = name.find(kDesktopSuffix)) {
        name.erase(at, kDesktopSuffix.size());
    }
    return name;
}

std::vector<std::string> LoadManager::AtlasesOf(std::string_view scene) {
    const std::string name = WithoutDesktopSuffix(scene);
    if (name == "MainScene") {
        return {"MainAtlas"};
    }
    if (name == "CharacterSelectionScene") {
        return {"CharacterSelectionAtlas", "TavernMainAtlas"};
    }
    if (name == "LibraryScene") {
        return {"LibraryAtlas", "LibraryBgAtlas"};
    }
    if (name == "WeeklyWendlScene") {
        return {"TavernBg0Atlas", "WeeklyAtlas", "MapAtlas"};
    }
    if (name == "WorldMapScene") {
        return {"MapAtlas", "TravelAtlas"};
    }
    if (name == "GameScene") {
        return {"LibraryAtlas", "GameBgAtlas"};
    }
    if (name == "EndScene") {
        return {"EndScreenAtlas"};
    }
    // A scene without an entry still loads, only with no atlases fetched ahead.
    return {};
}

// These scenes must call CoHideLoadOverlay() themselves; until then the cover stays and
// isLoading() remains true.
bool LoadManager::HidesOverlayItself(std::string_view scene) {
    const std::string name = WithoutDesktopSuffix(scene);
    return name == "GameScene" || name == "WeeklyWendlScene";
}

void LoadManager::LoadScene(const std::string& scene, int layer) {
    // Requests made while one is being prepared are dropped, not queued.
    if (!canLoad) {
        return;
    }
    canLoad = false;
    StartRoutine(CoDisplayLoadOverlay(scene, layer), "CoDisplayLoadOverlay");
}

// Skips the fade in and the unloading, but Update() hears this load as well, so the new scene can
// still begin under a cover that fades out.
void LoadManager::LoadSceneWithoutOverlay(const std::string& scene) {
    platform::SceneManager::Get().LoadSceneAsync(scene);
}

void LoadManager::ShowAt(int layer) {
    loadOverlay->SetActive(true);
    loadIcon->SetActive(true);
    loadOverlay->sortingOrder = layer;
    loadIcon->sortingOrder = layer + 1;
}

// The name is taken by value, as the caller's string may be gone after the first pause.
platform::Routine LoadManager::CoDisplayLoadOverlay(std::string scene, int layer) {
    ShowAt(layer);
    loadOverlay->SetAlpha(0);
    loadIcon->SetAlpha(0);
    platform::Tween::Fade(loadOverlay, 1.0f, fadeSeconds).SetEase(platform::Ease::InOutSine);
    platform::Tween::Fade(loadIcon, 1.0f, fadeSeconds).SetEase(platform::Ease::InOutSine);
    co_await platform::WaitForSeconds{fadeSeconds};

    // Nothing of the old scene may go on moving while it goes away.
    platform::Tween::KillAll(false);
    // KillAll() also ends the cover's own fades, so both alphas are set to their end values
    // directly.
    loadOverlay->SetAlpha(1);
    loadIcon->SetAlpha(1);
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        atlases->UnloadAllAtlasses();
    }
    if (CardImageManager* cardImages = CardImageManager::Instance()) {
        co_await cardImages->CoUnloadAllSprites(0);
    }
    if (CharacterAnimationManager* characters = CharacterAnimationManager::Instance()) {
        co_await characters->CoClearAllCharacterAnimations();
    }
    co_await platform::WaitForEndOfFrame{};

    // Must follow the unloading above, which would otherwise take the new scene's atlases as well.
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        for (const std::string& atlas : AtlasesOf(scene)) {
            atlases->LoadAtlasByName(atlas);
        }
    }
    co_await platform::WaitForEndOfFrame{};

    platform::SceneManager::Get().LoadSceneAsync(scene);
    // The load has only been started here. From now on isLoading() relies on the scene manager,
    // the scene count and the cover.
    canLoad = true;
}

void LoadManager::OnSceneLoaded(const std::string& scene) {
    platform::Log::Message("SceneLoaded: {}", scene);
    if (!HidesOverlayItself(scene)) {
        StartRoutine(CoHideLoadOverlay(350, false), "CoHideLoadOverlay");
    }
}

// Returns after one frame while the fades go on. The cover then stays until CoHideLoadOverlay() is
// run.
platform::Routine LoadManager::CoDisplayLoadOverlayWithoutLoad(int layer, float alpha) {
    platform::Log::Message("display");
    ShowAt(layer);
    loadOverlay->SetAlpha(0);
    loadIcon->SetAlpha(0);
    platform::Tween::Fade(loadOverlay, alpha, fadeSeconds).SetEase(platform::Ease::InOutSine);
    platform::Tween::Fade(loadIcon, 1.0f, fadeSeconds).SetEase(platform::Ease::InOutSine);
    co_await platform::NextFrame{};
}

platform::Routine LoadManager::CoDisplayLoadOverlayWithoutLoadFromActiveOverlay(int layer) {
    platform::Log::Message("display");
    ShowAt(layer);
    // Starts from the cover's present alpha, so a cover already showing does not blink.
    platform::Tween::Fade(loadOverlay, 0.5f, fadeSeconds).SetEase(platform::Ease::InOutSine);
    co_await platform::NextFrame{};
}

platform::Routine LoadManager::CoHideLoadOverlay(int layer, bool isWaitOverlay) {
    ShowAt(layer);
    // A wait overlay fades from the alpha it has, such as 0.5; after a scene load the cover starts
    // fully opaque.
    if (!isWaitOverlay) {
        loadOverlay->SetAlpha(1);
    }
    platform::Tween::Fade(loadOverlay, 0.0f, fadeSeconds).SetEase(platform::Ease::InSine);
    loadIcon->SetAlpha(1);
    platform::Tween::Fade(loadIcon, 0.0f, fadeSeconds).SetEase(platform::Ease::InSine);
    co_await platform::WaitForSeconds{fadeSeconds};
    loadOverlay->SetActive(false);
    loadIcon->SetActive(false);
}

// The conditions overlap, so there is no gap between the request, the load, Update() hearing of it
// and the end of the fade. A cover shown without a load counts as loading too.
bool LoadManager::isLoading() const {
    return !canLoad || platform::SceneManager::Get().isLoading() ||
           platform::SceneManager::Get().scenesLoaded() != scenesHeard ||
           (loadOverlay && loadOverlay->activeSelf());
}

std::string LoadManager::GetCurrentScene() const {
    return WithoutDesktopSuffix(platform::SceneManager::Get().activeSceneName());
}
