#pragma once

#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

namespace platform {
class Sprite;
class Text;
}  // namespace platform

// Tells the player, for a few seconds at the top of the view, that a save of their progress
// failed (a full disk, a folder without access). The store tries again at the next save point;
// the notice shows again for each save that fails.
class SaveProblemNotice : public platform::SceneObject,
                          public platform::SingleInstance<SaveProblemNotice> {
public:
    static constexpr float shownSeconds = 5.0f;

    SaveProblemNotice() : platform::SceneObject("SaveProblemNotice") {}
    void Awake() override;
    void Update() override;

    bool isShown() const;

    platform::Sprite* panel = nullptr;
    platform::Text* message = nullptr;

private:
    void Show();

    int failuresSeen = 0;
    double hideAt = 0;
};
