#pragma once

#include <optional>
#include <string>

#include "data/Character.h"
#include "data/Equipment.h"
#include "platform/SceneObject.h"

namespace platform {
class RichText;
class Sprite;
class Text;
}  // namespace platform

// One row of the equipment library: an item with its picture and text ("???" until it is
// unlocked or met), or the header of a group.
class EquipmentLibraryMenuItemController : public platform::SceneObject {
public:
    static constexpr float rowHeight = 96;
    static constexpr float headerHeight = 52;
    // The header template's own title.
    static constexpr const char* templateTitleKey = "library.equipment.special";

    explicit EquipmentLibraryMenuItemController(bool isHeader);

    const bool isHeader;
    platform::Sprite* bg = nullptr;
    platform::RichText* descText = nullptr;
    platform::Sprite* icon = nullptr;
    // The item shown, or the item that starts the header's group.
    Equipment::EquipmentItem equipmentItem = Equipment::EquipmentItem::None;
    // The text is shown (not "???").
    bool isRevealed = false;
    // The localisation key of a header's title.
    std::string titleKey;

    void Setup(const Equipment& equipment, const std::optional<Character>& character);
    void SetupHeader(const Equipment& equipment, const std::optional<Character>& c);
    void MoveToLayer(int layer);
    float height() const { return isHeader ? headerHeight : rowHeight; }

    // Whether the item's text shows: by the owner's unlock record for a class item, by the
    // discovered items otherwise.
    static bool IsRevealed(Equipment::EquipmentItem item,
                           const std::optional<Character>& character);
};
