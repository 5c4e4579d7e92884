/*
 * Runs the menus that follow a finished tavern (payout, reward choice, bounty shop, treasure pick)
 * against a stored run and checks gold, saved state and random draws. A test first opens a scene
 * through StartTavern, then either spawns a menu by hand with Spawn and calls its Setup, or
 * reloads the scene with ResumeAt and lets the game bring the menu up. Time passes only when the
 * harness advances it, so delayed effects are checked after an explicit wait. Progress, deck and
 * scene are shared by the helpers, so deck and equipment changes belong before the Setup call that
 * reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "equipment/EquipmentMenuController.h"
#include "online/GameSaveManager.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "progression/BountyRewardItemController.h"
#include "progression/BountyRewardMenuController.h"
#include "progression/TavernQuestMenuController.h"
#include "progression/TavernResultMenuController.h"
#include "progression/TavernRewardMenuController.h"
#include "progression/TreasureRewardMenuController.h"
#include "run/GameRandomStreams.h"
#include "run/StoredRun.h"
#include "support/Harness.h"
#include "view/StandInMenu.h"

namespace {

using GameMode = GameRandomStreams::GameMode;
using ResultState = GameState::ResultState;
using Type = BountyReward::BountyRewardType;
using Item = Equipment::EquipmentItem;
using testing_support::Harness;

// A stored run of the Rogue at its first open board, where the screens after a tavern are
// opened by hand.
class RewardScreens : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests can use
    // progress without checking it again.
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
    }

    // The level goes into normalGameData whichever mode is asked for, because the stored run was
    // prepared as a normal one. It is written before UseStoredRunIn and the scene load, so both
    // already see it.
    GameRandomStreams& StartTavern(GameMode mode, std::int32_t level) {
        progress->normalGameData.taverns->currentTavernLevel = level;
        stored_run::UseStoredRunIn(*progress, mode);
        return OpenScene();
    }

    // Loads the scene and polls in steps of 0.1 until the game accepts taps, for at most 200
    // steps, or 20 seconds. An open quest menu is closed on the way, since it would otherwise
    // stand in front of the screen under test.
    GameRandomStreams& OpenScene() {
        h.LoadScene("GameScene");
        h.StepFrames(1);
        GameRandomStreams* game = GameRandomStreams::Instance();
        EXPECT_NE(game, nullptr);
        for (int i = 0; i < 200 && !game->canTap; ++i) {
            if (game->tavernQuestMenu && game->tavernQuestMenu->isOpen) {
                game->tavernQuestMenu->Close();
                // Clearing canTap keeps the loop running after the menu closes, until the game
                // itself sets the flag again.
                game->canTap = false;
            }
            h.Advance(0.1);
        }
        h.Advance(6);
        return *game;
    }

    // Needs an open scene, because the menu is parented to the current GameAnchor. The caller
    // still has to call Setup.
    template <typename Menu>
    Menu* Spawn(const char* templateName) {
        auto* menu = platform::ObjectPool::Get("Game").Spawn<Menu>(
            templateName, GameRandomStreams::Instance()->GameAnchor);
        EXPECT_NE(menu, nullptr);
        // The tests wait on isDone, and a pooled menu may carry the value of an earlier use, so it
        // starts out cleared.
        menu->isDone = false;
        return menu;
    }

    // front() needs at least one tavern in the list. The result is a reference, so edits through
    // it change the run itself.
    Tavern& CurrentTavern() { return progress->currentTaverns->taverns.front(); }
    PlayerDeck& Deck() { return *progress->currentPlayerDeck; }

    // A tavern without a quest gets a default one first, so both values have somewhere to go.
    void SetQuest(bool completed, std::int32_t reward) {
        Tavern& tavern = CurrentTavern();
        if (!tavern.tavernQuest) {
            tavern.tavernQuest = TavernQuest{};
        }
        tavern.tavernQuest->questCompleted = completed;
        tavern.tavernQuest->reward = reward;
    }

    // Looks the current boss up by card name and takes that card's score as its gold. A boss
    // missing from the database counts as 0.
    std::int32_t BossBounty() {
        const auto& cards = GameDataManager::Instance()->cardDatabase;
        const auto boss = std::find_if(cards.begin(), cards.end(), [&](const CardData& card) {
            return card.cardName == CurrentTavern().tavernBoss;
        });
        return boss == cards.end() ? 0 : boss->score;
    }

    // Adds to what is already worn instead of replacing it, and sets no field but the item.
    void Wear(Item item) {
        Equipment worn;
        worn.equipmentItem = item;
        progress->currentPlayerEquipment->equipment.push_back(worn);
    }

    // Checks just that the screenshot could be written; its content is not compared with anything.
    void Picture(const std::string& name) {
        const auto file = Harness::OutputFolder() / (name + ".png");
        EXPECT_TRUE(h.app().SaveScreenshot(file.string()));
    }

    // Writes the snapshot of a step of the chain and opens the scene on it, as after a restart.
    GameRandomStreams& ResumeAt(ResultState state, Type bought = Type::None) {
        // A tavern resumed at turn 0 starts its board again; these taverns have been played.
        GameRandomStreams::Instance()->turnCounter = 7;
        // Progress and snapshot are both written before the reload, because the new scene is built
        // from them. The game is then asked for again through Instance() instead of keeping a
        // reference from before the load.
        progress->Save(true, false);
        GameSaveManager::Instance()->SaveGameWithActiveGame(true, state, bought);
        h.LoadScene("GameScene");
        h.Advance(3);
        return *GameRandomStreams::Instance();
    }

    // Gives null unless the menu exists under the scene root, is active and is not finished, so
    // one null check answers whether the player could use it now.
    static EquipmentMenuController* OpenLootMenu() {
        auto* menu = dynamic_cast<EquipmentMenuController*>(
            platform::SceneManager::Get().sceneRoot().FindChild(
                EquipmentMenuController::lootTemplate));
        return menu && menu->activeInHierarchy() && !menu->isDone ? menu : nullptr;
    }

    // Lists the active slots from first to last and skips hidden ones. Two results are therefore
    // equal only when the same types stand in the same order.
    static std::vector<Type> Offers(const BountyRewardMenuController& shop) {
        std::vector<Type> offers;
        for (const BountyRewardItemController* item : shop.bountyRewardItems) {
            if (item->activeSelf()) {
                offers.push_back(item->bountyReward.bountyRewardType);
            }
        }
        return offers;
    }

    Harness h;
    // Borrowed from the stored run helper; the fixture never frees it.
    PersistentDataManager* progress = nullptr;
};

// ---- The result screen ----

struct PayoutCase {
    // Ends up in the test name, where GoogleTest accepts only letters, digits and underscores, and
    // in the file name of the picture.
    const char* name;
    GameMode mode;
    std::int32_t level;
    bool bossKilled;
    bool questCompleted;
    // The quest and treasure rows show.
    bool rowsShown;
};

class ResultPayout : public RewardScreens, public ::testing::WithParamInterface<PayoutCase> {};

// Gold is compared with the amount held before Setup, so the test does not depend on what the
// stored run owns.
TEST_P(ResultPayout, TheBossAndTheQuestPayTheirGoldInEveryMode) {
    const PayoutCase& c = GetParam();
    GameRandomStreams& game = StartTavern(c.mode, c.level);
    game.bossWasKilled = c.bossKilled;
    SetQuest(c.questCompleted, 4);
    const std::int32_t goldBefore = Deck().gold;
    // The two payments are independent: the CursedQuestOnly row expects 0 + 4 = 4, and
    // NormalBossAndQuest the boss score plus 4.
    const std::int32_t expected = (c.bossKilled ? BossBounty() : 0) + (c.questCompleted ? 4 : 0);

    auto* result = Spawn<TavernResultMenuController>("TavernResultMenu");
    result->Setup();
    h.Advance(1.5);
    EXPECT_EQ(Deck().gold, goldBefore + expected);
    EXPECT_EQ(result->paidGold, expected);
    EXPECT_EQ(result->bossCompleteIcon->activeSelf(), c.bossKilled);
    EXPECT_EQ(result->questUI->activeSelf(), c.rowsShown);
    EXPECT_EQ(result->treasureUI->activeSelf(), c.rowsShown);
    const std::string& bossReward = result->bossRewardText->text;
    // The text depends on mode and level, while the gold does not: the row at level 7 expects an
    // empty boss text yet still the boss score plus 4 gold. Level 3 falls through to the next
    // branch.
    if (c.mode == GameMode::endless && c.level >= 6) {
        EXPECT_TRUE(bossReward.empty());
    } else if (c.mode == GameMode::endless) {
        // In the endless mode the won lines are worth bounty picks, named instead of gold.
        EXPECT_NE(bossReward.find("Bounty"), std::string::npos) << bossReward;
        EXPECT_EQ(result->questRewardText->text, bossReward);
    } else {
        // A boss left alive must still show a number, so the text is searched for "0" in that
        // case.
        EXPECT_NE(bossReward.find(std::to_string(c.bossKilled ? BossBounty() : 0)),
                  std::string::npos)
            << bossReward;
    }
    // For level 3 the headline must contain "(3)"; the brackets keep another number in the text
    // from matching by chance.
    if (c.mode == GameMode::endless) {
        const std::string level = "(" + std::to_string(c.level) + ")";
        EXPECT_NE(result->headlineText->text.find(level), std::string::npos);
    }
    Picture(std::string("tavern-result-") + c.name);

    // The gold was already in the deck before the first close, so neither call may change it.
    result->Close();
    result->Close();
    EXPECT_TRUE(result->isDone);
    EXPECT_EQ(Deck().gold, goldBefore + expected) << "a second close pays nothing";
}

// Level 7 is the one row that expects the quest and treasure rows hidden, though its quest is
// completed. NormalNothingWon shows that the rows appear even without a win.
INSTANTIATE_TEST_SUITE_P(
    Modes, ResultPayout,
    ::testing::Values(PayoutCase{"NormalBossAndQuest", GameMode::normal, 2, true, true, true},
                      PayoutCase{"NormalNothingWon", GameMode::normal, 2, false, false, true},
                      PayoutCase{"CursedQuestOnly", GameMode::cursed, 3, false, true, true},
                      PayoutCase{"EndlessLevel3", GameMode::endless, 3, true, false, true},
                      PayoutCase{"EndlessLevel7", GameMode::endless, 7, true, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- The reward choice ----

TEST_F(RewardScreens, TheRestrictionHidesTheSlotOfItsOneDrawAndTheForgeNeedsARaisableClassCard) {
    GameRandomStreams& game = StartTavern(GameMode::normal, 2);
    Wear(Item::TavernRewardRestriction);
    auto* reward = Spawn<TavernRewardMenuController>("TavernRewardMenu");
    // Counted before Setup, because the replica below has to skip exactly the draws already made
    // on this stream.
    const std::int32_t drawsBefore = game.tavernRewardSeedCalledAmount;
    reward->Setup(false);
    EXPECT_EQ(game.tavernRewardSeedCalledAmount, drawsBefore + 1) << "one draw";
    // Rebuilds the stream from the tavern's stored seed to predict the hidden slot. If two draws
    // had been made, the replica throws two away and its third, limited to the three slots, names
    // the slot that must be missing.
    SubtractiveRandom replica(progress->currentTaverns->tavernTavernRewardSeed);
    for (std::int32_t n = 0; n < drawsBefore; ++n) {
        replica.Next();
    }
    const auto hidden = static_cast<std::size_t>(replica.Next(0, 3));
    // A class card counts as raisable when its enum name holds no '3', so the check depends on how
    // those names are spelled.
    const bool canForge = std::any_of(Deck().cards.begin(), Deck().cards.end(), [](auto& e) {
        return e.card.cardGroup == CardEnumerations::CardGroup::Character &&
               std::string(platform::EnumName(e.card.cardName)).find('3') == std::string::npos;
    });
    for (std::size_t slot = 0; slot < 3; ++slot) {
        // Slot 2 is the forge and can be missing for two reasons. With slot 0 drawn and no
        // raisable card, slot 1 alone stays visible.
        const bool shown = slot != hidden && (slot != 2 || canForge);
        EXPECT_EQ(reward->selectionSlots[slot]->activeSelf(), shown) << "slot " << slot;
    }
    h.Advance(1.2);
    Picture("tavern-reward-restricted");

    // Without any class card below level 3 the forge is never offered.
    std::erase_if(Deck().cards, [](const auto& e) {
        return e.card.cardGroup == CardEnumerations::CardGroup::Character;
    });
    // The restriction has to come off here, or its draw could hide slot 0 or 1 and blur the check
    // of the forge.
    progress->currentPlayerEquipment->equipment.clear();
    platform::ObjectPool::Get("Game").Despawn(reward);
    reward = Spawn<TavernRewardMenuController>("TavernRewardMenu");
    reward->Setup(false);
    EXPECT_TRUE(reward->selectionSlots[0]->activeSelf());
    EXPECT_TRUE(reward->selectionSlots[1]->activeSelf());
    EXPECT_FALSE(reward->selectionSlots[2]->activeSelf());
}

// Charm() must store its state at once, while the loot menu follows after a delay. Looking for the
// menu straight after the call is what proves this order.
TEST_F(RewardScreens, AChoiceIsSavedBeforeItsMenuOpensAndASecondTapChangesNothing) {
    StartTavern(GameMode::normal, 2);
    auto* reward = Spawn<TavernRewardMenuController>("TavernRewardMenu");
    reward->Setup(false);
    h.Advance(1.2);
    Picture("tavern-reward");
    reward->Charm();
    EXPECT_EQ(progress->normalGameData.gameState->currentResultState,
              ResultState::TavernRewardCharm)
        << "stored before the loot menu opens";
    EXPECT_EQ(OpenLootMenu(), nullptr);
    // These stand for taps on the other two choices during the delay; the stored state must stay
    // at the charm.
    reward->LootEquipment();
    reward->CardForge();
    EXPECT_EQ(progress->normalGameData.gameState->currentResultState,
              ResultState::TavernRewardCharm);
    h.Advance(2);
    EquipmentMenuController* loot = OpenLootMenu();
    ASSERT_NE(loot, nullptr);
    EXPECT_TRUE(loot->isTavernCharm);
    // Leaving the loot menu without an item still has to finish the reward menu that opened it.
    loot->SkipEquipment();
    h.Advance(4);
    EXPECT_TRUE(reward->isDone);
}

TEST_F(RewardScreens, TheEndlessChestChoiceWritesNoSnapshot) {
    StartTavern(GameMode::endless, 2);
    // Writes a known state first, so a snapshot made by the choice would show up as a change from
    // None.
    GameSaveManager::Instance()->SaveGameWithActiveGame(true, ResultState::None);
    auto* reward = Spawn<TavernRewardMenuController>("TavernRewardMenu");
    reward->Setup(true);
    reward->LootEquipment();
    EXPECT_EQ(progress->endlessGameData.gameState->currentResultState, ResultState::None);
}

// One saved choice and the kind of loot menu it must lead back to.
struct ReopenCase {
    const char* name;
    ResultState saved;
    bool isCharm;
};

class RewardReopen : public RewardScreens, public ::testing::WithParamInterface<ReopenCase> {};

// The restriction is worn on purpose: a fresh choice screen would then make one draw, so an
// unchanged counter shows that the choice was skipped.
TEST_P(RewardReopen, ASavedChoiceReopensItsMenuWithoutTheChoiceOrItsDraw) {
    const ReopenCase& c = GetParam();
    GameRandomStreams& game = StartTavern(GameMode::normal, 2);
    Wear(Item::TavernRewardRestriction);
    GameSaveManager::Instance()->SaveGameWithActiveGame(true, c.saved);
    const std::int32_t draws = game.tavernRewardSeedCalledAmount;
    auto* reward = Spawn<TavernRewardMenuController>("TavernRewardMenu");
    // Relies on the order of ResultState: the two chest states must not come before
    // EndlessChestRewardEquipment, and the two tavern states must.
    reward->Setup(c.saved >= ResultState::EndlessChestRewardEquipment);
    EXPECT_EQ(game.tavernRewardSeedCalledAmount, draws) << "no restriction draw";
    EXPECT_FALSE(reward->isOpen) << "the choice screen is not shown";
    h.Advance(2);
    EquipmentMenuController* loot = OpenLootMenu();
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->isTavernCharm, c.isCharm);
}

INSTANTIATE_TEST_SUITE_P(
    States, RewardReopen,
    ::testing::Values(ReopenCase{"Equipment", ResultState::TavernRewardEquipment, false},
                      ReopenCase{"Charm", ResultState::TavernRewardCharm, true},
                      ReopenCase{"ChestEquipment", ResultState::EndlessChestRewardEquipment, false},
                      ReopenCase{"ChestCharm", ResultState::EndlessChestRewardCharm, true}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- The bounty shop ----

TEST_F(RewardScreens, AShopResumedAfterRerollsShowsTheOffersThatWereOnScreen) {
    StartTavern(GameMode::normal, 2);
    // Enough for both rerolls at 2 gold each, which leaves 20 - 4 = 16.
    Deck().gold = 20;
    GameRandomStreams& atReward = ResumeAt(ResultState::TavernReward);
    (void)atReward;
    auto* shop = dynamic_cast<BountyRewardMenuController*>(
        GameRandomStreams::Instance()->GameAnchor->FindChild("BountyRewardMenu"));
    ASSERT_NE(shop, nullptr);
    h.Advance(1.2);
    const std::vector<Type> first = Offers(*shop);
    ASSERT_EQ(first.size(), 3u);
    shop->Reroll();
    // Each roll is copied at once, because the next reroll overwrites the slots. The second is
    // compared with the first alone; the third may bring old types back.
    const std::vector<Type> second = Offers(*shop);
    for (Type type : second) {
        EXPECT_EQ(std::count(first.begin(), first.end(), type), 0) << "a reroll shows new types";
    }
    shop->Reroll();
    const std::vector<Type> shown = Offers(*shop);
    EXPECT_EQ(Deck().gold, 16);
    EXPECT_EQ(progress->normalGameData.gameState->bountyRolls, 2);
    Picture("bounty-shop");

    // The game is closed here: the stored progress and snapshot are what a restart finds.
    h.LoadScene("GameScene");
    h.Advance(3);
    auto* resumed = dynamic_cast<BountyRewardMenuController*>(
        GameRandomStreams::Instance()->GameAnchor->FindChild("BountyRewardMenu"));
    ASSERT_NE(resumed, nullptr);
    EXPECT_TRUE(resumed->isOpen);
    // Compares order as well as types, so the reopened shop has to rebuild the third roll slot by
    // slot, and the gold check after it shows that doing so costs nothing.
    EXPECT_EQ(Offers(*resumed), shown);
    EXPECT_EQ(Deck().gold, 16);
}

TEST_F(RewardScreens, AnOfferPaidForWhenTheGameWasClosedReopensAndIsNotPaidAgain) {
    StartTavern(GameMode::normal, 2);
    Deck().gold = 30;
    ResumeAt(ResultState::TavernReward);
    auto* shop = dynamic_cast<BountyRewardMenuController*>(
        GameRandomStreams::Instance()->GameAnchor->FindChild("BountyRewardMenu"));
    ASSERT_NE(shop, nullptr);
    h.Advance(1.2);
    // Whatever the roll offered, the player buys the equipment offer.
    shop->bountyRewardItems[0]->Setup(*std::find_if(
        GameDataManager::Instance()->bountyRewardDatabase.begin(),
        GameDataManager::Instance()->bountyRewardDatabase.end(),
        [](const BountyReward& row) { return row.bountyRewardType == Type::EquipmentItem; }));
    // Read from the slot after the offer was placed there, so the test holds for whatever price
    // the database gives.
    const std::int32_t cost = shop->bountyRewardItems[0]->bountyReward.cost;
    shop->SelectReward(0);
    shop->SelectReward(0);
    EXPECT_EQ(Deck().gold, 30 - cost) << "a double click buys once";
    // Fatal, because the reload below means nothing unless the purchase was stored as unfinished.
    ASSERT_EQ(progress->normalGameData.gameState->currentResultState, ResultState::BountyReward);
    EXPECT_EQ(progress->normalGameData.gameState->currentBountyReward, Type::EquipmentItem);

    // Killed between the payment and the item: the restart goes back into the offer.
    h.LoadScene("GameScene");
    h.Advance(4);
    EXPECT_EQ(Deck().gold, 30 - cost);
    EquipmentMenuController* loot = OpenLootMenu();
    ASSERT_NE(loot, nullptr);
    EXPECT_FALSE(loot->isTavernCharm);
    EXPECT_FALSE(loot->isTavernReward) << "the bounty's loot rolls on the bounty stream";
    loot->SkipEquipment();
    h.Advance(6);
    EXPECT_EQ(Deck().gold, 30 - cost);
    // The run started at level 2, so reaching 3 shows that leaving the reopened loot menu carries
    // on to the next tavern.
    EXPECT_EQ(progress->normalGameData.taverns->currentTavernLevel, 3) << "the tavern ends";
}

struct FilterCase {
    const char* name;
    bool noEnergyCards;
    bool wearsMaxHpAndEnergy;
    bool noRaisableClassCard;
    // Types that must not turn up in any checked roll once the flags above are applied.
    std::vector<Type> neverOffered;
};

class BountyFilters : public RewardScreens, public ::testing::WithParamInterface<FilterCase> {};

// The deck and equipment are changed before Setup, because Setup already makes the first roll.
TEST_P(BountyFilters, OffersThatCannotApplyAreNeverDrawnAndEachRollHasThreeTypes) {
    const FilterCase& c = GetParam();
    StartTavern(GameMode::normal, 2);
    if (c.noEnergyCards) {
        for (auto& entry : Deck().cards) {
            entry.card.energy = 0;
        }
    }
    if (c.wearsMaxHpAndEnergy) {
        Wear(Item::MaxHpAndEnergy);
    }
    if (c.noRaisableClassCard) {
        std::erase_if(Deck().cards, [](const auto& e) {
            return e.card.cardGroup == CardEnumerations::CardGroup::Character;
        });
    }
    GameRandomStreams& game = *GameRandomStreams::Instance();
    auto* shop = Spawn<BountyRewardMenuController>("BountyRewardMenu");
    const std::int32_t draws = game.bountyRewardSeedCalledAmount;
    shop->Setup();
    EXPECT_EQ(game.bountyRewardSeedCalledAmount, draws + 3) << "three draws per roll";
    // Checks the roll from Setup and eleven more; the one made at the end of the last pass is not
    // looked at. RollRewards is called directly, since Reroll charges gold and stops working when
    // it runs out.
    for (int roll = 0; roll < 12; ++roll) {
        const std::vector<Type> offers = Offers(*shop);
        ASSERT_EQ(offers.size(), 3u);
        // Sorting puts equal types side by side, so adjacent_find reaches the end only when the
        // three differ. A copy is enough for that.
        std::vector<Type> sorted = offers;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        for (Type never : c.neverOffered) {
            EXPECT_EQ(std::count(offers.begin(), offers.end(), never), 0)
                << platform::EnumName(never);
        }
        shop->RollRewards();
    }
}

// Each filter is tried alone and then all together, where four types are barred and a roll must
// still find three different ones.
INSTANTIATE_TEST_SUITE_P(
    Decks, BountyFilters,
    ::testing::Values(
        FilterCase{"NoCardCostsEnergy", true, false, false, {Type::DecreaseCardEnergy}},
        FilterCase{"MaxHpAndEnergyWorn",
                   false,
                   true,
                   false,
                   {Type::IncreasePlayerEnergy, Type::IncreasePlayerHealth}},
        FilterCase{"NoClassCardToRaise", false, false, true, {Type::UpgradeClassCard}},
        FilterCase{"AllFilters",
                   true,
                   true,
                   true,
                   {Type::DecreaseCardEnergy, Type::IncreasePlayerEnergy,
                    Type::IncreasePlayerHealth, Type::UpgradeClassCard}}),
    [](const auto& test) { return std::string(test.param.name); });

struct EffectCase {
    const char* name;
    Type bought;
    std::int32_t healthAfter;
    std::int32_t energyAfter;
    // Whether the purchase is stored as ResultState::BountyReward. When false, the state saved
    // before the shop opened must remain.
    bool writesSnapshot;
};

class BountyEffects : public RewardScreens, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(BountyEffects, ABoughtOfferActsOnTheRun) {
    const EffectCase& c = GetParam();
    GameRandomStreams& game = StartTavern(GameMode::normal, 2);
    // Gives the state check a known starting point, so an offer that writes no snapshot leaves
    // TavernReward behind.
    GameSaveManager::Instance()->SaveGameWithActiveGame(true, ResultState::TavernReward);
    Deck().playerHealth = 5;
    Deck().playerEnergy = 3;
    Deck().gold = 50;
    auto* shop = Spawn<BountyRewardMenuController>("BountyRewardMenu");
    shop->Setup();
    h.Advance(1.2);
    const auto& table = GameDataManager::Instance()->bountyRewardDatabase;
    const auto row = std::find_if(table.begin(), table.end(), [&](const BountyReward& r) {
        return r.bountyRewardType == c.bought;
    });
    ASSERT_NE(row, table.end());
    // Replaces whatever was rolled in the middle slot, so the purchase does not depend on the
    // random stream.
    shop->bountyRewardItems[1]->Setup(*row);
    shop->SelectReward(1);
    EXPECT_EQ(Deck().gold, 50 - row->cost);
    EXPECT_EQ(progress->normalGameData.gameState->currentResultState,
              c.writesSnapshot ? ResultState::BountyReward : ResultState::TavernReward);
    h.Advance(1.5);
    // The deck edits hand back once they are done.
    if (auto* edit =
            dynamic_cast<StandInMenu*>(game.GameAnchor->FindChild("CardModificationMenu"))) {
        // Offers that open no card edit find nothing here, and the null result of the cast skips
        // the call.
        edit->Close();
    }
    // A modification plays out before it hands back (a transform turns its card over).
    for (int second = 0; second < 20 && !shop->isDone; ++second) {
        h.Advance(1);
    }
    EXPECT_TRUE(shop->isDone);
    EXPECT_EQ(Deck().playerHealth, c.healthAfter);
    EXPECT_EQ(Deck().playerEnergy, c.energyAfter);
    // The health must reach the player card on the board as well as the deck, and the maximum
    // rises with it: 5 + 2 = 7 for both.
    if (c.bought == Type::IncreasePlayerHealth) {
        EXPECT_EQ(game.playerCard->health, 7);
        EXPECT_EQ(game.playerCard->originalCardData->maxHealth, 7);
    }
}

// The health and energy offers each add 2 and write no snapshot, while the two card offers leave
// both values alone and are stored as a pending purchase.
INSTANTIATE_TEST_SUITE_P(
    Offers, BountyEffects,
    ::testing::Values(EffectCase{"Health", Type::IncreasePlayerHealth, 7, 3, false},
                      EffectCase{"Energy", Type::IncreasePlayerEnergy, 5, 5, false},
                      EffectCase{"Duplicate", Type::Duplicate, 5, 3, true},
                      EffectCase{"Transform", Type::Transform, 5, 3, true}),
    [](const auto& test) { return std::string(test.param.name); });

struct PriceCase {
    const char* name;
    std::int32_t gold;
    // Reroll, else skip.
    bool reroll;
    std::int32_t goldAfter;
    // Whether the reroll went through, seen in the stored roll count; the skip row does not use
    // it.
    bool rolled;
};

class BountyPrices : public RewardScreens, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(BountyPrices, RerollCostsTwoAndSkipPaysThree) {
    const PriceCase& c = GetParam();
    StartTavern(GameMode::normal, 2);
    GameSaveManager::Instance()->SaveGameWithActiveGame(true, ResultState::TavernReward);
    Deck().gold = c.gold;
    auto* shop = Spawn<BountyRewardMenuController>("BountyRewardMenu");
    shop->Setup();
    h.Advance(1.2);
    if (c.reroll) {
        shop->Reroll();
        EXPECT_EQ(progress->normalGameData.gameState->bountyRolls, c.rolled ? 1 : 0);
    } else {
        // Skipping twice must pay once: 4 + 3 = 7, not 10.
        shop->Skip();
        shop->Skip();
        h.Advance(3);
        EXPECT_TRUE(shop->isDone);
    }
    EXPECT_EQ(Deck().gold, c.goldAfter);
}

// Two gold is exactly enough and leaves 0. With one gold the reroll is refused, so both the gold
// and the roll count stay as they were.
INSTANTIATE_TEST_SUITE_P(Prices, BountyPrices,
                         ::testing::Values(PriceCase{"RerollWithTwoGold", 2, true, 0, true},
                                           PriceCase{"RerollWithOneGold", 1, true, 1, false},
                                           PriceCase{"SkipOnce", 4, false, 7, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RewardScreens, TheEndlessShopIsFreeWithOneRerollAndNoSkip) {
    StartTavern(GameMode::endless, 3);
    GameSaveManager::Instance()->SaveGameWithActiveGame(true, ResultState::TavernResult);
    // With no gold at all, a reroll or purchase that charged anything could not go through, which
    // is how the test shows that both are free.
    Deck().gold = 0;
    auto* shop = Spawn<BountyRewardMenuController>("BountyRewardMenu");
    shop->Setup();
    h.Advance(1.2);
    EXPECT_FALSE(shop->skipButton->activeSelf());
    EXPECT_TRUE(shop->playerGoldText->text.empty());
    EXPECT_TRUE(shop->bountyRewardItems[0]->costText->text.empty());
    Picture("bounty-shop-endless");
    shop->Reroll();
    EXPECT_FALSE(shop->refreshButton->activeSelf()) << "one reroll";
    EXPECT_EQ(progress->endlessGameData.gameState->bountyRolls, 1);
    // The skip button is hidden, but the method can still be called and must not count as a
    // choice.
    shop->Skip();
    EXPECT_FALSE(shop->hasChosen);
    shop->SelectReward(0);
    EXPECT_TRUE(shop->hasChosen);
    EXPECT_EQ(Deck().gold, 0);
}

// ---- The treasure reward ----

TEST_F(RewardScreens, TheTreasureRewardOffersThreeDifferentGoldTreasuresAndTakesOne) {
    GameRandomStreams& game = StartTavern(GameMode::normal, 2);
    const std::int32_t draws = game.treasureSeedCalledAmount;
    auto* menu = Spawn<TreasureRewardMenuController>("TreasureRewardMenu");
    menu->Setup();
    EXPECT_EQ(game.treasureSeedCalledAmount, draws + 3);
    ASSERT_EQ(menu->treasureCards.size(), 3u);
    std::vector<Card::CardName> sorted = menu->treasureCards;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    h.Advance(1.5);
    EXPECT_EQ(menu->treasureCardViews.size(), 3u);
    Picture("treasure-reward");
    const Card::CardName taken = menu->treasureCards[1];
    const std::size_t deckBefore = game.deck.size();
    // The second call picks another card while the first is still being taken; the deck may grow
    // by one card, the first.
    menu->SelectCardWithIndex(1);
    menu->SelectCardWithIndex(2);
    // Steps single frames until the menu reports that it is done, and gives up after 1200 so a
    // stuck menu fails the test instead of hanging it.
    for (int frame = 0; frame < 1200 && !menu->isDone; ++frame) {
        h.StepFrames(1);
    }
    EXPECT_TRUE(menu->isDone);
    EXPECT_TRUE(game.treasureEventCompleted);
    EXPECT_TRUE(CurrentTavern().tavernTreasureCollected);
    ASSERT_EQ(game.deck.size(), deckBefore + 1) << "one card, once";
    EXPECT_EQ(game.deck.back().currentCardData.cardName, taken);
}

}  // namespace
