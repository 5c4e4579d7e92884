#pragma once

#include "data/EquipmentUnlockData.h"
#include "platform/SceneObject.h"

namespace platform {
class RichText;
class Sprite;
}  // namespace platform

// The unlock task of one locked item with its experience bar.
class CharacterSelectionMenuLockedStateUIController : public platform::SceneObject {
public:
    // The bar's width when the task is complete.
    static constexpr float fullBarWidth = 380;

    CharacterSelectionMenuLockedStateUIController()
        : platform::SceneObject("CharacterSelectionMenuLockedStateUIController") {}
    void Awake() override;

    // Rich texts: the experience icon and the task's own icons are drawn inline.
    platform::RichText* progressText = nullptr;
    platform::RichText* taskText = nullptr;
    platform::RichText* taskRewardText = nullptr;
    platform::Sprite* progressBar = nullptr;
    // The task text is struck through (a completed task).
    bool taskStruckThrough = false;
    // The shown item's task (None until the panel is filled).
    Equipment::EquipmentItem shownItem = Equipment::EquipmentItem::None;

    void Setup(const EquipmentUnlockData& equipmentUnlockData);
};
