#include "run/SelectionJournal.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "board/Card.h"
#include "data/DeckData.h"
#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "equipment/ActiveEquipmentEffect.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "view/CardUI.h"

namespace {

// Every rules field of a card.
// clang-format off
#define TW_CARD_RULES_FIELDS(X)                                                              \
    X(originalCardData) X(currentCardData) X(hexCardData) X(playerDeckCardID) X(cardID)      \
    X(x) X(y) X(isEndCard) X(affectedByCards) X(affectedCards) X(cardIDsOfSpawnedCards)      \
    X(activatedAbilityIDs) X(cardGroup) X(cardType) X(cardClass) X(cardName)                 \
    X(cardAbilities) X(abilityDescription) X(blockDirections)                                \
    X(unlockDirectionsForMechanicalChest) X(damageRecievedThisTurn)                          \
    X(damagePreventedThisTurn) X(healthIncreasedThisTurn) X(healthHealedThisTurn)            \
    X(amountHealedThisTurnByAbility) X(cH) X(isPermanent) X(health) X(energy) X(gold)        \
    X(energyChangedThisTurn) X(cE) X(immunityTypes) X(wasActivated) X(hasAttackedPlayer)     \
    X(otherAttackedCards) X(isDead) X(isIndestructible) X(isBlocked) X(isUnlocked)           \
    X(canKill) X(isImmune) X(isFrozen) X(isShocked) X(isInvulnerable) X(wasRageDamaged)      \
    X(isEtheral) X(wasDamaged) X(wasLooted) X(isDeadByBleed) X(bleedDamageInflictedThisTurn) \
    X(isFirstSelectable) X(isLastSelectable) X(cantDiscard) X(hasBleed) X(hasBurn)           \
    X(hasCurse) X(score)

// The members of a card left out on purpose: the views, the engine object, the cell the card
// moves to, and what belongs to the path rather than to the rules (the move directions and the
// selection mark), which the tap that takes the card back handles itself.
#define TW_CARD_FIELDS_LEFT_OUT(X)                                                           \
    X(cardUI) X(unit) X(cardAbilityController) X(worldPosition) X(slotToMoveTo)              \
    X(positionToMoveTo) X(moveDirections) X(isSelected)

// The values of the player's deck that an effect of a turn may change: gold, the energy refill
// and the maximum health.
#define TW_DECK_RULES_FIELDS(X) X(gold) X(playerEnergy) X(playerHealth)

// The rest of the deck, which only set-up, rewards and the draft change, between taverns.
#define TW_DECK_FIELDS_LEFT_OUT(X)                                                           \
    X(playerID) X(character) X(talismanLevel) X(torchAmount) X(tavernCharms) X(cards)        \
    X(playerDeckCardID) X(cardsShownInDraft) X(firstGameEnergyBonusGiven)
// clang-format on

// tools/check-selection-notes holds these lists against the members declared in Card.h and
// PlayerDeck.h, so a new member is noted or named as left out; a name that is no member any
// more does not compile.
#define TW_CARD_MEMBER(name) static_assert(sizeof(&Card::name) > 0);
#define TW_DECK_MEMBER(name) static_assert(sizeof(&PlayerDeck::name) > 0);
TW_CARD_FIELDS_LEFT_OUT(TW_CARD_MEMBER)
TW_DECK_FIELDS_LEFT_OUT(TW_DECK_MEMBER)
#undef TW_CARD_MEMBER
#undef TW_DECK_MEMBER

template <typename T>
void AssignIfDifferent(T& noted, const T& value) {
    if (!(noted == value)) {
        noted = value;
    }
}

// The rules fields of one card, copied out and back in.
struct CardRules {
#define TW_DECLARE_FIELD(name) decltype(Card::name) name;
    TW_CARD_RULES_FIELDS(TW_DECLARE_FIELD)
#undef TW_DECLARE_FIELD

    // Notes kept from an earlier selection are reused: a field that already holds the value
    // is compared, not copied, which on a board at rest is nearly every field.
    void NoteFrom(const Card& card) {
#define TW_COPY_OUT(name) AssignIfDifferent(name, card.name);
        TW_CARD_RULES_FIELDS(TW_COPY_OUT)
#undef TW_COPY_OUT
    }
    bool SameAs(const Card& card) const {
#define TW_COMPARE(name) &&name == card.name
        return true TW_CARD_RULES_FIELDS(TW_COMPARE);
#undef TW_COMPARE
    }
    void RestoreOn(Card& card) const {
#define TW_COPY_IN(name) card.name = name;
        TW_CARD_RULES_FIELDS(TW_COPY_IN)
#undef TW_COPY_IN
    }
};

// The deck values of the player an effect may change, copied out and back in.
struct DeckRules {
#define TW_DECLARE_FIELD(name) decltype(PlayerDeck::name) name;
    TW_DECK_RULES_FIELDS(TW_DECLARE_FIELD)
#undef TW_DECLARE_FIELD

