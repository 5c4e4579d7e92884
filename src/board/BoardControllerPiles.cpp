/*
 * Shows the draw and discard stacks with pooled card objects and animates cards flying between
 * them. The stacks are only pictures: the routines change drawPileCards and discardPileCards but
 * not the deck entries, which are the caller's job. A flying card is raised in the sorting order,
 * moved by tweens, and then joins the target stack or leaves the board. The number of backs sets
 * the landing height, and the top back sets the landing order. Tweens run on their own while the
 * routines wait fixed times, so a changed duration usually needs its wait changed too.
 */
#include <algorithm>
#include <cstddef>

#include "board/BoardController.h"
#include "board/Card.h"
#include "platform/CosmeticRandom.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"

namespace {

using platform::Ease;
using platform::Tween;
using platform::Vector3;
using SoundEvent = AudioManager::SoundEvent;

// A stack shows no more backs than this, however long its list is.
constexpr std::size_t kMaxPileBacks = 5;
// Where a parked card waits, out of sight, while its caller still holds it.
constexpr Vector3 kParkedPosition{5000, 5000, 0};
// Drawn in front of everything else while it flies onto a stack.
constexpr int kFlyingSortingOrder = 300;
// The landing order on an empty stack.
constexpr int kEmptyPileLandingOrder = 15;

platform::ObjectPool& Pool() {
    return platform::ObjectPool::Get("Game");
}

// Without a layer manager the card still moves, only at order 0.
int NextHighestSortingOrder(GameBoardState& game) {
    return game.layerManager ? game.layerManager->GetNextHeighestSortingOrder() : 0;
}

// The order a card lands on above the current top back of the stack.
int LandingOrder(const std::vector<Card*>& pile) {
    // The last element of the list is the top of the stack. With a top back at order 25 the next
    // card lands at 30; the gap of 5 leaves orders in between.
    if (pile.empty()) {
        return kEmptyPileLandingOrder;
    }
    return pile.back()->cardUI->cardBg->sortingOrder + 5;
}

// The height of the next back of a stack, 8 units below the one before it.
Vector3 PileTop(const platform::SceneObject& anchor, const std::vector<Card*>& pile) {
    // With the anchor at height 100 and three backs lying, the next one goes to 76. The list must
    // not yet contain the card being placed, or it would land one step too low.
    const Vector3 at = anchor.position();
    return {at.x, at.y - 8.0f * static_cast<float>(pile.size()), at.z};
}

// The flight of a card onto a stack: it rises above the stack tilted by tilt degrees, settles
// just below it and lands on its top.
platform::Routine CoFlyOntoPile(Card* card, const platform::SceneObject& anchor,
                                const std::vector<Card*>& pile, float tilt) {
    // The anchor and the list are references used across the waits, so both must outlive the
    // flight. The callers here pass the board's own anchor and member list and await the routine.
    Vector3 at = anchor.position();
    Tween::Scale(card, 1.05f, 0.3f).SetEase(Ease::OutSine);
    Tween::Move(card, {at.x, at.y + 70, 0}, 0.8f).SetEase(Ease::OutQuart);
    Tween::LocalRotate(card, tilt, 0.2f).SetEase(Ease::InOutSine);
    AudioManager::Play(SoundEvent::CardMoves);
    // Shorter than the 0.8 second rise, so the settling move begins before the rise has run its
    // course. The whole flight takes 0.55 + 0.3 + 0.2 = 1.05 seconds.
    co_await platform::WaitForSeconds{0.55f};

    // Read again because the anchor may have moved during the wait.
    at = anchor.position();
    Tween::LocalMove(card->cardUI->cardShadow, {0, 0, 0}, 0.3f);
    Tween::Move(card, {at.x, at.y - 10, 0}, 0.3f).SetEase(Ease::InSine);
    Tween::Scale(card, 0.98f, 0.3f).SetEase(Ease::InSine);
    co_await platform::WaitForSeconds{0.3f};

    Tween::Scale(card, 1, 0.2f).SetEase(Ease::OutBack);
    // The landing height is worked out only now, so backs that joined or left the stack in the
    // first 0.85 seconds are counted.
    Tween::Move(card, PileTop(anchor, pile), 0.2f).SetEase(Ease::OutBack);
    Tween::LocalMove(card->cardUI->cardShadow, {5, 5, 0}, 0.2f).SetEase(Ease::InOutSine);
    co_await platform::WaitForSeconds{0.2f};
}

// A landed card joins the stack's backs; a full stack returns it to the pool, or, when its
// caller still holds it, parks it out of sight among the removed cards.
void KeepAsBack(GameBoardState& game, Card* card, std::vector<Card*>& pile, bool canPoolCard) {
    if (pile.size() != kMaxPileBacks) {
        pile.push_back(card);
    } else if (canPoolCard) {
        // From here the pool owns the card, so a caller that passed canPoolCard as true must not
        // use it afterwards.
        Pool().Despawn(card);
    } else {
        game.removedCards.push_back(card);
        card->SetPosition(kParkedPosition);
    }
}

// A face-down back that cannot be tapped.
Card* SpawnBack(platform::SceneObject* anchor) {
    Card* back = Pool().Spawn<Card>("Card", anchor);
    if (!back) {
        return nullptr;
    }
    // A card from the pool can still carry the state of its last use, so selection, side, scale
    // and collider are set anew.
    back->cardUI->ResetSelection();
    back->cardUI->ToggleCardSide(false);
    back->cardUI->cardShadow->localPosition =
        back->cardUI->cardShadow->localPosition + Vector3{5, -5, 0};
    back->localScale = Vector3::One();
    back->cardUI->col.enabled = false;
    return back;
}

}  // namespace

