/*
 * Carries out the current tavern's trait on the board at four moments: turn start, reshuffle, turn
 * end and boss spawn. For the first three a trigger routine looks up the trait type and runs the
 * one matching rule, and a trait with no rule for that moment does nothing. Most rules filter the
 * board cards, draw one at random and act on it through the card's own routines. The rules the
 * trigger routines run do not test the trait themselves, so calling one directly applies it under
 * whatever trait is current. The changes to new cycle cards and to the boss are not dispatched and
 * make that test on their own.
 */
#include "run/TavernTraitController.h"

#include <algorithm>
#include <functional>
#include <string>

#include "abilities/CardAbilityController.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "platform/EngineRandom.h"
#include "run/GameController.h"
#include "run/TavernQuestController.h"
#include "view/CardUI.h"
#include "view/Floater.h"
#include "view/UIController.h"

namespace {

using CardClass = CardEnumerations::CardClass;
using CardName = CardEnumerations::CardName;
using Trigger = CardAbility::AbilityTrigger;
using DamageType = DamageRecievedThisTurn::DamageType;

bool IsMonsterOrObstacle(CardClass cardClass) {
    return cardClass == CardClass::Monster || cardClass == CardClass::Obstacle;
}

// Defined by exclusion: a class that is not monster, treasure or obstacle counts here. Treasure
// therefore falls in neither this group nor the monster and obstacle group, and a newly added
// class would land on the player's side by default.
bool IsPlayerSide(CardClass cardClass) {
    return cardClass != CardClass::Monster && cardClass != CardClass::Treasure &&
           cardClass != CardClass::Obstacle;
}

// The board cards that pass the rule, in board order.
std::vector<Card*> Candidates(const std::function<bool(const Card&)>& rule) {
    std::vector<Card*> candidates;
    if (GameController* game = GameController::Instance()) {
        for (Card* card : game->cards) {
            // Null entries are dropped before the rule runs, which is why the rules can take a
            // reference and need no null test.
            if (card && rule(*card)) {
                candidates.push_back(card);
            }
        }
    }
    return candidates;
}

// One uniform draw from the engine's generator; null without a draw when there is no candidate.
Card* PickOne(const std::vector<Card*>& candidates) {
    if (candidates.empty()) {
        return nullptr;
    }
    // The upper bound has to be exclusive for the index to stay valid: with 4 candidates the draw
    // must give 0 to 3.
    const int index = platform::EngineRandom::Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(index)];
}

bool HasAbilityWithTrigger(const Card& card, Trigger trigger) {
    // The ability list is held by pointer and may be absent, which counts as having no matching
    // ability.
    if (!card.cardAbilities) {
        return false;
    }
    return std::any_of(
        card.cardAbilities->begin(), card.cardAbilities->end(),
        [trigger](const CardAbility& ability) { return ability.abilityTrigger == trigger; });
}

void RefreshCard(Card& card) {
    if (card.cardUI) {
        card.cardUI->UpdateUI();
    }
}

void RefreshDisplay(const GameController& game) {
    if (game.uiController) {
        game.uiController->UpdateUI();
    }
}

// Takes a random board card other than the exit off the board, onto a pile.
platform::Routine CoDiscardRandomCard(bool toDiscardPile) {
    GameController* game = GameController::Instance();
    // Without a game the candidate list is empty and the pick is null, so the test below covers
    // both that case and a board holding nothing but the exit.
    Card* card = PickOne(Candidates([](const Card& c) { return c.cardName != CardName::Exit; }));
    if (!game || !card) {
        co_return;
    }
    // The discard ability is awaited while the card is still in the grid and the card list, so it
    // runs with the card in its place on the board.
    if (HasAbilityWithTrigger(*card, Trigger::OnDiscard) && card->cardAbilityController) {
        co_await card->cardAbilityController->CoTriggerAbility(Trigger::OnDiscard, nullptr, true,
                                                               nullptr, 0);
    }
    // The cells are taken by reference so that the null reaches the grid itself. Otherwise the
    // grid would keep pointing at a card that has gone to a pile.
    for (auto& column : game->cardGrid) {
        for (Card*& cell : column) {
            if (cell == card) {
                cell = nullptr;
            }
        }
    }
    // Removes only the pointer from the board list. The card object is still needed by the steps
    // below.
    std::erase(game->cards, card);
    co_await card->CoClearStates(true, false);
    co_await game->CoDiscard(card, toDiscardPile);
    RefreshDisplay(*game);
    // The flag that went to CoDiscard also picks the movement, so the pile the card joins and the
    // pile it travels to agree.
    if (game->boardController) {
        if (toDiscardPile) {
            co_await game->boardController->CoMoveCardToDiscardPile(card, false);
        } else {
            co_await game->boardController->CoMoveCardToDrawPile(card, false);
        }
    }
    // Iterates over a copy because the awaited abilities may change the board list, which would
    // invalidate iterators into it. The discarded card has already been taken out and is not
    // visited.
    const std::vector<Card*> board = game->cards;
    for (Card* revenge : board) {
        // A discard made by the trait sets off this boss's after-turn-end ability at once,
        // although no turn has ended. Matching cards act one after another, each awaited before
        // the next.
        if (revenge->cardName == CardName::RevengeBoss2 &&
            HasAbilityWithTrigger(*revenge, Trigger::OnAfterTurnEnd) &&
            revenge->cardAbilityController) {
            co_await revenge->cardAbilityController->CoTriggerAbility(Trigger::OnAfterTurnEnd,
                                                                      nullptr, true, nullptr, 0);
        }
    }
}

}  // namespace

