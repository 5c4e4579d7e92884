/*
 * Builds an information panel with a backdrop, shadow, headline and scroll holder, and shows or
 * hides it. Setup places the panel at y 3000 and on layer 200, then leaves the showing to
 * UIUtility::CoToggleDisplay while the shadow fades on its own. Close calls the same helper with
 * the first two flags swapped.
 */
#include "tutorial/TutorialMenuController.h"

#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "view/UIUtility.h"

TutorialMenuController::TutorialMenuController() : platform::SceneObject("TutorialMenu") {
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->size = {480, 640};
    shadow->localPosition = {6, -8, 0};
    shadow->SetColor({0, 0, 0, 0});
    bg = CreateChild<platform::Sprite>("bg");
    bg->size = {480, 640};
    bg->SetColor({0.96f, 0.91f, 0.80f, 1});
    headlineText = CreateChild<platform::Text>("headlineText");
    headlineText->localPosition = {0, 280, 0};
    headlineText->SetColor({0.22f, 0.14f, 0.09f, 1});
    scrollUI = CreateChild<platform::SceneObject>("scrollUI");
    canvases.push_back(scrollUI);
}

void TutorialMenuController::MoveToLayer(int layer) {
    bg->sortingOrder = layer;
    shadow->sortingOrder = layer - 1;
    headlineText->sortingOrder = layer + 1;
    for (platform::SceneObject* canvas : canvases) {
        canvas->sortingOrder = layer + 1;
    }
}

void TutorialMenuController::Setup() {
    SetPosition({0, 3000, 0});
    // Follows SetPosition so that the panel ends at its parent's depth, whatever local z that call
    // produced.
    localPosition.z = 0;
    shadow->SetAlpha(0);
    MoveToLayer(200);
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
    platform::Tween::Fade(shadow, 0.5f, 0.1f).SetEase(platform::Ease::OutSine);
}

void TutorialMenuController::Close() {
    platform::Tween::Fade(shadow, 0, 0.1f).SetEase(platform::Ease::OutSine);
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true));
}
