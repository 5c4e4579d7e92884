#pragma once

#include <string>

#include "data/Equipment.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

namespace platform {
class Texture;
}

// Where every picture of an equipment item comes from: the sprite of "InventoryItemsAtlas"
// that stands for the item. Long-lived, kept across scene loads.
class InventoryItemManager : public platform::SceneObject,
                             public platform::SingleInstance<InventoryItemManager> {
public:
    static constexpr const char* atlasName = "InventoryItemsAtlas";

    InventoryItemManager() : platform::SceneObject("InventoryItemManager") {}
    void Awake() override;

    // The item's sprite; nullptr when the atlas lacks it.
    const platform::Texture* GetInventoryItemByName(Equipment::EquipmentItem equipmentItem) const;
    // The name of the item's sprite in the atlas: its own picture, or the picture of its shape
    // ("One_Charm" for a charm) when it has none; "One" for an item the database lacks.
    static std::string SpriteNameOf(Equipment::EquipmentItem equipmentItem);
};