TavernTraitController::TavernTraitType TavernTraitController::GetCurrentTavernTraitType() {
    const Tavern* tavern = TavernQuestController::GetCurrentTavern();
    if (!tavern || !tavern->tavernTrait) {
        return TavernTraitType::None;
    }
    return tavern->tavernTrait->tavernTraitType;
}

platform::Routine TavernTraitController::CoFreezeRandomEnemyOnTurnStart() {
    // Frozen cards are left out, so the trait is not spent on one that would not change. When all
    // enemies are frozen, nothing happens.
    Card* card = PickOne(
        Candidates([](const Card& c) { return IsMonsterOrObstacle(c.cardClass) && !c.isFrozen; }));
    if (card) {
        co_await card->CoToggleFreeze(true, false);
    }
}

platform::Routine TavernTraitController::CoCurseRandomPlayerCardOnTurnStart() {
    Card* card =
        PickOne(Candidates([](const Card& c) { return IsPlayerSide(c.cardClass) && !c.hasCurse; }));
    if (card) {
        co_await card->CoToggleCurse(true, nullptr);
    }
}

platform::Routine TavernTraitController::CoShockRandomPlayerCardOnTurnStart() {
    Card* card = PickOne(
        Candidates([](const Card& c) { return IsPlayerSide(c.cardClass) && !c.isShocked; }));
    if (card) {
        co_await card->CoToggleShocked(true);
    }
}

platform::Routine TavernTraitController::CoDiscardRandomCardIntoDrawpileOnTurnStart() {
    co_await CoDiscardRandomCard(false);
}

platform::Routine TavernTraitController::CoDiscardRandomCardOnTurnStart() {
    co_await CoDiscardRandomCard(true);
}

platform::Routine TavernTraitController::CoRandomEnemyImmuneOnTurnStart(ImmunityType immunityType) {
    // Only an immunity of the same type rules a card out, which also keeps duplicates out of its
    // list. A monster already immune to ice can still be drawn for fire and then holds both.
    Card* card = PickOne(Candidates([immunityType](const Card& c) {
        return IsMonsterOrObstacle(c.cardClass) && c.CheckIfCardCurrentValueIsAboveZero() &&
               std::find(c.immunityTypes.begin(), c.immunityTypes.end(), immunityType) ==
                   c.immunityTypes.end();
    }));
    if (!card) {
        co_return;
    }
    card->isImmune = true;
    card->immunityTypes.push_back(immunityType);
    RefreshCard(*card);
    co_await platform::NextFrame{};
}

