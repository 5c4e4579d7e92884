#pragma once

#include <memory>

class Card;
class GameController;

// What the selection of each path card changed on the rules state, noted before the selection's
// preview writes anything: every card in play (values, statuses, abilities with their amounts
// and filters, logs, records and activations), the records themselves, the item registry, the
// task and quest counters, gold and the player's deck values, the piles and the grid. A
// deselection plays back the newest selection's notes, so the board is exactly what it was
// before that card joined the path, whatever order its effects were made in.
//
// What a player keeps after taking a card back lives outside these notes (see
// SelectionJournal.cpp, KeptThroughPlayback): a shock given and taken back is still a shock
// given.
class SelectionJournal {
public:
    SelectionJournal();
    ~SelectionJournal();
    SelectionJournal(const SelectionJournal&) = delete;
    SelectionJournal& operator=(const SelectionJournal&) = delete;

    // Notes the rules state as it stands before the selection of card.
    void Open(const GameController& game, const Card* card);
    // The selection's preview is done: the notes stay until the card is taken back or the path
    // is cleared.
    void Close();
    // Whether the newest notes belong to the card: its deselection can be played back.
    bool HasNotesFor(const Card* card) const;
    // Puts back what the newest selection changed and forgets its notes. False, with nothing
    // changed, when the newest notes are not the card's.
    bool PlayBack(GameController& game, const Card* card);
    // A new path, the turn's end or a cleared board: every note goes.
    void Clear();
    // Selections with notes, newest last.
    std::size_t Depth() const;
    // Whether a selection's preview is running, between Open and Close.
    bool IsOpen() const { return open; }

private:
    struct Notes;
    std::unique_ptr<Notes> notes;
    bool open = false;
};
