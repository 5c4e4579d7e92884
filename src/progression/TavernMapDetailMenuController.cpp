/*
 * Builds the shadow, panel, detail card and close button once in Awake, then reuses them for the
 * tavern the caller has stored. Setup copies that tavern into the card, refreshes it and slides
 * the popup in, and Close slides it out. The caller fills the public fields before calling Setup,
 * since later changes to them do not reach the card.
 */
#include "progression/TavernMapDetailMenuController.h"

#include "platform/Button.h"
#include "platform/Sprite.h"
#include "progression/TavernMapItemController.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {

constexpr int kMenuOrder = 201;
constexpr platform::Vector2 kPanelSize = TavernMapDetailMenuController::panelSize;
constexpr platform::Color kCardPaper{0.93f, 0.86f, 0.70f, 1};

}  // namespace

TavernMapDetailMenuController::TavernMapDetailMenuController() : platform::SceneObject(menuName) {}

void TavernMapDetailMenuController::Awake() {
    using namespace menu_widgets;
    shadow = MakeBlocker(*this, {0, 0, 0, 0.5f}, kMenuOrder - 1);
    panel = MakeSprite(*this, "panel", {}, kPanelSize, kPanelEdgeColor, kMenuOrder);
    MakeSprite(*panel, "paper", {}, kPanelSize - platform::Vector2{24, 24}, kCardPaper, kMenuOrder);
    panel->raycastTarget = true;
    panel->hitSize = kPanelSize;
    tavernMapItem = panel->CreateChild<TavernMapItemController>();
    closeButton = MakeButton(
        *panel, "closeButton", {kPanelSize.x / 2 - 90, kPanelSize.y / 2 - 90, 0}, {130, 130},
        "\u2715", 64, kMenuOrder + 2, [this] { Close(); }, "tavernMapDetailButton");
    MoveToLayer(kMenuOrder - 1);
}

void TavernMapDetailMenuController::Setup(bool isWeekly) {
    isDone = false;
    name = menuName;
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    MoveToLayer(kMenuOrder - 1);
    tavernMapItem->tavern = tavern;
    tavernMapItem->tavernMapDetailMenuController = this;
    if (isWeekly) {
        tavernMapItem->weekIndex = weekIndex;
        tavernMapItem->canPlayThisTavern = canPlayThisTavern;
        tavernMapItem->weeklyPlay = weeklyPlay;
    }
    tavernMapItem->UpdateUI(isWeekly);
    StartRoutine(UIUtility::CoToggleDisplay(this, true, true, true), "CoToggleDisplay");
}

void TavernMapDetailMenuController::Close() {
    // The close button and the card's weekly play both end up here, so a second call must not
    // start another slide-out. Setup clears the flag for the next opening.
    if (isDone) {
        return;
    }
    isDone = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true), "CoToggleDisplay");
}

void TavernMapDetailMenuController::MoveToLayer(int layer) {
    const int order = layer + 1;
    shadow->sortingOrder = order - 1;
    panel->sortingOrder = order;
    // Puts the panel's children on its own order first, so that the card and the close button can
    // then raise their parts above it. With layer 200 the shadow gets 200, the panel 201 and the
    // close button 203.
    for (const auto& child : panel->children()) {
        child->sortingOrder = order;
    }
    tavernMapItem->MoveToLayer(order);
    closeButton->SetOrder(order + 2);
}