platform::Routine BoardController::CoCreateDrawPile(int amount, bool isLoadFromSave) {
    GameBoardState* game = GameBoardState::Instance();
    // The shuffle sound plays even when the stack is already full and no back is added.
    AudioManager::Play(SoundEvent::DeckShuffle);
    int layerOffset = 0;
    float height = 0;
    // The stack never shows more than five backs, also when cards lie on it already (cards
    // an ability added to the draw pile before a reshuffle).
    const int room = static_cast<int>(kMaxPileBacks) - static_cast<int>(drawPileCards.size());
    // With three backs lying and five requested, two are added. A negative room is raised to 0,
    // which makes the loop end at once.
    amount = std::min(amount, std::max(room, 0));
    for (int n = 0; n < amount; ++n) {
        Card* back = SpawnBack(game->DrawPileAnchor);
        // If the pool runs out, the stack simply stays shorter; the backs placed so far remain.
        if (!back) {
            co_return;
        }
        back->localPosition = {0, 500, 0};
        // Later backs lie in front of earlier ones: the orders of one call are 16, 19, 22, 25 and
        // 28.
        back->cardUI->MoveToLayer(16 + layerOffset);
        Tween::LocalMove(back, {0, height, 0}, 0.2f).SetEase(Ease::OutSine);
        Tween::LocalRotate(back, static_cast<float>(platform::CosmeticRandom::Range(7, 3)), 0.3f)
            .SetEase(Ease::OutSine);
        layerOffset += 3;
        height += 10;
        // The back is listed before the wait, so routines running at the same time already count
        // it while it is still sliding in.
        drawPileCards.push_back(back);
        // When loading a save there is no pause between backs, so they are all spawned in one go
        // and slide in together.
        if (!isLoadFromSave) {
            co_await platform::WaitForSeconds{0.2f};
        }
    }
}

platform::Routine BoardController::CoCreateDiscardPile(int amount, bool isLoadFromSave) {
    GameBoardState* game = GameBoardState::Instance();
    int layerOffset = 0;
    for (int n = 0; n < amount; ++n) {
        Card* back = SpawnBack(game->DiscardPileAnchor);
        if (!back) {
            co_return;
        }
        back->localPosition = {0, -500, 0};
        back->cardUI->MoveToLayer(15 + layerOffset);
        // Taken from the list before this back joins it: the first lies at 0, the second at -8,
        // the third at -16.
        const float height = -8.0f * static_cast<float>(discardPileCards.size());
        Tween::Scale(back, 1, 0.2f).SetEase(Ease::OutBack);
        Tween::LocalMove(back->cardUI->cardShadow, {5, 5, 0}, 0.2f).SetEase(Ease::InOutSine);
        Tween::LocalMove(back, {0, height, 0}, 0.2f).SetEase(Ease::OutBack);
        Tween::LocalRotate(back, 0, 0.2f).SetEase(Ease::InOutSine);
        layerOffset += 3;
        discardPileCards.push_back(back);
        if (!isLoadFromSave) {
            co_await platform::WaitForSeconds{0.2f};
        }
    }
}

