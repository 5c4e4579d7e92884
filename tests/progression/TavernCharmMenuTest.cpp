/*
 * Checks the charm menu from its parts up to a whole visit: the words that become icons, the tier
 * a draw settles on, and the menu itself over a stored run. The first two are plain functions fed
 * from tables of cases. The menu cases fill or leave empty the charm pool before Setup, wait for
 * the menu to open, then pick an offer and compare the deck.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "progression/Charm.h"
#include "progression/TavernCharmMenuController.h"
#include "run/StoredRun.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"

namespace {

using CharmType = TavernCharm::TavernCharmType;
using testing_support::Harness;

struct WordCase {
    std::string name;
    std::string description;
    std::string shown;
};

class CharmWords : public ::testing::TestWithParam<WordCase> {};

// In "Deal 2 fire damage." two words become one icon, so the longer phrase has to win over plain
// "damage", which has an icon of its own.
TEST_P(CharmWords, BecomeInlineIcons) {
    EXPECT_EQ(Charm::DescriptionWithIcons(GetParam().description), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Charm, CharmWords,
    ::testing::Values(WordCase{"FireDamageIsOneFireIcon", "Deal 2 fire damage.",
                               "Deal 2 <sprite=\"dmgTypeIcons\" index=2 color=#DE464F>."},
                      WordCase{"PlainDamageAndHealth", "damage and health",
                               "<sprite=\"unitUIFontIcons\" index=0 color=#000000> and "
                               "<sprite=\"unitUIFontIcons\" index=3 color=#000000>"},
                      WordCase{"ChargeAndEnergyShareAnIcon", "charge, energy",
                               "<sprite=\"unitUIFontIcons\" index=4 color=#000000>, "
                               "<sprite=\"unitUIFontIcons\" index=4 color=#000000>"},
                      WordCase{"EveryOccurrence", "gold gold",
                               "<sprite=\"unitUIFontIcons\" index=1 color=#000000> "
                               "<sprite=\"unitUIFontIcons\" index=1 color=#000000>"},
                      WordCase{"OtherWordsStay", "Now and then a card stays.",
                               "Now and then a card stays."}),
    [](const auto& testCase) { return testCase.param.name; });

// Shares its name with the class tested above; from here on a plain Charm(...) in this namespace
// calls this function.
TavernCharm Charm(CharmType type, int tier) {
    TavernCharm charm;
    charm.tavernCharmType = type;
    charm.tier = tier;
    charm.description = "A charm of tier " + std::to_string(tier) + " with energy.";
    return charm;
}

struct TierCase {
    std::string name;
    std::vector<int> poolTiers;
    int drawn;
    std::optional<int> settled;
};

class CharmTier : public ::testing::TestWithParam<TierCase> {};

// The walk goes down one tier at a time, so 5 with a pool of {1} passes 4, 3 and 2 before it
// settles on 1. From 1 it turns up to 2. If neither of these is in the pool it must give nullopt
// rather than swing between them. An empty pool gives nullopt too.
TEST_P(CharmTier, StepsDownToATierThePoolHolds) {
    std::vector<TavernCharm> pool;
    for (int tier : GetParam().poolTiers) {
        pool.push_back(Charm(CharmType::GainEnergy, tier));
    }
    EXPECT_EQ(TavernCharmMenuController::SettleTier(pool, GetParam().drawn), GetParam().settled);
}

INSTANTIATE_TEST_SUITE_P(
    TavernCharmMenu, CharmTier,
    ::testing::Values(TierCase{"TheDrawnTier", {1, 3}, 3, 3},
                      TierCase{"FiveStepsDownToOne", {1}, 5, 1},
                      TierCase{"FourStepsDownToTwo", {2, 5}, 4, 2},
                      TierCase{"TierOneStepsUpToTwo", {2}, 1, 2},
                      // Without tiers 1 and 2 the walk would go back and forth for ever.
                      TierCase{"NoLowTierEndsTheWalk", {4, 5}, 3, std::nullopt},
                      TierCase{"AnEmptyPoolOffersNothing", {}, 2, std::nullopt}),
    [](const auto& testCase) { return testCase.param.name; });

// The menu in an empty scene over a stored run.
class TavernCharmMenuTest : public ::testing::Test {
protected:
    // The run is stored and loaded before the scene changes, and progress is used afterwards, so
    // that object has to outlive the change. A failed assertion here keeps the test body from
    // running on a null pointer.
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        progress->LoadCurrentData();
        h.LoadScene(testing_support::kEmptyScene);
        menu = platform::SceneManager::Get().sceneRoot().CreateChild<TavernCharmMenuController>();
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    TavernCharmMenuController* menu = nullptr;
};

TEST_F(TavernCharmMenuTest, WithTheShippedEmptyPoolItOffersNothingAndSaysSo) {
    ASSERT_TRUE(menu->charmPool.empty());
    menu->Setup();
    h.Advance(1.5);
    EXPECT_TRUE(menu->draftedCharms.empty());
    EXPECT_TRUE(menu->emptyText->activeSelf());
    EXPECT_EQ(menu->emptyText->text, LocManager::GetText("charmmenu.empty"));
    EXPECT_TRUE(menu->charms.empty());
    for (const platform::Button* take : menu->offerButtons) {
        EXPECT_FALSE(take->activeSelf()) << "no offer to press";
    }
    const auto heldBefore = progress->currentPlayerDeck->tavernCharms;
    // Index 0 has no charm behind it, so choosing it must leave the deck as it was and must not
    // close the menu.
    menu->SelectCardWithIndex(0);
    h.Advance(1.5);
    EXPECT_EQ(progress->currentPlayerDeck->tavernCharms, heldBefore);
    EXPECT_FALSE(menu->isDone) << "there was nothing to take";
}

// The held GainHealth leaves five of the six pool entries, all of different types, from which
// three are drafted. The set of offered types would be smaller than three if a type came twice.
TEST_F(TavernCharmMenuTest, OffersNoHeldTypeAndNoTypeTwiceAndTheTakenCharmJoinsTheDeck) {
    progress->currentPlayerDeck->tavernCharms = {Charm(CharmType::GainHealth, 1)};
    menu->charmPool = {Charm(CharmType::GainEnergy, 1),  Charm(CharmType::GainHealth, 1),
                       Charm(CharmType::ConsumeStop, 1), Charm(CharmType::DiscardStop, 1),
                       Charm(CharmType::RandomAlly, 2),  Charm(CharmType::DuplicateCard, 2)};
    menu->Setup();
    h.Advance(1.5);
    ASSERT_EQ(menu->draftedCharms.size(), 3u);
    std::set<CharmType> offered;
    for (const TavernCharm& charm : menu->draftedCharms) {
        EXPECT_NE(charm.tavernCharmType, CharmType::GainHealth);
        offered.insert(charm.tavernCharmType);
    }
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_FALSE(menu->emptyText->activeSelf());
    // Three offers and the held charm are shown.
    EXPECT_EQ(menu->charms.size(), 4u);
    h.app().RenderNow();
    EXPECT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "charm-draft.png").string()));
    // A copy, because the click closes the menu and its drafted charms go with it.
    const TavernCharm taken = menu->draftedCharms[1];
    // Turns false once the menu is destroyed; the plain menu pointer could not tell and must not
    // be used after the click.
    const platform::ObjectRef<TavernCharmMenuController> ref(menu);
    front_door::Click(h, menu->offerButtons[1]);
    h.Advance(2);
    ASSERT_EQ(progress->currentPlayerDeck->tavernCharms.size(), 2u);
    EXPECT_EQ(progress->currentPlayerDeck->tavernCharms.back(), taken);
    EXPECT_FALSE(ref) << "the menu is gone once it has closed";
}

}  // namespace
