// Energy and gold actions: gold found and changed, energy given, taken and its costs changed.
#include "abilities/actions/ActionFamilies.h"

void RegisterEnergyAndGoldActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::EnergyAndGold,
                {Action::Gold, Action::ChangeGold, Action::ChangeEnergy, Action::ChangeEnergyValue,
                 Action::ChangeEnergyValueThisTurn, Action::RemoveEnergy});
    // Built actions: table.Add(Action::..., &CoApply..., &CoRevoke...);
}
