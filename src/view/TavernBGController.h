#pragma once

#include <cstdint>
#include <string>

#include "platform/SceneObject.h"

namespace platform {
class Sprite;
}  // namespace platform

// The room behind the tavern's characters: three layers that the camera's parallax moves (the
// far wall, the shelves and sign, the ceiling in front), the floor behind the counter and the
// counter itself. Each of the seven taverns draws it from its own atlas.
class TavernBGController : public platform::SceneObject {
public:
    // The taverns that have a room of their own; any other number shows the first.
    static constexpr std::int32_t tavernCount = 7;

    explicit TavernBGController(std::int32_t tavernNumber = 0);

    // The parallax layers: nearest (vg), middle (mg) and far (bg).
    platform::SceneObject* vg = nullptr;
    platform::SceneObject* mg = nullptr;
    platform::SceneObject* bg = nullptr;
    // The counter the characters stand behind; tall screens lower it.
    platform::SceneObject* table = nullptr;
    // The floor behind the counter; tall screens stretch it over the taller view.
    platform::Sprite* tableBg = nullptr;
    std::int32_t tavernNumber = 0;

    // The atlas of a tavern's pictures.
    static std::string AtlasName(std::int32_t tavernNumber);

    void Awake() override;
    // Fits the floor to tall screens.
    void Start() override;
    // The floor's place and size for a screen of that height/width ratio.
    void FitTableBackground(float screenRatio);

private:
    platform::Sprite* Layer(platform::SceneObject& parent, const char* objectName,
                            const char* spriteName, float width, float height, float y, int order);
    float tableBgRestY = 0;
};
