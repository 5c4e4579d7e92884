#pragma once

#include <memory>
#include <vector>

#include "data/CardData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class SkeletonAnimation;
struct SkeletonData;
class Sprite;
}  // namespace platform

class Card;

// The card book, a decoration: an open book with card slots on its pages. Each page turn
// fills the slots with cards drawn at random from the card database (a card may show twice);
// a tap while a page turns is ignored.
class BookAnimationController : public platform::SceneObject {
public:
    BookAnimationController();

    // The slots on the open pages, in order.
    std::vector<platform::SceneObject*> cardSlots;
    std::vector<Card*> currentDisplayedCards;
    // The turning page, a skeletal figure hinged at the spine: drawn under the cards between
    // turns and over them while it turns.
    platform::SkeletonAnimation* pageAnimation = nullptr;
    platform::SceneObject* PageAnchor = nullptr;
    // The book's control: a tap anywhere on the book turns a page.
    platform::Button* pageButton = nullptr;
    bool isTurning = false;
    // The cards the book may show.
    std::vector<CardData> allCards;
    // Page turns finished.
    int pagesTurned = 0;

    // Makes the slots (the layout's own), the page and the empty cards.
    void Start() override;
    void NextPage();
    platform::Routine CoLoadCards();
    platform::Routine CoNextPage();
    // Ends every track of a skeletal animation at once.
    static void ClearAnimation(platform::SkeletonAnimation& skeleton);
    // The page that turns: a leaf hinged at the spine, its front on the right and its back on
    // the left; its one animation, "animation", turns it from right to left.
    static std::shared_ptr<const platform::SkeletonData> PageFigure();

    // The cards the book never shows.
    static const std::vector<CardEnumerations::CardName>& ExcludedCards();
    static std::vector<CardData> BookCards(const std::vector<CardData>& cardDatabase);
    static constexpr int slotCount = 4;
    static constexpr float pageTurnSeconds = 0.8f;
    static constexpr float pageWidth = 190;
    static constexpr float pageHeight = 480;
};
