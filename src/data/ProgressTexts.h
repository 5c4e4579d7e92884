#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/Character.h"
#include "data/EndlessGameData.h"
#include "data/GeneralSaveData.h"
#include "data/Highscores.h"
#include "data/NormalGameData.h"
#include "data/PersistentData.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/RecordTexts.h"
#include "data/TavernData.h"
#include "data/Unlocks.h"
#include "online/GameState.h"
#include "online/WeeklyTavernWendlData.h"

// The texts of the progress entry, each kept from one save to the next until its record
// changes, so that a save costs what changed since the last one rather than the whole entry.
// Every text is the one record_json::JsonText makes of the same record, and is kept in segments
// only (see record_texts): the entry's fields take them as they are.
class ProgressTexts {
public:
    using SharedText = record_texts::SharedText;

    // Defined apart (ProgressTextsOf.cpp), so that the savers do not each make the writers of
    // every record.
    const SharedText& Of(const GeneralSaveData& record);
    const SharedText& Of(const Highscores& record);
    const SharedText& Of(const Unlocks& record);
    const SharedText& Of(const NormalGameData& record);
    const SharedText& Of(const EndlessGameData& record);
    const SharedText& Of(const WeeklyTavernWendlData& record);
    // The entry's own text: its punctuation, and each field's text one string deep as the
    // segments it holds (a record's kept text, or a text read at start-up as one segment). The
    // store makes each segment's escaped forms once.
    const SharedText& Of(const PersistentData& envelope);

    // Texts made and texts kept since the start.
    record_texts::Counts counts;

private:
    // A snapshot: made of its card lists, each kept card by card, and the rest written at each
    // save (a few numbers); kept whole while all of them read as they did. It is not held as a
    // copy: its parts hold what they were made of.
    class GameStateText {
    public:
        const SharedText& Text(const GameState& state, record_texts::Counts& counts);

    private:
        record_texts::ObjectText<GameState> object;
        std::map<std::string_view, record_texts::ListText<DeckData>> lists;
        record_texts::ListText<BoardCardData> boardCards;
        // The player's card and the worn effects change on few turns.
        record_texts::RecordText<std::optional<PlayerCardData>> playerCard;
        record_texts::RecordText<std::vector<ActiveEquipmentEffect>> activeEquipmentEffects;
    };

    // The player's deck, made as a snapshot is, with its cards kept card by card.
    class PlayerDeckText {
    public:
        const SharedText& Text(const PlayerDeck& deck, record_texts::Counts& counts);

    private:
        record_texts::ObjectText<PlayerDeck> object;
        record_texts::ListText<PlayerDeck::CardDataWithID> cards;
        record_texts::ListText<CardData> cardsShownInDraft;
        // The character and the charms change between taverns only.
        record_texts::RecordText<Character> character;
        record_texts::RecordText<std::vector<TavernCharm>> tavernCharms;
    };

    // The stored run of a mode: deck, items, taverns and snapshot each kept on its own.
    // Composed at every save, since the record shares its parts with the live run and cannot
    // be held as a copy; the text is kept when every part's text and the members written at
    // every save (the mode, a few flags) are as they were.
    template <typename Record>
    class RunRecordText {
    public:
        const SharedText& Text(const Record& record, record_texts::Counts& counts) {
            return object.Compose(
                record, counts,
                [&](std::string_view, const auto& member, record_texts::MemberText& part) {
                    Member(member, part, counts);
                });
        }

    private:
        template <typename T>
        void Member(const T& member, record_texts::MemberText& part, record_texts::Counts& counts) {
            if constexpr (record_json::IsSharedPointer<T>::value) {
                if (!member) {
                    part.WriteNull();
                } else if constexpr (std::is_same_v<T, std::shared_ptr<GameState>>) {
                    part.Keep(state, *member, counts);
                } else if constexpr (std::is_same_v<T, std::shared_ptr<PlayerDeck>>) {
                    part.Keep(deck, *member, counts);
                } else if constexpr (std::is_same_v<T, std::shared_ptr<PlayerEquipment>>) {
                    part.Keep(equipment, *member, counts);
                } else {
                    static_assert(std::is_same_v<T, std::shared_ptr<TavernData>>);
                    part.Keep(taverns, *member, counts);
                }
            } else if constexpr (std::is_same_v<T, Character>) {
                part.Keep(character, member, counts);
            } else {
                part.Write(member);
            }
        }

        record_texts::ObjectText<Record> object;
        GameStateText state;
        PlayerDeckText deck;
        record_texts::RecordText<PlayerEquipment> equipment;
        record_texts::RecordText<TavernData> taverns;
        record_texts::RecordText<Character> character;
    };

    record_texts::RecordText<GeneralSaveData> general;
    record_texts::RecordText<Highscores> highscores;
    record_texts::RecordText<Unlocks> unlocks;
    RunRecordText<NormalGameData> normal;
    RunRecordText<EndlessGameData> endless;
    RunRecordText<WeeklyTavernWendlData> weekly;
    record_texts::ObjectText<PersistentData> envelope;
};
