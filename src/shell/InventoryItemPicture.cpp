#include "shell/InventoryItemPicture.h"

#include "data/GameDataManager.h"
#include "equipment/InventoryItemManager.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace inventory_item_picture {

using Shape = GridItemGeneratorEnumerations::ItemShapeType;

Placement DetailPlacement(Shape shape) {
    switch (shape) {
        case Shape::One:
            return {450, {25, 0}};
        case Shape::Two_Vertical:
            return {450, {31, -44}};
        case Shape::Two_Horizontal:
            return {450, {77, 0}};
        case Shape::Three_Vertical:
            return {300, {39, 0}};
        case Shape::Three_Horizontal:
            return {300, {33, 0}};
        case Shape::Four:
            return {320, {59, -28}};
        case Shape::Five:
            return {320, {30, -2}};
        case Shape::Six_Vertical:
            return {320, {67, 1}};
        case Shape::Six_Horizontal:
            return {320, {32, 29}};
        case Shape::Nine:
            break;
    }
    // No class item or variant takes the whole grid; keep the picture's template size.
    return {450, {0, 0}};
}

Placement VariantRowPlacement(Shape shape) {
    switch (shape) {
        case Shape::One:
            return {450, {-485, -90}};
        case Shape::Two_Vertical:
            return {450, {-441, -90}};
        case Shape::Two_Horizontal:
            return {450, {-439, -97}};
        case Shape::Three_Vertical:
            return {300, {-491, -96}};
        case Shape::Three_Horizontal:
            return {300, {-484, -104}};
        case Shape::Four:
            return {320, {-456, -128}};
        case Shape::Five:
            return {320, {-491, -100}};
        case Shape::Six_Vertical:
            return {320, {-441, -94}};
        case Shape::Six_Horizontal:
            return {320, {-485, -67}};
        case Shape::Nine:
            break;
    }
    return {450, {-485, -90}};
}

platform::Color ItemColor(Equipment::EquipmentItem item) {
    const auto value = static_cast<unsigned>(item);
    const float r = 0.35f + 0.08f * static_cast<float>(value % 7);
    const float g = 0.30f + 0.09f * static_cast<float>((value / 7) % 5);
    const float b = 0.25f + 0.12f * static_cast<float>((value / 3) % 4);
    return {r, g, b, 1};
}

void ShowItem(platform::Sprite& sprite, Equipment::EquipmentItem item) {
    const InventoryItemManager* icons = InventoryItemManager::Instance();
    sprite.texture = icons ? icons->GetInventoryItemByName(item) : nullptr;
    sprite.SetColor(sprite.texture ? platform::Color{1, 1, 1, 1} : ItemColor(item));
}

void FitItem(platform::Sprite& sprite, Equipment::EquipmentItem item, platform::Vector2 box) {
    ShowItem(sprite, item);
    sprite.size = box;
    const platform::Texture* texture = sprite.texture;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        return;
    }
    const float aspect =
        static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    if (aspect >= box.x / box.y) {
        sprite.size = {box.x, box.x / aspect};
    } else {
        sprite.size = {box.y * aspect, box.y};
    }
}

Shape ShapeOf(Equipment::EquipmentItem item) {
    if (const GameDataManager* database = GameDataManager::Instance()) {
        for (const Equipment& entry : database->equipmentDatabase) {
            if (entry.equipmentItem == item) {
                return entry.equipmentItemShapeType;
            }
        }
    }
    return Shape::One;
}

}  // namespace inventory_item_picture