    void NoteFrom(const PlayerDeck& deck) {
#define TW_COPY_OUT(name) AssignIfDifferent(name, deck.name);
        TW_DECK_RULES_FIELDS(TW_COPY_OUT)
#undef TW_COPY_OUT
    }
    void RestoreOn(PlayerDeck& deck) const {
#define TW_COPY_IN(name) deck.name = name;
        TW_DECK_RULES_FIELDS(TW_COPY_IN)
#undef TW_COPY_IN
    }
};

struct CardNote {
    platform::ObjectRef<Card> card;
    CardRules before;
};

// A record as it was: the same shared object gets its values back, so both cards' lists and
// every other holder see the restored effect.
struct RecordNote {
    std::shared_ptr<AffectedCardData> record;
    AffectedCardData before;
};

}  // namespace

// One selection's notes. Only the first cardCount and recordCount entries belong to the
// selection: the rest is storage kept from earlier ones, so that a tap allocates little.
struct SelectionNotesOfOneCard {
    platform::ObjectRef<Card> selectedCard;
    std::vector<CardNote> cards;
    std::size_t cardCount = 0;
    std::vector<RecordNote> records;
    std::size_t recordCount = 0;
    // The board's list and grid, by reference: a card spawned meanwhile is not among them.
    std::vector<platform::ObjectRef<Card>> boardCards;
    std::array<std::array<platform::ObjectRef<Card>, 3>, 3> grid{};
    std::vector<DeckData> deck;
    std::vector<DeckData> discard;
    bool exitWasActivated = false;
    // A leap lets the path jump to any cell.
    bool canLeap = false;
    bool hasRegistry = false;
    std::vector<ActiveEquipmentEffect> registry;
    std::vector<std::int32_t> counters;
    bool hasPlayerDeck = false;
    DeckRules deckValues;

    void Note(const Card* card, std::unordered_set<const void*>& seenRecords) {
        if (!card) {
            return;
        }
        if (cardCount == cards.size()) {
            cards.emplace_back();
        }
        CardNote& note = cards[cardCount++];
        note.card = platform::ObjectRef<Card>(const_cast<Card*>(card));
        note.before.NoteFrom(*card);
        auto noteRecords = [&](const Card::AffectedCardList& list) {
            for (const auto& record : list) {
                if (!record || !seenRecords.insert(record.get()).second) {
                    continue;
                }
                if (recordCount == records.size()) {
                    records.emplace_back();
                }
                RecordNote& recordNote = records[recordCount++];
                recordNote.record = record;
                AssignIfDifferent(recordNote.before, *record);
            }
        };
        noteRecords(card->affectedCards);
        noteRecords(card->affectedByCards);
    }
    // Lets go of the cards and records the notes hold, keeping the storage.
    void Release() {
        for (std::size_t n = 0; n < recordCount; ++n) {
            records[n].record.reset();
        }
        for (std::size_t n = 0; n < cardCount; ++n) {
            cards[n].card = {};
        }
        recordCount = 0;
        cardCount = 0;
        boardCards.clear();
        selectedCard = {};
    }
};

struct SelectionJournal::Notes {
    // The first depth entries are the path's selections, oldest first; the rest is storage.
    std::vector<SelectionNotesOfOneCard> selections;
    std::size_t depth = 0;
    std::unordered_set<const void*> seenRecords;

    SelectionNotesOfOneCard* Newest() { return depth == 0 ? nullptr : &selections[depth - 1]; }
};

namespace {

// What a player keeps after taking a card back is not noted, so playback leaves it as the
// selection made it: the shock count of the unlock tasks (a shock given and taken back is
// still a shock given; GameController::TaskCountersOf leaves it out), the floaters and the
// sounds already played, and the draws of the counted random streams.
[[maybe_unused]] constexpr const char* KeptThroughPlayback =
    "shock count, floaters, sounds, counted random draws";

}  // namespace

SelectionJournal::SelectionJournal() : notes(std::make_unique<Notes>()) {}
SelectionJournal::~SelectionJournal() = default;

