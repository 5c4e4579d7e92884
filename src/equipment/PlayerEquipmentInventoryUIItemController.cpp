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

constexpr float kSpacing = PlayerEquipmentInventoryUIController::slotSpacing;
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
            shapeType = row->equipmentItemShapeType;
        }
    }
    record_json::CellGrid cells{};
    for (const auto& shape : GridItemGenerator::itemShapes()) {
        if (shape.itemShapeType == shapeType) {
            for (std::size_t y = 0; y < 3; ++y) {
                for (std::size_t x = 0; x < 3; ++x) {
                    cells[x][y] = shape.shape[y * 3 + x];
                }
            }
        }
    }
    return cells;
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
    pressed = false;
    const record_json::CellGrid cells = CellsOf(equipment);
    int minX = 2, maxX = 0, minY = 2, maxY = 0;
    bool any = false;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0) {
                any = true;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (!any) {
        minX = maxX = minY = maxY = 1;
    }
    // The icon stands on the template's centre; the picture covers the shape around it.
    const platform::Vector2 size{kSpacing * static_cast<float>(maxX - minX + 1),
                                 kSpacing * static_cast<float>(maxY - minY + 1)};
    const platform::Vector3 centre{kSpacing * (static_cast<float>(minX + maxX) / 2 - 1),
                                   -kSpacing * (static_cast<float>(minY + maxY) / 2 - 1), 0};
    float side = std::min(size.x, size.y);
    icon->size = {side, side};
    if (const platform::Texture* texture = icon->texture;
        texture && texture->width() > 0 && texture->height() > 0) {
        const float aspect =
            static_cast<float>(texture->width()) / static_cast<float>(texture->height());
        icon->size = size.x / size.y > aspect ? platform::Vector2{size.y * aspect, size.y}
                                              : platform::Vector2{size.x, size.x / aspect};
    }
    icon->localPosition = centre;
    button->localPosition = centre;
    button->SetSize(size);
}

void PlayerEquipmentInventoryUIItemController::Update() {
    const platform::Input& input = platform::Input::Get();
    if (input.GetMouseButtonDown(0)) {
        const platform::Vector3 at = input.mouseWorldPosition();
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
        if (open->equipmentToDisplay.equipmentItem == equipment.equipmentItem) {
            return;
        }
        open->Close();
        panel->tooltipMenu = nullptr;
    }
    auto* menu = platform::ObjectPool::Get("Game").Spawn<PlayerEquipmentUIMenuController>(
        "PlayerEquipmentUIMenu");
    if (!menu) {
        return;
    }
    panel->tooltipMenu = menu;
    menu->StartRoutine(menu->CoDisplay(equipment), "CoDisplay");
}

void PlayerEquipmentInventoryUIItemController::RemoveEquipmentTooltip() {
    PlayerEquipmentInventoryUIController* panel = playerEquipmentInventoryUIController;
    if (panel && panel->tooltipMenu) {
        panel->tooltipMenu->Close();
        panel->tooltipMenu = nullptr;
    }
}

void PlayerEquipmentInventoryUIItemController::OnDespawned() {
    pressed = false;
}
