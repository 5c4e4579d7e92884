#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

// The companion's bubble that asks the player to discover one tavern, or two after the first
// tavern of a run. A tap takes it away.
class TavernDiscoverMenuController : public platform::SceneObject {
public:
    // Where the bubble stands from the companion, in the map's units.
    static constexpr platform::Vector3 offsetFromCompanion{450, 160, 0};

    TavernDiscoverMenuController();
    void Awake() override;

    platform::Button* tapArea = nullptr;
    platform::Sprite* bubble = nullptr;
    platform::Text* descText = nullptr;
    bool isClosing = false;

    void Setup(platform::SceneObject* asselAnchor);
    void Close();
    void MoveToLayer(int layer);
};
