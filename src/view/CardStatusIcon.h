#pragma once

#include "platform/RichText.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"

// One status icon on a card (pooled template "CardStatusIcon"), tinted in its status's colour
// and carrying an invisible keyword link for the status's tooltip. A preview icon stands for a
// status the selected path would give, and is drawn grey.
class CardStatusIcon : public platform::SceneObject {
public:
    enum class CardStatusIconType {
        Freeze = 0,
        Bleed = 1,
        Burn = 2,
        Water = 3,
        Shock = 4,
        Curse = 5,
        Block = 6
    };

    static constexpr float iconSize = 22;

    CardStatusIcon();

    CardStatusIconType type = CardStatusIconType::Freeze;
    bool isPreview = false;
    platform::Sprite* iconImage = nullptr;
    // "<link="id">O</link>" at alpha 0; empty for Water, which has no keyword.
    platform::RichText* text = nullptr;

    // Gives the icon its type, flag, sprite, colour and keyword link.
    void Setup(CardStatusIconType iconType, bool preview);
    void MoveToLayer(int sortingOrderOfIcons);

    void OnSpawned() override;
};

// One immunity icon on a card (pooled template "CardImmuneIcon"): a shield in the colour of the
// damage the card ignores, with the "#Immune" keyword link.
class CardImmuneIcon : public platform::SceneObject {
public:
    enum class CardImmuneIconType { Physical = 0, Bleed = 1, Fire = 2, Ice = 3, Lightning = 4 };

    static constexpr float iconSize = 30;

    CardImmuneIcon();

    CardImmuneIconType type = CardImmuneIconType::Physical;
    platform::Sprite* icon = nullptr;
    platform::RichText* text = nullptr;

    void Setup(CardImmuneIconType iconType);
    void MoveToLayer(int sortingOrderOfIcons);

    void OnSpawned() override;
};
