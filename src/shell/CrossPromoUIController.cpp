/*
 * Builds the panel's widgets in Awake, then Display fits them to the screen, starts the list
 * download and slides the panel in while the download runs. The reply goes to ShowList, which
 * parses it and creates a row for each record, handing over the shared downloader for the icons;
 * LayoutRows then places the rows and sets the scroll range. Close slides the panel out, gives the
 * main screen its buttons back and destroys the object. Awake has to come before Display, which
 * adjusts the widgets in place.
 */
#include "shell/CrossPromoUIController.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/Url.h"
#include "shell/CrossPromoDownloader.h"
#include "shell/CrossPromoGameListItemController.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

using namespace menu_widgets;
using platform::Vector3;

namespace {
constexpr float kPanelWidth = 1200;
constexpr float kListHeight = 1500;
constexpr float kTallCut = 120;
constexpr float kHeadHeight = 260;
constexpr float kRowPitch = 240;
// The panel's own buttons stay on while the screen's "button" ones are off.
constexpr const char* kPanelTag = "crosspromo";
}  // namespace

CrossPromoUIController::CrossPromoUIController() : platform::SceneObject("CrossPromoUI") {}

CrossPromoUIController::~CrossPromoUIController() = default;

float CrossPromoUIController::HiddenHeight() {
    return UIUtility::GetScreenOffset() + UIUtility::referenceHeight;
}

float CrossPromoUIController::HeadCut(float screenRatio) {
    return screenRatio >= 1.9f ? kTallCut : 0;
}

// A lowered head takes its drop out of the list, and the screen offset adds to it: ratio 2.0 with
// offset 200 gives 1500 - 120 + 200 = 1580, while ratio 1.78 with offset 0 leaves 1500.
float CrossPromoUIController::ListHeight(float screenRatio, float screenOffset) {
    return kListHeight - HeadCut(screenRatio) + screenOffset;
}

void CrossPromoUIController::Awake() {
    canvas = CreateChild<platform::SceneObject>("canvas");
    // The dimming plate is also a touch target much larger than the 1200 wide panel, so it takes
    // the taps that fall beside the panel.
    bottomBg = MakeSprite(*canvas, "bottomBg", {0, 0, 0}, {3000, 3400}, {0, 0, 0, 0.6f}, 300);
    bottomBg->raycastTarget = true;
    bottomBg->hitSize = {3000, 3400};
    topBg = MakeSprite(*canvas, "topBg", {0, 0, 0}, {kPanelWidth, 2000}, kPanelColor, 301);
    border =
        MakeSprite(*canvas, "border", {0, 0, 0}, {kPanelWidth + 24, 2024}, kPanelEdgeColor, 300);
    topOverlay = canvas->CreateChild<platform::SceneObject>("topOverlay");
    topOverlay->localPosition = {0, 880, 0};
    portait =
        MakeSprite(*topOverlay, "portait", {-470, 0, 0}, {150, 150}, {0.85f, 0.35f, 0.30f, 1}, 302);
    platform::Text* title =
        MakeText(*topOverlay, "title", {0, 0, 0}, 72, 315, MenuText("crosspromo.title"));
    title->bold = true;
    texts.push_back(title);
    auto* close = MakeButton(
        *topOverlay, "closeButton", {500, 0, 0}, {130, 110}, "X", 56, 312, [this] { Close(); },
        kPanelTag);
    close->SetColors(kAccentButtonColor, kTextColor);
    divider.push_back(MakeSprite(*topOverlay, "divider", {0, -110, 0}, {kPanelWidth - 80, 8},
                                 kPanelEdgeColor, 304));

    scrollUI = canvas->CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->vertical = true;
    scrollUI->horizontal = false;
    scrollUI->clipsChildren = true;
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    statusText = MakeText(*canvas, "statusText", {0, 0, 0}, 44, 315, {}, kDimTextColor);
    texts.push_back(statusText);

    auto* newsletter = MakeButton(
        *canvas, "newsletterButton", {-280, -880, 0}, {480, 120}, MenuText("crosspromo.newsletter"),
        44, 312, [this] { Newsletter(); }, kPanelTag);
    auto* community = MakeButton(
        *canvas, "communityButton", {280, -880, 0}, {480, 120}, MenuText("crosspromo.community"),
        44, 312, [this] { Discord(); }, kPanelTag);
    newsletter->SetColors(kButtonColor, kTextColor);
    community->SetColors(kButtonColor, kTextColor);
    divider.push_back(
        MakeSprite(*canvas, "divider", {0, -790, 0}, {kPanelWidth - 80, 8}, kPanelEdgeColor, 304));
}

