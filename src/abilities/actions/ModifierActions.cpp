// Ability-modifying actions: amounts multiplied, changed or counted from the board, filters
// changed, counters.
#include "abilities/actions/ActionFamilies.h"

void RegisterModifierActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(
        AbilityActionTable::Family::Modifiers,
        {Action::MultiplyAbilityActionAmount, Action::ChangeAbilityActionAmount,
         Action::ChangeAbilitySelectionToAll, Action::RemoveAbilitySpecificFilter,
         Action::ChangeAbilityActionAmountByAmountOfCardTypeInDeck,
         Action::ChangeAbilityActionAmountByAmountOfSelectedCardType,
         Action::ChangeAbilityActionAmountByDamagePrevented,
         Action::ChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType,
         Action::ChangeAbilityActionAmountByAmountOfCardType,
         Action::IncreaseAbilityAmountByMonsterDefeated,
         Action::IncreaseAbilityAmountByDamageTakenThisTurn,
         Action::IncreaseAbilityAmountByMonsterDiscarded,
         Action::IncreaseAbilityAmountBySelectedCards,
         Action::ChangeAbilityActionAmountByAmountOfPlayerHealth,
         Action::ChangeAbilityActionAmountByAmountOfPlayerEnergy,
         Action::ChangeAbilityActionAmountByAmountOfNextMonsterHealth, Action::ChangeCounter});
    // Built actions: table.Add(Action::..., &CoApply..., &CoRevoke...);
}
