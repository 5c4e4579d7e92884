#include "data/ProgressTexts.h"

#include <optional>
#include <vector>

using record_texts::Counts;
using record_texts::MemberText;
using SharedText = ProgressTexts::SharedText;

const SharedText& ProgressTexts::GameStateText::Text(const GameState& state, Counts& counts) {
    return object.Compose(
        state, counts, [&](std::string_view name, const auto& member, MemberText& part) {
            using T = std::decay_t<decltype(member)>;
            if constexpr (std::is_same_v<T, std::vector<DeckData>>) {
                part.Keep(lists[name], member, counts);
            } else if constexpr (std::is_same_v<T, std::optional<std::vector<DeckData>>>) {
                if (member) {
                    part.Keep(lists[name], *member, counts);
                } else {
                    part.WriteNull();
                }
            } else if constexpr (std::is_same_v<T, std::vector<BoardCardData>>) {
                part.Keep(boardCards, member, counts);
            } else if constexpr (std::is_same_v<T, std::optional<PlayerCardData>>) {
                part.Keep(playerCard, member, counts);
            } else if constexpr (std::is_same_v<T, std::vector<ActiveEquipmentEffect>>) {
                part.Keep(activeEquipmentEffects, member, counts);
            } else {
                part.Write(member);
            }
        });
}

const SharedText& ProgressTexts::PlayerDeckText::Text(const PlayerDeck& deck, Counts& counts) {
    return object.Compose(
        deck, counts, [&](std::string_view, const auto& member, MemberText& part) {
            using T = std::decay_t<decltype(member)>;
            if constexpr (std::is_same_v<T, std::vector<PlayerDeck::CardDataWithID>>) {
                part.Keep(cards, member, counts);
            } else if constexpr (std::is_same_v<T, std::vector<CardData>>) {
                part.Keep(cardsShownInDraft, member, counts);
            } else if constexpr (std::is_same_v<T, Character>) {
                part.Keep(character, member, counts);
            } else if constexpr (std::is_same_v<T, std::vector<TavernCharm>>) {
                part.Keep(tavernCharms, member, counts);
            } else {
                part.Write(member);
            }
        });
}

const SharedText& ProgressTexts::Of(const PersistentData& record) {
    return envelope.Compose(record, counts,
                            [](std::string_view, const StoredText& field, MemberText& part) {
                                if (field) {
                                    part.KeepQuoted(field.segments());
                                } else {
                                    part.WriteNull();
                                }
                            });
}
