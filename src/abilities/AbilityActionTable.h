#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "data/AffectedCardData.h"
#include "data/CardAbility.h"
#include "platform/Routine.h"

class CardAbilityController;
struct AbilityRun;

// One row per action type: the branch that applies an ability of that type to its targets
// and the undo of one effect record it wrote. Both are looked up by action type, by the
// dispatcher and by the revocation alike; neither knows any action by name.
//
// Every action type belongs to one family file under abilities/actions/ (or is marked as
// having no action). A family file lists the types it owns and adds a row for each one it has
// built; a type that is owned but has no row yet logs once when an ability of it runs and does
// nothing, and its undo does only the bookkeeping every undo shares.
class AbilityActionTable {
public:
    using Action = CardAbility::AbilityActionType;
    // Applies the run's current ability to its targets; waited for by the run.
    using ApplyBranch = platform::Routine (*)(AbilityRun& run);
    // Takes back the effect of one record this controller's card wrote (or, for the records
    // on a card, the affecting card's controller); waited for.
    using RevokeBranch = platform::Routine (*)(CardAbilityController& controller,
                                               std::shared_ptr<AffectedCardData> record,
                                               bool isCardReset);

    enum class Family {
        Unclaimed,
        NoAction,
        Damage,
        Health,
        Statuses,
        Modifiers,
        Chaining,
        Cards,
        Removal,
        EnergyAndGold,
        Puzzles,
    };

    struct Row {
        Family family = Family::Unclaimed;
        ApplyBranch apply = nullptr;
        RevokeBranch revoke = nullptr;
        // How many families claimed the type; exactly one is right (a check in the tests).
        int claims = 0;
    };

    static constexpr std::size_t kActionCount = 102;

    // The one table, filled by the family files on first use.
    static const AbilityActionTable& Get();

    // The row of a type; a value outside the enumeration gives an unclaimed row.
    const Row& Find(Action action) const;

    // ---- Used by the family files while the table is filled ----
    // The family owns these types.
    void Claim(Family family, std::initializer_list<Action> actions);
    // The built branch of a type and its undo (nullptr when the effect has nothing to undo).
    void Add(Action action, ApplyBranch apply, RevokeBranch revoke);

    static std::string_view FamilyName(Family family);

    // Logs, the first time only, that an ability of a type without a branch ran and did
    // nothing.
    static void ReportMissingBranch(Action action);

    // Stands another branch and undo in for a type until the guard goes; tests use it to run
    // the frame with scripted actions.
    class ScopedRow {
    public:
        ScopedRow(Action action, ApplyBranch apply, RevokeBranch revoke);
        ~ScopedRow();
        ScopedRow(const ScopedRow&) = delete;
        ScopedRow& operator=(const ScopedRow&) = delete;

    private:
        Action replaced;
        Row saved;
    };

private:
    AbilityActionTable() = default;
    static AbilityActionTable& Table();
    std::array<Row, kActionCount> rows{};
    std::array<bool, kActionCount> reported{};
};
