#include "progression/LurchiItemAnimation.h"

#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

namespace {

// A bottle, a crate and a pouch on the counter in front of the merchant.
struct Good {
    platform::Vector2 at;
    platform::Vector2 size;
    platform::Color color;
};

constexpr Good kGoods[] = {
    {{-210, 140}, {70, 150}, {0.30f, 0.62f, 0.42f, 1}},
    {{0, 110}, {170, 110}, {0.62f, 0.44f, 0.22f, 1}},
    {{200, 120}, {110, 110}, {0.78f, 0.62f, 0.30f, 1}},
};

}  // namespace

LurchiItemAnimation::LurchiItemAnimation() : platform::SceneObject("LurchiItemAnimation") {
    for (const Good& good : kGoods) {
        auto* item = CreateChild<platform::Sprite>("item");
        item->localPosition = {good.at.x, good.at.y, 0};
        item->size = good.size;
        item->SetColor(good.color);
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
        item->localPosition.y -= 100;
    }
    co_await platform::WaitForSeconds{0.5f};
    for (std::size_t n = 0; n < items.size(); ++n) {
        platform::Tween::LocalMove(items[n], rest[n], 1).SetEase(platform::Ease::InOutSine);
    }
}
