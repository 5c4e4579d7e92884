#include "data/ProgressTexts.h"

#include <optional>
#include <vector>

using record_texts::AppendObject;
using record_texts::Counts;
using record_texts::MemberText;

const std::string& ProgressTexts::GameStateText::Text(const GameState& state, Counts& counts) {
    return whole.Text(state, counts,
                      [&](std::string& out, const GameState& made) { Compose(out, made, counts); });
}

void ProgressTexts::GameStateText::Compose(std::string& out, const GameState& state,
                                           Counts& counts) {
    AppendObject(out, state, [&](std::string_view name, const auto& member, MemberText& part) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, std::vector<DeckData>>) {
            part.Keep(lists[name].Text(member, counts));
        } else if constexpr (std::is_same_v<T, std::optional<std::vector<DeckData>>>) {
            if (member) {
                part.Keep(lists[name].Text(*member, counts));
            } else {
                part.made = "null";
            }
        } else if constexpr (std::is_same_v<T, std::vector<BoardCardData>>) {
            part.Keep(boardCards.Text(member, counts));
        } else {
            part.made = platform::ToJsonText(member);
        }
    });
}

const std::string& ProgressTexts::PlayerDeckText::Text(const PlayerDeck& deck, Counts& counts) {
    return whole.Text(deck, counts, [&](std::string& out, const PlayerDeck& made) {
        Compose(out, made, counts);
    });
}

void ProgressTexts::PlayerDeckText::Compose(std::string& out, const PlayerDeck& deck,
                                            Counts& counts) {
    AppendObject(out, deck, [&](std::string_view, const auto& member, MemberText& part) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, std::vector<PlayerDeck::CardDataWithID>>) {
            part.Keep(cards.Text(member, counts));
        } else if constexpr (std::is_same_v<T, std::vector<CardData>>) {
            part.Keep(cardsShownInDraft.Text(member, counts));
        } else {
            part.made = platform::ToJsonText(member);
        }
    });
}

std::string ProgressTexts::Of(const PersistentData& envelope) {
    std::string out;
    AppendObject(
        out, envelope,
        [&](std::string_view name, const std::optional<std::string>& text, MemberText& part) {
            if (!text) {
                part.made = "null";
                return;
            }
            EscapedText& kept = escaped[name];
            if (kept.escaped.empty() || kept.text != *text) {
                ++counts.made;
                kept.text = *text;
                kept.escaped.clear();
                platform::AppendJsonString(kept.escaped, *text);
            } else {
                ++counts.kept;
            }
            part.Keep(kept.escaped);
        });
    return out;
}
