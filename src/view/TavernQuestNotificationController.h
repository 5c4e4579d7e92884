#pragma once

#include <cstdint>
#include <string>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

// The banner that slides in for a quest outcome (and for unlock tasks and achievements).
class TavernQuestNotificationController : public platform::SceneObject {
public:
    TavernQuestNotificationController() : platform::SceneObject("TavernQuestNotification") {}

    std::string questText;
    std::string questDescText;
    // The canvas's sorting order; the completion animation's sprite draws above it.
    std::int32_t canvasSortingOrder = 300;
    bool isDone = false;
    platform::SceneObject* questCompleteAnim = nullptr;
    // The animation last played on questCompleteAnim; empty when none was.
    std::string playedAnimation;

    platform::Routine CoDisplay(std::string questTextText, std::string questDescTextText,
                                bool isCompleted);
};
