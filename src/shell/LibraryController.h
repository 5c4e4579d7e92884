#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/CardData.h"
#include "data/Character.h"
#include "data/Equipment.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class ScrollView;
class Text;
}  // namespace platform

class Card;
class CardLibraryHolderController;
class EquipmentLibraryMenuItemController;
class LibraryCardHeaderItem;

// The library scene: two tabs in one scroll view. The card tab lists a header per character's
// card set and per card class; a tapped header opens its cards under it in rows of three (one
// group open at a time, cards not yet discovered face down). The equipment tab lists every
// item under a header per owner and per kind. The merchant stands beside the list.
class LibraryController : public platform::SceneObject {
public:
    // One group of the card tab: its header's label key and its cards.
    struct CardGroup {
        std::string labelKey;
        std::vector<CardData> cards;
    };
    // The cards the library never shows.
    static const std::vector<CardEnumerations::CardName>& ExcludedCards();
    // The groups of the card database, in its order: each of the group-closing cards ends the
    // group before it (labelled by the table) and begins the next; the last card closes the last
    // group as the bosses'.
    static std::vector<CardGroup> BuildCardGroups(const std::vector<CardData>& cardDatabase);
    // The pitch of the header rows, in the library's layout units.
    static constexpr float headerPitch = 190;

    LibraryController();

    platform::Text* cardLibraryText = nullptr;
    platform::Text* equipmentLibraryText = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    platform::SceneObject* contentCards = nullptr;
    platform::SceneObject* contentEquipment = nullptr;
    platform::SceneObject* lurchAnchor = nullptr;
    platform::Button* cardTabButton = nullptr;
    platform::Button* equipmentTabButton = nullptr;
    platform::Button* backButton = nullptr;
    // Developer builds only: opens the popup card library.
    platform::Button* developerCardLibraryButton = nullptr;

    std::vector<platform::SceneObject*> libraryCardHeaders;
    std::vector<LibraryCardHeaderItem*> headerItems;
    std::vector<platform::SceneObject*> cardContainers;
    std::vector<Card*> cards;
    std::vector<CardLibraryHolderController*> holder;
    std::vector<EquipmentLibraryMenuItemController*> items;
    int currentActiveCardGroup = 0;
    // A group is being built.
    bool isBuildingGroup = false;

    void Start() override;
    void Update() override;
    void CardLibrary();
    void EquipmentLibrary();
    void Back();
    // Developer control: every card of the open group face up.
    void ShowCards();
    void AddCardHeader(const std::string& headerText, const std::vector<CardData>& cardGroup,
                       int groupIndex);
    void AddHeader(const Equipment& e, const std::optional<Character>& c);
    platform::Routine CoSetupCardLibrary();
    platform::Routine CoDisplayCards(int groupIndex, std::vector<CardData> cardGroup);
    void DisplayEquipment();

private:
    // Stacks the rows of a content from its top and sets the scroll's limits for it.
    void RelayoutCards();
    void RelayoutEquipment();
    void SetScrollLimits(float contentHeight);
    float equipmentHeight = 0;
};
