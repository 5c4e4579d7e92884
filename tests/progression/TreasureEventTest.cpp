/*
 * Checks what each treasure event adds to the deck: which cards, in which order, with which ids
 * and which drawn values. For each case the fixture loads the game scene from a stored run, and
 * the test writes the event and level into the current tavern, seeds the random streams, empties
 * the deck and calls Setup on the event controller. Drawn values are checked against a second
 * generator with the same seed, and the stream's call counter shows that no draw was added or
 * lost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "progression/TreasureEventController.h"
#include "run/GameRandomStreams.h"
#include "run/StoredRun.h"
#include "support/Harness.h"

namespace {

using CardName = CardEnumerations::CardName;
using EventType = TreasureEvent::TreasureEventType;
using Action = CardAbility::AbilityActionType;
using testing_support::Harness;

// Passed as the fifth of the six stream seeds and again to the replica generator; both must use
// the same value for the drawn amounts to agree.
constexpr std::int32_t kTreasureSeed = 505;

// What one event type puts into the deck with the shipped card database.
struct EventCase {
    // Becomes the end of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    EventType event;
    std::int32_t level;
    // Compared position by position with the deck, so the order counts as well as the content.
    std::vector<CardName> entries;
    // The puzzle value drawn from the treasure stream and the action that carries it; draws
    // counts every draw the event makes.
    Action valueAction;
    // Both bounds go to the replica's Next unchanged, so they have to be the bounds the event
    // itself draws with.
    std::int32_t valueMin;
    std::int32_t valueMax;
    int draws;
};

// Marks cases without a single drawn value on the first card; their bounds are then not read.
const Action kNone = Action::None;

class TreasureEventEntries : public ::testing::TestWithParam<EventCase> {
protected:
    // Done here rather than in a constructor because the ASSERT macros need a function returning
    // void; when one fails in SetUp, the test body is skipped.
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        h.LoadScene("GameScene");
        h.Advance(2);
        game = GameRandomStreams::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->treasureEventController, nullptr);
    }

    // Returns a reference into the stored run, so assigning to its treasureEvent is what the
    // controller later sees. Without a match on the name it falls back to the first tavern, which
    // requires the list not to be empty.
    Tavern& CurrentTavern() {
        TavernData& taverns = *progress->currentTaverns;
        for (Tavern& tavern : taverns.taverns) {
            if (tavern.tavernName == taverns.currentTavernName) {
                return tavern;
            }
        }
        return taverns.taverns.front();
    }

    // Gives the first match in list order, or null when the card has no abilities or none of that
    // type. The pointer leads into the card itself and is valid only while that card and its list
    // stay unchanged.
    static const CardAbility* FirstAbility(const CardData& card, Action action) {
        if (!card.cardAbilities) {
            return nullptr;
        }
        for (const CardAbility& ability : *card.cardAbilities) {
            if (ability.abilityActionType == action) {
                return &ability;
            }
        }
        return nullptr;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    GameRandomStreams* game = nullptr;
};

TEST_P(TreasureEventEntries, EachEventPutsItsCardsAndValuesIntoTheDeckFromTheTreasureStream) {
    const EventCase& c = GetParam();
    CurrentTavern().treasureEvent = TreasureEvent{c.event, 1};
    progress->currentTaverns->currentTavernLevel = c.level;
    // Seeding follows the scene load and directly precedes Setup, so the event's first draw is the
    // first number of the seed.
    game->SeedRandomStreams(1, 2, 3, 4, kTreasureSeed, 6);
    game->deck.clear();
    // The controller hands out ids from this counter, one per entry. Were it 10, the three cards
    // of KeyFragments would get 10, 11 and 12 and the counter would end at 13.
    const std::int32_t firstId = game->boardController->id;

    game->treasureEventController->Setup();

    ASSERT_EQ(game->deck.size(), c.entries.size());
    EXPECT_EQ(game->boardController->id, firstId + static_cast<std::int32_t>(c.entries.size()));
    for (std::size_t n = 0; n < c.entries.size(); ++n) {
        const DeckData& entry = game->deck[n];
        EXPECT_EQ(entry.currentCardData.cardName, c.entries[n]) << "entry " << n;
        EXPECT_EQ(entry.cardID, firstId + static_cast<std::int32_t>(n));
        EXPECT_EQ(entry.currentCardData, entry.originalCardData) << "two equal copies";
    }
    int draws = c.draws;
    if (c.event == EventType::MapFragments) {
        // One draw per direction ability of each fragment, each fragment's directions distinct.
        draws = 0;
        // The table cannot state how many directions the fragments carry, so the expected number
        // of draws is counted from the result. Fragments with 2, 1 and 3 directions, for instance,
        // would have to account for 6 draws.
        for (std::size_t k = 0; k < 3; ++k) {
            const CardData& fragment = game->deck[k].currentCardData;
            EXPECT_EQ(fragment.cardImage, "mapFragment" + std::to_string(k) + "Image");
            std::vector<std::int32_t> seen;
            for (const CardAbility& ability : *fragment.cardAbilities) {
                if (ability.abilityActionType == Action::CheckSelectedDirectionForCombine) {
                    EXPECT_EQ(std::count(seen.begin(), seen.end(), ability.abilityActionAmount), 0);
                    seen.push_back(ability.abilityActionAmount);
                    ++draws;
                }
            }
        }
    }
    EXPECT_EQ(game->treasureSeedCalledAmount, draws);
    if (c.event == EventType::KeyFragments) {
        EXPECT_EQ(game->deck[0].currentCardData.cardImage, "keyPart0");
        // Looks at the original copy here and the current copy above; the loop has already shown
        // that the two are equal in each entry.
        EXPECT_EQ(game->deck[1].originalCardData.cardImage, "keyPart1");
    }
    if (c.valueAction != kNone) {
        const CardAbility* ability = FirstAbility(game->deck[0].currentCardData, c.valueAction);
        ASSERT_NE(ability, nullptr);
        // The replica's first number matches because the value is the only draw in these cases.
        // For NumberLockChest both sides ask for Next(3, 9) on a fresh seed.
        SubtractiveRandom replica(kTreasureSeed);
        EXPECT_EQ(ability->abilityActionAmount, replica.Next(c.valueMin, c.valueMax));
    }
    if (c.event == EventType::MechnicalLockChest) {
        const auto& stored = game->deck[0].currentCardData.unlockDirectionsForMechanicalChest;
        ASSERT_TRUE(stored.has_value());
        const std::vector<std::int32_t>& combination = *stored;
        ASSERT_EQ(combination.size(), 3u);
        // All three pairs are compared, since the first differing from the second and the second
        // from the third would still allow 1, 2, 1. The case also expects exactly three draws, so
        // none is spent on a repeated value.
        EXPECT_NE(combination[0], combination[1]);
        EXPECT_NE(combination[1], combination[2]);
        EXPECT_NE(combination[0], combination[2]);
        const CardAbility* progressAmount =
            FirstAbility(game->deck[0].currentCardData, Action::CheckSelectedDirectionForUnlock);
        ASSERT_NE(progressAmount, nullptr);
        // The chest starts with no step of its combination done.
        EXPECT_EQ(progressAmount->abilityActionAmount, 0);
    }
}

// SoulChest appears twice because its bounds depend on the tavern level: 3 and 6 at level 1, 5 and
// 10 at level 4. The zero draws given for MapFragments are replaced by the count made in the test.
INSTANTIATE_TEST_SUITE_P(
    Events, TreasureEventEntries,
    ::testing::Values(
        EventCase{"KeyFragments",
                  EventType::KeyFragments,
                  1,
                  {CardName::KeyFragment, CardName::KeyFragment, CardName::KeyChest},
                  kNone,
                  0,
                  0,
                  0},
        EventCase{"MapFragments",
                  EventType::MapFragments,
                  1,
                  {CardName::MapFragment, CardName::MapFragment, CardName::MapFragment},
                  kNone,
                  0,
                  0,
                  0},
        EventCase{
            "TreasureImp", EventType::TreasureImp, 1, {CardName::TreasureImp}, kNone, 0, 0, 0},
        EventCase{"HiddenSymbolChest",
                  EventType::HiddenSymbolChest,
                  1,
                  {CardName::HiddenSymbolChest},
                  Action::CheckSymbolForUnlock,
                  0,
                  8,
                  1},
        EventCase{"MechanicalLockChest",
                  EventType::MechnicalLockChest,
                  1,
                  {CardName::MechanicalChest},
                  kNone,
                  0,
                  0,
                  3},
        EventCase{"NumberLockChest",
                  EventType::NumberLockChest,
                  1,
                  {CardName::CursedNumberChest},
                  Action::CheckSelectedCardsAmountForUnlock,
                  3,
                  9,
                  1},
        EventCase{"SoulChestAtLevelOne",
                  EventType::SoulChest,
                  1,
                  {CardName::SoulChest},
                  Action::CheckDefeatedAdjacentEnemies,
                  3,
                  6,
                  1},
        EventCase{"SoulChestLater",
                  EventType::SoulChest,
                  4,
                  {CardName::SoulChest},
                  Action::CheckDefeatedAdjacentEnemies,
                  5,
                  10,
                  1},
        EventCase{"SacrificeChest",
                  EventType::SacrificeChest,
                  1,
                  {CardName::AncientAltar},
                  kNone,
                  0,
                  0,
                  0}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
