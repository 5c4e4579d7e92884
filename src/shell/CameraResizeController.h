#pragma once

#include "platform/Math.h"
#include "platform/NamedEnum.h"
#include "platform/SceneObject.h"

// clang-format off
#define TW_ANCHOR_POSITION_LIST(X) \
    X(top)                         \
    X(center)
// clang-format on

// Fits the camera to the window: the reference picture (1280 by 2272, portrait) shows whole
// in height on every screen up to a height/width ratio of 1.9, and whole in width on taller
// ones. An anchor at the top keeps to the top edge of the picture.
class CameraResizeController : public platform::SceneObject {
public:
    TW_ENUM_DECLARE(AnchorPosition, TW_ANCHOR_POSITION_LIST)

    static constexpr float referenceWidth = 1280;
    static constexpr float referenceHeight = 2272;
    static constexpr float tallScreenRatio = 1.9f;
    static constexpr float viewportAspect = 16.0f / 9.0f;

    CameraResizeController() : platform::SceneObject("CameraResizeController") {}

    platform::SceneObject* Anchor = nullptr;
    AnchorPosition anchorPosition = AnchorPosition::top;

    void Awake() override;
    void Start() override;

    // The camera rule on the window as it is now.
    void ScaleCamera();
    // The bar rule for a 16:9 picture, written to the log (the game draws without bars).
    platform::Rect ScaleViewport() const;

    // Half the visible height, in units of the reference picture.
    static float OrthographicSizeFor(float width, float height);
    // The same in the units the game's views are laid out in.
    static float ViewSizeFor(float width, float height);
    // The part of the window a picture of the target aspect takes, with bars above and below
    // or left and right: x, y, width, height from 0 to 1.
    static platform::Rect ViewportFor(float width, float height, float targetAspectRatio);
    // Fits the App's camera by the rule.
    static void FitMainCamera();
};
