/*
 * Checks how a tavern gets its boss and how cards at zero health leave the board. Killed monsters
 * leave teeth in game->bossTeeth, the counter routine turns them into currentTavernScore, and
 * reaching requiredTavernScore brings the boss, whose data lands in the spawnedBosses list that
 * the tests read. The fixture wires up the controllers, anchors, card rows and tavern these
 * routines work with, so a test sets its scores or tavern first and starts a routine after that.
 * The sweep tests enter the same chain one step earlier, because a monster swept at zero drops a
 * tooth of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "platform/ObjectPool.h"
#include "platform/Time.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"
#include "run/TavernQuestController.h"
#include "view/BossTooth.h"

namespace {

using card_test::CardTestBoard;
using CardClass = Card::CardClass;
using CardName = Card::CardName;
using CardType = Card::CardType;
using GameMode = GameController::GameMode;

// A tavern whose boss is in a small card database of its own.
class BossCounter : public CardTestBoard {
protected:
    BossCounter() {
        // The controller's start takes a store without the introduction shown for the
        // tutorial; these tests play an ordinary tavern.
        h.StepFrames(1);
        game->isTutorial = false;
        characters = game->CreateChild<TavernCharacterAnimationController>();
        game->tavernCharacterAnimationController = characters;
        board = game->CreateChild<BoardController>();
        // The card arrival flies new cards in over the game and onto the piles.
        game->GameAnchor = game->CreateChild<platform::SceneObject>("GameAnchor");
        game->CardAnchor = game->BoardAnchor->CreateChild<platform::SceneObject>("CardAnchor");
        game->DrawPileAnchor = game->GameAnchor->CreateChild<platform::SceneObject>("DrawPile");
        game->DiscardPileAnchor =
            game->GameAnchor->CreateChild<platform::SceneObject>("DiscardPile");
        game->boardController = board;
        database = game->CreateChild<GameDataManager>();
        // Kept from loading the shipped file over the rows below.
        database->SetActive(false);
        // GoblinKing1 has to stay the first row: the endless test compares its boss with
        // cardDatabase[0]. The health of 8 is also the base for the expected values further down,
        // such as 13 with the extra health trait.
        for (CardName name : {CardName::GoblinKing1, CardName::OgreKing1, CardName::OgreKing2,
                              CardName::OgreRoyalGuard1, CardName::OgreRoyalGuard2}) {
            CardData data;
            data.cardName = name;
            data.cardClass = CardClass::Monster;
            data.cardType = CardType::Boss;
            data.health = 8;
            data.maxHealth = 8;
            database->cardDatabase.push_back(data);
        }
        progress->currentTaverns = std::make_shared<TavernData>();
        Tavern tavern;
        tavern.tavernBoss = CardName::GoblinKing1;
        progress->currentTaverns->taverns.push_back(tavern);
        progress->currentTaverns->currentTavernLevel = 1;
    }

    // Returns a reference, so a test that sets the boss or the trait changes the stored tavern and
    // not a copy.
    Tavern& CurrentTavern() { return progress->currentTaverns->taverns[0]; }

    // Drops a tooth as a monster killed at (x, y) would.
    void DropTooth(std::int32_t x) {
        // The monster is made with health 0 and taken off the board before the loot routine gets
        // it. Whether a tooth drops is decided inside that routine from the score, the teeth
        // already out and the requirement, so callers set the two scores beforehand.
        Card* monster = AddCard(CardClass::Monster, x, 0, 0);
        TakeOffBoard(monster);
        RunOnGame(controller->CoCreateLootCardFromMonsterCard(monster));
    }

    // Plain pointers to children created under game; the fixture does not delete them itself.
    TavernCharacterAnimationController* characters = nullptr;
    BoardController* board = nullptr;
    GameDataManager* database = nullptr;
};

TEST_F(BossCounter, TheLastToothFillsTheScoreAndBringsTheBossOnce) {
    // With 3 points already scored, two teeth make exactly 5, so the first two kills drop one each
    // and leave no room for another.
    game->requiredTavernScore = 5;
    game->currentTavernScore = 3;
    DropTooth(0);
    DropTooth(1);
    ASSERT_EQ(game->bossTeeth.size(), 2u);
    // Score plus teeth reach the requirement: a third kill drops nothing.
    DropTooth(2);
    ASSERT_EQ(game->bossTeeth.size(), 2u);

    // Started as a routine of its own and not run to the end, so that the test can stop in the
    // middle: after 0.75 seconds the score already stands at 5 while the boss has not come yet.
    platform::RoutineHandle count = game->StartRoutine(controller->CoCheckBossCounter());
    h.Advance(0.75);
    EXPECT_EQ(game->currentTavernScore, 5);
    EXPECT_TRUE(characters->spawnedBosses.empty()) << "the boss waits for the second pause";
    // The limit of 600 frames turns a counter that never finishes into a failed assertion instead
    // of a hanging test.
    for (int frame = 0; frame < 600 && count.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    ASSERT_FALSE(count.IsRunning());

    EXPECT_TRUE(game->tavernBossIsSpawned);
    ASSERT_EQ(characters->spawnedBosses.size(), 1u);
    EXPECT_EQ(characters->spawnedBosses[0].currentCardData.cardName, CardName::GoblinKing1);
    EXPECT_TRUE(game->bossTeeth.empty());
    // The list of teeth is empty once the routine has ended, but the pooled pictures get another
    // 1.5 seconds before the pool must report none in use.
    h.Advance(1.5);
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("BossTooth"), 0);

    // A second check with the score still at the requirement must change nothing:
    // tavernBossIsSpawned is already set, so no second boss joins and the score stays at 5.
    RunOnGame(controller->CoCheckBossCounter());
    EXPECT_EQ(characters->spawnedBosses.size(), 1u);
    EXPECT_EQ(game->currentTavernScore, 5);
}

// A tooth is the rules' count as much as a picture: with none to show, each kill still counts
// and the counter takes the same time over it.
TEST_F(BossCounter, TeethCountTheSameWhetherOrNotTheyCanBeShown) {
    // Each run goes from 1 to 3 points, short of 5, so no boss arrives and the measured frames
    // cover the counting alone.
    game->requiredTavernScore = 5;
    std::int64_t steps[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        // The template is registered between the runs, so run 0 counts its teeth before this test
        // has given the pool anything to show, and run 1 counts them with plain scene objects.
        if (run == 1) {
            platform::ObjectPool::Get("Game").RegisterTemplate(
                "BossTooth", [] { return std::make_unique<platform::SceneObject>("BossTooth"); });
        }
        game->currentTavernScore = 1;
        DropTooth(0);
        DropTooth(2);
        ASSERT_EQ(game->bossTeeth.size(), 2u) << "run " << run;

        // Time is measured in frames, which makes the two runs comparable exactly, however long
        // the machine takes over them.
        const std::int64_t before = platform::Time::frameCount();
        RunOnGame(controller->CoCheckBossCounter());
        steps[run] = platform::Time::frameCount() - before;

        EXPECT_EQ(game->currentTavernScore, 3) << "run " << run;
        EXPECT_TRUE(game->bossTeeth.empty()) << "run " << run;
        h.Advance(1.5);
    }
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("BossTooth"), 0);
    EXPECT_EQ(steps[1], steps[0]);
}

TEST_F(BossCounter, TheTutorialNeverSpawnsTheBossFromTheCounter) {
    game->isTutorial = true;
    // One tooth meets the requirement of 1. The score still counts up, so only the tutorial flag
    // keeps the boss away.
    game->requiredTavernScore = 1;
    DropTooth(0);

    RunOnGame(controller->CoCheckBossCounter());

    EXPECT_EQ(game->currentTavernScore, 1);
    EXPECT_FALSE(game->tavernBossIsSpawned);
    EXPECT_TRUE(characters->spawnedBosses.empty());
}

TEST_F(BossCounter, TheBossDataTakesTheNextCardIdAndTheTraitsExtraHealth) {
    struct BossCase {
        std::string name;
        bool extraHealth;
        std::int32_t health;
    };
    // The plain case has to come first, because the trait set for the second case stays on the
    // tavern. The trait adds 5 to the row's 8, giving 13 for both health and maximum.
    for (const BossCase& c : {BossCase{"plain", false, 8}, BossCase{"ExtraHealthBoss", true, 13}}) {
        SCOPED_TRACE(c.name);
        characters->spawnedBosses.clear();
        if (c.extraHealth) {
            TavernTrait trait;
            trait.tavernTraitType = TavernTrait::TavernTraitType::ExtraHealthBoss;
            CurrentTavern().tavernTrait = trait;
        }
        // Set again for each case, so the boss must take exactly 40 whatever ids the earlier case
        // used up.
        board->id = 40;

        RunOnGame(controller->CoAddTavernBoss());

        ASSERT_EQ(characters->spawnedBosses.size(), 1u);
        const DeckData& boss = characters->spawnedBosses[0];
        EXPECT_EQ(boss.cardID, 40);
        EXPECT_EQ(boss.currentCardData.health, c.health);
        EXPECT_EQ(boss.currentCardData.maxHealth, c.health);
        // The extra health has to reach the original data as well as the current data, or the two
        // would differ here.
        EXPECT_EQ(boss.originalCardData, boss.currentCardData);
    }
}

TEST_F(BossCounter, EndlessBossesBelowLevelSixKeepTheirDatabaseValues) {
    progress->currentGameMode = GameMode::endless;
    // Level 5 is the last one below the limit. The whole card is compared, so a change to any
    // compared value would show, not just one to health.
    progress->currentTaverns->currentTavernLevel = 5;

    RunOnGame(controller->CoAddTavernBoss());

    ASSERT_EQ(characters->spawnedBosses.size(), 1u);
    EXPECT_EQ(characters->spawnedBosses[0].currentCardData, database->cardDatabase[0]);
}

TEST_F(BossCounter, AnOgreKingBringsItsRoyalGuardsFirst) {
    struct OgreCase {
        CardName king;
        std::vector<CardName> guards;
    };
    // One king: every card arrival flies a card in, which costs the headless frames real time.
    const OgreCase cases[] = {
        {CardName::OgreKing2, {CardName::OgreRoyalGuard1, CardName::OgreRoyalGuard2}},
    };
    for (const OgreCase& c : cases) {
        SCOPED_TRACE(std::string(platform::EnumName(c.king)));
        // Everything in the deck is read back below, so it must start empty for the list to hold
        // only what this call adds.
        game->deck.clear();
        characters->spawnedBosses.clear();
        CurrentTavern().tavernBoss = c.king;

        RunOnGame(controller->CoAddTavernBoss());

        std::vector<CardName> added;
        for (const DeckData& data : game->deck) {
            added.push_back(data.currentCardData.cardName);
        }
        // The boss itself joins the draw list after its guards.
        std::vector<CardName> expected = c.guards;
        // Comparing whole vectors checks order and count together: OgreRoyalGuard1,
        // OgreRoyalGuard2, then OgreKing2.
        expected.push_back(c.king);
        EXPECT_EQ(added, expected);
    }
}

// ---- The sweep of cards at zero ----

struct SweepCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and free of
    // spaces and punctuation.
    std::string name;
    CardClass cardClass = CardClass::Monster;
    std::int32_t health = 0;
    bool permanent = false;
    bool canKill = false;
    bool looted = false;
    // This field and the next are the expected results; the ones above describe the card before
    // the sweep.
    bool destroyed = false;
    bool dropsTooth = false;
};

class ZeroSweep : public BossCounter, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ZeroSweep, DestroysWhatIsAtZeroOrMarkedToDie) {
    const SweepCase& c = GetParam();
    // Leaves room for a tooth, so a missing one is down to the card and not to a full score.
    game->requiredTavernScore = 10;
    Card* card = AddCard(c.cardClass, 1, 1, c.health);
    card->isPermanent = c.permanent;
    card->canKill = c.canKill;
    card->wasLooted = c.looted;
    // Puts the card in its cell explicitly, so an empty cell afterwards shows that the sweep
    // cleared it.
    game->cardGrid[1][1] = card;

    RunOnGame(controller->CoCheckForZeroCards(false));

    // The card is the only one on the board, so an empty list means it was removed. It is still
    // read after the sweep, through isDead.
    EXPECT_EQ(game->cards.empty(), c.destroyed);
    EXPECT_EQ(game->cardGrid[1][1] == nullptr, c.destroyed);
    EXPECT_EQ(card->isDead, c.destroyed);
    EXPECT_EQ(game->removedCards.size(), c.destroyed ? 1u : 0u);
    EXPECT_EQ(game->bossTeeth.size(), c.dropsTooth ? 1u : 0u);
}

// After the class, the values are health, permanent, canKill, looted, destroyed and dropsTooth.
// Being permanent protects a card at 0, but canKill overrides that even at health 3, and a looted
// monster at 0 is left alone. Of the three classes destroyed at 0, only the monster drops a tooth.
INSTANTIATE_TEST_SUITE_P(
    Cards, ZeroSweep,
    ::testing::Values(
        SweepCase{"MonsterAtZero", CardClass::Monster, 0, false, false, false, true, true},
        SweepCase{"LivingMonster", CardClass::Monster, 2, false, false, false, false, false},
        SweepCase{"PermanentAtZero", CardClass::Monster, 0, true, false, false, false, false},
        SweepCase{"PermanentMarkedToDie", CardClass::Obstacle, 3, true, true, false, true, false},
        SweepCase{"AttackCardAtZero", CardClass::Attack, 0, false, false, false, true, false},
        SweepCase{"AllyAtZero", CardClass::Ally, 0, false, false, false, true, false},
        SweepCase{"LootedMonsterAtZero", CardClass::Monster, 0, false, false, true, false, false}),
    [](const ::testing::TestParamInfo<SweepCase>& param) { return param.param.name; });

TEST_F(BossCounter, ASweptMonsterCountsAsAKillAndAnAttackCardDoesNot) {
    auto* quests = game->CreateChild<TavernQuestController>();
    game->tavernQuestController = quests;
    AddCard(CardClass::Monster, 0, 0, 0);
    AddCard(CardClass::Attack, 1, 0, 0);

    RunOnGame(controller->CoCheckForZeroCards(false));

    // Both cards end up in killedCards, but only the monster raises the quest count, hence 1
    // against 2.
    EXPECT_EQ(quests->amountOfMonstersKilledThisTurn, 1);
    EXPECT_EQ(game->killedCards.size(), 2u);
}

}  // namespace
