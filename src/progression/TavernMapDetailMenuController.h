#pragma once

#include <functional>

#include "data/Tavern.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
}  // namespace platform

class TavernMapItemController;

// The popup that holds a tavern's detail card ("TavernMapDetailMenu", the name the back key
// looks for). It slides in over the map and away again when closed.
class TavernMapDetailMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "TavernMapDetailMenu";
    // The card's size in the layout units of the map and the hub.
    static constexpr platform::Vector2 panelSize{1120, 1800};

    TavernMapDetailMenuController();
    void Awake() override;

    Tavern tavern;
    bool isDone = false;
    // Set by the weekly hub before a weekly Setup.
    std::int32_t weekIndex = 1;
    bool canPlayThisTavern = true;
    std::function<void()> weeklyPlay;

    platform::Sprite* shadow = nullptr;
    platform::Sprite* panel = nullptr;
    platform::Button* closeButton = nullptr;
    TavernMapItemController* tavernMapItem = nullptr;

    void Setup(bool isWeekly);
    void Close();
    void MoveToLayer(int layer);
};
