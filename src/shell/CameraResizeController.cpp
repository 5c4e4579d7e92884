/*
 * Works out how much of the game the camera shows from the window's size in pixels. ScaleCamera
 * and FitMainCamera both take their size from ViewSizeFor, which converts the result of
 * OrthographicSizeFor from reference units to view units; ScaleCamera also moves a top anchor.
 * Awake makes the anchor that Start then places, so it has to run first. ScaleViewport only
 * computes and logs a rectangle and leaves the camera alone.
 */
#include "shell/CameraResizeController.h"

#include <algorithm>

#include "platform/App.h"
#include "platform/Log.h"
#include "shell/LoadManager.h"
#include "view/UIUtility.h"

namespace {

// The game's views are laid out in units of UIUtility's view, a scaled copy of the reference
// picture.
constexpr float kReferenceToView = UIUtility::viewHeight / CameraResizeController::referenceHeight;

}  // namespace

// A 1080 by 1920 window has ratio 1.78 and gets 1136, half the reference height. A 1080 by 2400
// window has ratio 2.22 and gets about 1422, which keeps the full 1280 across. The lower bound of
// 1 avoids dividing by a zero width.
float CameraResizeController::OrthographicSizeFor(float width, float height) {
    const float ratio = height / std::max(width, 1.0f);
    return ratio < tallScreenRatio ? referenceHeight / 2 : ratio * referenceWidth * 0.5f;
}

float CameraResizeController::ViewSizeFor(float width, float height) {
    return OrthographicSizeFor(width, height) * kReferenceToView;
}

// Scale is the window's aspect over the target's. For 720 by 1280 against 16:9 it is about 0.316,
// so the picture takes the full width and 0.316 of the height, starting at 0.342. From 1 upwards
// the bars go left and right instead.
platform::Rect CameraResizeController::ViewportFor(float width, float height,
                                                   float targetAspectRatio) {
    const float scale = (width / std::max(height, 1.0f)) / targetAspectRatio;
    if (scale < 1) {
        return {0, (1 - scale) / 2, 1, scale};
    }
    return {(1 - 1 / scale) / 2, 0, 1 / scale, 1};
}

void CameraResizeController::FitMainCamera() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        return;
    }
    platform::Camera& camera = app->camera();
    camera.orthographicSize = ViewSizeFor(static_cast<float>(camera.pixelWidth()),
                                          static_cast<float>(camera.pixelHeight()));
}

void CameraResizeController::Awake() {
    // An anchor assigned beforehand is kept, with its own scale.
    if (!Anchor) {
        Anchor = CreateChild<platform::SceneObject>("Anchor");
        // The anchor counts in units of the reference picture.
        Anchor->localScale = {kReferenceToView, kReferenceToView, 1};
    }
}

void CameraResizeController::Start() {
    // Goes first, so that the screen offset is applied to an anchor already at its height.
    ScaleCamera();
    if (Anchor) {
        UIUtility::SetScreenOffset(*Anchor);
    }
}

void CameraResizeController::ScaleCamera() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        return;
    }
    platform::Camera& camera = app->camera();
    const auto width = static_cast<float>(camera.pixelWidth());
    const auto height = static_cast<float>(camera.pixelHeight());
    const float size = ViewSizeFor(width, height);
    camera.orthographicSize = size;
    const LoadManager* loader = LoadManager::Instance();
    if (!loader || loader->GetCurrentScene() == "SplashScene") {
        platform::Log::Message("Screen resolution of {}/{} with a ratio of {}", camera.pixelWidth(),
                               camera.pixelHeight(), height / std::max(width, 1.0f));
    }
    if (Anchor && anchorPosition == AnchorPosition::top) {
        // The orthographic size is half the visible height, which is the distance from the middle
        // of the view to its top edge.
        Anchor->localPosition.y = size;
    }
}

platform::Rect CameraResizeController::ScaleViewport() const {
    float width = 720;
    float height = 1280;
    if (platform::App* app = platform::App::Instance()) {
        width = static_cast<float>(app->camera().pixelWidth());
        height = static_cast<float>(app->camera().pixelHeight());
    }
    const platform::Rect viewport = ViewportFor(width, height, viewportAspect);
    platform::Log::Message("window: {} target: {} -> scale: {}", width / std::max(height, 1.0f),
                           viewportAspect, (width / std::max(height, 1.0f)) / viewportAspect);
    return viewport;
}
