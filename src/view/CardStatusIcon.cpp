#include "view/CardStatusIcon.h"

#include "platform/Tween.h"

namespace {

platform::Color ColorOf(CardStatusIcon::CardStatusIconType type) {
    using Type = CardStatusIcon::CardStatusIconType;
    switch (type) {
        case Type::Freeze:
            return {0.62f, 0.86f, 1.0f, 1};
        case Type::Bleed:
            return {0.62f, 0.06f, 0.08f, 1};
        case Type::Burn:
            return {1.0f, 0.50f, 0.10f, 1};
        case Type::Water:
            return {0.16f, 0.40f, 0.86f, 1};
        case Type::Shock:
            return {1.0f, 0.90f, 0.20f, 1};
        case Type::Curse:
            return {0.52f, 0.22f, 0.66f, 1};
        case Type::Block:
            return {0.62f, 0.62f, 0.62f, 1};
    }
    return platform::Color::White();
}

constexpr platform::Color kPreviewGrey{0.55f, 0.55f, 0.55f, 0.9f};

}  // namespace

CardStatusIcon::CardStatusIcon() : platform::SceneObject("CardStatusIcon") {
    iconImage = CreateChild<platform::Sprite>("iconImage");
    iconImage->size = {iconSize, iconSize};
}

void CardStatusIcon::Setup(CardStatusIconType iconType, bool preview) {
    type = iconType;
    isPreview = preview;
    iconImage->SetColor(preview ? kPreviewGrey : ColorOf(iconType));
}

void CardStatusIcon::MoveToLayer(int sortingOrderOfIcons) {
    iconImage->sortingOrder = sortingOrderOfIcons;
}

void CardStatusIcon::OnSpawned() {
    // A reused icon may come back from a shrink or a fade.
    platform::Tween::Kill(this);
    platform::Tween::Kill(iconImage);
    localScale = platform::Vector3::One();
    Setup(type, isPreview);
}
