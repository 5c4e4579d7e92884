#pragma once

// The saved JSON texts of records, kept until the records change. A save writes every record;
// most of them are as they were at the last save, and writing one costs far more than seeing
// that it is unchanged (record_json::SameStored), so each text is made again only when its
// record is no longer written the same. A kept text is never used for a record that differs
// from the copy it was made of in any written member.
//
// A text is kept only in segments (platform::SegmentedText), shared and never changed once made:
// the kept texts of its parts, down to each card of a list, and its own punctuation. What holds
// it (the text of a record it is part of, the progress entry, the store's file) takes it whole
// without copying it, and escapes only the segments that are new. Nothing here joins a text
// into one string.
//
// Every text here is the text record_json::AppendJsonText writes of the same value (byte for
// byte the text platform::ToJsonText makes, but for the keys of records written in their listed
// order), written straight from the record rather than through the JSON tree.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/RecordJson.h"
#include "data/RecordJsonText.h"
#include "platform/Json.h"
#include "platform/SegmentedText.h"

namespace record_texts {

// How many texts were made and how many were kept, for the benchmarks and the tests.
struct Counts {
    std::size_t made = 0;
    std::size_t kept = 0;
};

// A kept text: shared by whatever holds it, never changed.
using SharedText = std::shared_ptr<const platform::SegmentedText>;

// The punctuation of a list, one segment each for every text ('[', ',' or ']'): never made or
// escaped again.
inline const std::shared_ptr<const platform::TextSegment>& ListMark(char mark) {
    static const std::array<std::shared_ptr<const platform::TextSegment>, 3> marks{
        std::make_shared<const platform::TextSegment>("["),
        std::make_shared<const platform::TextSegment>(","),
        std::make_shared<const platform::TextSegment>("]")};
    return marks[mark == '[' ? 0 : mark == ',' ? 1 : 2];
}

// The value's text as one segment.
template <typename T>
SharedText WholeText(const T& value) {
    std::string out;
    record_json::AppendJsonText(out, value);
    auto text = std::make_shared<platform::SegmentedText>();
    text->Append(std::make_shared<const platform::TextSegment>(std::move(out)), 0);
    return text;
}

// The text of one record, made again when the record changes: by compose(value) when given (a
// record whose parts keep texts of their own), or whole. The record is held as a copy to compare
// the next one with, so it must not share parts with the live one: a record of shared run
// records would compare a part with itself.
template <typename T>
class RecordText {
public:
    const SharedText& Text(const T& value, Counts& counts) {
        return Text(value, counts, [](const T& made) { return WholeText(made); });
    }

    template <typename Compose>
    const SharedText& Text(const T& value, Counts& counts, Compose&& compose) {
        if (held && record_json::SameStored(*held, value)) {
            ++counts.kept;
            return text;
        }
        ++counts.made;
        // Nothing is held while the text is made, so a text cut short is never kept.
        held.reset();
        text = compose(value);
        held = value;
        return text;
    }

    // The last text made.
    const SharedText& last() const { return text; }

private:
    std::optional<T> held;
    SharedText text;
};

// The key a list's element is found again by: a card's id (within the deck for a card of the
// player's deck). Elements that share a key are told apart by their values.
template <typename T>
std::int32_t ElementKey(const T& element) {
    if constexpr (requires { element.card; }) {
        return element.playerDeckCardID;
    } else {
        return element.cardID;
    }
}

// The text of a list of cards, "[...]": kept whole while every element is as it was, and
// otherwise made of each element's text, kept by the element's key until the element changes,
// wherever it moved to in the list. Only the elements of the last list are kept, each once: the
// list itself is not held as a copy.
template <typename T>
class ListText {
public:
    const SharedText& Text(const std::vector<T>& list, Counts& counts) {
        if (text && SameAsLast(list)) {
            ++counts.kept;
            return text;
        }
        ++counts.made;
        // Nothing is kept while the text is made, so a text cut short is never used.
        text.reset();
        order.clear();
        text = Compose(list, counts);
        return text;
    }
    const SharedText& last() const { return text; }

private:
    struct Entry {
        T value;
        std::shared_ptr<const platform::TextSegment> text;
    };
    using Entries = std::unordered_map<std::int32_t, std::vector<Entry>>;

    bool SameAsLast(const std::vector<T>& list) const {
        if (list.size() != order.size()) {
            return false;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!record_json::SameStored(order[i]->value, list[i])) {
                return false;
            }
        }
        return true;
    }

    SharedText Compose(const std::vector<T>& list, Counts& counts) {
        overflow.clear();
        Entries next;
        next.reserve(list.size());
        std::vector<const Entry*> placed;
        placed.reserve(list.size());
        auto composed = std::make_shared<platform::SegmentedText>();
        composed->Append(ListMark('['), 0);
        bool first = true;
        for (const T& element : list) {
            if (!first) {
                composed->Append(ListMark(','), 0);
            }
            first = false;
            const Entry& entry = Find(element, next, counts);
            composed->Append(entry.text, 0);
            placed.push_back(&entry);
        }
        composed->Append(ListMark(']'), 0);
        // The entries stay where they are: the map's nodes move with it, and a key's list never
        // grows past the room it was given.
        entries = std::move(next);
        order = std::move(placed);
        return composed;
    }

