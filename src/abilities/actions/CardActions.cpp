// Card creation and loot actions: spawned, added, looted, drawn and duplicated cards.
#include "abilities/actions/ActionFamilies.h"

void RegisterCardActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::Cards,
                {Action::SpawnMonster, Action::SpawnRandomCardOfType, Action::AddCardBasedOnEnergy,
                 Action::AddCardsOfName, Action::LootCardOfName, Action::LootRandomCardOfType,
                 Action::DrawCardsFromPile, Action::Duplicate});
    // Built actions: table.Add(Action::..., &CoApply..., &CoRevoke...);
}
