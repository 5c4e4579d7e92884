#pragma once

#include <string>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
class Text;
}  // namespace platform

// The congratulation card of the end screen: it slides down from the top, shows its seal and
// slides away again.
class EndScreenNotificationController : public platform::SceneObject {
public:
    EndScreenNotificationController() : platform::SceneObject("EndScreenNotification") {}
    void Awake() override;

    platform::Text* questText = nullptr;
    platform::Text* questDescText = nullptr;
    platform::SceneObject* canvas = nullptr;
    bool isDone = false;
    // The seal that is stamped on the card.
    platform::Sprite* questCompleteAnim = nullptr;

    // Shows the card under the anchor and destroys it when it has gone again.
    platform::Routine CoDisplay(std::string questTextText, std::string questDescTextText,
                                platform::SceneObject* anchor);
};
