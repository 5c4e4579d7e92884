#pragma once

#include <cstdint>
#include <string>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class RichText;
class Sprite;
class Text;
}  // namespace platform

// The banner that slides in for a quest outcome (and for unlock tasks and achievements).
class TavernQuestNotificationController : public platform::SceneObject {
public:
    TavernQuestNotificationController();

    std::string questText;
    std::string questDescText;
    // The canvas's sorting order; the completion animation's sprite draws above it.
    std::int32_t canvasSortingOrder = 300;
    bool isDone = false;
    platform::SceneObject* questCompleteAnim = nullptr;
    // The animation last played on questCompleteAnim; empty when none was.
    std::string playedAnimation;

    // What the banner draws, at the layout's own scale.
    platform::SceneObject* canvas = nullptr;
    platform::Sprite* panel = nullptr;
    platform::Text* headline = nullptr;
    platform::RichText* description = nullptr;

    platform::Routine CoDisplay(std::string questTextText, std::string questDescTextText,
                                bool isCompleted);
};
