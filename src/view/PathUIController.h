#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;

// The arrow over the selected path: a line through the centres of the path's cards, from the
// first card to the last, drawn with a head at its end.
class PathUIController : public platform::SceneObject {
public:
    PathUIController() : platform::SceneObject("PathUIController") {}

    void Render(platform::Renderer& renderer) const override;

    // The arrow exists.
    bool pathCreated = false;
    // The cards the arrow runs through, in path order.
    std::vector<platform::ObjectRef<Card>> pathCards;
    // How much of the arrow is drawn, 0 to 1, while it grows.
    float growth = 0;

    // Draws the arrow from the first selected card to secondCard; the line grows in 0.35 s.
    void CreatePath(Card* secondCard);
    // Extends the arrow to a new last card.
    platform::Routine CoAddCardToPath(Card* nextCard);
    // Cuts the arrow back so that it ends before removedCard.
    platform::Routine CoRemoveCardFromPath(Card* removedCard);
    // Takes the arrow away when there is one.
    void ResetPath();
    // The world points of the arrow, in path order.
    std::vector<platform::Vector3> PathPoints() const;
};
