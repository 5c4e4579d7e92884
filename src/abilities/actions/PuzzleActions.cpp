// Chest and lock puzzle actions: keys, path-order locks, fragments, the soul chest and the hidden
// symbols.
#include "abilities/actions/ActionFamilies.h"

void RegisterPuzzleActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::Puzzles,
                {Action::Unlock, Action::LastSelectableCard, Action::FirstSelectableCard,
                 Action::CombineKeyFragments, Action::CheckDefeatedAdjacentEnemies,
                 Action::UnlockWhenTargetAbilityAmountEqualsThisAbilityAmount,
                 Action::DestroyRandomPlayerCardToUnlock, Action::CheckSelectedCardsAmountForUnlock,
                 Action::CheckSelectedDirectionForUnlock, Action::CheckSymbolForUnlock,
                 Action::CheckSelectedDirectionForCombine});
    // Built actions: table.Add(Action::..., &CoApply..., &CoRevoke...);
}
