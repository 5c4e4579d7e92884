/*
 * Marks one card of the modification list at a time and shows which one is marked. A tap on the
 * invisible button calls Select, which unmarks the sibling frames through the shared
 * CardModificationController and stores this frame's card as the controller's selectedCard.
 * Without a controller the frame just marks itself.
 */
#include "progression/CardSelectionUIController.h"

#include "board/Card.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "progression/CardMenuParts.h"
#include "progression/CardModificationController.h"
#include "view/CardUI.h"
#include "view/TextUtility.h"

namespace {

constexpr float kFadeSeconds = 0.2f;

void TintBorder(Card* card, const char* hex) {
    if (card && card->cardUI && card->cardUI->border) {
        card->cardUI->border->SetColor(TextUtility::HexToColor(hex));
    }
}

}  // namespace

CardSelectionUIController::CardSelectionUIController() : platform::SceneObject("CardSelectionUI") {
    highlight = CreateChild<platform::Sprite>("highlight");
    // The highlight is 16 units larger than the card in both directions, so 8 units show on either
    // side of it, and its order just below the card keeps it behind.
    highlight->size = {CardUI::cardSize.x + 16, CardUI::cardSize.y + 16};
    highlight->SetColor({1.0f, 0.29f, 0.27f, 0});
    highlight->sortingOrder = card_menu::cardLayer - 1;
    hand = CreateChild<platform::Sprite>("hand");
    hand->size = {26, 26};
    hand->localPosition = {0, -CardUI::cardSize.y / 2 - 22, 0};
    hand->localRotation = 45;
    hand->SetColor({1.0f, 0.29f, 0.27f, 0});
    hand->sortingOrder = card_menu::cardLayer - 1;
    cardAnchor = CreateChild<platform::SceneObject>("cardAnchor");
    button = CreateChild<platform::Button>("frameButton");
    button->tag = card_menu::buttonTag;
    button->SetSize(CardUI::cardSize);
    // Both colours are fully transparent, so the button takes taps without hiding the card.
    button->SetColors({0, 0, 0, 0}, {0, 0, 0, 0});
    button->SetOrder(card_menu::cardLayer + 12);
    button->onClick = [this] { Select(); };
}

void CardSelectionUIController::Select() {
    if (cardModificationController) {
        for (CardSelectionUIController* frame :
             cardModificationController->cardSelectionUIControllers) {
            if (frame != this) {
                frame->Deselect();
            }
        }
        cardModificationController->selectedCard = card;
    }
    isSelected = true;
    // A fade started by Deselect may still be running for up to 0.2 seconds; left alive, it would
    // pull the alpha set below back down to 0.
    platform::Tween::Kill(highlight);
    platform::Tween::Kill(hand);
    highlight->SetAlpha(1);
    hand->SetAlpha(1);
    TintBorder(card, "#FF4A45");
}

void CardSelectionUIController::Deselect() {
    isSelected = false;
    platform::Tween::Fade(highlight, 0, kFadeSeconds).SetEase(platform::Ease::OutSine);
    platform::Tween::Fade(hand, 0, kFadeSeconds).SetEase(platform::Ease::OutSine);
    TintBorder(card, "#C8C8C8");
}
