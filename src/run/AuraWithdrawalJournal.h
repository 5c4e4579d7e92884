#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/AffectedCardData.h"
#include "platform/SceneObject.h"

class Card;

// What the withdrawal of auras took off the board during the selection being previewed: the
// records taken out of the cards' lists with their places, the activations and the values the
// undo of the aura's effect changed. The deselection of that selection puts back exactly these,
// newest first, instead of firing the auras again: a fresh aura run would reach the board as it
// stands then and write its records at the ends of the lists.
class AuraWithdrawalJournal {
public:
    using RecordList = std::vector<std::shared_ptr<AffectedCardData>>;

    // Removes from one of owner's lists (its affectedByCards when affectedBy, else its
    // affectedCards) every record that drops names, noting each with its place (but those the
    // step wrote itself).
    void Drop(std::int32_t step, Card& owner, bool affectedBy,
              const std::function<bool(const std::shared_ptr<AffectedCardData>&)>& drops);
    // An activation taken off the card's list at that place.
    void NoteActivation(std::int32_t step, Card& card, std::size_t position,
                        std::int32_t abilityIndex);
    // What the undo of an aura's effect changed on the card: it gains these back.
    void NoteValues(std::int32_t step, Card& card, std::int32_t energyLost,
                    std::int32_t healthLost);

    // Puts back what the step took, newest first, and forgets it.
    void Restore(std::int32_t step);
    // Forgets what the step took without putting it back.
    void Forget(std::int32_t step) {
        std::erase_if(entries, [step](const Entry& entry) { return entry.step == step; });
    }
    void Clear() { entries.clear(); }
    bool Empty() const { return entries.empty(); }

private:
    enum class Kind { Record, Activation, Values };
    struct Entry {
        std::int32_t step = 0;
        Kind kind = Kind::Record;
        platform::ObjectRef<Card> card;
        bool affectedBy = false;
        std::size_t position = 0;
        std::shared_ptr<AffectedCardData> record;
        std::int32_t abilityIndex = 0;
        std::int32_t energy = 0;
        std::int32_t health = 0;
    };
    // A new entry of that kind for the card, at the end of the journal.
    Entry& Add(std::int32_t step, Kind kind, Card& card);

    std::vector<Entry> entries;
};
