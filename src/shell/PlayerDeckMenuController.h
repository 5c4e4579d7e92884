#pragma once

#include <vector>

#include "data/CardData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class Card;
struct DeckData;

// The deck viewer of a run: every card of the player's deck face up, those still waiting in
// the draw pile first and bright, those already drawn dimmed, in a scroll view.
class PlayerDeckMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "PlayerDeckMenu";

    // One card of the viewer.
    struct CardDataSorted {
        CardData cardData;
        bool isInDrawpile = false;
    };
    // The viewer's order: the deck's cards still in the draw pile, last of the deck first, then
    // the drawn ones in deck order, then the draw pile's water (which the deck does not hold).
    static std::vector<CardDataSorted> SortRows(const std::vector<DeckData>& deckCards,
                                                const std::vector<DeckData>& drawPile);

    PlayerDeckMenuController();

    platform::Text* headlineText = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    platform::Button* closeButton = nullptr;
    std::vector<Card*> cards;
    // Whether each shown card is still in the draw pile, in the order of cards.
    std::vector<bool> cardIsInDrawpile;
    bool isOpen = false;
    // The set-up has shown every card.
    bool isSetUp = false;

    platform::Routine CoSetup();
    void Close();
    void MoveToLayer(int layer);

    // The heads-up display's deck button: nothing while the board takes no taps.
    static void Open();

    static constexpr float dimmedAlpha = 0.75f;

private:
    platform::Sprite* panel = nullptr;
    platform::SceneObject* content = nullptr;
};
