// Removal, turn-flow and menu actions: cards destroyed, consumed or discarded, the leap, the
// exit, and the draft and treasure menus opened in the middle of a turn.
#include "abilities/CardAbilityController.h"
#include "abilities/actions/ActionFamilies.h"
#include "board/Card.h"
#include "run/GameController.h"

namespace {

// The exit is taken: the turn ends with the tavern's completion. The pair lies on the player
// card, and the already-affected check is made there too, so that a second run of the exit
// writes no second pair.
platform::Routine CoExit(AbilityRun& run) {
    GameController* game = GameController::Instance();
    Card* player = game ? game->playerCard : nullptr;
    if (!player) {
        co_return;
    }
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        if (run.IsAlreadyAffected(player)) {
            continue;
        }
        game->exitWasActivated = true;
        run.WriteRecordPair(player);
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
}

// The exit is no longer taken, unless another exit's pair still lies on the player card: two
// exits on one path share the one flag, and taking one of them back leaves the other.
platform::Routine CoRevokeExit(CardAbilityController&, std::shared_ptr<AffectedCardData> record,
                               bool) {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    bool anotherExitStands = false;
    if (const Card* player = game->playerCard) {
        for (const auto& other : player->affectedByCards) {
            const bool samePair =
                other == record || (other->affectingCard == record->affectingCard &&
                                    other->abilityIndex == record->abilityIndex &&
                                    other->triggerType == record->triggerType &&
                                    other->selectionStep == record->selectionStep);
            if (other->actionType == CardAbility::AbilityActionType::Exit && !samePair) {
                anotherExitStands = true;
            }
        }
    }
    game->exitWasActivated = anotherExitStands;
}

}  // namespace

void RegisterRemovalActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::Removal,
                {Action::Destroy, Action::Leap, Action::Consume, Action::DiscardAmountOfRandomCards,
                 Action::Discard, Action::Exit, Action::Draft, Action::Treasure});
    table.Add(Action::Exit, &CoExit, &CoRevokeExit);
}
