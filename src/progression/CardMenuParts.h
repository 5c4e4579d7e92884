#pragma once

#include <string>

#include "data/CardData.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace platform {
class Button;
class SceneObject;
class Sprite;
class Text;
}  // namespace platform

class Card;

// The pieces the card menus (draft, modification, forge) are built from: their panel, texts and
// buttons, the card views they show, and where the camera looks.
namespace card_menu {

// The menus' own buttons carry this tag, so that the opening of a menu, which switches off the
// buttons tagged "button" beneath it, leaves them alone.
inline constexpr const char* buttonTag = "cardMenuButton";
// Card views in the menus are drawn in this layer; the pieces of a card sit a few orders above.
inline constexpr int cardLayer = 205;

platform::Sprite* MakePanel(platform::SceneObject* parent, platform::Vector2 size, int order);
platform::Text* MakeText(platform::SceneObject* parent, const char* name, float fontSize,
                         platform::Vector3 position, int order);
platform::Button* MakeButton(platform::SceneObject* parent, const char* name,
                             platform::Vector2 size, platform::Vector3 position, int order);

// A card view from the pool "Game" under the anchor, set up from its own copy of the data,
// face up, without a collider, in the menu layer; null when the pool has no card template.
// isMenuDisplay skips the board's clearing of states.
platform::Routine CoSpawnCardView(platform::SceneObject* anchor, CardData cardData,
                                  bool isMenuDisplay, Card** spawned);
// Back to the pool, when the pool still counts it out.
void DespawnCardView(Card* card);

// The middle of what the camera shows, at depth 0.
platform::Vector3 ViewCentre();
// The height the camera shows, in world units.
float ViewHeight();

}  // namespace card_menu

namespace card_menu {
// Slides a card menu up out of view (0.8 s) and, when asked, lets the buttons beneath react
// again after 0.85 s. The routine runs on the game, so that an opener that takes the menu back
// into the pool at once does not leave those buttons switched off.
void CloseDisplay(platform::SceneObject* menu, bool enableButtons);
}  // namespace card_menu
