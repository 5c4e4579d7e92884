#pragma once

#include "platform/SceneObject.h"
#include "platform/Sprite.h"

// One status icon on a card (pooled template "CardStatusIcon"). A preview icon stands for a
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

    // Gives the icon its type and flag and colours it for them.
    void Setup(CardStatusIconType iconType, bool preview);
    void MoveToLayer(int sortingOrderOfIcons);

    void OnSpawned() override;
};
