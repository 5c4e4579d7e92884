#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "board/CardEnumerations.h"
#include "data/AffectedCardData.h"
#include "data/CardAbility.h"
#include "data/DamageRecievedThisTurn.h"
#include "data/Equipment.h"
#include "platform/Routine.h"
#include "run/GameFeedbackHooks.h"
#include "support/Harness.h"

class Card;
class EquipmentAbilityController;
class EquipmentTaskController;
class GameController;
class PersistentDataManager;

namespace platform {
class SceneObject;
}

namespace card_test {

using Trigger = CardAbility::AbilityTrigger;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using Item = Equipment::EquipmentItem;
using DamageType = DamageRecievedThisTurn::DamageType;

// One undo the engine was asked for.
struct RevokeCall {
    std::shared_ptr<AffectedCardData> record;
    bool isCardReset = false;
};

// A small ability engine for the tests: a run applies the few actions below to its targets and
// writes a record pair for each, and an undo takes exactly that effect back. Targets: the card
// itself with Specific_Self, the player's card with Target_Player, else every other board card.
class ScriptedAbilityEngine : public CardAbilityController {
public:
    using CardAbilityController::CardAbilityController;

    platform::Routine CoTriggerAbility(Trigger abilityTriggerType, Card* cardThatTriggeredAbility,
                                       bool, const CardAbility* abilityToTrigger,
                                       std::int32_t) override;

    platform::Routine CoRevokeAbility(std::shared_ptr<AffectedCardData> record,
                                      bool isCardReset) override;

    // Whether this engine was asked to undo that very record.
    bool Revoked(const std::shared_ptr<AffectedCardData>& record) const;

    std::vector<std::pair<Trigger, Card*>> triggers;
    std::vector<RevokeCall> revokes;
    // Off: every run applies to every target, and DealDamage does nothing. On, as the real
    // engine: a target the same ability of this card already affects is skipped (unless the
    // ability may trigger several times), and DealDamage logs its damage with the ability index.
    bool followsEngineRules = false;

private:
    // Each applied effect with the amount it applied.
    std::vector<std::pair<AffectedCardData, std::int32_t>> applied;

    // Whether any card's engine still holds an effect of this action on the target.
    static bool StillApplied(const Card& target, Action action);

    bool AlreadyAffects(const Card& target, const CardAbility& ability, std::size_t index) const;

    std::vector<Card*> TargetsOf(const CardAbility& ability) const;

    void DealDamage(const CardAbility& ability, Card& target, int sign, std::int32_t index) const;

    // sign +1 applies the action, -1 takes it back.
    void Apply(const CardAbility& ability, Card& target, int sign, std::int32_t index) const;
};

CardAbility Ability(Trigger trigger, Action action, std::int32_t amount = 1,
                    std::vector<Filter> filters = {});

// A game scene with the board's controllers, the progress store, and the presentation's
// stand-in templates in the pool.
class CardTestBoard : public ::testing::Test {
protected:
    CardTestBoard();
    ~CardTestBoard() override;

    // A card off the board, with saved values and a scripted engine.
    Card* MakeCard(CardEnumerations::CardClass cardClass, std::int32_t health,
                   std::int32_t energy = 0);

    // A card lying on the board at (x, y).
    Card* AddCard(CardEnumerations::CardClass cardClass, std::int32_t x, std::int32_t y,
                  std::int32_t health = 5, std::int32_t energy = 0);

    static ScriptedAbilityEngine& Engine(Card* card);

    void Wear(Item item);

    // Starts the routine on the owner and steps the clock until it has finished.
    void Run(platform::SceneObject* owner, platform::Routine routine);
    // The same on the game controller.
    void RunOnGame(platform::Routine routine);

    // Adds the card to the path and runs its selection preview.
    void Select(Card* card);

    // Takes the card off the path as a tap on it does: the energy it paid goes first, then
    // what its selection did.
    void Deselect(Card* card);

    void TakeOffBoard(Card* card);

    testing_support::Harness h;
    PersistentDataManager* progress = nullptr;
    // The running controller as the board, its streams and its feedback; controller is the same
    // object whole, for the tests that drive the turn loop, the preview or the tavern's end.
    GameFeedbackHooks* game = nullptr;
    GameController* controller = nullptr;
    EquipmentAbilityController* equipment = nullptr;
    EquipmentTaskController* tasks = nullptr;
    Card* player = nullptr;
    std::int32_t nextCardID = 1;
};

}  // namespace card_test
