#pragma once

#include <cstdint>
#include <memory>

#include "data/RunEnumerations.h"
#include "online/GameState.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

class PersistentDataManager;

// The prompt that offers a stored run of the current mode before a new one is started:
// continue it, or abandon it. On the main screen it offers continuing only.
class SaveGameMenuController : public platform::SceneObject {
public:
    SaveGameMenuController() : platform::SceneObject("SaveGameMenuController") {}

    void Awake() override;
    void Update() override;

    // False while the prompt is open; set by abandon and by closing, never by continue (which
    // leaves the scene).
    bool isDone = false;

    platform::Sprite* canvas = nullptr;
    platform::Text* descText = nullptr;
    platform::Text* continueButtonText = nullptr;
    platform::Text* cancleButtonText = nullptr;
    platform::Button* continueButton = nullptr;
    platform::Button* cancleButton = nullptr;
    platform::Sprite* shadow = nullptr;

    void Setup();
    void MoveToLayer(int layer);
    // Resumes the stored run of the current mode.
    void Continue();
    // Abandons it.
    void Cancle();
    // Leaves without a choice (the back key).
    void Close();

    // The scene that continuing the current mode's stored run opens; empty for a mode without
    // stored runs.
    static std::string ContinueScene(const PersistentDataManager& progress);
    // A stored snapshot of a run inside a tavern (an emptied one does not count).
    static bool HoldsRunSnapshot(const std::shared_ptr<GameState>& snapshot);

private:
    void StopIntroMusic();
    void Hide();
    bool isOpen = false;
    // Keys of the frame it opened in belong to what opened it.
    std::int64_t openedFrame = -1;
};
