#pragma once

#include "data/Equipment.h"
#include "platform/Math.h"

namespace platform {
class Sprite;
}

// How the menus show an item's inventory picture: the item's sprite of the items atlas (a
// tinted box where the atlas lacks it), sized by the item's shape and placed as its shape asks.
namespace inventory_item_picture {

struct Placement {
    float size = 450;
    platform::Vector2 position;
};

// The shape's size and place in the character block of the run setup menu.
Placement DetailPlacement(GridItemGeneratorEnumerations::ItemShapeType shape);
// The shape's size and place in a starting-variant row.
Placement VariantRowPlacement(GridItemGeneratorEnumerations::ItemShapeType shape);
// The colour that stands for the item's picture where the atlas has none.
platform::Color ItemColor(Equipment::EquipmentItem item);
// Puts the item's picture on the sprite: its atlas sprite untinted, or the tinted box.
void ShowItem(platform::Sprite& sprite, Equipment::EquipmentItem item);
// The same, sized to fit inside the box with the picture's proportions (an item two cells tall
// is drawn upright), centred where the sprite stands.
void FitItem(platform::Sprite& sprite, Equipment::EquipmentItem item, platform::Vector2 box);
// The database entry's shape of an item (One when the database lacks it).
GridItemGeneratorEnumerations::ItemShapeType ShapeOf(Equipment::EquipmentItem item);

}  // namespace inventory_item_picture
