#pragma once

// The saved JSON texts of records, kept until the records change. A save writes every record;
// most of them are as they were at the last save, and writing one costs far more than seeing
// that it is unchanged (record_json::SameStored), so each text is made again only when its
// record is no longer written the same. A kept text is never used for a record that differs
// from the copy it was made of in any written member.
//
// Every text here is the text record_json::AppendJsonText writes of the same value (byte for
// byte the text platform::ToJsonText makes, but for the keys of records written in their listed
// order), made of kept parts rather than written whole.

#include <algorithm>
#include <cstdint>
#include <deque>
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

// The text of one record, made again when the record changes: by compose(out, segments, value)
// when given (a record whose parts keep texts of their own), or whole. The record is held as a
// copy to compare the next one with, so it must not share parts with the live one: a record of
// shared run records would compare a part with itself.
//
// The text is kept in segments too (platform::SegmentedText): the kept texts of its parts, down to
// each card of a list, and its own punctuation, so that what holds it inside JSON strings (the
// progress entry, the store's file) escapes only the segments that changed.
template <typename T>
class RecordText {
public:
    const std::string& Text(const T& value, Counts& counts) {
        return Text(value, counts,
                    [](std::string& out, platform::SegmentedText& segments, const T& made) {
                        record_json::AppendJsonText(out, made);
                        segments.Append(std::make_shared<const platform::TextSegment>(out), 0);
                    });
    }

    template <typename Compose>
    const std::string& Text(const T& value, Counts& counts, Compose&& compose) {
        if (held && record_json::SameStored(*held, value)) {
            ++counts.kept;
            return text;
        }
        ++counts.made;
        // Nothing is held while the text is made, so a text cut short is never kept.
        held.reset();
        text.clear();
        textSegments.clear();
        compose(text, textSegments, value);
        held = value;
        return text;
    }

    // The last text made, and its segments.
    const std::string& last() const { return text; }
    const platform::SegmentedText& Segments() const { return textSegments; }

private:
    std::optional<T> held;
    std::string text;
    platform::SegmentedText textSegments;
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

// The text of a list of cards, "[...]": kept whole while the list is unchanged, and otherwise
// made of each element's text, kept by the element's key until the element changes, wherever
// it moved to in the list. Only the elements of the last list are kept.
template <typename T>
class ListText {
public:
    const std::string& Text(const std::vector<T>& list, Counts& counts) {
        return whole.Text(
            list, counts,
            [&](std::string& out, platform::SegmentedText& segments, const std::vector<T>& made) {
                Compose(out, segments, made, counts);
            });
    }
    const std::string& last() const { return whole.last(); }
    const platform::SegmentedText& Segments() const { return whole.Segments(); }

private:
    struct Entry {
        T value;
        std::shared_ptr<const platform::TextSegment> text;
    };
    using Entries = std::unordered_map<std::int32_t, std::vector<Entry>>;

    void Compose(std::string& out, platform::SegmentedText& segments, const std::vector<T>& list,
                 Counts& counts) {
        overflow.clear();
        Entries next;
        next.reserve(list.size());
        std::vector<const std::shared_ptr<const platform::TextSegment>*> texts;
        texts.reserve(list.size());
        std::size_t size = 2;
        for (const T& element : list) {
            texts.push_back(&Find(element, next, counts).text);
            size += (*texts.back())->text().size() + 1;
        }
        out.reserve(size);
        out += '[';
        segments.Append("[");
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0) {
                out += ',';
                segments.Append(",");
            }
            out += (*texts[i])->text();
            segments.Append(*texts[i], 0);
        }
        out += ']';
        segments.Append("]");
        entries = std::move(next);
    }

    // The element's entry in next: one of this list already, one of the last list moved over,
    // or a new one. Entries live in lists of their key, so an entry keeps its place while
    // others are added.
    const Entry& Find(const T& element, Entries& next, Counts& counts) {
        const std::int32_t key = ElementKey(element);
        std::vector<Entry>& taken = next[key];
        for (const Entry& entry : taken) {
            if (record_json::SameStored(entry.value, element)) {
                ++counts.kept;
                return entry;
            }
        }
        // The list of a key holds few entries (one, unless cards share an id): reserved so
        // that the texts pointed at stay where they are.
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
        auto text = std::make_shared<const platform::TextSegment>(record_json::JsonText(element));
        if (!room) {
            // Many cards of one id: their texts are made and not kept.
            overflow.push_back(Entry{element, std::move(text)});
            return overflow.back();
        }
        taken.push_back(Entry{element, std::move(text)});
        return taken.back();
    }

    static constexpr std::size_t kEntriesOfAKey = 4;
    RecordText<std::vector<T>> whole;
    Entries entries;
    std::deque<Entry> overflow;
};

// One member's part of a composed object: its name and its text, made for this save or kept
// with its segments.
struct MemberText {
    std::string_view name;
    std::string made;
    const std::string* kept = nullptr;
    const platform::SegmentedText* keptSegments = nullptr;

    // The text that kept (a RecordText, a ListText) keeps of the value, made again if the value
    // changed.
    template <typename Kept, typename Value>
    void Keep(Kept& texts, const Value& value, Counts& counts) {
        texts.Text(value, counts);
        kept = &texts.last();
        keptSegments = &texts.Segments();
    }
    const std::string& text() const { return kept ? *kept : made; }
};

// Appends the text of a Record, and its segments, from its members' parts in listed order, with
// its keys in the order the record's own text writes them (record_json::PutInKeyOrder).
template <typename Record>
void AppendParts(std::string& out, platform::SegmentedText& segments,
                 std::vector<MemberText> parts) {
    record_json::PutInKeyOrder<Record>(parts);
    std::size_t size = 2;
    for (const MemberText& part : parts) {
        size += part.name.size() + part.text().size() + 4;
    }
    out.reserve(out.size() + size);
    std::string punctuation = "{";
    bool first = true;
    for (const MemberText& part : parts) {
        if (!first) {
            punctuation += ',';
        }
        first = false;
        platform::AppendJsonString(punctuation, part.name);
        punctuation += ':';
        if (part.keptSegments) {
            out += punctuation;
            out += *part.kept;
            segments.Append(punctuation);
            segments.Append(*part.keptSegments, 0);
            punctuation.clear();
        } else {
            punctuation += part.made;
        }
    }
    punctuation += '}';
    out += punctuation;
    segments.Append(punctuation);
}

// Appends the object text of a record, and its segments, from its members' texts:
// text(name, member, part) fills each member's part.
template <typename Record, typename Text>
void AppendObject(std::string& out, platform::SegmentedText& segments, const Record& record,
                  Text&& text) {
    std::vector<MemberText> parts;
    twForEachStoredMember(record, [&](std::string_view name, const auto& member) {
        MemberText& part = parts.emplace_back();
        part.name = name;
        text(name, member, part);
    });
    AppendParts<Record>(out, segments, std::move(parts));
}

}  // namespace record_texts
