#pragma once

#include <string>

#include "data/Equipment.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class RichText;
class Sprite;
class Text;
}  // namespace platform

// The pop-up that drops in when a class item is unlocked: the headline, the item's name and
// its picture, for three seconds. It is destroyed when it has gone up again.
class CharacterEquipmentUnlockNotificationController : public platform::SceneObject {
public:
    static constexpr const char* templateName = "CharacterEquipmentUnlockNotification";

    CharacterEquipmentUnlockNotificationController();

    // The picture's size and place by the item's shape, in the layout's own units; none for a
    // shape that keeps the template's.
    struct ImageLayout {
        platform::Vector2 size;
        platform::Vector2 position;
    };
    static std::optional<ImageLayout> LayoutOf(GridItemGeneratorEnumerations::ItemShapeType shape);

    // Holds the layout's parts at the layout's own scale.
    platform::SceneObject* canvas = nullptr;
    platform::Sprite* panel = nullptr;
    platform::Text* questText = nullptr;
    platform::RichText* questDescText = nullptr;
    platform::Sprite* equipmentImage = nullptr;

    platform::Routine CoDisplay(std::string questT, Equipment unlockedEquipment);
};
