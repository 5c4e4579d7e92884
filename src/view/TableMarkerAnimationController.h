#pragma once

#include <cstdint>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
}  // namespace platform

// The board's table: planks in the tavern's wood with the tavern's mark burnt into the middle,
// which burns in when the table is laid.
class TableMarkerAnimationController : public platform::SceneObject {
public:
    explicit TableMarkerAnimationController(std::int32_t tavernNumber = 0);

    platform::Sprite* tableTop = nullptr;
    platform::Sprite* marker = nullptr;
    std::int32_t tavernNumber = 0;

    void Awake() override;
    // The mark darkens in over a second and a half.
    platform::Routine CoBurnIn();
};
