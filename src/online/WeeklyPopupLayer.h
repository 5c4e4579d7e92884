#pragma once

namespace platform {
class SceneObject;
}  // namespace platform

namespace weekly_popup {

// Puts the popup's own sprites, and the bodies inside its panels, at this sorting order.
void SpritesToOrder(platform::SceneObject& popup, int order);

}  // namespace weekly_popup
