#pragma once

#include <cstdint>

#include "platform/SceneObject.h"

// Asks before a run starts without a chosen starting variant although one is unlocked:
// continue with the class item alone, or go back.
class EquipmentWarningMenu : public platform::SceneObject {
public:
    EquipmentWarningMenu() : platform::SceneObject("EquipmentWarningMenu") {}
    void Awake() override;
    void Update() override;

    bool isDone = false;
    bool canContinue = false;

    void Setup();
    // The continue button.
    void StartAdventure();
    // The cancel button.
    void Close();

private:
    void Finish(bool continueRun);
    bool isOpen = false;
    std::int64_t openedFrame = -1;
};
