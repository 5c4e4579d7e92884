/*
 * Builds the congratulation card and plays its single showing, ending with its own destruction.
 * Awake creates the texts and the seal that CoDisplay fills and animates, so it has to run first.
 * CoDisplay is one routine whose waits set the pace: 0.5 + 0.5 + 3 + 0.6, about 4.6 seconds in
 * all.
 */
#include "shell/EndScreenNotificationController.h"

#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "shell/MenuWidgets.h"

using namespace menu_widgets;

void EndScreenNotificationController::Awake() {
    canvas = CreateChild<platform::SceneObject>("canvas");
    MakePanel(*canvas, "card", {0, 0, 0}, {900, 360}, 300);
    questText = MakeText(*canvas, "questText", {0, 90, 0}, 64, 301);
    questText->bold = true;
    questDescText = MakeText(*canvas, "questDescText", {0, -40, 0}, 40, 301);
    questDescText->wrapWidth = 780;
    questDescText->centreLines = true;
    // Starts with alpha 0, so the seal stays unseen until CoDisplay fades it in.
    questCompleteAnim = MakeSprite(*canvas, "questCompleteAnim", {360, 120, 0}, {120, 120},
                                   {0.85f, 0.20f, 0.15f, 0}, 305);
    questCompleteAnim->localRotation = 20;
}

platform::Routine EndScreenNotificationController::CoDisplay(std::string questTextText,
                                                             std::string questDescTextText,
                                                             platform::SceneObject* anchor) {
    questText->text = std::move(questTextText);
    questDescText->text = std::move(questDescTextText);
    if (anchor) {
        SetParent(anchor);
    }
    // Set after the change of parent, because the position is local to the anchor.
    localPosition = {0, 700, 0};
    co_await platform::Tween::LocalMove(this, {0, 0, -1}, 0.5f).SetEase("InOutSine");
    AudioManager::Play(AudioManager::SoundEvent::TooltipMenuAppear);
    co_await platform::WaitForSeconds{0.5f};
    AudioManager::Play(AudioManager::SoundEvent::BottlePourEnd);
    // The seal is stamped: it lands from larger and shows.
    questCompleteAnim->localScale = {1.8f, 1.8f, 1};
    // Neither tween is awaited: both run side by side and end well within the 3 seconds the card
    // stays up.
    platform::Tween::Scale(questCompleteAnim, platform::Vector3{1, 1, 1}, 0.25f).SetEase("OutBack");
    platform::Tween::Fade(questCompleteAnim, 1, 0.2f);
    co_await platform::WaitForSeconds{3};
    platform::Tween::LocalMove(this, {0, 700, -1}, 0.5f).SetEase("InSine");
    // Outlasts the 0.5 second slide by 0.1, so the movement has ended before the card is
    // destroyed.
    co_await platform::WaitForSeconds{0.6f};
    isDone = true;
    platform::Destroy(this);
}
