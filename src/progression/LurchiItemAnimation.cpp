/*
 * Lays three goods out as child sprites and lifts them into place together. The constructor builds
 * them at their final positions, and Display starts CoDisplay, which lowers them, waits and moves
 * them back. It takes the positions it finds as the resting ones, so the goods should be standing
 * still when it is called.
 */
#include "progression/LurchiItemAnimation.h"

#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "view/AtlasManager.h"

namespace {

// A potion, a crate and a pouch on the counter in front of the merchant; a plain block of the
// good's colour when its picture is missing.
struct Good {
    const char* picture;
    platform::Vector2 at;
    platform::Vector2 size;
    platform::Color color;
};

constexpr Good kGoods[] = {
    {"goodPotion", {-210, 140}, {130, 130}, {0.30f, 0.62f, 0.42f, 1}},
    {"goodCrate", {0, 110}, {160, 160}, {0.62f, 0.44f, 0.22f, 1}},
    {"goodPouch", {200, 120}, {130, 130}, {0.78f, 0.62f, 0.30f, 1}},
};

}  // namespace

LurchiItemAnimation::LurchiItemAnimation() : platform::SceneObject("LurchiItemAnimation") {
    for (const Good& good : kGoods) {
        auto* item = CreateChild<platform::Sprite>("item");
        item->localPosition = {good.at.x, good.at.y, 0};
        item->size = good.size;
        item->texture = AtlasManager::Sprite(good.picture, "MerchantAtlas");
        if (!item->texture) {
            // The colour is set just for a good without a texture, so a loaded picture isn't
            // tinted.
            item->SetColor(good.color);
        }
        item->sortingOrder = 10;
        items.push_back(item);
    }
}

void LurchiItemAnimation::Display() {
    StartRoutine(CoDisplay(), "CoDisplay");
}

platform::Routine LurchiItemAnimation::CoDisplay() {
    std::vector<platform::Vector3> rest;
    for (platform::SceneObject* item : items) {
        rest.push_back(item->localPosition);
        // The resting place is stored first. A good at y 140 drops to 40 at once, waits half a
        // second there and needs one second to return to 140.
        item->localPosition.y -= 100;
    }
    co_await platform::WaitForSeconds{0.5f};
    for (std::size_t n = 0; n < items.size(); ++n) {
        platform::Tween::LocalMove(items[n], rest[n], 1).SetEase(platform::Ease::InOutSine);
    }
}
