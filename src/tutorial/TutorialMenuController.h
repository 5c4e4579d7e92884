#pragma once

#include <vector>

#include "platform/SceneObject.h"

class Card;
namespace platform {
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

// A simple information panel of the tutorial: a headline over a scrolling body of cards.
// Nothing in the game opens it yet.
class TutorialMenuController : public platform::SceneObject {
public:
    TutorialMenuController();

    platform::Text* headlineText = nullptr;
    platform::Sprite* bg = nullptr;
    platform::Sprite* shadow = nullptr;
    std::vector<platform::SceneObject*> canvases;
    platform::SceneObject* scrollUI = nullptr;
    std::vector<Card*> cards;

    void Setup();
    void Close();
    // The background at the layer, the shadow below, the headline and canvases above.
    void MoveToLayer(int layer);
};
