/*
 * Draws one worn item on the panel and opens its tooltip while it is held down. Setup turns the
 * item's occupied cells into one solid rectangle and fits the picture and the tap area to it; the
 * equipment and the icon's texture must be assigned beforehand. Update watches the mouse and opens
 * the tooltip on press and closes it on release. The open tooltip is stored on the panel, which
 * the icons share, so that a new one can replace it.
 */
#include "equipment/PlayerEquipmentInventoryUIItemController.h"

#include <algorithm>

#include "data/GameDataManager.h"
#include "equipment/GridItemGenerator.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "equipment/PlayerEquipmentUIMenuController.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "run/GameBoardState.h"

namespace {

// The panel's own spacing, so that cells measured here line up with its slots.
constexpr float kSpacing = PlayerEquipmentInventoryUIController::slotSpacing;
// Above the panel's backdrop, which is on 55.
constexpr int kLayer = 60;

// The item's cells in its 3×3 template: the saved occupancy, else its database shape.
record_json::CellGrid CellsOf(const Equipment& e) {
    if (e.equipmentGridItemSize) {
        return *e.equipmentGridItemSize;
    }
    Equipment::EquipmentItem item = e.equipmentItem;
    GridItemGeneratorEnumerations::ItemShapeType shapeType = e.equipmentItemShapeType;
    if (const GameDataManager* data = GameDataManager::Instance()) {
        const auto& rows = data->equipmentDatabase;
        const auto row = std::find_if(rows.begin(), rows.end(), [item](const Equipment& r) {
            return r.equipmentItem == item;
        });
        if (row != rows.end()) {
            // The database's shape wins over the one stored with the item, which serves when no
            // row is found.
            shapeType = row->equipmentItemShapeType;
        }
    }
    // Stays empty if no shape matches, in which case PictureBlock falls back to the centre cell.
    record_json::CellGrid cells{};
    for (const auto& shape : GridItemGenerator::itemShapes()) {
        if (shape.itemShapeType == shapeType) {
            for (std::size_t y = 0; y < 3; ++y) {
                for (std::size_t x = 0; x < 3; ++x) {
                    // Shapes are listed row by row while the cells are indexed by column first:
                    // entry 5 is x = 2, y = 1.
                    cells[x][y] = shape.shape[y * 3 + x];
                }
            }
        }
    }
    return cells;
}

// A rectangle of template cells, corners included.
struct Block {
    // Starts as the centre cell alone, the answer for a grid with no occupied cell.
    int minX = 1, maxX = 1, minY = 1, maxY = 1;
};

// The rectangle of the item's own cells the picture covers: the whole shape when it is a
// rectangle; otherwise (the cross) the largest block of its cells, so that the picture and its
// tap area never reach the free cells beside the arms, where other items may lie.
Block PictureBlock(const record_json::CellGrid& cells) {
    const auto full = [&cells](const Block& b) {
        for (int x = b.minX; x <= b.maxX; ++x) {
            for (int y = b.minY; y <= b.maxY; ++y) {
                if (cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == 0) {
                    return false;
                }
            }
        }
        return true;
    };
    Block best;
    int bestSide = 0;
    int bestArea = 0;
    for (int minX = 0; minX < 3; ++minX) {
        for (int maxX = minX; maxX < 3; ++maxX) {
            for (int minY = 0; minY < 3; ++minY) {
                for (int maxY = minY; maxY < 3; ++maxY) {
                    const Block b{minX, maxX, minY, maxY};
                    const int w = maxX - minX + 1;
                    const int h = maxY - minY + 1;
                    const int side = std::min(w, h);
                    // The longer shorter side wins, then the larger area; on a tie the first one
                    // found stays. In a cross each 2×2 block includes a free corner, so the best
                    // is a bar of three. The horizontal one is met before the vertical and is
                    // kept.
                    if (full(b) && (side > bestSide || (side == bestSide && w * h > bestArea))) {
                        best = b;
                        bestSide = side;
                        bestArea = w * h;
                    }
                }
            }
        }
    }
    return best;
}

}  // namespace

PlayerEquipmentInventoryUIItemController::PlayerEquipmentInventoryUIItemController()
    : platform::SceneObject("PlayerEquipmentInventoryUIItem") {
    icon = CreateChild<platform::Sprite>("icon");
    icon->sortingOrder = kLayer;
    button = CreateChild<platform::Collider>("button");
    button->tag = "playerEquipmentItem";
    button->sortingOrder = kLayer;
}

