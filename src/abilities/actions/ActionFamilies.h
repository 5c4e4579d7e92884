#pragma once

#include "abilities/AbilityActionTable.h"
#include "abilities/AbilityRun.h"

// How to add an action: in its family's file, write the branch that applies it,
//   platform::Routine CoFreeze(AbilityRun& run)
// and, beside it, the undo of one record it wrote,
//   platform::Routine CoRevokeFreeze(CardAbilityController& controller,
//                                    std::shared_ptr<AffectedCardData> record, bool isCardReset)
// then add the pair in the family's Register function:
//   table.Add(Action::Freeze, &CoFreeze, &CoRevokeFreeze);
// The dispatcher and the revocation find both by action type; nothing else changes.

// Each family claims its action types and adds the rows it has built.
void RegisterDamageActions(AbilityActionTable& table);
void RegisterHealthActions(AbilityActionTable& table);
void RegisterStatusActions(AbilityActionTable& table);
void RegisterModifierActions(AbilityActionTable& table);
void RegisterChainingActions(AbilityActionTable& table);
void RegisterCardActions(AbilityActionTable& table);
void RegisterRemovalActions(AbilityActionTable& table);
void RegisterEnergyAndGoldActions(AbilityActionTable& table);
void RegisterPuzzleActions(AbilityActionTable& table);

// How many passes a `BurnWithAmount` ability makes: the digits of its first "Specific_Amount"
// filter, 1 without one; the ability's own amount is not used.
std::int32_t BurnPasses(const CardAbility& ability);
