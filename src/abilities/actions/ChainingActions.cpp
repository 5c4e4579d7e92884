// Ability chaining actions: abilities that fire other cards' abilities, and the aura check.
#include "abilities/actions/ActionFamilies.h"

void RegisterChainingActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::Chaining,
                {Action::TriggerEndOfTurnAbilities, Action::TriggerAbility,
                 Action::TriggerAbilityWithAmount, Action::AuraCheck,
                 Action::TriggerAbilityWhenTargetAbilityAmountEqualsThisAbilityAmount});
    // Built actions: table.Add(Action::..., &CoApply..., &CoRevoke...);
}