void SelectionJournal::Open(const GameController& game, const Card* card) {
    if (notes->depth == notes->selections.size()) {
        notes->selections.emplace_back();
    }
    SelectionNotesOfOneCard& selection = notes->selections[notes->depth++];
    selection.Release();
    selection.selectedCard = platform::ObjectRef<Card>(const_cast<Card*>(card));
    std::unordered_set<const void*>& seenRecords = notes->seenRecords;
    seenRecords.clear();
    selection.Note(game.playerCard, seenRecords);
    for (const Card* boardCard : game.cards) {
        selection.Note(boardCard, seenRecords);
        selection.boardCards.emplace_back(const_cast<Card*>(boardCard));
    }
    // A card off the board that the path still holds (taken off the grid by an effect).
    for (const Card* pathCard : game.selectedCards) {
        if (std::find(game.cards.begin(), game.cards.end(), pathCard) == game.cards.end() &&
            pathCard != game.playerCard) {
            selection.Note(pathCard, seenRecords);
        }
    }
    for (std::size_t x = 0; x < 3; ++x) {
        for (std::size_t y = 0; y < 3; ++y) {
            selection.grid[x][y] = platform::ObjectRef<Card>(game.cardGrid[x][y]);
        }
    }
    AssignIfDifferent(selection.deck, game.deck);
    AssignIfDifferent(selection.discard, game.discard);
    selection.exitWasActivated = game.exitWasActivated;
    selection.canLeap = game.interactionController && game.interactionController->canLeap;
    selection.hasRegistry = game.equipmentAbilityController != nullptr;
    if (selection.hasRegistry) {
        AssignIfDifferent(selection.registry,
                          game.equipmentAbilityController->activeEquipmentEffects);
    }
    selection.counters = game.TaskCountersOf();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    selection.hasPlayerDeck = progress && progress->currentPlayerDeck;
    if (selection.hasPlayerDeck) {
        selection.deckValues.NoteFrom(*progress->currentPlayerDeck);
    }
    open = true;
}

void SelectionJournal::Close() {
    open = false;
}

bool SelectionJournal::HasNotesFor(const Card* card) const {
    return card && notes->depth > 0 &&
           notes->selections[notes->depth - 1].selectedCard.Get() == card;
}

bool SelectionJournal::PlayBack(GameController& game, const Card* card) {
    if (!HasNotesFor(card)) {
        return false;
    }
    SelectionNotesOfOneCard& selection = *notes->Newest();
    --notes->depth;
    open = false;

    // Cards the selection put on the board go back where they came from; a card the
    // selection took off comes back, as its object was kept.
    std::vector<Card*> board;
    board.reserve(selection.boardCards.size());
    for (const auto& ref : selection.boardCards) {
        if (Card* boardCard = ref.Get()) {
            board.push_back(boardCard);
        } else {
            platform::Log::Warning(
                "A card of the board was destroyed during a selection preview; its deselection "
                "leaves it out");
        }
    }
    for (Card* now : game.cards) {
        if (now && std::find(board.begin(), board.end(), now) == board.end()) {
            auto& pool = platform::ObjectPool::Get("Game");
            if (pool.IsSpawned(now)) {
                pool.Despawn(now);
            } else {
                platform::Destroy(now);
            }
        }
    }
    game.cards = std::move(board);
    for (std::size_t x = 0; x < 3; ++x) {
        for (std::size_t y = 0; y < 3; ++y) {
            game.cardGrid[x][y] = selection.grid[x][y].Get();
        }
    }
    AssignIfDifferent(game.deck, selection.deck);
    AssignIfDifferent(game.discard, selection.discard);
    game.exitWasActivated = selection.exitWasActivated;
    if (game.interactionController) {
        game.interactionController->canLeap = selection.canLeap;
    }
    if (selection.hasRegistry && game.equipmentAbilityController) {
        AssignIfDifferent(game.equipmentAbilityController->activeEquipmentEffects,
                          selection.registry);
    }
    game.SetTaskCounters(selection.counters);
    if (PersistentDataManager* progress = PersistentDataManager::Instance();
        selection.hasPlayerDeck && progress && progress->currentPlayerDeck) {
        selection.deckValues.RestoreOn(*progress->currentPlayerDeck);
    }
    for (std::size_t n = 0; n < selection.recordCount; ++n) {
        const RecordNote& note = selection.records[n];
        if (!(*note.record == note.before)) {
            *note.record = note.before;
        }
    }
    // Only a card the selection changed is written and redrawn: a redraw lays out its face.
    for (std::size_t n = 0; n < selection.cardCount; ++n) {
        Card* noted = selection.cards[n].card.Get();
        if (noted && !selection.cards[n].before.SameAs(*noted)) {
            const bool wasUnlocked = noted->isUnlocked;
            selection.cards[n].before.RestoreOn(*noted);
            noted->UpdateCard();
            // A treasure that an unlock lit goes dark again with the lock; the path's own
            // highlight of the treasures is drawn anew after the deselection.
            if (wasUnlocked && !noted->isUnlocked && noted->cardUI &&
                noted->cardUI->treasureHighlight) {
                noted->cardUI->ToggleTreasureHighlight(false);
            }
        }
    }
    selection.Release();
    return true;
}

void SelectionJournal::Clear() {
    while (SelectionNotesOfOneCard* newest = notes->Newest()) {
        newest->Release();
        --notes->depth;
    }
    open = false;
}

std::size_t SelectionJournal::Depth() const {
    return notes->depth;
}
