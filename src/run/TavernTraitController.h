#pragma once

#include <vector>

#include "board/CardEnumerations.h"
#include "data/CardData.h"
#include "data/DeckData.h"
#include "data/TavernTrait.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;
class GameController;

// Carries out the current tavern's trait where it acts on the board. Every pick draws once from
// the engine's unseeded generator; a resumed run does not replay them. Keeps no state.
class TavernTraitController : public platform::SceneObject {
public:
    using TavernTraitType = TavernTrait::TavernTraitType;
    using ImmunityType = CardEnumerations::ImmunityType;

    TavernTraitController() : platform::SceneObject("TavernTraitController") {}

    // The trait of the current tavern; None when there is no tavern or trait.
    static TavernTraitType GetCurrentTavernTraitType();

    // ---- Turn start (started by the deal) ----
    platform::Routine CoFreezeRandomEnemyOnTurnStart();
    platform::Routine CoCurseRandomPlayerCardOnTurnStart();
    platform::Routine CoShockRandomPlayerCardOnTurnStart();
    // Puts one random board card other than the exit back into the draw pile.
    platform::Routine CoDiscardRandomCardIntoDrawpileOnTurnStart();
    platform::Routine CoDiscardRandomCardOnTurnStart();
    platform::Routine CoRandomEnemyImmuneOnTurnStart(ImmunityType immunityType);
    // Runs the current trait's turn-start rule, if it has one.
    platform::Routine CoTriggerTurnStartTrait();

    // ---- Reshuffle (started by the deck cycle) ----
    platform::Routine CoBurnRandomCardOnReshuffle();
    platform::Routine CoPlayerHealthDecreaseOnReshuffle();
    platform::Routine CoPlayerEnergyDecreaseOnReshuffle();
    // The cycle's new cards, before they are added: monsters and obstacles gain 1 health when
    // the bonfire reward was not a card.
    static void AdjustNewCycleCards(std::vector<DeckData>& newCycleCards);
    // Raises the required tavern score by 2 while the boss is not out yet.
    static void IncreaseBossSpawnCounterOnReshuffle();
    // After the discard pile is shuffled back: the current trait's reshuffle rule, if any.
    platform::Routine CoTriggerReshuffleTrait();

    // ---- Turn end (started by the end of the turn) ----
    platform::Routine CoHealthIncreaseRandomEnemyOnTurnEnd();
    platform::Routine CoStatusEffectRemoveRandomEnemyOnTurnEnd();
    // Runs the current trait's turn-end rule, if it has one.
    platform::Routine CoTriggerTurnEndTrait();

    // ---- Boss spawn ----
    // The boss's values as the current trait makes them.
    static void ApplyBossSpawnTrait(CardData& bossCardData);
};
