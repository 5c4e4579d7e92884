#pragma once

#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"

#define TW_TOOL_TIP_TYPE_LIST(X) X(book, 0) X(sword, 1)

// The icon that grows under a holding finger: a sword when the hold will confirm the turn, a
// book when it will open the card's details.
class TurnConfirmIconController : public platform::SceneObject {
public:
    TW_ENUM_VALUED_DECLARE(ToolTipType, TW_TOOL_TIP_TYPE_LIST)

    TurnConfirmIconController();

    platform::Sprite* dot = nullptr;
    platform::Sprite* ring = nullptr;
    platform::Sprite* tooltipBook = nullptr;
    platform::Sprite* tooltipSword = nullptr;
    platform::Sprite* swordParticles = nullptr;

    // The variant shown by the last Display.
    ToolTipType shownType = ToolTipType::book;
    // The sword's "confirm" animation was played.
    bool confirmAnimationPlayed = false;

    void Display(ToolTipType toolTipType);
    // The icon's parts at layer + 1, its particles at layer + 2.
    void MoveToLayer(int layer);
    // Starts CoCancel.
    void Cancel();
    // Stops the icon's sounds and returns it to the pool.
    platform::Routine CoCancel();

    void OnSpawned() override;
};
