#pragma once

#include <string>

#include "data/TavernCharm.h"
#include "platform/SceneObject.h"

namespace platform {
class RichText;
class Sprite;
}  // namespace platform

// The view of one tavern charm: its card-like back, a picture and its description, in which
// the words of damage kinds, gold, durability, charge, energy, damage and health show as icons.
class Charm : public platform::SceneObject {
public:
    Charm();

    platform::Sprite* bg = nullptr;
    platform::Sprite* shadow = nullptr;
    platform::Sprite* image = nullptr;
    platform::RichText* descText = nullptr;
    TavernCharm tavernCharm;

    void Setup(const TavernCharm& tC);
    // Shadow at the layer, back above it, picture above that, the text on top.
    void MoveToLayer(int layer);

    // The description with its words replaced by inline icons; the damage kinds go before the
    // plain word "damage", so that "fire damage" becomes one fire icon.
    static std::string DescriptionWithIcons(const std::string& description);

private:
    static void MoveTextToLayer(platform::SceneObject* text, int layer);
};
