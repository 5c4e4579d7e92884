#pragma once

#include <cstdint>
#include <string_view>

#include "platform/SceneObject.h"

namespace platform {
class Sprite;
class Text;
}  // namespace platform

// The privacy notice that every player sees once on the main screen: it links to the privacy
// policy and the community pages and reports isDone when the player closes it.
class PlaytestingMenuConroller : public platform::SceneObject {
public:
    // Where the link buttons lead.
    static constexpr std::string_view privacyAddress = "https://tarnwick.example/privacy";
    static constexpr std::string_view communityAddress = "https://tarnwick.example/community";
    static constexpr std::string_view betaTestAddress = "https://tarnwick.example/beta";
    static constexpr std::string_view feedbackAddress = "https://tarnwick.example/feedback";

    PlaytestingMenuConroller() : platform::SceneObject("PlaytestingMenuConroller") {}
    void Awake() override;
    void Update() override;

    platform::Text* headlineText = nullptr;
    platform::Sprite* canvas = nullptr;
    platform::Text* continueButtonText = nullptr;
    platform::Text* privacyButtonText = nullptr;
    bool isDone = false;

    void Setup();
    void Close();
    void MoveToLayer(int layer);
    void Privacy();
    void Discord();
    void Testflight();
    void Email();

private:
    bool isOpen = false;
    // Keys of the frame it opened in belong to what opened it.
    std::int64_t openedFrame = -1;
};
