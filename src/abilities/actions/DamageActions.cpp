// Damage actions: hits on cards and the player, reflected hits, leeching hits and the blast of a
// destroyed card's health.
#include "abilities/actions/ActionFamilies.h"

void RegisterDamageActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::Damage,
                {Action::DealDamage, Action::Reflect, Action::DealRandomDamage,
                 Action::DealDamageAndGainHealth, Action::DestroyAndDealHealthAsDamage});
    // Built actions: table.Add(Action::..., &CoApply..., &CoRevoke...);
}
