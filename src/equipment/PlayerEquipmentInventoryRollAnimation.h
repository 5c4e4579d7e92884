#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class ParticleEmitter;
class Sprite;
}  // namespace platform

class EquipmentMenuController;

// The roll over the equipment grid of the equipment view: it unrolls downward when the view
// opens, uncovering the grid, and rolls up over it again when the view closes. Its heights are
// those of the original layout (918 at the grid's top edge, -1075 at its bottom edge), kept in a
// space scaled onto the grid.
class PlayerEquipmentInventoryRollAnimation : public platform::SceneObject {
public:
    static constexpr float topHeight = 918;
    static constexpr float bottomHeight = -1075;

    explicit PlayerEquipmentInventoryRollAnimation(EquipmentMenuController* menu);

    EquipmentMenuController* equipmentMenuController = nullptr;
    // The layout's own space over the grid; rollAnchor moves in it.
    platform::SceneObject* rollSpace = nullptr;
    platform::SceneObject* rollAnchor = nullptr;
    platform::Sprite* roll = nullptr;
    // Covers the grid below the roll.
    platform::Sprite* depthMask = nullptr;
    // Puffs of dust along the roll as it lands.
    platform::SceneObject* rollSmoke = nullptr;
    // The sprite roll shows: "playerInventoryRoll0", "1" or "2".
    std::string rollSprite;
    int smokePlayed = 0;

    // Lays the roll over the grid area (centre and size in the menu's space), closed.
    void PlaceOver(platform::Vector3 centre, platform::Vector2 size);
    platform::Routine CoOpenRoll();
    platform::Routine CoCloseRoll();
    void MoveToLayer(int layer);

    // Keeps the mask between the roll and the grid's bottom edge.
    void Update() override;

private:
    void ShowRoll(const char* spriteName, float y);
    void PlaySmoke();
    std::vector<platform::ParticleEmitter*> smokePuffs;
    platform::Vector2 areaSize{1, 1};
    float scale = 1;
};
