#pragma once

#include <functional>
#include <string>

#include "platform/Button.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

// Small builders for the pieces the menus are drawn from, so each screen reads as its layout.
namespace platform {
class RichText;
}  // namespace platform

namespace menu_widgets {

// The colours of the menus.
inline constexpr platform::Color kPanelColor{0.16f, 0.10f, 0.07f, 0.96f};
inline constexpr platform::Color kPanelEdgeColor{0.55f, 0.38f, 0.18f, 1};
inline constexpr platform::Color kTextColor{0.98f, 0.93f, 0.80f, 1};
inline constexpr platform::Color kDimTextColor{0.80f, 0.72f, 0.58f, 1};
inline constexpr platform::Color kButtonColor{0.42f, 0.25f, 0.12f, 1};
inline constexpr platform::Color kAccentButtonColor{0.62f, 0.30f, 0.10f, 1};

platform::Sprite* MakeSprite(platform::SceneObject& parent, const std::string& name,
                             platform::Vector3 at, platform::Vector2 size, platform::Color color,
                             int order);
platform::Text* MakeText(platform::SceneObject& parent, const std::string& name,
                         platform::Vector3 at, float fontSize, int order, std::string text = {},
                         platform::Color color = kTextColor);
platform::Button* MakeButton(platform::SceneObject& parent, const std::string& name,
                             platform::Vector3 at, platform::Vector2 size, std::string caption,
                             float fontSize, int order, std::function<void()> onClick,
                             const std::string& tag = "button");
// A text with markup (icons, colours) in the menus' text colour, wrapped at wrapWidth (0: not).
platform::RichText* MakeRichText(platform::SceneObject& parent, const std::string& name,
                                 platform::Vector3 at, float fontSize, float wrapWidth = 0);
// A framed panel: an edge and a body inside it.
platform::Sprite* MakePanel(platform::SceneObject& parent, const std::string& name,
                            platform::Vector3 at, platform::Vector2 size, int order);
// A sprite over the whole view and beyond that catches every click under a menu.
platform::Sprite* MakeBlocker(platform::SceneObject& parent, platform::Color color, int order);

}  // namespace menu_widgets
