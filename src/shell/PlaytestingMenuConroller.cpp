/*
 * Builds a modal notice with link buttons and keeps it from opening to closing. Awake makes the
 * widgets, leaving the headline, privacy and continue texts blank, and Setup fills these through
 * the pointers Awake stored, so Awake has to come first. Setup then slides the notice in. The
 * continue button and the Return key both end in Close, which slides it out and raises isDone for
 * whoever opened it.
 */
#include "shell/PlaytestingMenuConroller.h"

#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Url.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {
constexpr int kNoticeOrder = 201;
constexpr platform::Vector2 kNoticeSize{1100, 900};
}  // namespace

void PlaytestingMenuConroller::Awake() {
    using namespace menu_widgets;
    // The blocker sits at 200, one below the canvas at 201, while the texts and buttons are made
    // at 203.
    MakeBlocker(*this, {0, 0, 0, 0.55f}, kNoticeOrder - 1);
    canvas = MakePanel(*this, "canvas", {}, kNoticeSize, kNoticeOrder);
    headlineText = MakeText(*canvas, "headlineText", {0, 250, 0}, 54, kNoticeOrder + 2);
    headlineText->wrapWidth = kNoticeSize.x - 100;
    auto* privacy = MakeButton(
        *canvas, "privacyButton", {0, 20, 0}, {620, 120}, "", 46, kNoticeOrder + 2,
        [this] { Privacy(); }, "menuButton");
    privacyButtonText = privacy->label();
    MakeButton(
        *canvas, "discordButton", {-250, -150, 0}, {300, 100}, "Discord", 40, kNoticeOrder + 2,
        [this] { Discord(); }, "menuButton");
    MakeButton(
        *canvas, "emailButton", {250, -150, 0}, {300, 100}, "E-mail", 40, kNoticeOrder + 2,
        [this] { Email(); }, "menuButton");
    auto* next = MakeButton(
        *canvas, "continueButton", {0, -320, 0}, {520, 130}, "", 50, kNoticeOrder + 2,
        [this] { Close(); }, "menuButton");
    next->SetColors(kAccentButtonColor, kTextColor);
    continueButtonText = next->label();
}

void PlaytestingMenuConroller::Setup() {
    headlineText->text = MenuText("privacy.headline");
    continueButtonText->text = MenuText("button.continue");
    privacyButtonText->text = MenuText("button.privacypolicy");
    localPosition = {0, UIUtility::hiddenMenuHeight, 0};
    // MoveToLayer adds 1, so passing 200 puts the canvas back at 201, the order Awake gave it.
    MoveToLayer(kNoticeOrder - 1);
    isOpen = true;
    openedFrame = platform::Time::frameCount();
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true), "CoToggleDisplay");
}

void PlaytestingMenuConroller::MoveToLayer(int layer) {
    canvas->sortingOrder = layer + 1;
}

void PlaytestingMenuConroller::Close() {
    // The button and the Return key can both arrive for one closing; the second call stops here
    // and starts no second slide.
    if (!isOpen) {
        return;
    }
    isOpen = false;
    // Set as the slide out begins, not when it ends, so a waiting caller goes on while the notice
    // is still moving.
    isDone = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true), "CoToggleDisplay");
}

void PlaytestingMenuConroller::Privacy() {
    platform::OpenUrl(privacyAddress);
}

void PlaytestingMenuConroller::Discord() {
    platform::OpenUrl(communityAddress);
}

void PlaytestingMenuConroller::Testflight() {
    platform::OpenUrl(betaTestAddress);
}

void PlaytestingMenuConroller::Email() {
    platform::OpenUrl(feedbackAddress);
}

void PlaytestingMenuConroller::Update() {
    if (isOpen && openedFrame != platform::Time::frameCount() &&
        platform::Input::Get().GetKeyDown(platform::Input::Key::Return)) {
        Close();
    }
}
