/*
 * Builds the pieces the card menus share and handles their card views and closing slide. The
 * builders create children under the given parent and return pointers for the menu to adjust. Card
 * views come from the pool "Game" through a routine that is awaited until the card is set up, and
 * they go back through the matching despawn call. The view helpers read the camera and fall back
 * to fixed values when there is no app.
 */
#include "progression/CardMenuParts.h"

#include "board/Card.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "view/CardUI.h"
#include "view/UIUtility.h"

namespace card_menu {

platform::Sprite* MakePanel(platform::SceneObject* parent, platform::Vector2 size, int order) {
    auto* panel = parent->CreateChild<platform::Sprite>("panel");
    panel->size = size;
    panel->SetColor({0.15f, 0.10f, 0.08f, 1});
    panel->sortingOrder = order;
    // The panel takes the presses that would otherwise reach the board beneath.
    panel->raycastTarget = true;
    panel->hitSize = size;
    return panel;
}

platform::Text* MakeText(platform::SceneObject* parent, const char* name, float fontSize,
                         platform::Vector3 position, int order) {
    auto* text = parent->CreateChild<platform::Text>(name);
    text->fontSize = fontSize;
    text->localPosition = position;
    text->sortingOrder = order;
    return text;
}

platform::Button* MakeButton(platform::SceneObject* parent, const char* name,
                             platform::Vector2 size, platform::Vector3 position, int order) {
    auto* button = parent->CreateChild<platform::Button>(name);
    button->tag = buttonTag;
    button->SetSize(size);
    // The caption starts empty; the owning menu sets the text, as the modification menu does in
    // its Setup.
    button->SetCaption("", 22);
    button->SetColors({0.48f, 0.23f, 0.18f, 1}, {1, 1, 1, 1});
    button->localPosition = position;
    button->SetOrder(order);
    return button;
}

// The data is taken by value because the routine still needs it after a suspension, when a
// caller's reference could be gone. A null result is the only sign that no view was made, so
// callers must test for it.
platform::Routine CoSpawnCardView(platform::SceneObject* anchor, CardData cardData,
                                  bool isMenuDisplay, Card** spawned) {
    *spawned = nullptr;
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    Card* card = pool.HasTemplate("Card") ? pool.Spawn<Card>("Card", anchor) : nullptr;
    if (!card) {
        co_return;
    }
    *spawned = card;
    card->localPosition = {0, 0, 0};
    card->localScale = platform::Vector3::One();
    card->originalCardData = cardData;
    card->currentCardData = cardData;
    // The card may go away while its setup is awaited, so this reference is tested before the
    // pointer is used again.
    const platform::ObjectRef<Card> ref(card);
    co_await card->CoSetup(std::move(cardData), false, isMenuDisplay);
    if (!ref || !card->cardUI) {
        co_return;
    }
    card->cardUI->UpdateUI();
    card->cardUI->col.enabled = false;
    card->cardUI->ResetSelection();
    card->cardUI->ToggleCardSide(true);
    card->cardUI->MoveToLayer(cardLayer);
}

void DespawnCardView(Card* card) {
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    if (card && pool.IsSpawned(card)) {
        pool.Despawn(card);
    }
}

platform::Vector3 ViewCentre() {
    platform::Vector3 centre{0, 0, 0};
    if (platform::App* app = platform::App::Instance()) {
        centre = app->camera().position;
    }
    centre.z = 0;
    return centre;
}

float ViewHeight() {
    platform::App* app = platform::App::Instance();
    // The scale is checked because it is the divisor below. As an example, 1600 pixels at 2 per
    // unit give a height of 800 units.
    if (!app || app->camera().PixelsPerUnit() <= 0) {
        return UIUtility::viewHeight;
    }
    return app->camera().pixelHeight() / app->camera().PixelsPerUnit();
}

}  // namespace card_menu

namespace card_menu {

void CloseDisplay(platform::SceneObject* menu, bool enableButtons) {
    if (!menu) {
        return;
    }
    AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    platform::Tween::LocalMove(menu, {0, UIUtility::hiddenMenuHeight, 0}, 0.8f)
        .SetEase(platform::Ease::InBack);
    GameBoardState* game = GameBoardState::Instance();
    if (!enableButtons || !game) {
        return;
    }
    // The lambda must not capture anything: it is destroyed at the end of this statement while its
    // routine is still waiting, and a capture would dangle. The wait outlasts the slide by 0.05 s,
    // so the buttons react only once the menu has gone.
    game->StartRoutine([]() -> platform::Routine {
        co_await platform::WaitForSeconds{0.85f};
        UIUtility::ToggleButtons(true, "button");
    }());
}

}  // namespace card_menu