    // The element's entry in next: one of this list already, one of the last list moved over,
    // or a new one. Entries live in lists of their key, reserved so that an entry keeps its
    // place while others are added.
    const Entry& Find(const T& element, Entries& next, Counts& counts) {
        const std::int32_t key = ElementKey(element);
        std::vector<Entry>& taken = next[key];
        for (const Entry& entry : taken) {
            if (record_json::SameStored(entry.value, element)) {
                ++counts.kept;
                return entry;
            }
        }
        // The list of a key holds few entries (one, unless cards share an id).
        if (taken.capacity() == 0) {
            taken.reserve(kEntriesOfAKey);
        }
        const bool room = taken.size() < taken.capacity();
        if (auto found = entries.find(key); found != entries.end() && room) {
            auto& candidates = found->second;
            for (auto entry = candidates.begin(); entry != candidates.end(); ++entry) {
                if (record_json::SameStored(entry->value, element)) {
                    ++counts.kept;
                    taken.push_back(std::move(*entry));
                    candidates.erase(entry);
                    return taken.back();
                }
            }
        }
        ++counts.made;
        auto made = std::make_shared<const platform::TextSegment>(record_json::JsonText(element));
        if (!room) {
            // Many cards of one id: their texts are made and not kept past the next list.
            overflow.push_back(Entry{element, std::move(made)});
            return overflow.back();
        }
        taken.push_back(Entry{element, std::move(made)});
        return taken.back();
    }

    static constexpr std::size_t kEntriesOfAKey = 4;
    Entries entries;
    std::deque<Entry> overflow;
    // The entries of the last list, in its order.
    std::vector<const Entry*> order;
    SharedText text;
};

template <typename Record>
class ObjectText;

// One member's part of an object's text: a text kept on its own, or the member written for
// this save (a number, a flag, a mode).
class MemberText {
public:
    // The text that texts (a RecordText, a ListText) keeps of the value, made again if the value
    // changed.
    template <typename Kept, typename Value>
    void Keep(Kept& texts, const Value& value, Counts& counts) {
        kept = &texts.Text(value, counts);
    }
    // A kept text written as a JSON string (a field of the progress entry): the text one string
    // deep within quotation marks.
    void KeepQuoted(const SharedText& text) {
        kept = &text;
        quoted = true;
    }
    template <typename Value>
    void Write(const Value& value) {
        record_json::AppendJsonText(*made, value);
    }
    void WriteNull() { *made += "null"; }

private:
    template <typename Record>
    friend class ObjectText;

    const SharedText* kept = nullptr;
    bool quoted = false;
    std::string* made = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The text of a record as an object of its members' parts, in the order the record's own text
// is written (record_json::json_text::MembersInKeyOrder, whose keys are kept escaped). The keys
// and the members written for the save make runs of literal text between the kept parts; a run
// that reads as it did at the last save is that save's segment again, so that neither it nor
// its escaped forms are made again. The text of the last save is kept whole while every part
// and run is as it was.
template <typename Record>
class ObjectText {
public:
    // part(name, member, MemberText&) fills each member's part.
    template <typename Part>
    const SharedText& Compose(const Record& record, Counts& counts, Part&& part) {
        made.clear();
        std::size_t place = 0;
        twForEachStoredMember(record, [&](std::string_view name, const auto& member) {
            if (parts.size() <= place) {
                parts.resize(place + 1);
            }
            MemberText& text = parts[place++];
            text = MemberText{};
            text.made = &made;
            text.begin = made.size();
            part(name, member, text);
            text.end = made.size();
        });
        pieces.clear();
        runCount = 0;
        run.assign(1, '{');
        for (const record_json::json_text::Member& member :
             record_json::json_text::MembersInKeyOrder<Record>()) {
            run += member.key;
            const MemberText& text = parts[member.place];
            if (!text.kept) {
                run.append(made, text.begin, text.end - text.begin);
                continue;
            }
            if (text.quoted) {
                run += '"';
            }
            EndRun();
            pieces.push_back(Piece{kNoRun, text.kept, text.quoted ? 1 : 0});
            if (text.quoted) {
                run += '"';
            }
        }
        run += '}';
        EndRun();
        runs.resize(runCount);
        if (lastText && SameAsLast()) {
            ++counts.kept;
            return lastText;
        }
        ++counts.made;
        auto composed = std::make_shared<platform::SegmentedText>();
        last.clear();
        for (const Piece& piece : pieces) {
            if (piece.run != kNoRun) {
                composed->Append(runs[piece.run], 0);
                last.emplace_back(runs[piece.run].get(), 0);
            } else {
                composed->Append(*piece.kept, piece.depth);
                last.emplace_back(piece.kept->get(), piece.depth);
            }
        }
        lastText = std::move(composed);
        return lastText;
    }

    const SharedText& Last() const { return lastText; }

private:
    static constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);
    struct Piece {
        std::size_t run = kNoRun;
        const SharedText* kept = nullptr;
        int depth = 0;
    };

    // The run so far becomes the next run's segment: the last save's where it reads the same.
    void EndRun() {
        if (runCount == runs.size()) {
            runs.push_back(nullptr);
        }
        std::shared_ptr<const platform::TextSegment>& segment = runs[runCount];
        if (!segment || segment->text() != run) {
            segment = std::make_shared<const platform::TextSegment>(run);
        }
        pieces.push_back(Piece{runCount, nullptr, 0});
        ++runCount;
        run.clear();
    }

    // Whether every piece is the one of the last text (what the last text holds cannot have
    // gone, so an address met again is the same text).
    bool SameAsLast() const {
        if (pieces.size() != last.size()) {
            return false;
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& piece = pieces[i];
            const void* at = piece.run != kNoRun ? static_cast<const void*>(runs[piece.run].get())
                                                 : static_cast<const void*>(piece.kept->get());
            if (last[i].first != at || last[i].second != piece.depth) {
                return false;
            }
        }
        return true;
    }

    std::vector<MemberText> parts;
    std::string made;
    std::string run;
    std::vector<std::shared_ptr<const platform::TextSegment>> runs;
    std::size_t runCount = 0;
    std::vector<Piece> pieces;
    std::vector<std::pair<const void*, int>> last;
    SharedText lastText;
};

}  // namespace record_texts
