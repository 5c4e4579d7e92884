/*
 * Checks which cards CardDraftPicker offers when its random stream starts from a known seed. A
 * test sets the stream, the tavern level and the list of shown cards, then picks and inspects the
 * offers. Each pick moves the stream on and adds to the shown cards, so most tests reset both for
 * every seed, and the reroll and resume tests depend on them carrying over. Rules for regular
 * slots are checked apart from wildcard slots, which are exempt from some of them. The synergy
 * count, the class-card draft and base names are tested as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Json.h"
#include "progression/CardDraftTable.h"

namespace {

using namespace card_draft_test;
using Seed = GameFeedbackHooks::RandomSeedType;

class CardDraftPicks : public CardDraftTable {
protected:
    // A fresh merchant stream at the seed, the run at the level, no card shown before.
    void At(std::int32_t seed, std::int32_t level) {
        // The last argument is the number of draws already taken: 0 starts the stream from its
        // beginning, and the resume test passes a later position.
        game->RestoreRandomStream(Seed::MerchantSeed, seed, 0);
        // Without this, offers of earlier seeds would count as shown and be filtered out of later
        // picks.
        progress->currentPlayerDeck->cardsShownInDraft.clear();
        progress->currentTaverns->currentTavernLevel = level;
    }

    // The wildcard list is optional and receives one flag per slot. The replaced cards are empty
    // for a first pick and hold the earlier offers for a reroll.
    std::vector<CardData> Pick(std::vector<bool>* wildcards = nullptr,
                               const std::vector<CardData>& replaced = {}) {
        return CardDraftPicker::PickDraftCards(Context(), replaced, wildcards);
    }

    // Every regular (not wildcard) offer of one pick for each seed.
    template <typename Check>
    void ForRegularOffers(std::int32_t level, Check check) {
        for (std::int32_t seed = 1; seed <= 150; ++seed) {
            At(seed, level);
            std::vector<bool> wildcards;
            const std::vector<CardData> offers = Pick(&wildcards);
            // A failure here leaves only this helper, not the test that called it, so the checks
            // after the call still run.
            ASSERT_EQ(offers.size(), 3u) << "seed " << seed;
            for (std::size_t slot = 0; slot < offers.size(); ++slot) {
                // Wildcard slots are skipped because the filters under test bind regular slots
                // only.
                if (!wildcards[slot]) {
                    check(offers[slot], seed);
                }
            }
        }
    }
};

// ---- The offers a stream position yields ----

struct GoldenCase {
    std::string name;
    std::int32_t seed;
    std::int32_t level;
    std::vector<Name> deck;
    std::vector<std::string> offers;
    // The draws the pick took from the merchant stream: six a slot (wildcard roll, two for the
    // rarity, the floor, the kept count, the index), and one per copy roll.
    std::int32_t draws;
};

class GoldenOffers : public CardDraftPicks, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenOffers, AreTheSameForTheSameStreamPosition) {
    const GoldenCase& c = GetParam();
    GiveDeck(c.deck);
    At(c.seed, c.level);
    const std::vector<CardData> offers = Pick();
    EXPECT_EQ(Names(offers), c.offers);
    // Three slots take 18 draws, which is the whole count with an empty deck. The other two cases
    // reach 27 and 28 through 9 and 10 copy rolls. One draw more or less would shift every later
    // offer of the same seed, so the count is fixed along with the names.
    EXPECT_EQ(game->merchantSeedCalledAmount, c.draws);
    EXPECT_EQ(Names(progress->currentPlayerDeck->cardsShownInDraft), c.offers)
        << "every offer is remembered as shown";
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, GoldenOffers,
    ::testing::Values(
        GoldenCase{"Seed1Level1EmptyDeck", 1, 1, {}, {"Arrow", "RustyDagger", "SteadyAim"}, 18},
        GoldenCase{"Seed7Level1EmptyDeck", 7, 1, {}, {"Archer", "SpikedShield", "RustyDagger"}, 18},
        GoldenCase{"Seed7Level3WithArrows",
                   7,
                   3,
                   {Name::Arrow, Name::Quiver, Name::Quiver, Name::Sword},
                   {"Captain", "CurvedAxe", "SpikedShield"},
                   27},
        GoldenCase{"Seed42Level5WithCopies",
                   42,
                   5,
                   {Name::Sword, Name::Sword, Name::Captain, Name::Archer},
                   {"JaggedDagger", "Rally", "ExplosiveArrow"},
                   28}),
    [](const auto& param) { return param.param.name; });

// ---- The filters of a regular slot ----

// From level 2 on the rarity is 2 or 3, and a score-1 card survives only a missed floor roll:
// half of the time at level 2, one time in a hundred at level 5.
TEST_F(CardDraftPicks, ScoreOneCardsFadeOutOfRegularSlotsAsTheLevelsRise) {
    std::map<std::int32_t, double> share;
    for (std::int32_t level : {1, 2, 5}) {
        int low = 0;
        int all = 0;
        ForRegularOffers(level, [&](const CardData& offer, std::int32_t) {
            // The comparison adds 1 for a score-1 card and 0 otherwise.
            low += offer.score == 1;
            ++all;
        });
        share[level] = static_cast<double>(low) / all;
    }
    EXPECT_GT(share[1], share[2]);
    EXPECT_GT(share[2], share[5]);
    // 150 picks give at most 450 regular offers, so the bound leaves room for about 13 score-1
    // cards, where one miss in a hundred lets through 4 or 5 at the most on average.
    EXPECT_LT(share[5], 0.03);
}

TEST_F(CardDraftPicks, NoOfferIsACardOutsideTheDraft) {
    ForRegularOffers(1, [](const CardData& offer, std::int32_t) {
        EXPECT_GT(offer.score, 0);
        EXPECT_NE(offer.cardClass, Class::Monster);
        EXPECT_NE(offer.cardClass, Class::Treasure);
        EXPECT_NE(offer.cardType, Type::QuestItem);
    });
}

TEST_F(CardDraftPicks, TheThreeOffersOfOnePickDiffer) {
    for (std::int32_t seed = 1; seed <= 150; ++seed) {
        At(seed, 2);
        const std::vector<std::string> names = Names(Pick());
        // The set drops repeated names, so a size of 3 means no repeats. Wildcard slots are
        // included here: a wildcard may not repeat a regular offer either.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u) << seed;
    }
}

TEST_F(CardDraftPicks, ANameWithFourCopiesInTheDeckIsNoRegularOffer) {
    // Four copies reach the limit for a name. A wildcard could still bring a fifth, which is why
    // only regular offers are checked.
    GiveDeck({Name::Sword, Name::Sword, Name::Sword, Name::Sword});
    ForRegularOffers(2, [](const CardData& offer, std::int32_t seed) {
        EXPECT_NE(offer.cardName, Name::Sword) << seed;
    });
}

TEST_F(CardDraftPicks, ACardShownTwiceBeforeIsNoRegularOfferAlsoAsAStoredCopy) {
    // Copies as a stored run gives them back: the same name, not the database's record.
    CardData shown = RowOf(Name::Sword);
    // The changed energy makes the record differ from the database row, so a filter comparing
    // whole records would miss it and only one comparing names passes.
    shown.energy = 7;
    for (std::int32_t seed = 1; seed <= 150; ++seed) {
        At(seed, 2);
        // Must follow the reset above, which empties this list. The two entries stand for two
        // earlier showings.
        progress->currentPlayerDeck->cardsShownInDraft = {shown, shown};
        std::vector<bool> wildcards;
        const std::vector<CardData> offers = Pick(&wildcards);
        for (std::size_t slot = 0; slot < offers.size(); ++slot) {
            EXPECT_TRUE(wildcards[slot] || offers[slot].cardName != Name::Sword) << seed;
        }
    }
}

TEST_F(CardDraftPicks, ARerollNeverOffersANameItReplaces) {
    for (std::int32_t seed = 1; seed <= 100; ++seed) {
        At(seed, 2);
        const std::vector<CardData> first = Pick();
        // Continues the stream where the first pick stopped. The first offers have been shown only
        // once by now, so it is the replaced list that has to keep them out, in wildcard slots
        // too.
        const std::vector<CardData> second = Pick(nullptr, first);
        for (const CardData& offer : second) {
            for (const CardData& replaced : first) {
                EXPECT_NE(offer.cardName, replaced.cardName) << seed;
            }
        }
    }
}

TEST_F(CardDraftPicks, AWildcardComesAtMostOncePerPick) {
    int wildcardOffers = 0;
    for (std::int32_t seed = 1; seed <= 300; ++seed) {
        At(seed, 3);
        std::vector<bool> wildcards;
        Pick(&wildcards);
        const auto count = std::count(wildcards.begin(), wildcards.end(), true);
        EXPECT_LE(count, 1) << seed;
        wildcardOffers += static_cast<int>(count);
    }
    // 300 picks have 900 slots, so at that rate some 36 wildcards are to be expected. Finding none
    // would mean the roll never succeeds, and the limit above would then prove nothing.
    EXPECT_GT(wildcardOffers, 0) << "about one slot in 25 rolls a wildcard";
}

struct SynergyCase {
    std::string name;
    Name card;
    std::vector<Name> deck;
    std::int32_t expected;
};

class Synergy : public CardDraftTable, public ::testing::WithParamInterface<SynergyCase> {};

TEST_P(Synergy, CountsEachCopyOfTheCardsThatGoWithIt) {
    GiveDeck(GetParam().deck);
    EXPECT_EQ(CardDraftPicker::GetSynergyForCard(Context(), RowOf(GetParam().card)),
              GetParam().expected);
}

// Copies count one by one: two Quivers and one SteadyAim give Arrow 3, and the unrelated Sword
// adds nothing. A card doesn't count its own copies either, as Sword in a deck with Sword stays at
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cards, Synergy,
    ::testing::Values(
        SynergyCase{"ArrowWithTwoQuiversAndAnAim",
                    Name::Arrow,
                    {Name::Quiver, Name::Quiver, Name::SteadyAim, Name::Sword},
                    3},
        SynergyCase{"PiercingArrowWithoutArrows", Name::PiercingArrow, {Name::Quiver}, 1},
        SynergyCase{"CaptainWithoutArchers", Name::Captain, {Name::Sword}, 0},
        SynergyCase{"ACardWithoutSynergies", Name::Sword, {Name::Sword, Name::Quiver}, 0}),
    [](const auto& param) { return param.param.name; });

// ---- The class-card draft ----

TEST_F(CardDraftPicks, TheClassCardDraftOffersThreeDifferentClassCardsMostlyOfLevelOne) {
    int levelOne = 0;
    int offered = 0;
    for (std::int32_t seed = 1; seed <= 200; ++seed) {
        // This draft has a stream of its own, so the merchant set-up isn't used. Restoring it for
        // each seed also sets the draw count back, which lets the check for 9 draws, three a slot,
        // hold every time.
        game->RestoreRandomStream(Seed::BountyRewardSeed, seed, 0);
        const std::vector<CardData> offers =
            CardDraftPicker::PickDraftCharacterClassCards(Context(Seed::BountyRewardSeed));
        ASSERT_EQ(offers.size(), 3u);
        EXPECT_EQ(game->bountyRewardSeedCalledAmount, 9) << "a level and a card per slot";
        const std::vector<std::string> names = Names(offers);
        // Full names are compared, so two levels of one base name would count as different cards.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u) << seed;
        for (const std::string& name : names) {
            const std::string base = CardDraftPicker::BaseName(name);
            EXPECT_TRUE(base == "SharpDagger" || base == "Leech" || base == "IceLance") << name;
            // The level is the last character of the name, which works because the levels have a
            // single digit.
            levelOne += name.back() == '1';
            ++offered;
        }
    }
    // 200 picks give 600 offers, so the tolerance accepts between 372 and 468 of level one around
    // the expected 420.
    EXPECT_NEAR(static_cast<double>(levelOne) / offered, 0.7, 0.08);
}

TEST_F(CardDraftPicks, TheBaseNameDropsLevelDigitsAndDashes) {
    EXPECT_EQ(CardDraftPicker::BaseName("SharpDagger2"), "SharpDagger");
    // Both digits go and so does the dash inside the name, not just a last digit.
    EXPECT_EQ(CardDraftPicker::BaseName("Frost-Shield13"), "FrostShield");
    EXPECT_EQ(CardDraftPicker::BaseName("RitualDagger"), "RitualDagger");
}

// ---- A resumed run ----

TEST_F(CardDraftPicks, AResumedRunIsOfferedWhatTheUninterruptedRunIs) {
    GiveDeck({Name::Arrow, Name::Quiver, Name::Sword});
    // Has to come before the shown cards are added, since it clears that list.
    At(5, 2);
    // Earlier drafts of the run showed a few cards, one of them twice already.
    for (const Name shown : {Name::Sword, Name::Quiver, Name::Sword, Name::CurvedAxe}) {
        progress->currentPlayerDeck->cardsShownInDraft.push_back(RowOf(shown));
    }
    // Moves the stream away from its start and adds to the shown cards, so a resume that lost
    // either one would start from a different state.
    Pick();
    // The run is stored (the deck as text) and the streams' positions with it.
    const nlohmann::json stored = *progress->currentPlayerDeck;
    // Read before the next pick, which would move it on. The stored deck is likewise taken before
    // that pick adds its own offers.
    const std::int32_t position = game->merchantSeedCalledAmount;
    const std::vector<std::string> uninterrupted = Names(Pick());

    *progress->currentPlayerDeck = stored.get<PlayerDeck>();
    // The deck and the stream go back together to the moment of storing. Sword had been shown
    // twice by then, so if the text lost the shown cards it could come back as a regular offer and
    // the names could differ.
    game->RestoreRandomStream(Seed::MerchantSeed, 5, position);
    EXPECT_EQ(Names(Pick()), uninterrupted);
}

}  // namespace
