#pragma once

#include <array>
#include <vector>

#include "data/CardData.h"
#include "platform/Routine.h"
#include "progression/CardDraftPicker.h"
#include "view/StandInMenu.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

class Card;

// The card draft: up to three cards on a carpet, one of which joins the run's deck. The
// merchant's draft (a merchant card on the board) can be skipped for a gold coin, or rerolled
// once in the endless mode; the bounty shop's exchanges open it as a bounty draft, of regular
// or of class cards. The opener clears isDone, calls Setup and waits for isDone.
//
// One choice per offer: the first select, skip or reroll starts; later taps are ignored until
// a reroll has laid out its new offers. Drivers of whole games answer the open draft through
// Close() (see there), as they answer the screens that are still stand-ins.
class CardDraftMenuController : public StandInMenu {
public:
    static constexpr int slotCount = 3;

    CardDraftMenuController();

    // isBountyReward: opened by the bounty shop, drawing from the bounty stream, with no
    // merchant and no skip. isExchangeClassCard: the offers are class cards.
    void Setup(bool isBountyReward, bool isExchangeClassCard);
    void SelectCardWithIndex(int index);
    void Skip();
    void Reroll();
    void DisplayPlayerInventory();
    // Once the draft is over: isDone, and the menu goes. Called while the player has not chosen
    // yet (a driver answering the screen), a merchant's draft ends without a card or gold and
    // the merchant leaves, and an exchange takes the first offer (its card has already gone);
    // called while a choice is carried out, it waits for it.
    void Close() override;

    std::vector<CardData> PickDraftCards(const std::vector<CardData>& pickedCardsFromReroll);
    std::vector<CardData> PickDraftCharacterClassCards();
    std::int32_t GetSynergyForCard(const CardData& draftCard);

    platform::Routine CoToggleDisplay(bool isActive);
    platform::Routine CoToggleCarpetAnimation(bool isActive);
    platform::Routine CoAddNewCard(int index);
    platform::Routine CoSkip();
    platform::Routine CoReroll();
    platform::Routine CoDisplayEquipment();

    void Update() override;

    platform::Text* headlineText = nullptr;
    platform::RichText* skipButtonText = nullptr;
    platform::Text* rerollButtonText = nullptr;
    std::array<platform::Text*, slotCount> selectButtonTexts{};
    platform::Sprite* panel = nullptr;
    platform::Button* skipButton = nullptr;
    platform::Button* equipmentButton = nullptr;
    platform::Button* rerollButton = nullptr;
    std::array<platform::Button*, slotCount> selectButtons{};
    std::array<platform::SceneObject*, slotCount> draftSlots{};
    // The rolled carpet that covers the cards until it rolls away.
    platform::Sprite* carpetAnimation = nullptr;

    bool isBountyReward = false;
    bool isExchangeClassCard = false;
    // The offers in slot order, and their card views (cards and draftCards are the same list).
    std::vector<CardData> offers;
    std::vector<Card*> cards;
    std::vector<Card*> draftCards;
    // A select, skip or reroll is being carried out; further ones are ignored.
    bool isChoosing = false;
    // A choice that ends the draft was made.
    bool hasChosen = false;
    bool hasRerolled = false;
    // Which carpet frame shows, 0 (rolled up) to 3 (unrolled); for the pictures and tests.
    int carpetFrame = 0;

private:
    CardDraftPicker::Seed Stream() const;
    // isDone, the views back to the pool and the menu off the screen.
    void Finish();
    void BuildLayout();
    void MoveToLayer(int layer);
    void SetTexts();
    void SetButtons();
    platform::Routine CoBuildCardViews();
    void ClearCardViews();
    // Slides the menu back up out of view.
    platform::Routine CoSlideOut();
    platform::Routine CoLeaveWithMerchant();
    bool IsMerchantDraft() const;
    bool SkipIsOffered() const;

    // The menu's height over the view centre; it follows the camera while shown.
    float dropOffset = 0;
    bool isShown = false;
    // How many select buttons, from slot 1 on, a restricted draft hides.
    int hiddenChoices = 0;
};