void PlayerEquipmentInventoryUIItemController::Setup(
    PlayerEquipmentInventoryUIController* controller) {
    playerEquipmentInventoryUIController = controller;
    // The icon may come from the pool with a press left over from its last use.
    pressed = false;
    const Block block = PictureBlock(CellsOf(equipment));
    // The icon stands on the template's centre; the picture and the tap area cover the block.
    const platform::Vector2 size{kSpacing * static_cast<float>(block.maxX - block.minX + 1),
                                 kSpacing * static_cast<float>(block.maxY - block.minY + 1)};
    // Offsets are taken from the template's centre cell, index 1. A block over columns 0 and 1 is
    // centred at 38 * (0.5 - 1) = -19. The y is negated because rows count downward, so row 0
    // alone lies at +38.
    const platform::Vector3 centre{
        kSpacing * (static_cast<float>(block.minX + block.maxX) / 2 - 1),
        -kSpacing * (static_cast<float>(block.minY + block.maxY) / 2 - 1), 0};
    // Without a usable texture the icon is a square that fits the block.
    float side = std::min(size.x, size.y);
    icon->size = {side, side};
    if (const platform::Texture* texture = icon->texture;
        texture && texture->width() > 0 && texture->height() > 0) {
        const float aspect =
            static_cast<float>(texture->width()) / static_cast<float>(texture->height());
        // Fits the picture inside the block with its proportions kept. In a block of 76 by 38 a
        // square picture becomes 38 by 38, and one four times as wide as high becomes 76 by 19.
        icon->size = size.x / size.y > aspect ? platform::Vector2{size.y * aspect, size.y}
                                              : platform::Vector2{size.x, size.x / aspect};
    }
    icon->localPosition = centre;
    button->localPosition = centre;
    // The tap area takes the whole block, even where the picture is smaller.
    button->SetSize(size);
}

void PlayerEquipmentInventoryUIItemController::Update() {
    const platform::Input& input = platform::Input::Get();
    if (input.GetMouseButtonDown(0)) {
        const platform::Vector3 at = input.mouseWorldPosition();
        // Each icon runs this test itself, and the one whose own button is returned takes the
        // press.
        if (platform::Collider::OverlapPoint({at.x, at.y}) == button) {
            pressed = true;
            DisplayEquipmentTooltip();
        }
    } else if (pressed && input.GetMouseButtonUp(0)) {
        pressed = false;
        RemoveEquipmentTooltip();
    }
}

void PlayerEquipmentInventoryUIItemController::DisplayEquipmentTooltip() {
    const GameBoardState* game = GameBoardState::Instance();
    PlayerEquipmentInventoryUIController* panel = playerEquipmentInventoryUIController;
    if (!game || !game->canTap || !panel) {
        return;
    }
    if (PlayerEquipmentUIMenuController* open = panel->tooltipMenu) {
        // A tooltip already open for the same item is kept rather than closed and spawned again.
        if (open->equipmentToDisplay.equipmentItem == equipment.equipmentItem) {
            return;
        }
        // Closing the old one first keeps the panel to one tooltip at a time.
        open->Close();
        panel->tooltipMenu = nullptr;
    }
    auto* menu = platform::ObjectPool::Get("Game").Spawn<PlayerEquipmentUIMenuController>(
        "PlayerEquipmentUIMenu");
    if (!menu) {
        return;
    }
    // Stored on the panel so that the release, or a press on another icon, can find and close it.
    panel->tooltipMenu = menu;
    menu->StartRoutine(menu->CoDisplay(equipment), "CoDisplay");
}

// Closes whichever tooltip the panel holds, and does nothing if there is none.
void PlayerEquipmentInventoryUIItemController::RemoveEquipmentTooltip() {
    PlayerEquipmentInventoryUIController* panel = playerEquipmentInventoryUIController;
    if (panel && panel->tooltipMenu) {
        panel->tooltipMenu->Close();
        panel->tooltipMenu = nullptr;
    }
}

void PlayerEquipmentInventoryUIItemController::OnDespawned() {
    // Keeps a press that was still held when the panel was rebuilt from reaching the icon's next
    // use.
    pressed = false;
}