// Turns the card face down, flies it to the discard stack and hands it over to KeepAsBack. The
// collider goes off first so that the card cannot be tapped on the way.
platform::Routine BoardController::CoMoveCardToDiscardPile(Card* card, bool canPoolCard) {
    GameBoardState* game = GameBoardState::Instance();
    platform::SceneObject* anchor = game->DiscardPileAnchor;
    card->cardUI->col.enabled = false;
    card->cardUI->MoveToLayer(NextHighestSortingOrder(*game));
    co_await card->cardUI->CoToggleCardSide(false, 0.2f);

    co_await CoFlyOntoPile(card, *anchor, discardPileCards, 0);

    card->SetParent(anchor, true);
    // Fixes the exact resting place after the change of parent. It has to precede KeepAsBack,
    // which may lengthen the list: with two backs the card belongs 16 below the anchor, while a
    // later call would give 24.
    card->SetPosition(PileTop(*anchor, discardPileCards));
    // Must stay the last step, because on a full stack the card may already be back in the pool
    // when this returns.
    KeepAsBack(*game, card, discardPileCards, canPoolCard);
}

platform::Routine BoardController::CoMoveCardToDrawPile(Card* card, bool canPoolCard) {
    GameBoardState* game = GameBoardState::Instance();
    platform::SceneObject* anchor = game->DrawPileAnchor;
    card->cardUI->col.enabled = false;
    // Read before the flight, while the top back is the one the card is meant to cover. The card
    // then flies at the high flying order and gets this value once it has landed.
    const int landingOrder = LandingOrder(drawPileCards);
    card->cardUI->MoveToLayer(kFlyingSortingOrder);
    co_await card->cardUI->CoToggleCardSide(false, 0.2f);

    co_await CoFlyOntoPile(card, *anchor, drawPileCards,
                           static_cast<float>(platform::CosmeticRandom::Range(8, 3)));

    card->SetParent(anchor, true);
    // Has to happen before KeepAsBack, after which the card may no longer be on the board.
    card->cardUI->MoveToLayer(landingOrder);
    KeepAsBack(*game, card, drawPileCards, canPoolCard);
}

platform::Routine BoardController::CoMoveCardFromDiscardToDraw() {
    GameBoardState* game = GameBoardState::Instance();
    // The caller has already moved the entry between the lists; with no back to show there is
    // nothing to fly.
    if (discardPileCards.empty()) {
        co_return;
    }
    platform::SceneObject* anchor = game->DrawPileAnchor;
    const int landingOrder = LandingOrder(drawPileCards);
    // The back stays in the discard list during its flight, so the discard stack counts it until
    // the wait is over.
    Card* back = discardPileCards.back();

    Tween::Scale(back, 1, 0.2f).SetEase(Ease::OutBack);
    Tween::LocalMove(back->cardUI->cardShadow, {5, 5, 0}, 0.2f).SetEase(Ease::InOutSine);
    Tween::Move(back, PileTop(*anchor, drawPileCards), 1).SetEase(Ease::OutBack);
    back->cardUI->MoveToLayer(kFlyingSortingOrder);
    AudioManager::Play(SoundEvent::CardMoves);
    co_await platform::WaitForSeconds{1};

    // The back may have gone meanwhile (a reshuffle running at the same time).
    if (discardPileCards.empty() || discardPileCards.back() != back) {
        // Removes the back wherever it now sits in the list, and does nothing if another routine
        // has already taken it out.
        std::erase(discardPileCards, back);
    } else {
        discardPileCards.pop_back();
    }
    back->SetParent(anchor, true);
    back->cardUI->MoveToLayer(landingOrder);
    // A draw stack that already shows five backs stays at five; the arriving one goes back to the
    // pool.
    if (drawPileCards.size() == kMaxPileBacks) {
        Pool().Despawn(back);
    } else {
        drawPileCards.push_back(back);
    }
}

platform::Routine BoardController::CoReshuffleDeck() {
    GameBoardState* game = GameBoardState::Instance();
    // Started without waiting, so the draw stack grows while the discard stack empties. The limit
    // inside CoCreateDrawPile keeps it at five backs when some are lying there already.
    StartRoutine(CoCreateDrawPile(static_cast<int>(kMaxPileBacks), false));
    const Vector3 at = game->DrawPileAnchor->position();
    // Works from the top back down and tests the list anew on each pass, so backs that land on the
    // discard stack during the reshuffle are swept up as well.
    while (!discardPileCards.empty()) {
        Card* back = discardPileCards.back();
        back->cardUI->MoveToLayer(NextHighestSortingOrder(*game));
        back->localRotation = static_cast<float>(platform::CosmeticRandom::Range(-45, 45));

        Tween::Scale(back, 1.05f, 0.3f).SetEase(Ease::OutSine);
        Tween::Move(back, {at.x, at.y + 70, 0}, 0.5f).SetEase(Ease::OutQuart);
        Tween::LocalRotate(back, static_cast<float>(platform::CosmeticRandom::Range(-3, 3)), 0.5f)
            .SetEase(Ease::OutSine);
        platform::SceneObject* shadow = back->cardUI->cardShadow;
        Tween::LocalMove(shadow, shadow->localPosition + Vector3{30, -30, 0}, 0.1f)
            .SetEase(Ease::OutBack);
        AudioManager::Play(SoundEvent::CardMoves);

        // Backs leave 0.2 seconds apart, but the last gets 0.5 so that its move can finish. Five
        // backs take 4 × 0.2 + 0.5 = 1.3 seconds.
        co_await platform::WaitForSeconds{discardPileCards.size() > 1 ? 0.2f : 0.5f};
        // Erased by value and not with pop_back, because another back may have become the top
        // during the wait. It leaves the list before it goes to the pool, so the list does not
        // point to a returned card.
        std::erase(discardPileCards, back);
        Pool().Despawn(back);
    }
    discardPileCards.clear();
    co_await platform::NextFrame{};
}