platform::Routine TavernTraitController::CoTriggerTurnStartTrait() {
    switch (GetCurrentTavernTraitType()) {
        case TavernTraitType::FreezeRandomEnemyOnTurnStart:
            co_await CoFreezeRandomEnemyOnTurnStart();
            break;
        case TavernTraitType::CurseRandomPlayerCardOnTurnStart:
            co_await CoCurseRandomPlayerCardOnTurnStart();
            break;
        case TavernTraitType::ShockRandomPlayerCardOnTurnStart:
            co_await CoShockRandomPlayerCardOnTurnStart();
            break;
        case TavernTraitType::DiscardRandomCardIntoDrawpileOnTurnStart:
            co_await CoDiscardRandomCardIntoDrawpileOnTurnStart();
            break;
        case TavernTraitType::DiscardRandomCardOnTurnStart:
            co_await CoDiscardRandomCardOnTurnStart();
            break;
        case TavernTraitType::RandomEnemyImmuneToFireOnTurnStart:
            co_await CoRandomEnemyImmuneOnTurnStart(ImmunityType::Fire);
            break;
        case TavernTraitType::RandomEnemyImmuneToIceOnTurnStart:
            co_await CoRandomEnemyImmuneOnTurnStart(ImmunityType::Ice);
            break;
        case TavernTraitType::RandomEnemyImmuneToLightningOnTurnStart:
            co_await CoRandomEnemyImmuneOnTurnStart(ImmunityType::Lightning);
            break;
        default:
            break;
    }
}

platform::Routine TavernTraitController::CoBurnRandomCardOnReshuffle() {
    GameController* game = GameController::Instance();
    if (!game || game->cards.empty()) {
        co_return;
    }
    // No class filter here: the exit, treasure and player-side cards can catch fire as well as
    // enemies.
    Card* card = PickOne(Candidates([](const Card& c) { return !c.hasBurn; }));
    if (card) {
        co_await card->CoToggleBurn(true);
    }
}

platform::Routine TavernTraitController::CoPlayerHealthDecreaseOnReshuffle() {
    GameController* game = GameController::Instance();
    if (!game || !game->playerCard || !game->playerCard->cardAbilityController) {
        co_return;
    }
    Card* player = game->playerCard;
    // The player card's own ability controller deals the 1 damage with that same card as the
    // target, instead of health being subtracted here.
    co_await player->cardAbilityController->CoTriggerAttackOtherCard(
        player, 1, Trigger::OnSelect, true, DamageType::physical, false);
    RefreshDisplay(*game);
}

platform::Routine TavernTraitController::CoPlayerEnergyDecreaseOnReshuffle() {
    GameController* game = GameController::Instance();
    if (!game || !game->playerCard) {
        co_return;
    }
    Card* player = game->playerCard;
    // Read before the loss is recorded, so the shortfall below is measured against the energy held
    // beforehand.
    const std::int32_t energy = player->currentEnergy();
    game->CreateFloaterWithIcon("-3", Floater::FloaterType::energy, game->PlayerPortraitAnchor);
    // The full 3 is recorded even when less energy is left. The same amount appears in the floater
    // text, the shortfall test and the damage, so all four must change together.
    player->energyChangedThisTurn.emplace_back(3, false, player->cardID);
    RefreshDisplay(*game);
    // Energy that cannot be paid is taken as damage: with 1 energy, 1 - 3 is below zero and the
    // hit is 3 - 1 = 2. With exactly 3 there is no hit.
    if (energy - 3 < 0 && player->cardAbilityController) {
        co_await player->cardAbilityController->CoTriggerAttackOtherCard(
            player, 3 - energy, Trigger::OnSelect, true, DamageType::physical, false);
    }
    RefreshDisplay(*game);
    co_await platform::NextFrame{};
}

void TavernTraitController::AdjustNewCycleCards(std::vector<DeckData>& newCycleCards) {
    GameController* game = GameController::Instance();
    if (GetCurrentTavernTraitType() != TavernTraitType::EnemyHealthIncreaseFromBonfireEvent ||
        !game || !game->boardController || !game->boardController->hasNotSelectedBonfireCard) {
        return;
    }
    for (DeckData& data : newCycleCards) {
        if (!IsMonsterOrObstacle(data.currentCardData.cardClass)) {
            continue;
        }
        // Both value sets are raised alike, so the current values do not drift from the original
        // ones. A card at 2 of 4 health becomes 3 of 5.
        for (CardData* values : {&data.currentCardData, &data.originalCardData}) {
            values->health += 1;
            values->maxHealth += 1;
        }
    }
}

void TavernTraitController::IncreaseBossSpawnCounterOnReshuffle() {
    GameController* game = GameController::Instance();
    if (!game || game->tavernBossIsSpawned) {
        return;
    }
    // Adds up over reshuffles: a requirement of 10 stands at 16 after three of them. Once the boss
    // is out it no longer moves.
    game->requiredTavernScore += 2;
    RefreshDisplay(*game);
}

