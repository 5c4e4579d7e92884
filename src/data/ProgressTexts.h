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
#include "platform/SegmentedText.h"

// The texts of the progress entry, each kept from one save to the next until its record
// changes, so that a save costs what changed since the last one rather than the whole entry.
// Every text is the one record_json::JsonText makes of the same record.
class ProgressTexts {
public:
    // Defined apart (ProgressTextsOf.cpp), so that the savers do not each make the writers of
    // every record.
    const std::string& Of(const GeneralSaveData& record);
    const std::string& Of(const Highscores& record);
    const std::string& Of(const Unlocks& record);
    const std::string& Of(const NormalGameData& record);
    const std::string& Of(const EndlessGameData& record);
    const std::string& Of(const WeeklyTavernWendlData& record);
    // The entry's own text, in segments: its punctuation, and each nested text as the segments of
    // its record's text (see record_texts::RecordText) or, for a text no record made (the
    // tavern-start copy of an earlier save, a text read at start-up), as one segment kept until
    // it changes. The store makes each segment's escaped forms once.
    platform::SegmentedText Of(const PersistentData& envelope);

    // Texts made and texts kept since the start.
    record_texts::Counts counts;

private:
    // A snapshot: kept whole while unchanged, else made of its card lists, each kept card by
    // card, and the rest made again (a few numbers).
    class GameStateText {
    public:
        const std::string& Text(const GameState& state, record_texts::Counts& counts);
        const std::string& last() const { return whole.last(); }
        const platform::SegmentedText& Segments() const { return whole.Segments(); }

    private:
        void Compose(std::string& out, platform::SegmentedText& segments, const GameState& state,
                     record_texts::Counts& counts);

        record_texts::RecordText<GameState> whole;
        std::map<std::string_view, record_texts::ListText<DeckData>> lists;
        record_texts::ListText<BoardCardData> boardCards;
        // The player's card and the worn effects change on few turns.
        record_texts::RecordText<std::optional<PlayerCardData>> playerCard;
        record_texts::RecordText<std::vector<ActiveEquipmentEffect>> activeEquipmentEffects;
    };

    // The player's deck, kept whole while unchanged, else made with its cards kept card by
    // card.
    class PlayerDeckText {
    public:
        const std::string& Text(const PlayerDeck& deck, record_texts::Counts& counts);
        const std::string& last() const { return whole.last(); }
        const platform::SegmentedText& Segments() const { return whole.Segments(); }

    private:
        void Compose(std::string& out, platform::SegmentedText& segments, const PlayerDeck& deck,
                     record_texts::Counts& counts);

        record_texts::RecordText<PlayerDeck> whole;
        record_texts::ListText<PlayerDeck::CardDataWithID> cards;
        record_texts::ListText<CardData> cardsShownInDraft;
    };

    // The stored run of a mode: deck, items, taverns and snapshot each kept on its own.
    // Composed at every save, since the record shares its parts with the live run and cannot
    // be held as a copy; the text is kept when no part's text was made again and the parts
    // made at every save (the mode, a few flags) are as they were.
    template <typename Record>
    class RunRecordText {
    public:
        const std::string& Text(const Record& record, record_texts::Counts& counts) {
            const std::size_t madeBefore = counts.made;
            std::vector<std::string> made;
            std::vector<record_texts::MemberText> parts;
            twForEachStoredMember(record, [&](std::string_view name, const auto& member) {
                record_texts::MemberText& part = parts.emplace_back();
                part.name = name;
                Member(member, part, counts);
                made.push_back(part.made);
            });
            if (!text.empty() && counts.made == madeBefore && made == madeParts) {
                ++counts.kept;
                return text;
            }
            ++counts.made;
            madeParts = std::move(made);
            text.clear();
            textSegments.clear();
            record_texts::AppendParts<Record>(text, textSegments, std::move(parts));
            return text;
        }
        const std::string& last() const { return text; }
        const platform::SegmentedText& Segments() const { return textSegments; }

    private:
        template <typename T>
        void Member(const T& member, record_texts::MemberText& part, record_texts::Counts& counts) {
            if constexpr (record_json::IsSharedPointer<T>::value) {
                if (!member) {
                    part.made = "null";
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
                part.made = record_json::JsonText(member);
            }
        }

        GameStateText state;
        PlayerDeckText deck;
        record_texts::RecordText<PlayerEquipment> equipment;
        record_texts::RecordText<TavernData> taverns;
        record_texts::RecordText<Character> character;
        std::vector<std::string> madeParts;
        std::string text;
        platform::SegmentedText textSegments;
    };

    record_texts::RecordText<GeneralSaveData> general;
    record_texts::RecordText<Highscores> highscores;
    record_texts::RecordText<Unlocks> unlocks;
    RunRecordText<NormalGameData> normal;
    RunRecordText<EndlessGameData> endless;
    RunRecordText<WeeklyTavernWendlData> weekly;
    std::map<std::string_view, std::shared_ptr<const platform::TextSegment>> fields;
};