void CrossPromoUIController::Display() {
    name = "CrossPromoUI";
    localPosition = {0, HiddenHeight(), 0};
    const float ratio = UIUtility::GetScreenRatio();
    const float offset = UIUtility::GetScreenOffset();
    const float cut = HeadCut(ratio);
    // This and the resizing below change the current values instead of setting fixed ones, so
    // Display is meant to run once per object; a second run would lower the head again.
    topOverlay->localPosition.y -= cut;
    topBg->size = {topBg->size.x, topBg->size.y - cut + offset};
    const float listHeight = ListHeight(ratio, offset);
    scrollUI->hitSize = {kPanelWidth - 60, listHeight};
    // The list hangs from the head's lower edge, half of kHeadHeight under its centre. At offset 0
    // an uncut head at 880 puts the list's top at 750, its centre at 0 and its bottom at -750.
    // With the cut the head is at 760, the top at 630 and the centre at -60, and the bottom is
    // still -750, above the lower divider at -790.
    scrollUI->localPosition = {0, topOverlay->localPosition.y - kHeadHeight / 2 - listHeight / 2,
                               0};
    statusText->localPosition = {0, scrollUI->localPosition.y + listHeight / 2 - 100, 0};
    statusText->text = MenuText("crosspromo.title") + " ...";
    // Set before the list routine starts, since that routine first tests it and takes null to mean
    // there is no HTTP client.
    downloader = CrossPromoDownloader::Make();
    StartRoutine(CoDisplayGamesList(), "CoDisplayGamesList");
    MoveToLayer(300);
    UIUtility::ToggleButtons(false, "button");
    isOpen = true;
    StartRoutine(CoDisplay(true), "CoDisplay");
}

void CrossPromoUIController::Close() {
    // The flag is not cleared again, so further taps during the slide cannot start a second slide
    // and a second Destroy.
    if (isClosing) {
        return;
    }
    platform::Log::Message("Close");
    isClosing = true;
    isOpen = false;
    StartRoutine(CoDisplay(false), "CoDisplay");
}

void CrossPromoUIController::Newsletter() {
    platform::Log::Message("Newsletter");
    const std::string address = CrossPromoDownloader::NewsletterAddress();
    if (cross_promo::IsHttpsAddress(address)) {
        platform::OpenUrl(address);
    } else {
        platform::Log::Warning("the newsletter address is not https; nothing opened");
    }
}

void CrossPromoUIController::Discord() {
    platform::Log::Message("Discord");
    const std::string address = CrossPromoDownloader::CommunityAddress();
    if (cross_promo::IsHttpsAddress(address)) {
        platform::OpenUrl(address);
    } else {
        platform::Log::Warning("the community address is not https; nothing opened");
    }
}

void CrossPromoUIController::MoveTextToLayer(platform::SceneObject* text, int layer) {
    if (!text) {
        return;
    }
    text->sortingOrder = layer;
    for (const auto& child : text->children()) {
        MoveTextToLayer(child.get(), layer);
    }
}

// Stacks the parts by fixed distances from the base. A base of 300 gives the face 301, the portait
// 302, the dividers 304 and the text 315, the same orders Awake passes. The rows bring their own
// fixed numbers (310 to 315), chosen to fit that base, so a different base needs those changed
// too.
void CrossPromoUIController::MoveToLayer(int layer) {
    bottomBg->sortingOrder = layer;
    topBg->sortingOrder = layer + 1;
    portait->sortingOrder = layer + 2;
    // The frame is a plate under the panel's face, its edge showing around it.
    border->sortingOrder = layer;
    for (platform::Sprite* line : divider) {
        line->sortingOrder = layer + 4;
    }
    for (platform::Text* text : texts) {
        MoveTextToLayer(text, layer + 15);
    }
    canvas->sortingOrder = layer + 10;
}

