/*
 * Builds the sprites, labels and buttons of the menus as children of a given parent, with place,
 * size, colour and sorting order set in one call. The parent creates the object through
 * CreateChild, and the caller gets a plain pointer for further changes. Panels and blockers are
 * themselves put together from MakeSprite.
 */
#include "shell/MenuWidgets.h"

#include <utility>

#include "platform/RichText.h"

namespace menu_widgets {

platform::Sprite* MakeSprite(platform::SceneObject& parent, const std::string& name,
                             platform::Vector3 at, platform::Vector2 size, platform::Color color,
                             int order) {
    auto* sprite = parent.CreateChild<platform::Sprite>(name);
    sprite->localPosition = at;
    sprite->size = size;
    sprite->SetColor(color);
    sprite->sortingOrder = order;
    return sprite;
}

platform::Text* MakeText(platform::SceneObject& parent, const std::string& name,
                         platform::Vector3 at, float fontSize, int order, std::string text,
                         platform::Color color) {
    auto* label = parent.CreateChild<platform::Text>(name);
    label->localPosition = at;
    label->fontSize = fontSize;
    label->sortingOrder = order;
    label->text = std::move(text);
    label->SetColor(color);
    return label;
}

// Takes no text and no sorting order, unlike MakeText; the caller sets both on the returned
// object.
platform::RichText* MakeRichText(platform::SceneObject& parent, const std::string& name,
                                 platform::Vector3 at, float fontSize, float wrapWidth) {
    auto* text = parent.CreateChild<platform::RichText>(name);
    text->localPosition = at;
    text->fontSize = fontSize;
    text->wrapWidth = wrapWidth;
    text->SetColor(kTextColor);
    return text;
}

// The caption may be empty and filled in later through label(), as the mode page does.
platform::Button* MakeButton(platform::SceneObject& parent, const std::string& name,
                             platform::Vector3 at, platform::Vector2 size, std::string caption,
                             float fontSize, int order, std::function<void()> onClick,
                             const std::string& tag) {
    auto* button = parent.CreateChild<platform::Button>(name);
    button->localPosition = at;
    button->SetSize(size);
    button->SetCaption(std::move(caption), fontSize);
    button->SetColors(kButtonColor, kTextColor);
    button->SetOrder(order);
    button->onClick = std::move(onClick);
    button->tag = tag;
    return button;
}

platform::Sprite* MakePanel(platform::SceneObject& parent, const std::string& name,
                            platform::Vector3 at, platform::Vector2 size, int order) {
    // The body is a child of the edge, so it moves with it. Taking 16 off both dimensions leaves a
    // rim of 8 on each side: a 480 by 640 panel gets a 464 by 624 body. Menus that change layer
    // find the body by this name and must give it the new order too.
    platform::Sprite* edge = MakeSprite(parent, name, at, size, kPanelEdgeColor, order);
    MakeSprite(*edge, "body", {}, size - platform::Vector2{16, 16}, kPanelColor, order);
    return edge;
}

platform::Sprite* MakeBlocker(platform::SceneObject& parent, platform::Color color, int order) {
    platform::Sprite* blocker = MakeSprite(parent, "shadow", {}, {8000, 8000}, color, order);
    blocker->raycastTarget = true;
    // The hit area is set apart from the drawn size, so it has to follow any change to the size
    // above.
    blocker->hitSize = blocker->size;
    return blocker;
}

}  // namespace menu_widgets
