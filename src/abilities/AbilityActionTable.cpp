/*
 * Keeps the single table that leads from an action type to its branch, its undo and its family.
 * The first access builds it by passing an empty table through the Register functions; after that
 * a lookup is a plain array index by enumeration value. ScopedRow and the missing-branch report
 * change that same table, so a row that is swapped in shows at once to whoever looks it up through
 * Get.
 */
#include "abilities/AbilityActionTable.h"

#include "abilities/actions/ActionFamilies.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"

namespace {

using Action = CardAbility::AbilityActionType;

// The empty table is handed in because its default constructor is private: the member Table() may
// call it, this function may not. The Register functions must work on the reference they get,
// since calling Get() from here would re-enter the static's unfinished initialization.
AbilityActionTable BuildTable(AbilityActionTable table) {
    // Types that are markers other code reads, or are read nowhere: an ability of one of them
    // runs no branch.
    table.Claim(AbilityActionTable::Family::NoAction,
                {Action::None, Action::AttackOtherCard, Action::CheckAmountOfCardTypeSelected,
                 Action::DestroyCards, Action::MultiplyPoisonAmount, Action::IncreaseUnlockCounter,
                 Action::CheckAmountOfMapFragments, Action::Counter, Action::Split,
                 Action::SaveHealthAmountForBoneGolem, Action::SaveDamageAmountForBoneGolem});
    RegisterDamageActions(table);
    RegisterHealthActions(table);
    RegisterStatusActions(table);
    RegisterModifierActions(table);
    RegisterChainingActions(table);
    RegisterCardActions(table);
    RegisterRemovalActions(table);
    RegisterEnergyAndGoldActions(table);
    RegisterPuzzleActions(table);
    return table;
}

}  // namespace

AbilityActionTable& AbilityActionTable::Table() {
    static AbilityActionTable table = BuildTable(AbilityActionTable{});
    return table;
}

const AbilityActionTable& AbilityActionTable::Get() {
    return Table();
}

// The old row is copied before Add overwrites it. Guards on the same type must end in reverse
// order, or an outer row comes back too early.
AbilityActionTable::ScopedRow::ScopedRow(Action action, ApplyBranch apply, RevokeBranch revoke)
    : replaced(action), saved(Table().Find(action)) {
    Table().Add(action, apply, revoke);
    const auto index = static_cast<std::size_t>(action);
    // Find and Add check the range themselves, but this array is indexed directly. Clearing the
    // flag lets a missing branch be logged again under the guard.
    if (index < kActionCount) {
        Table().reported[index] = false;
    }
}

void AbilityActionTable::ReportMissingBranch(Action action) {
    const auto index = static_cast<std::size_t>(action);
    if (index >= kActionCount || Table().reported[index]) {
        return;
    }
    Table().reported[index] = true;
    platform::Log::Warning("Ability action {} has no branch yet: its abilities do nothing.",
                           platform::EnumName(action));
}

AbilityActionTable::ScopedRow::~ScopedRow() {
    // Add touches only the two branches, so the family and claims need no restoring.
    Table().Add(replaced, saved.apply, saved.revoke);
}

const AbilityActionTable::Row& AbilityActionTable::Find(Action action) const {
    static const Row unclaimed;
    // A negative value wraps to a huge index, so the one comparison below refuses both ends.
    const auto index = static_cast<std::size_t>(action);
    return index < rows.size() ? rows[index] : unclaimed;
}

void AbilityActionTable::Claim(Family family, std::initializer_list<Action> actions) {
    for (Action action : actions) {
        const auto index = static_cast<std::size_t>(action);
        if (index >= rows.size()) {
            continue;
        }
        rows[index].family = family;
        // A second claim is counted, not refused: the later family wins and claims becomes 2,
        // which gives the overlap away.
        rows[index].claims += 1;
    }
}

void AbilityActionTable::Add(Action action, ApplyBranch apply, RevokeBranch revoke) {
    const auto index = static_cast<std::size_t>(action);
    if (index >= rows.size()) {
        platform::Log::Error("Ability action table: no type {} to add a row to",
                             static_cast<int>(action));
        return;
    }
    rows[index].apply = apply;
    rows[index].revoke = revoke;
}

std::string_view AbilityActionTable::FamilyName(Family family) {
    switch (family) {
        case Family::Unclaimed:
            return "unclaimed";
        case Family::NoAction:
            return "no action";
        case Family::Damage:
            return "damage";
        case Family::Health:
            return "health";
        case Family::Statuses:
            return "statuses";
        case Family::Modifiers:
            return "modifiers";
        case Family::Chaining:
            return "chaining";
        case Family::Cards:
            return "cards";
        case Family::Removal:
            return "removal";
        case Family::EnergyAndGold:
            return "energy and gold";
        case Family::Puzzles:
            return "puzzles";
    }
    // Reached only by a value that is no enumerator; with no default case, compilers can warn when
    // a new family is left out.
    return "unclaimed";
}
