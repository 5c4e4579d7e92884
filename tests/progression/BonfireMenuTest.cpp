/*
 * Exercises the bonfire menu from the sums behind its meals and drinks up to the effect of a pick
 * on a running game. The sums are static and tested alone; the rest runs on a stored game that the
 * fixture resumes and steps until the board is dealt. A test opens a menu from the object pool,
 * closes it or picks a reward, waits until the menu reports that it is done and gives it back to
 * the pool. What a menu offers depends on the game mode, the tutorial state and the bonfire random
 * stream, so these are set before it opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../run/StoredRun.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "data/Equipment.h"
#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "data/TavernQuest.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/ObjectPool.h"
#include "progression/BonfireMenuController.h"
#include "progression/BonfireRewardItemController.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameController.h"
#include "run/TavernQuestController.h"
#include "support/Harness.h"
#include "tutorial/TutorialController.h"

namespace {

using testing_support::Harness;
using Reward = BonfireMenuController::BonfireRewardType;
using CardName = Card::CardName;
using Item = Equipment::EquipmentItem;
using Mode = GameController::GameMode;
using Seed = GameController::RandomSeedType;

TEST(BonfireMathsTest, MealsAndDrinksRefillWhatIsMissingOrFiveWhenCursed) {
    struct Case {
        const char* name;
        std::int32_t value;
        std::int32_t maximum;
        bool cursed;
        std::int32_t healed;
        std::int32_t energy;
    };
    // Without the curse both amounts are simply what is missing, 10 - 4 = 6. With it a meal heals
    // the smaller of 5 and what is missing, while a drink asks for 5 even when only 3 or nothing
    // is missing.
    const Case cases[] = {
        {"HalfEmpty", 4, 10, false, 6, 6},        {"AlreadyFull", 10, 10, false, 0, 0},
        {"CursedManyMissing", 2, 10, true, 5, 5}, {"CursedThreeMissing", 7, 10, true, 3, 5},
        {"CursedFull", 10, 10, true, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BonfireMenuController::HealedAmount(c.value, c.maximum, c.cursed), c.healed);
        // The energy update caps whatever is asked at the maximum.
        EXPECT_EQ(BonfireMenuController::EnergyToReplenish(c.value, c.maximum, c.cursed), c.energy);
    }
}

TEST(BonfireMathsTest, TheTutorialTakesAPickOnlyWhereItsScriptWaitsForOne) {
    using Type = TutorialController::TutorialType;
    struct Case {
        Type type;
        std::int32_t step;
        bool accepted;
    };
    // Steps 10 and 11 each appear with both the loop and the goals tutorial, with opposite
    // answers, so a check that looked at the step alone would fail.
    for (const Case c : {Case{Type::loop, 11, true}, Case{Type::merchant, 1, true},
                         Case{Type::goals, 10, true}, Case{Type::loop, 10, false},
                         Case{Type::goals, 11, false}, Case{Type::basics, 1, false}}) {
        SCOPED_TRACE(std::string(platform::EnumName(c.type)) + " " + std::to_string(c.step));
        EXPECT_EQ(BonfireMenuController::TutorialAcceptsPick(static_cast<int>(c.type), c.step),
                  c.accepted);
    }
}

// The dealt first tavern of a stored normal run.
class BonfireMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = stored_run::StartStoredTavernPastItsQuest(h, 31);
        ASSERT_NE(game, nullptr);
        // Waits at most 3000 frames for the deal, so a run that gets stuck fails the assertion
        // below instead of hanging. The board controller is tested before its counter is read
        // because it may not exist in the first frames.
        for (int frame = 0; frame < 3000 && !(game->canTap && game->boardController &&
                                              game->boardController->dealCounter >= 1);
             ++frame) {
            h.StepFrames(1);
        }
        ASSERT_TRUE(game->canTap);
        // The tutorial has offers of its own that leave the random stream alone, so the tests of
        // the stream need a run outside it.
        ASSERT_FALSE(game->isTutorial);
        progress = PersistentDataManager::Instance();
        board = game->boardController;
    }

    // Opens a bonfire the way the deal does and waits until it has slid in.
    BonfireMenuController* Open() {
        auto* menu = platform::ObjectPool::Get("Game").Spawn<BonfireMenuController>("BonfireMenu");
        EXPECT_NE(menu, nullptr);
        // Cleared before the setup starts, since CloseMenu waits for this flag: a reused menu that
        // still had it set would be taken for finished at once.
        menu->isDone = false;
        menu->StartRoutine(menu->CoSetup());
        h.Advance(1.3);
        EXPECT_TRUE(menu->isOpen);
        return menu;
    }

    // Only waits, for up to ten seconds of game time, and then returns the menu to the pool it was
    // spawned from. The caller must have closed the menu or made a valid pick first, or the wait
    // runs out and the expectation fails.
    void CloseMenu(BonfireMenuController* menu) {
        for (int n = 0; n < 100 && !menu->isDone; ++n) {
            h.Advance(0.1);
        }
        EXPECT_TRUE(menu->isDone);
        platform::ObjectPool::Get("Game").Despawn(menu);
    }

    // One slot of the menu reduced to what the stream decides. The card is empty for a reward that
    // is not a card, and the defaulted comparison covers both fields, so whole lists of offers can
    // be compared.
    struct Offer {
        Reward type;
        std::optional<CardName> card;
        bool operator==(const Offer&) const = default;
    };

    static std::vector<Offer> Offers(const BonfireMenuController& menu) {
        std::vector<Offer> offers;
        for (const BonfireRewardItemController* item : menu.bonfireRewardItems) {
            offers.push_back({item->bonfireRewardType,
                              item->bonfireCardData
                                  ? std::optional<CardName>(item->bonfireCardData->cardName)
                                  : std::nullopt});
        }
        return offers;
    }

    // The offers the draw order gives: a type per slot, a card after each card type, one pool
    // entry and every copy of the card taken out per slot.
    static std::vector<Offer> ExpectedOffers(std::int32_t seed, bool isEndless) {
        // Has its own generator with the same seed, so working out the expected offers takes no
        // draws from the game's stream.
        SubtractiveRandom stream(seed);
        std::vector<Reward> pool = BonfireMenuController::RewardPool(isEndless);
        // The order matters as much as the content, because a draw yields an index into this list.
        // With six cards and three slots it cannot run empty.
        std::vector<CardName> cards{CardName::BonfireSoup, CardName::BonfireBeef,
                                    CardName::BonfireBeer, CardName::BonfireAle,
                                    CardName::BonfireFury, CardName::BonfirePotatoe};
        std::vector<Offer> offers;
        for (int slot = 0; slot < 3; ++slot) {
            const Reward type = pool[static_cast<std::size_t>(
                stream.Next(0, static_cast<std::int32_t>(pool.size())))];
            Offer offer{type, std::nullopt};
            if (type == Reward::GainCard) {
                // This second draw happens only for a card reward. An extra or missing draw here
                // would shift the results of the later slots.
                const auto at = static_cast<std::size_t>(
                    stream.Next(0, static_cast<std::int32_t>(cards.size())));
                offer.card = cards[at];
                cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(at));
            }
            // Takes out only the first entry of this type, so a type that the pool lists more than
            // once can still come up in a later slot.
            pool.erase(std::find(pool.begin(), pool.end(), type));
            offers.push_back(offer);
        }
        return offers;
    }

    // The pointers below stay null until SetUp has found the running game. If one of its
    // assertions fails, the framework skips the test body, so tests use them without checking.
    Harness h;
    GameController* game = nullptr;
    PersistentDataManager* progress = nullptr;
    BoardController* board = nullptr;
};

TEST_F(BonfireMenuTest, TheOffersFollowTheBonfireStreamAndRepeatOnAResume) {
    for (const Mode mode : {Mode::normal, Mode::endless}) {
        // Set before the menu opens, as the pool of rewards differs between the two modes.
        progress->currentGameMode = mode;
        for (std::int32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(platform::EnumName(mode)) + " seed " + std::to_string(seed));
            // A count of 0 puts the stream at its very start, which is where ExpectedOffers begins
            // with the same seed.
            game->RestoreRandomStream(Seed::BonfireSeed, seed, 0);
            BonfireMenuController* menu = Open();
            const std::vector<Offer> offers = Offers(*menu);
            EXPECT_EQ(offers, ExpectedOffers(seed, mode == Mode::endless));
            std::set<CardName> cards;
            for (const Offer& offer : offers) {
                EXPECT_FALSE(mode == Mode::endless && offer.type == Reward::GainGold)
                    << "the endless mode offers no gold";
                if (offer.card) {
                    // The second member of the result is false when the set already holds the
                    // card, which is how a repeat is noticed.
                    EXPECT_TRUE(cards.insert(*offer.card).second) << "a card offered twice";
                }
            }
            // Closes without a pick, so no reward changes the run between one seed and the next.
            menu->Close();
            CloseMenu(menu);
            // A resumed run rewinds the stream to its saved count and offers the same.
            game->RestoreRandomStream(Seed::BonfireSeed, seed, 0);
            menu = Open();
            EXPECT_EQ(Offers(*menu), offers);
            menu->Close();
            CloseMenu(menu);
        }
    }
}

TEST_F(BonfireMenuTest, TheMenuIsPicturedWithItsThreeSlots) {
    game->RestoreRandomStream(Seed::BonfireSeed, 5, 0);
    BonfireMenuController* menu = Open();
    h.Advance(0.5);
    h.app().RenderNow();
    EXPECT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "bonfire-menu.png").string()));
    menu->ToggleHide();
    h.Advance(1.1);
    EXPECT_TRUE(menu->isHidden);
    // Hiding moves the menu up and out of its resting place at y = 0; the second toggle has to
    // bring it back there.
    EXPECT_GT(menu->position().y, 0);
    h.app().RenderNow();
    EXPECT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "bonfire-menu-hidden.png").string()));
    menu->ToggleHide();
    h.Advance(1.1);
    EXPECT_NEAR(menu->position().y, 0, 0.01f);
    menu->Close();
    CloseMenu(menu);
}

TEST_F(BonfireMenuTest, TheQuestLooksInOverTheMenuWhileTheViewShowsTheTavern) {
    BonfireMenuController* menu = Open();
    TavernQuestMenuController* quest = game->tavernQuestMenu;
    // Showing the tavern has stages, read here at 0.8 and 2.0 seconds: first the menu leaves, then
    // the quest popup is open. Closing the popup runs the same way back.
    menu->ShowTavernMenu();
    h.Advance(0.8);
    EXPECT_GT(menu->position().y, 1000) << "the menu moves away for the popup";
    h.Advance(1.2);
    ASSERT_TRUE(quest->isOpen);
    EXPECT_TRUE(quest->closeButton->activeSelf());
    EXPECT_LT(game->GameUI->localPosition.y, -100) << "the view shows the tavern";
    EXPECT_NEAR(quest->position().y, 0, 0.5f) << "the popup stands in the middle of the view";
    quest->Close();
    h.Advance(1.5);
    EXPECT_NEAR(game->GameUI->localPosition.y, 0, 0.01f);
    EXPECT_NEAR(menu->position().y, 0, 0.5f) << "the menu is back for the pick";
    // Looking at the quest must not count as a pick, or the player would lose the reward.
    EXPECT_FALSE(menu->hasSelectedReward);
    menu->Close();
    CloseMenu(menu);
}

TEST_F(BonfireMenuTest, TheTutorialOffersAMealAndTwoCardsWithoutTouchingTheStream) {
    game->isTutorial = true;
    TutorialController& tutorial = *game->tutorialController;
    tutorial.currentTutorialType = TutorialController::TutorialType::loop;
    // One step before the loop script accepts a pick, which it does at step 11.
    tutorial.currentTutorialStep = 10;
    const std::int32_t drawsBefore = game->bonfireRewardCalledAmount;
    BonfireMenuController* menu = Open();
    const std::vector<Offer> offers = Offers(*menu);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].type, Reward::ReplenishHealth);
    EXPECT_EQ(offers[1].type, Reward::GainCard);
    EXPECT_EQ(offers[2].type, Reward::GainCard);
    EXPECT_NE(offers[1].card, offers[2].card);
    // The counter of bonfire draws stands still, so playing the tutorial does not shift the offers
    // of later bonfires.
    EXPECT_EQ(game->bonfireRewardCalledAmount, drawsBefore);
    EXPECT_FALSE(menu->hideButton->activeSelf());
    EXPECT_FALSE(menu->questMenuButton->activeSelf());
    menu->SelectReward(0);
    EXPECT_FALSE(menu->hasSelectedReward) << "the script does not wait for a pick yet";
    tutorial.currentTutorialStep = 11;
    // The same call as before, now accepted because only the step has changed. A valid pick also
    // closes the menu, so CloseMenu follows without a call to Close.
    menu->SelectReward(0);
    EXPECT_TRUE(menu->hasSelectedReward);
    CloseMenu(menu);
}

// One pick and what it leaves in the run.
struct PickCase {
    const char* name;
    Reward reward;
    // Equipment added before the menu opens; the cursed cases use it to bring in their penalty.
    std::vector<Item> worn;
    // Prepares the numbers or piles that the check reads afterwards. It runs once the equipment is
    // on and before the menu opens.
    std::function<void(GameController&, PersistentDataManager&)> before;
    std::function<void(GameController&, PersistentDataManager&, BoardController&)> check;
};

// Takes the parameter through WithParamInterface because BonfireMenuTest is already a test
// fixture; TestWithParam would add a second test base class.
class BonfirePickTest : public BonfireMenuTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(BonfirePickTest, ThePickChangesTheRunAsItSays) {
    const PickCase& c = GetParam();
    for (const Item item : c.worn) {
        Equipment equipment;
        equipment.equipmentItem = item;
        progress->currentPlayerEquipment->equipment.push_back(equipment);
    }
    c.before(*game, *progress);
    BonfireMenuController* menu = Open();
    // The slot is made the case's reward, whatever the stream drew.
    BonfireRewardItemController& item = *menu->bonfireRewardItems.front();
    item.bonfireRewardType = c.reward;
    item.goldAmount = 1;
    // A slot that drew another reward has no card, so the first bonfire card is filled in for the
    // card cases to hand out. If the slot did draw a card, that one stays.
    if (!item.bonfireCardData) {
        item.bonfireCardData = BonfireMenuController::BonfireCards().front();
    }
    // Starts as the opposite of what is expected after the pick: true for a card and false for the
    // rest. A pick that left the flag alone would therefore fail in every case.
    board->hasNotSelectedBonfireCard = c.reward == Reward::GainCard;
    menu->SelectReward(0);
    // A second pick while the first is being carried out must be ignored, otherwise the check
    // below could see the effects of two rewards.
    menu->SelectReward(1);
    EXPECT_TRUE(menu->hasSelectedReward);
    CloseMenu(menu);
    h.Advance(1);
    EXPECT_EQ(board->hasNotSelectedBonfireCard, c.reward != Reward::GainCard);
    c.check(*game, *progress, *board);
}

Card& Player(GameController& game) {
    return *game.playerCard;
}

// Read from the player's original card data instead of being written into the cases, so they hold
// for whatever maximum health the stored run has.
std::int32_t MaxHealth(GameController& game) {
    return game.playerCard->originalCardData->maxHealth;
}

// The last argument names each test after its case. The framework wants these names unique and
// made of letters and digits, so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(
    Rewards, BonfirePickTest,
    ::testing::Values(
        PickCase{"MealFillsHealth",
                 Reward::ReplenishHealth,
                 {},
                 [](GameController& game, PersistentDataManager&) { Player(game).health = 1; },
                 [](GameController& game, PersistentDataManager&, BoardController&) {
                     EXPECT_EQ(Player(game).currentHealth(), MaxHealth(game));
                 }},
        PickCase{"CursedMealHealsFive",
                 Reward::ReplenishHealth,
                 {Item::HealReduction},
                 [](GameController& game, PersistentDataManager&) { Player(game).health = 1; },
                 [](GameController& game, PersistentDataManager&, BoardController&) {
                     // From 1 health the curse allows 5 more, which makes 6 unless the player's
                     // maximum is lower.
                     EXPECT_EQ(Player(game).currentHealth(), std::min(6, MaxHealth(game)));
                 }},
        PickCase{"DrinkFillsEnergy",
                 Reward::ReplenishEnergy,
                 {},
                 [](GameController& game, PersistentDataManager& progress) {
                     // The deck holds the maximum energy and the player card the current value, so
                     // both are set: 7 are missing and the drink fills them all.
                     progress.currentPlayerDeck->playerEnergy = 9;
                     Player(game).energy = 2;
                 },
                 [](GameController& game, PersistentDataManager&, BoardController&) {
                     EXPECT_EQ(Player(game).currentEnergy(), 9);
                 }},
        PickCase{"CursedDrinkGivesFive",
                 Reward::ReplenishEnergy,
                 {Item::EnergyReduction},
                 [](GameController& game, PersistentDataManager& progress) {
                     progress.currentPlayerDeck->playerEnergy = 9;
                     Player(game).energy = 2;
                 },
                 [](GameController& game, PersistentDataManager&, BoardController&) {
                     // 2 + 5 = 7 stays below the maximum of 9, so the result shows the curse's
                     // limit and not the cap.
                     EXPECT_EQ(Player(game).currentEnergy(), 7);
                 }},
        PickCase{"PurseGivesACoin",
                 Reward::GainGold,
                 {},
                 [](GameController&, PersistentDataManager& progress) {
                     progress.currentPlayerDeck->gold = 10;
                 },
                 [](GameController&, PersistentDataManager& progress, BoardController&) {
                     // 10 coins plus the single one that the test body puts into the slot.
                     EXPECT_EQ(progress.currentPlayerDeck->gold, 11);
                 }},
        PickCase{"CardJoinsTheTavernDeckAndTheDiscardPile",
                 Reward::GainCard,
                 {},
                 [](GameController& game, PersistentDataManager&) {
                     // Both lists are emptied, so the one card found in each afterwards must be
                     // the one just picked.
                     game.discard.clear();
                     game.boardController->currentPlayerDeckCards.clear();
                 },
                 [](GameController& game, PersistentDataManager&, BoardController& board) {
                     // Asserted and not merely expected, because calling front on an empty list
                     // would be undefined behaviour.
                     ASSERT_EQ(board.currentPlayerDeckCards.size(), 1u);
                     ASSERT_EQ(game.discard.size(), 1u);
                     EXPECT_EQ(game.discard.front().currentCardData.cardName,
                               board.currentPlayerDeckCards.front().currentCardData.cardName);
                     // Both take the board's next id; the counter moves on by one.
                     EXPECT_EQ(game.discard.front().cardID, board.id - 1);
                     EXPECT_EQ(board.currentPlayerDeckCards.front().cardID, board.id - 1);
                 }},
        PickCase{"CursedCardCostsTwo",
                 Reward::GainCard,
                 {Item::BonfireCardCost},
                 [](GameController& game, PersistentDataManager&) {
                     game.discard.clear();
                     game.boardController->currentPlayerDeckCards.clear();
                 },
                 [](GameController& game, PersistentDataManager&, BoardController& board) {
                     ASSERT_EQ(board.currentPlayerDeckCards.size(), 1u);
                     // The raised cost has to be in both copies, the one in the tavern deck and
                     // the one in the discard pile, or the card's price would depend on which copy
                     // is used.
                     EXPECT_EQ(board.currentPlayerDeckCards.front().currentCardData.energy, 2);
                     ASSERT_EQ(game.discard.size(), 1u);
                     EXPECT_EQ(game.discard.front().currentCardData.energy, 2);
                 }},
        PickCase{"CardCountsForTheBonfireQuest",
                 Reward::GainCard,
                 {},
                 [](GameController& game, PersistentDataManager&) {
                     // The current tavern is given the quest that counts bonfire cards, whatever
                     // quest it was stored with, and the count starts at 0 so that one pick makes
                     // exactly 1.
                     Tavern* tavern = TavernQuestController::GetCurrentTavern();
                     TavernQuest quest;
                     quest.tavernQuestType =
                         TavernQuest::TavernQuestType::Select2BonfireCardInOneTavern;
                     tavern->tavernQuest = quest;
                     game.tavernQuestController->amountOfBonfireCardsSelected = 0;
                 },
                 [](GameController& game, PersistentDataManager&, BoardController&) {
                     EXPECT_EQ(game.tavernQuestController->amountOfBonfireCardsSelected, 1);
                 }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
