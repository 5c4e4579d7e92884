/*
 * Sets the sorting order on two levels only: sprites directly under the popup and sprites directly
 * inside those. Anything deeper, or under a child that is no sprite, keeps its order.
 */
#include "online/WeeklyPopupLayer.h"

#include "platform/Sprite.h"

namespace weekly_popup {

void SpritesToOrder(platform::SceneObject& popup, int order) {
    for (const auto& child : popup.children()) {
        if (auto* sprite = dynamic_cast<platform::Sprite*>(child.get())) {
            sprite->sortingOrder = order;
            for (const auto& inner : sprite->children()) {
                if (auto* body = dynamic_cast<platform::Sprite*>(inner.get())) {
                    body->sortingOrder = order;
                }
            }
        }
    }
}

}  // namespace weekly_popup
