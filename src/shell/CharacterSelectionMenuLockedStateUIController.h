#pragma once

#include "data/EquipmentUnlockData.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
class Text;
}  // namespace platform

// The unlock task of one locked item with its experience bar.
class CharacterSelectionMenuLockedStateUIController : public platform::SceneObject {
public:
    // The bar's width when the task is complete.
    static constexpr float fullBarWidth = 380;

    CharacterSelectionMenuLockedStateUIController()
        : platform::SceneObject("CharacterSelectionMenuLockedStateUIController") {}
    void Awake() override;

    platform::Text* progressText = nullptr;
    platform::Text* taskText = nullptr;
    platform::Text* taskRewardText = nullptr;
    platform::Sprite* progressBar = nullptr;
    // The task text is struck through (a completed task).
    bool taskStruckThrough = false;

    void Setup(const EquipmentUnlockData& equipmentUnlockData);
};
