#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CardData.h"
#include "data/DeckData.h"
#include "data/PlayerDeck.h"
#include "data/RecordTexts.h"
#include "platform/Json.h"

namespace {

CardData Card(std::int32_t id, std::int32_t health) {
    CardData card;
    card.cardID = id;
    card.cardName = CardEnumerations::CardName::Player;
    card.health = health;
    card.maxHealth = health;
    card.cardAbilities = std::vector<CardAbility>{CardAbility{}};
    card.cardImage = "card";
    return card;
}

DeckData Entry(std::int32_t id, std::int32_t health) {
    DeckData entry;
    entry.cardID = id;
    entry.currentCardData = Card(id, health);
    entry.originalCardData = Card(id, health);
    return entry;
}

// Each step changes the list the way play does; after each, the kept texts make exactly the
// text of the list made afresh. The kept text of a changed element is the fault to catch.
TEST(ListText, EachStepWritesTheListAsItIsNow) {
    std::vector<DeckData> list{Entry(1, 3), Entry(2, 4), Entry(3, 5)};
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"unchanged", [] {}},
        {"a health in place", [&] { list[1].currentCardData.health = 1; }},
        {"an ability's amount deep in a card",
         [&] { (*list[0].currentCardData.cardAbilities)[0].abilityActionAmount = 7; }},
        {"zero turned negative zero", [&] { list[2].currentCardData.difficulty = -0.0f; }},
        {"not a number", [&] { list[2].currentCardData.complexity = std::nanf(""); }},
        {"the first card drawn", [&] { list.erase(list.begin()); }},
        {"a card put back at the front", [&] { list.insert(list.begin(), Entry(1, 3)); }},
        {"two cards swapped", [&] { std::swap(list[0], list[2]); }},
        {"a second card of the same id, different", [&] { list.push_back(Entry(2, 9)); }},
        {"the same card twice", [&] { list.push_back(list.back()); }},
        {"a hex set", [&] { list[0].hexCardData = Card(40, 1); }},
        {"an image name outside ASCII", [&] { list[1].currentCardData.cardImage = "Zo\xc3\xab"; }},
        {"a list none", [&] { list[1].currentCardData.cardAbilities.reset(); }},
        {"emptied", [&] { list.clear(); }},
        {"filled again",
         [&] {
             list = {Entry(5, 1), Entry(1, 3)};
         }},
    };
    record_texts::ListText<DeckData> kept;
    record_texts::Counts counts;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const std::string fresh = platform::ToJsonText(list);
        // Its segments, each card's kept on its own, make the text, and the same text escaped
        // as the progress entry holds it.
        EXPECT_EQ(kept.Text(list, counts)->Text(), fresh);
        std::string escaped;
        platform::AppendEscapedText(escaped, fresh, 1);
        EXPECT_EQ(kept.last()->Text(1), escaped);
    }
    EXPECT_GT(counts.kept, 0u);
}

TEST(RecordText, KeepsTheTextUntilAWrittenMemberChanges) {
    record_texts::RecordText<PlayerDeck> kept;
    record_texts::Counts counts;
    PlayerDeck deck;
    deck.AddNewCard(Card(1, 2));
    EXPECT_EQ(kept.Text(deck, counts)->Text(), platform::ToJsonText(deck));
    const record_texts::SharedText first = kept.last();
    EXPECT_EQ(kept.Text(deck, counts), first) << "the same text, not a copy of it";
    EXPECT_EQ(counts.made, 1u);
    EXPECT_EQ(counts.kept, 1u);
    deck.cards[0].card.difficulty = -0.0f;
    EXPECT_EQ(kept.Text(deck, counts)->Text(), platform::ToJsonText(deck));
    EXPECT_EQ(counts.made, 2u);
}

}  // namespace
