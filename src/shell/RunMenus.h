#pragma once

#include <string>

#include "platform/Math.h"

namespace platform {
class SceneObject;
class Button;
}  // namespace platform

// What the menus over a run share: the board's taps, the camera's pan between the table and
// the tavern, and the slide of a menu in and out run by an object that outlives the menu.
namespace run_menus {

// The tag of the menus' own buttons: the shared slide switches the screens' "button" buttons
// off while a menu is open, not the menu's.
inline constexpr const char* kMenuButtonTag = "menuButton";

// GameController.canTap, when a run is on.
void SetCanTap(bool canTap);
// Starts the tavern camera's pan back to the table (true) or away to the tavern (false).
void PanCamera(bool toTable);
// Slides the menu in (the screens' buttons off) or out and away (buttons back when asked),
// run by the game controller when there is one so that the slide outlives the menu.
void ToggleDisplay(platform::SceneObject* menu, bool isActive, bool enableButtons);
// The parent the menus of a run go under: the scene's root, which stays in view while the
// camera pans to the tavern.
platform::SceneObject* RunMenuParent();
// Places a menu at the height where menus wait, local depth 0.
void PlaceHidden(platform::SceneObject& menu);
// A button of a menu (tagged as the menus' own).
platform::Button* MakeMenuButton(platform::SceneObject& parent, const std::string& name,
                                 platform::Vector3 at, platform::Vector2 size, float fontSize);

}  // namespace run_menus
