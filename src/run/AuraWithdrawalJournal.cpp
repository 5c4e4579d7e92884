/*
 * Logs what withdrawn auras take from cards and replays the log backwards to undo it. Drop,
 * NoteActivation and NoteValues append entries tagged with the selection's step, and Restore or
 * Forget later removes that step's entries. A noted place is an index at the moment of removal, so
 * it fits only when the undo runs in exact reverse.
 */
#include "run/AuraWithdrawalJournal.h"

#include <algorithm>

#include "board/Card.h"

AuraWithdrawalJournal::Entry& AuraWithdrawalJournal::Add(std::int32_t step, Kind kind, Card& card) {
    // The reference lasts only until the next entry is added, so callers fill it in at once.
    Entry& entry = entries.emplace_back();
    entry.step = step;
    entry.kind = kind;
    entry.card = platform::ObjectRef<Card>(&card);
    return entry;
}

void AuraWithdrawalJournal::Drop(
    std::int32_t step, Card& owner, bool affectedBy,
    const std::function<bool(const std::shared_ptr<AffectedCardData>&)>& drops) {
    RecordList& list = affectedBy ? owner.affectedByCards : owner.affectedCards;
    // From the back, so that each noted place holds while the later ones go back first.
    for (std::size_t n = list.size(); n-- > 0;) {
        if (!drops(list[n])) {
            continue;
        }
        // A record the same selection wrote goes with that selection's own undo: putting it
        // back would outlive it.
        if (list[n]->selectionStep == step) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(n));
            continue;
        }
        Entry& entry = Add(step, Kind::Record, owner);
        entry.affectedBy = affectedBy;
        // Dropping B and D from A B C D notes D at 3, then B at 1. Restore inserts B at 1 first,
        // which makes place 3 right for D again.
        entry.position = n;
        // Taken before the erase, so the journal's share keeps the record alive.
        entry.record = list[n];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

void AuraWithdrawalJournal::NoteActivation(std::int32_t step, Card& card, std::size_t position,
                                           std::int32_t abilityIndex) {
    Entry& entry = Add(step, Kind::Activation, card);
    entry.position = position;
    entry.abilityIndex = abilityIndex;
}

void AuraWithdrawalJournal::NoteValues(std::int32_t step, Card& card, std::int32_t energyLost,
                                       std::int32_t healthLost) {
    if (energyLost == 0 && healthLost == 0) {
        return;
    }
    Entry& entry = Add(step, Kind::Values, card);
    entry.energy = energyLost;
    entry.health = healthLost;
}

void AuraWithdrawalJournal::Restore(std::int32_t step) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Card* card = it->card.Get();
        if (it->step != step || !card) {
            continue;
        }
        switch (it->kind) {
            case Kind::Record: {
                RecordList& list = it->affectedBy ? card->affectedByCards : card->affectedCards;
                // The list can be shorter than when the place was noted, as records the step wrote
                // itself are erased without an entry; the place is then capped at the end.
                const std::size_t at = std::min(it->position, list.size());
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), it->record);
                break;
            }
            case Kind::Activation: {
                auto& ids = card->activatedAbilityIDs;
                const std::size_t at = std::min(it->position, ids.size());
                ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), it->abilityIndex);
                card->wasActivated = true;
                break;
            }
            case Kind::Values:
                card->energy += it->energy;
                card->health += it->health;
                card->UpdateCard();
                break;
        }
    }
    // Erased after the walk, since removing entries during it would invalidate the iterator.
    // Entries whose card is gone leave here too.
    std::erase_if(entries, [step](const Entry& entry) { return entry.step == step; });
}