// The bonfire trait has no case here because it works on the cards about to be added, through
// AdjustNewCycleCards.
platform::Routine TavernTraitController::CoTriggerReshuffleTrait() {
    switch (GetCurrentTavernTraitType()) {
        case TavernTraitType::PlayerEnergyDecreaseOnReshuffle:
            co_await CoPlayerEnergyDecreaseOnReshuffle();
            break;
        case TavernTraitType::PlayerHealthDecreaseOnReshuffle:
            co_await CoPlayerHealthDecreaseOnReshuffle();
            break;
        case TavernTraitType::BurnRandomCardOnReshuffle:
            co_await CoBurnRandomCardOnReshuffle();
            break;
        case TavernTraitType::BossSpawnCounterIncreaseOnReshuffle:
            IncreaseBossSpawnCounterOnReshuffle();
            break;
        default:
            break;
    }
}

platform::Routine TavernTraitController::CoHealthIncreaseRandomEnemyOnTurnEnd() {
    // Cards whose value is already zero are left out, so the trait does not raise one back above
    // it.
    Card* card = PickOne(Candidates([](const Card& c) {
        return IsMonsterOrObstacle(c.cardClass) && c.CheckIfCardCurrentValueIsAboveZero();
    }));
    if (!card) {
        co_return;
    }
    card->ChangeValue(1, DamageType::physical, false);
    co_await platform::NextFrame{};
}

platform::Routine TavernTraitController::CoStatusEffectRemoveRandomEnemyOnTurnEnd() {
    // One of these five effects is needed to qualify. Being blocked is not enough by itself,
    // though it is cleared below on the card that is picked.
    Card* card = PickOne(Candidates([](const Card& c) {
        return IsMonsterOrObstacle(c.cardClass) &&
               (c.hasBleed || c.hasCurse || c.hasBurn || c.isFrozen || c.isShocked);
    }));
    if (!card) {
        co_return;
    }
    // Used without a null test because a picked card can only have come from an existing game.
    GameController* game = GameController::Instance();
    // The particle leaves from the display's trait button; without a display it starts at the
    // tavern layer.
    platform::Vector3 from;
    if (game->uiController && game->uiController->tavernButton) {
        from = game->uiController->tavernButton->position();
    } else if (game->TavernUI) {
        from = game->TavernUI->position();
    }
    game->CreatePathParticle(from, card->position(), platform::Color::White());
    // Bleed is cleared directly, on the card and in its data, so that the two agree. The other
    // four effects go through toggle routines.
    if (card->hasBleed) {
        card->hasBleed = false;
        if (card->currentCardData) {
            card->currentCardData->hasBleed = false;
        }
    }
    if (card->hasCurse) {
        // The toggles are started on the card and not awaited, so several can run side by side.
        // This routine may return before they finish, and callers must not count on their being
        // done.
        card->StartRoutine(card->CoToggleCurse(false, nullptr));
    }
    if (card->hasBurn) {
        card->StartRoutine(card->CoToggleBurn(false));
    }
    if (card->isShocked) {
        card->StartRoutine(card->CoToggleShocked(false));
    }
    if (card->isFrozen) {
        card->StartRoutine(card->CoToggleFreeze(false, false));
    }
    card->isBlocked = false;
    if (card->currentCardData) {
        card->currentCardData->isBlocked = false;
    }
    co_await platform::NextFrame{};
}

platform::Routine TavernTraitController::CoTriggerTurnEndTrait() {
    switch (GetCurrentTavernTraitType()) {
        case TavernTraitType::StatusEffectRemoveRandomEnemyOnTurnEnd:
            co_await CoStatusEffectRemoveRandomEnemyOnTurnEnd();
            break;
        case TavernTraitType::HealthIncreaseRandomEnemyOnTurnEnd:
            co_await CoHealthIncreaseRandomEnemyOnTurnEnd();
            break;
        default:
            break;
    }
}

void TavernTraitController::ApplyBossSpawnTrait(CardData& bossCardData) {
    if (GetCurrentTavernTraitType() != TavernTraitType::ExtraHealthBoss) {
        return;
    }
    bossCardData.health += 5;
    // The maximum is set to the new health, not raised by 5: 20 of 20 becomes 25 of 25, and 20 of
    // 30 would also become 25 of 25. The caller's data is changed in place, so a second call would
    // add another 5.
    bossCardData.maxHealth = bossCardData.health;
}
