/*
 * Dresses the small pooled icons that a card shows for its statuses and immunities. Setup turns an
 * enum value into an atlas sprite, a tint and a keyword link; the link text is fully transparent
 * and is there for the tooltip controller under it. Setup also stores the type, so OnSpawned can
 * run it again to bring a reused icon back to a whole state. Sorting orders are left alone by
 * Setup, so MoveToLayer has to be called as well.
 */
#include "view/CardStatusIcon.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Tween.h"
#include "view/AtlasManager.h"
#include "view/TextTooltip.h"
#include "view/TextUtility.h"

namespace {

using StatusType = CardStatusIcon::CardStatusIconType;
using ImmuneType = CardImmuneIcon::CardImmuneIconType;

struct StatusLook {
    std::string_view sprite;
    // A colour tag, or a hex colour.
    std::string_view colour;
    // Turned into the id of the tooltip link; empty leaves the icon without a link.
    std::string_view keyword;
};

StatusLook LookOf(StatusType type) {
    switch (type) {
        case StatusType::Freeze:
            return {"FreezeIcon", "#ColorIceDamage", "#FreezeIcon"};
        case StatusType::Bleed:
            return {"BleedIcon", "#ColorBleed", "#BleedIcon"};
        case StatusType::Burn:
            return {"BurnIcon", "#ColorFireDamage", "#BurnIcon"};
        case StatusType::Water:
            return {"WaterIcon", "", ""};
        case StatusType::Shock:
            return {"ShockIcon", "#ColorLightningDamage", "#ShockIcon"};
        case StatusType::Curse:
            return {"CurseIcon", "#ColorCurse", "#CurseIcon"};
        case StatusType::Block:
            return {"BlockIcon", "#FFFFFF", "#Block"};
    }
    // Reached by a value outside the enum: the empty colour reads as white and the empty keyword
    // as no link.
    return {};
}

platform::Color ColourOf(std::string_view colour) {
    if (colour.empty()) {
        return platform::Color::White();
    }
    // A tag is first resolved to its hex text, while "#FFFFFF" does not start with "#Color" and
    // goes through as it is.
    const std::string hex =
        colour.starts_with("#Color") ? TextUtility::GetColorByTag(colour) : std::string(colour);
    return TextUtility::HexToColor(hex);
}

// The darkest status colours (bleed, curse) vanish on the icon's dark disc at card size: they
// are lifted a third of the way towards white.
platform::Color Legible(platform::Color colour) {
    // Weighted brightness: pure red gives 0.299, under the limit, and is lifted to {1, 0.35,
    // 0.35}.
    const float light = 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
    if (light >= 0.45f) {
        return colour;
    }
    constexpr float kLift = 0.35f;
    return {colour.r + (1 - colour.r) * kLift, colour.g + (1 - colour.g) * kLift,
            colour.b + (1 - colour.b) * kLift, colour.a};
}

std::string InvisibleLink(std::string_view keyword) {
    return "<link=\"" + std::to_string(TextUtility::KeywordId(keyword)) + "\">O</link>";
}

platform::RichText* MakeLinkText(platform::SceneObject& owner, float size) {
    auto* text = owner.CreateChild<platform::RichText>("text");
    text->fontSize = size;
    text->SetColor(platform::Color::Clear());
    text->CreateChild<TextTooltipController>(text);
    return text;
}

constexpr platform::Color kPreviewGrey{0x98 / 255.0f, 0x98 / 255.0f, 0x98 / 255.0f, 1};

}  // namespace

CardStatusIcon::CardStatusIcon() : platform::SceneObject("CardStatusIcon") {
    iconImage = CreateChild<platform::Sprite>("iconImage");
    iconImage->size = {iconSize, iconSize};
    text = MakeLinkText(*this, iconSize);
}

// May be called again on an icon in use: a status without a keyword clears the link left by the
// one before.
void CardStatusIcon::Setup(CardStatusIconType iconType, bool preview) {
    type = iconType;
    isPreview = preview;
    const StatusLook look = LookOf(iconType);
    iconImage->texture = AtlasManager::Sprite(look.sprite, "GameUIAtlas");
    iconImage->SetColor(preview ? kPreviewGrey : Legible(ColourOf(look.colour)));
    text->text = look.keyword.empty() ? std::string{} : InvisibleLink(look.keyword);
}

void CardStatusIcon::MoveToLayer(int sortingOrderOfIcons) {
    iconImage->sortingOrder = sortingOrderOfIcons;
    text->sortingOrder = sortingOrderOfIcons - 1;
}

void CardStatusIcon::OnSpawned() {
    // A reused icon may come back from a shrink or a fade.
    platform::Tween::Kill(this);
    // Card fades run on the image and not on the icon object, so it has tweens of its own to end.
    platform::Tween::Kill(iconImage);
    localScale = platform::Vector3::One();
    // The stored type gives back the colour that a fade may have changed.
    Setup(type, isPreview);
}

CardImmuneIcon::CardImmuneIcon() : platform::SceneObject("CardImmuneIcon") {
    icon = CreateChild<platform::Sprite>("icon");
    icon->size = {iconSize, iconSize};
    text = MakeLinkText(*this, iconSize);
}

void CardImmuneIcon::Setup(CardImmuneIconType iconType) {
    type = iconType;
    static constexpr std::string_view kNames[] = {"Physical", "Bleed", "Fire", "Ice", "Lightning"};
    static constexpr std::string_view kColours[] = {"#ColorPhysicalDamage", "#ColorBleed",
                                                    "#ColorFireDamage", "#ColorIceDamage",
                                                    "#ColorLightningDamage"};
    // The enum's values index both arrays, so their order must match it: Fire is 2 and picks
    // "FireImmuneIcon" and "#ColorFireDamage".
    const auto index = static_cast<std::size_t>(iconType);
    icon->texture = AtlasManager::Sprite(std::string(kNames[index]) + "ImmuneIcon", "GameUIAtlas");
    icon->SetColor(Legible(ColourOf(kColours[index])));
    text->text = InvisibleLink("#Immune");
}

void CardImmuneIcon::MoveToLayer(int sortingOrderOfIcons) {
    icon->sortingOrder = sortingOrderOfIcons;
    text->sortingOrder = sortingOrderOfIcons - 1;
}

void CardImmuneIcon::OnSpawned() {
    platform::Tween::Kill(this);
    localScale = platform::Vector3::One();
    Setup(type);
}
