// Defence and status actions: blocks, prevention, freeze, shock, bleed, burn, hex, curse and
// immunities.
#include "abilities/actions/ActionFamilies.h"

void RegisterStatusActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::Statuses, {Action::Indestructible,
                                                       Action::Block,
                                                       Action::PreventAttacksAmount,
                                                       Action::PreventDamageAmount,
                                                       Action::PreventAllDamage,
                                                       Action::Freeze,
                                                       Action::FreezeWithAmount,
                                                       Action::FreezeWithAmountFrostShield,
                                                       Action::ShockWithAmount,
                                                       Action::Bleed,
                                                       Action::Hex,
                                                       Action::RevokeHex,
                                                       Action::Burn,
                                                       Action::BurnWithAmount,
                                                       Action::Vulnerable,
                                                       Action::Invulnerable,
                                                       Action::Etheral,
                                                       Action::Cursed,
                                                       Action::Immune,
                                                       Action::AddRandomImmunity,
                                                       Action::RemoveStatusEffects});
    // Built actions: table.Add(Action::..., &CoApply..., &CoRevoke...);
}
