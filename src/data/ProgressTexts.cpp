#include "data/ProgressTexts.h"

#include <algorithm>
#include <optional>
#include <vector>

using record_texts::AppendObject;
using record_texts::Counts;
using record_texts::MemberText;

const std::string& ProgressTexts::GameStateText::Text(const GameState& state, Counts& counts) {
    return whole.Text(state, counts,
                      [&](std::string& out, platform::SegmentedText& segments,
                          const GameState& made) { Compose(out, segments, made, counts); });
}

void ProgressTexts::GameStateText::Compose(std::string& out, platform::SegmentedText& segments,
                                           const GameState& state, Counts& counts) {
    AppendObject(out, segments, state,
                 [&](std::string_view name, const auto& member, MemberText& part) {
                     using T = std::decay_t<decltype(member)>;
                     if constexpr (std::is_same_v<T, std::vector<DeckData>>) {
                         part.Keep(lists[name], member, counts);
                     } else if constexpr (std::is_same_v<T, std::optional<std::vector<DeckData>>>) {
                         if (member) {
                             part.Keep(lists[name], *member, counts);
                         } else {
                             part.made = "null";
                         }
                     } else if constexpr (std::is_same_v<T, std::vector<BoardCardData>>) {
                         part.Keep(boardCards, member, counts);
                     } else if constexpr (std::is_same_v<T, std::optional<PlayerCardData>>) {
                         part.Keep(playerCard, member, counts);
                     } else if constexpr (std::is_same_v<T, std::vector<ActiveEquipmentEffect>>) {
                         part.Keep(activeEquipmentEffects, member, counts);
                     } else {
                         part.made = record_json::JsonText(member);
                     }
                 });
}

const std::string& ProgressTexts::PlayerDeckText::Text(const PlayerDeck& deck, Counts& counts) {
    return whole.Text(deck, counts,
                      [&](std::string& out, platform::SegmentedText& segments,
                          const PlayerDeck& made) { Compose(out, segments, made, counts); });
}

void ProgressTexts::PlayerDeckText::Compose(std::string& out, platform::SegmentedText& segments,
                                            const PlayerDeck& deck, Counts& counts) {
    AppendObject(out, segments, deck, [&](std::string_view, const auto& member, MemberText& part) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, std::vector<PlayerDeck::CardDataWithID>>) {
            part.Keep(cards, member, counts);
        } else if constexpr (std::is_same_v<T, std::vector<CardData>>) {
            part.Keep(cardsShownInDraft, member, counts);
        } else {
            part.made = record_json::JsonText(member);
        }
    });
}

platform::SegmentedText ProgressTexts::Of(const PersistentData& envelope) {
    // The members in the order of the keys of a JSON object, as the entry's own JSON is written.
    struct Field {
        std::string_view name;
        const std::optional<std::string>* text;
    };
    std::vector<Field> members;
    twForEachStoredMember(envelope, [&](std::string_view name, const auto& member) {
        members.push_back({name, &member});
    });
    std::sort(members.begin(), members.end(),
              [](const Field& a, const Field& b) { return a.name < b.name; });
    const std::pair<const std::string*, const platform::SegmentedText*> records[] = {
        {&general.last(), &general.Segments()}, {&highscores.last(), &highscores.Segments()},
        {&unlocks.last(), &unlocks.Segments()}, {&normal.last(), &normal.Segments()},
        {&endless.last(), &endless.Segments()}, {&weekly.last(), &weekly.Segments()},
    };
    platform::SegmentedText out;
    std::string punctuation = "{";
    bool first = true;
    for (const Field& field : members) {
        if (!first) {
            punctuation += ',';
        }
        first = false;
        platform::AppendJsonString(punctuation, field.name);
        punctuation += ':';
        if (!*field.text) {
            punctuation += "null";
            continue;
        }
        const std::string& text = **field.text;
        punctuation += '"';
        out.Append(punctuation);
        punctuation = "\"";
        // The text of a record made by this save (or kept by it) goes in as that record's
        // segments, so that only its changed segments are escaped for the store's file.
        const platform::SegmentedText* recordSegments = nullptr;
        for (const auto& [recordText, segments] : records) {
            if (recordText->size() == text.size() && *recordText == text) {
                recordSegments = segments;
                break;
            }
        }
        if (recordSegments) {
            out.Append(*recordSegments, 1);
            continue;
        }
        std::shared_ptr<const platform::TextSegment>& kept = fields[field.name];
        if (kept && kept->text() == text) {
            ++counts.kept;
        } else {
            // A field of the text of another (the tavern-start copy of the normal record) takes
            // that field's segment, escaped once for both.
            std::shared_ptr<const platform::TextSegment> same;
            for (const auto& [name, segment] : fields) {
                if (segment && segment->text().size() == text.size() && segment->text() == text) {
                    same = segment;
                    break;
                }
            }
            if (same) {
                ++counts.kept;
                kept = std::move(same);
            } else {
                ++counts.made;
                kept = std::make_shared<const platform::TextSegment>(text);
            }
        }
        out.Append(kept, 1);
    }
    punctuation += '}';
    out.Append(punctuation);
    return out;
}