platform::Routine CrossPromoUIController::CoDisplay(bool isActive) {
    if (isActive) {
        platform::Tween::LocalMove(this, {0, 0, 0}, 0.5f).SetEase("InOutSine");
        co_await platform::WaitForSeconds{0.5f};
        co_return;
    }
    // The wait matches the slide's length, so the panel is off the screen before it is destroyed.
    // Destroy comes last because the routine belongs to the object it removes.
    platform::Tween::LocalMove(this, {0, HiddenHeight(), 0}, 0.5f).SetEase("InSine");
    co_await platform::WaitForSeconds{0.5f};
    UIUtility::ToggleButtons(true, "button");
    platform::Destroy(this);
}

// Fetches the list and shows it or the reason there is none. Each way out sets listDone, on
// failure as on success, so the flag means the attempt is over and not that rows exist.
platform::Routine CrossPromoUIController::CoDisplayGamesList() {
    if (!downloader) {
        platform::Log::Warning("the other games list cannot be fetched: no HTTP client");
        statusText->text = MenuText("crosspromo.empty");
        listDone = true;
        co_return;
    }
    bool replied = false;
    CrossPromoDownloader::Response reply;
    const std::string address =
        CrossPromoDownloader::ServerAddress() + std::string(cross_promo::kListPath);
    if (!cross_promo::IsHttpsAddress(address)) {
        platform::Log::Warning("the game server's address is not https; the list is not fetched");
        statusText->text = MenuText("crosspromo.empty");
        listDone = true;
        co_return;
    }
    // The callback writes to locals of this suspended routine by reference, so it must not run
    // once the routine has been dropped. The wait below keeps them alive until the reply is in.
    downloader->Get(address, cross_promo::kMaxListBytes,
                    [&replied, &reply](CrossPromoDownloader::Response response) {
                        reply = std::move(response);
                        replied = true;
                    });
    co_await platform::WaitUntil{[&replied] { return replied; }};
    if (!reply.ok) {
        platform::Log::Warning("the other games list could not be fetched: {}", reply.error);
        statusText->text = MenuText("crosspromo.empty");
    } else {
        platform::Log::Message("other games list: {} bytes", reply.body.size());
        ShowList(reply.body);
    }
    co_await platform::NextFrame{};
    listDone = true;
}

void CrossPromoUIController::ShowList(std::string_view body) {
    std::string problem;
    crossPromoGameInfo = cross_promo::ParseGameInfo(body, problem);
    if (!crossPromoGameInfo) {
        // A broken list shows an empty panel that says so rather than failing the screen.
        platform::Log::Warning("the other games list is not readable: {}", problem);
        statusText->text = MenuText("crosspromo.broken");
        return;
    }
    // A valid list without games is not an error: it gets the "empty" text, while an unreadable
    // reply gets the "broken" one above.
    statusText->text =
        crossPromoGameInfo->crossPromoGameData.empty() ? MenuText("crosspromo.empty") : "";
    for (const CrossPromoGameData& game : crossPromoGameInfo->crossPromoGameData) {
        // The content object owns the row; rows holds plain pointers for the layout.
        auto* row = scrollUI->content->CreateChild<CrossPromoGameListItemController>();
        rows.push_back(row);
        row->Setup(game, downloader.get());
    }
    LayoutRows();
}

// Rows go down from the top edge of the view, each centred in its own pitch. In a view 1500 high
// the first is at 750 - 120 = 630 and the second at 390; a row is 220 high, which leaves a gap of
// 20.
void CrossPromoUIController::LayoutRows() {
    const float top = scrollUI->hitSize.y / 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->localPosition = {0, top - kRowPitch / 2 - static_cast<float>(i) * kRowPitch, 0};
    }
    const float contentHeight = static_cast<float>(rows.size()) * kRowPitch;
    scrollUI->minY = 0;
    // Only the part that does not fit can be scrolled: 7 rows need 1680, so a 1500 view scrolls by
    // 180, while 6 rows need 1440 and stay still.
    scrollUI->maxY = std::max(0.0f, contentHeight - scrollUI->hitSize.y);
}
