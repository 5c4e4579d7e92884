#pragma once

#include <array>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"
#include "progression/WorldMapRules.h"

namespace platform {
class Button;
class SkeletonAnimation;
class Sprite;
}  // namespace platform

struct TavernData;
class TavernMapPathUIController;
class TavernUIController;
class TavernDiscoverMenuController;
class WorldMapBackgroundController;

// The world map between two taverns of a normal or cursed run ("WorldMapScene"): the paper map
// with the run's seven taverns and their paths, unrolled from the backpack at the start. After a
// tavern the player discovers new taverns next to the one last played; a discovered tavern's
// card starts it. The equipment menu opens over the map, and the back control leads to the main
// screen.
class WorldMapController : public platform::SceneObject,
                           public platform::SingleInstance<WorldMapController> {
public:
    static constexpr const char* sceneName = "WorldMapScene";
    // How far the controls slide away under an overlay.
    static constexpr float controlSlide = 350;
    static constexpr float rollFrameSeconds = 0.2f;

    WorldMapController();
    void Awake() override;
    void Start() override;
    void Update() override;

    TavernMapPathUIController* tavernMapPathUIController = nullptr;
    std::vector<TavernUIController*> tavernUIControllers;
    platform::SceneObject* mapAnchor = nullptr;
    // Where the map stands in the layout (lower on tall screens).
    float mapAnchorHeight = 0;
    bool hasShownDiscoverMenu = false;
    platform::SceneObject* scrollMapTop = nullptr;
    platform::Sprite* scrollMapTopImage = nullptr;
    platform::Sprite* scrollMapAnmation = nullptr;
    platform::Sprite* scrollBackpackImage = nullptr;
    platform::SceneObject* mapBackpack = nullptr;
    bool mapIsOpen = false;
    platform::Vector3 mapPos;
    platform::Vector3 mapScale;
    float mapRotation = 0;
    platform::SceneObject* staticMapMask = nullptr;
    platform::SceneObject* dynamicMapMask = nullptr;
    platform::Button* mapButton = nullptr;
    platform::Button* equipmentButton = nullptr;
    platform::Button* closeButton = nullptr;
    platform::SceneObject* AsselAnchor = nullptr;
    std::array<platform::SkeletonAnimation*, 2> asselAnimations{};
    WorldMapBackgroundController* background = nullptr;
    // The discovery bubble of this visit while it shows.
    platform::ObjectRef<TavernDiscoverMenuController> discoverMenu;

    // The run's tavern set; nullptr (logged) when there is no stored normal or cursed run.
    static TavernData* Set();

    platform::Routine CoCheckIfTavernCanBeDiscovered();
    platform::Routine CoDiscoverNewTavern();
    void Reset();
    void Back();
    void ToggleMap();
    void DisplayPlayerEquipment();
    platform::Routine CoMapAnimation(bool isOpen);
    platform::Routine CoHideMap(bool isOpen);
    platform::Routine CoMapAnimationDesktop(bool isOpen);
    platform::Routine CoHideMapDesktop(bool isOpen);
    platform::Routine CoDisplayEquipment();
    static void ClearAnimation(platform::SkeletonAnimation* animation);

    // The width and height the scroll is drawn at (its rectangle's size).
    platform::Vector2 scrollSize{374, 72};
    // Where the nodes lie on the map.
    static std::array<platform::Vector3, world_map::kNodeCount> NodePositions();
    // The scaled root of the scene's pieces; menus over the map go under it.
    platform::SceneObject* layoutRoot() const { return layout; }

private:
    void BuildScene();
    void BuildControls();
    void PlaceCompanions();
    platform::Routine CoShowFrames(bool forward);
    platform::Routine CoResizeScroll(platform::Vector2 to, float seconds);
    void MoveControl(platform::Button* control, float by);
    void ShakeScene();
    // Keeps the map clipped at the scroll while it rolls over the map.
    void UpdateMask();
    platform::SceneObject* mapClip = nullptr;
    platform::SceneObject* layout = nullptr;
};
