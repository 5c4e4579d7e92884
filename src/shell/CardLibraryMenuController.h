#pragma once

#include <vector>

#include "board/CardEnumerations.h"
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
class CardLibraryHolderController;

// The card library as a popup over a screen: every card of the game database but the few the
// player never meets as cards, face up in rows of three in a scroll view. A discovered card
// opens its details when tapped.
class CardLibraryMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "CardLibraryMenu";
    // The cards the popup leaves out.
    static const std::vector<CardEnumerations::CardName>& ExcludedCards();
    static std::vector<CardData> MenuCards(const std::vector<CardData>& cardDatabase);
    static constexpr int columns = 3;

    CardLibraryMenuController();

    platform::Text* headlineText = nullptr;
    // The dimming backdrop.
    platform::Sprite* shadow = nullptr;
    // The panel the list is drawn on; its order is the popup's.
    platform::Sprite* canvas = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    platform::Button* closeButton = nullptr;
    std::vector<Card*> cards;
    std::vector<CardLibraryHolderController*> holders;
    bool isOpen = false;
    // Every card is shown.
    bool isSetUp = false;

    // Creates the popup under the parent and starts its set-up.
    static CardLibraryMenuController* Open(platform::SceneObject& parent);
    platform::Routine CoSetup();
    void Close();
    void MoveToLayer(int layer);

private:
    platform::SceneObject* content = nullptr;
};
