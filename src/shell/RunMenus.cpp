/*
 * Small helpers for menus that open over a run. Those that need the board look up its single
 * instance on each call and do without it when no run is on.
 */
#include "shell/RunMenus.h"

#include "platform/Button.h"
#include "platform/SceneManager.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameBoardState.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace run_menus {

void SetCanTap(bool canTap) {
    if (GameBoardState* game = GameBoardState::Instance()) {
        game->canTap = canTap;
    }
}

void PanCamera(bool toTable) {
    GameBoardState* game = GameBoardState::Instance();
    if (!game || !game->tavernCharacterAnimationController) {
        return;
    }
    TavernCharacterAnimationController* tavern = game->tavernCharacterAnimationController;
    tavern->StartRoutine(tavern->CoToggleCameraPan(toTable), "CoToggleCameraPan");
}

void ToggleDisplay(platform::SceneObject* menu, bool isActive, bool enableButtons) {
    if (!menu) {
        return;
    }
    // The board runs only a slide out; a slide in, or any slide without a board, is run by the
    // menu itself.
    platform::SceneObject* runner = GameBoardState::Instance();
    if (!runner || isActive) {
        runner = menu;
    }
    runner->StartRoutine(UIUtility::CoToggleDisplay(menu, isActive, enableButtons, true));
}

platform::SceneObject* RunMenuParent() {
    // Not under the board's anchor: the tavern pan slides the board (and all under it) out of
    // view while these menus are open.
    return &platform::SceneManager::Get().sceneRoot();
}

void PlaceHidden(platform::SceneObject& menu) {
    menu.SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    // Has to follow SetPosition, which would otherwise overwrite the local depth.
    menu.localPosition.z = 0;
}

// Made with no caption, order 0 and no click handler, so the calling menu has to supply all three.
platform::Button* MakeMenuButton(platform::SceneObject& parent, const std::string& name,
                                 platform::Vector3 at, platform::Vector2 size, float fontSize) {
    return menu_widgets::MakeButton(parent, name, at, size, {}, fontSize, 0, {}, kMenuButtonTag);
}

}  // namespace run_menus
