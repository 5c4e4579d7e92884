// Health and value actions: value changes, heals, sacrifices of allies and the bone golem.
#include "abilities/actions/ActionFamilies.h"

void RegisterHealthActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::Health,
                {Action::ChangeValue, Action::HealPercentage, Action::HealPercentagePlayer,
                 Action::ChangeHealth, Action::Sacrifice, Action::IncreaseDamageAmount,
                 Action::DestroyAllyAndSaveHealth, Action::DestroyAllyAndSaveHealthAndDamage,
                 Action::AddBoneGolemWithHealth, Action::AddBoneGolemWithHealthAndDamage});
    // Built actions: table.Add(Action::..., &CoApply..., &CoRevoke...);
}