// Numbers the backs afresh from the bottom, with the same start and step that LandingOrder uses:
// three backs get 15, 20 and 25.
void BoardController::ResetDiscardPileSortingLayer() {
    int order = 15;
    for (Card* back : discardPileCards) {
        back->cardUI->MoveToLayer(order);
        order += 5;
    }
}

// Flies a temporary card to the discard stack to show newCard joining it. The data is taken by
// value, so it stays valid across the waits. The card entry itself is not added to any list here.
platform::Routine BoardController::CoDisplayCycleAnimation(CardData newCard) {
    GameBoardState* game = GameBoardState::Instance();
    // The flight is only a picture: a scene without its anchors still takes the card.
    if (!game->GameAnchor || !game->DiscardPileAnchor) {
        platform::Log::Warning("no game or discard pile anchor; card {} joins without its flight",
                               newCard.cardID);
        co_return;
    }
    Card* card = Pool().Spawn<Card>("Card", game->CardAnchor);
    if (!card) {
        co_return;
    }
    card->SetPosition(game->GameAnchor->position() + Vector3{0, 500, 0});
    card->localScale = Vector3::One();
    co_await card->CoSetup(newCard, false, false);

    card->cardUI->ToggleCardSide(false);
    card->cardUI->ResetSelection();
    const Vector3 start = card->position();
    card->SetPosition({start.x, 2500, start.z});
    // Runs beside the flight and is not awaited, so the selection effect does not delay the move.
    card->StartRoutine(card->cardUI->CoToggleSelection(true, 0.2f, false));
    card->cardUI->MoveToLayer(NextHighestSortingOrder(*game));
    // Fixed before the flight, so the card lands just above the back that was on top when it set
    // off.
    const int landingOrder = LandingOrder(discardPileCards);
    card->cardUI->MoveToLayer(kFlyingSortingOrder);

    platform::SceneObject* anchor = game->DiscardPileAnchor;
    const Vector3 at = anchor->position();
    card->localRotation = static_cast<float>(platform::CosmeticRandom::Range(-45, 45));
    Tween::Scale(card, 1.05f, 0.3f).SetEase(Ease::OutSine);
    Tween::Move(card, {at.x, at.y + 70, 0}, 0.8f).SetEase(Ease::OutQuart);
    Tween::LocalRotate(card, static_cast<float>(platform::CosmeticRandom::Range(-3, 3)), 0.5f)
        .SetEase(Ease::OutSine);
    AudioManager::Play(SoundEvent::CardMoves);
    // Matches the 0.8 second rise, so the landing starts only when the card has arrived above the
    // stack.
    co_await platform::WaitForSeconds{0.8f};

    Tween::Scale(card, 1, 0.2f).SetEase(Ease::OutBack);
    Tween::Move(card, PileTop(*anchor, discardPileCards), 0.2f).SetEase(Ease::OutBack);
    Tween::LocalMove(card->cardUI->cardShadow, {5, 5, 0}, 0.2f).SetEase(Ease::InOutSine);
    Tween::LocalRotate(card, static_cast<float>(platform::CosmeticRandom::Range(8, 3)), 0.2f)
        .SetEase(Ease::InOutSine);
    // Slightly longer than the 0.2 second landing tweens, so they are done before the card is
    // returned to the pool.
    co_await platform::WaitForSeconds{0.3f};

    card->SetParent(anchor, true);
    card->cardUI->MoveToLayer(landingOrder);
    // The temporary card never enters discardPileCards, so the stack's height and landing order
    // stay the same for the next card.
    Pool().Despawn(card);
    co_await platform::WaitForEndOfFrame{};
}
