#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "shell/MainScreenDayTimeController.h"

namespace platform {
class SkeletonAnimation;
class Sprite;
}  // namespace platform

// The landscape behind the map, coloured by the local time of day every ten seconds, with the
// day or the night ambience, and the companion sitting on the backpack.
class WorldMapBackgroundController : public platform::SceneObject {
public:
    using Gradient = MainScreenDayTimeController::Gradient;
    static constexpr float passSeconds = 10;
    static constexpr float colorchangeTime = 0.1f;

    WorldMapBackgroundController();
    void Start() override;

    platform::Sprite *vg = nullptr, *vgOverlay = nullptr, *trees = nullptr, *ground = nullptr,
                     *walkingStick = nullptr, *map = nullptr, *backpack = nullptr, *bg1 = nullptr,
                     *bg2 = nullptr, *bg3 = nullptr, *sky = nullptr;
    Gradient skyGradient, woodGradient, bg1Gradient, bg2Gradient, bg3Gradient, vgGradient;
    bool isPlayingNightAmbient = false;
    bool isPlayingDayAmbient = false;
    platform::SceneObject* AsselBackpackAnchor = nullptr;
    platform::SkeletonAnimation* asselAnimation = nullptr;
    int lastDayShare = -1;

    // Draws the layers and sets their gradients.
    void Build();
    platform::Routine CoColorSceneByDaytime();
    // One pass: the colours and the ambience of a share of the day.
    void ColorByDaytime(int dayShare);
};
