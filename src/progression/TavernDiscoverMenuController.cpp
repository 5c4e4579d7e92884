/*
 * Shows a speech bubble beside an anchor object, with a text chosen by the current tavern level,
 * and removes it on a tap. Awake builds the tap area and the text, which Setup and MoveToLayer use
 * without checks, so it has to run first. Setup places the bubble and grows it from nothing; Close
 * shrinks it and then destroys the object.
 */
#include "progression/TavernDiscoverMenuController.h"

#include "data/PersistentDataManager.h"
#include "data/TavernData.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/WorldMapController.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"

namespace {

constexpr int kBubbleOrder = 201;
constexpr platform::Vector2 kBubbleSize{700, 260};

}  // namespace

TavernDiscoverMenuController::TavernDiscoverMenuController()
    : platform::SceneObject("TavernDiscoverMenu") {}

void TavernDiscoverMenuController::Awake() {
    using namespace menu_widgets;
    tapArea = MakeButton(
        *this, "bubble", {}, kBubbleSize, "", 10, kBubbleOrder, [this] { Close(); },
        "discoverBubble");
    tapArea->SetColors(platform::Color::White(), {0, 0, 0, 0});
    bubble = tapArea->background();
    bubble->texture = AtlasManager::Sprite("discoverBubble", "MapAtlas");
    descText = MakeText(*bubble, "descText", {0, 30, 0}, 44, kBubbleOrder + 1, {},
                        {0.24f, 0.15f, 0.08f, 1});
    descText->wrapWidth = kBubbleSize.x - 80;
    descText->centreLines = true;
}

void TavernDiscoverMenuController::Setup(platform::SceneObject* asselAnchor) {
    localScale = {0, 0, 0};
    // The anchor's world position is converted into the parent's space before the offset is added,
    // so the offset counts in the parent's units. Without anchor or parent the bubble stays where
    // it is.
    if (asselAnchor && parent()) {
        localPosition =
            parent()->InverseTransformPoint(asselAnchor->position()) + offsetFromCompanion;
    }
    MoveToLayer(kBubbleOrder - 1);
    const TavernData* set = WorldMapController::Set();
    // With no set loaded the text falls back to headline2, as for levels other than 2.
    const bool two = set && set->currentTavernLevel == 2;
    descText->text =
        MenuText(two ? "taverndiscovermenu.headline1" : "taverndiscovermenu.headline2");
    platform::Tween::Scale(this, 1, 0.8f).SetEase(platform::Ease::OutSine);
}

void TavernDiscoverMenuController::Close() {
    if (isClosing) {
        return;
    }
    isClosing = true;
    // Stops an opening that is still growing, which would otherwise work against the shrinking.
    platform::Tween::Kill(this);
    platform::Tween::Scale(this, 0, 0.3f).SetEase(platform::Ease::InSine).OnComplete([this] {
        platform::Destroy(this);
    });
}

void TavernDiscoverMenuController::MoveToLayer(int layer) {
    tapArea->SetOrder(layer + 1);
    // At the bubble's own order, so that a tavern card opened later lies over all of it.
    descText->sortingOrder = layer + 1;
}
