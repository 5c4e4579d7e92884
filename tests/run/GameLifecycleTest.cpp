/*
 * Loads the game scene on a stored run and follows the controller through a new tavern, a resumed
 * save, the tutorial, a restart and the next tavern of an endless run. The fixture fills the
 * progress store, a test adjusts it, and the scene load makes the controller act on what it finds
 * there, so whatever should shape the start has to be set before the load. Game time moves as the
 * tests step the harness. Two plain suites check a bare controller without a stored run, and the
 * last test reads the dealt board from the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "online/GameSaveManager.h"
#include "platform/Json.h"
#include "platform/ObjectPool.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "progression/TavernQuestMenuController.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "support/Harness.h"
#include "tutorial/TutorialController.h"
#include "view/CardUI.h"

namespace {

using GameMode = GameController::GameMode;
using RandomSeedType = GameController::RandomSeedType;
using testing_support::Harness;

// The progress store and the shipped database loaded, with a stored normal run of the Rogue at
// the first tavern whose six seeds are all different.
class GameLifecycleTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so tests can use progress without
    // checking it. The distinct seeds let a stream that was seeded from the wrong field give
    // itself away.
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        TavernData& taverns = *progress->normalGameData.taverns;
        taverns.tavernMerchantSeed = 101;
        taverns.tavernBonfireRewardSeed = 202;
        taverns.tavernTavernRewardSeed = 303;
        taverns.tavernBountyRewardSeed = 404;
        taverns.tavernTreasureSeed = 505;
        taverns.monsterGenerationSeed = 606;
    }

    // Call it before StartScene, since the controller picks its mode, and with it the save to
    // resume, while starting.
    void UseMode(GameMode mode) { stored_run::UseStoredRunIn(*progress, mode); }

    TavernData& Taverns() { return *progress->normalGameData.taverns; }

    // Looks the board up by name on each call, so after another scene load it yields the new
    // scene's board. It dereferences the result unchecked and therefore needs a loaded game scene.
    BoardController& Board() {
        return *static_cast<BoardController*>(
            platform::SceneManager::Get().sceneRoot().FindChild("BoardController"));
    }

    // Steps frames until the condition holds; false if it did not within the time.
    template <typename Condition>
    bool AdvanceUntil(Condition done, double seconds = 30) {
        // At 60 frames a second the default of 30 seconds allows 1800 steps. The condition is
        // tested before each step, so one that already holds moves no time, and once more after
        // the last step.
        const int frames = static_cast<int>(seconds * 60);
        for (int frame = 0; frame < frames && !done(); ++frame) {
            h.StepFrames(1);
        }
        return done();
    }

    // Waits for the quest popup, closes it and lets the first deal end.
    void CloseQuestPopupAndDeal(GameController& game) {
        // A fatal assertion leaves just this helper, not the calling test.
        ASSERT_TRUE(AdvanceUntil([&] { return game.tavernQuestMenu->isOpen; }));
        game.tavernQuestMenu->Close();
        // The counter reads 1 while the start is held and 2 after the first deal. Waiting for
        // canTap as well makes sure that input is open before the test goes on.
        ASSERT_TRUE(AdvanceUntil([&] { return Board().dealCounter == 2 && game.canTap; }));
    }

    // Loads the game scene and lets the controller start.
    GameController& StartScene() {
        // A second call in the same test loads the scene afresh, and the progress store carries
        // over what was saved. Tests then go on with the newly returned controller and not with
        // the earlier reference.
        h.LoadScene("GameScene");
        h.StepFrames(1);
        GameController* game = GameController::Instance();
        // Fatal assertions need a function returning void, so this one can't be an ASSERT.
        EXPECT_NE(game, nullptr);
        return *game;
    }

    Harness h;
    // Borrowed from the prepared store; the fixture doesn't delete it.
    PersistentDataManager* progress = nullptr;
};

// The cycle starts at 1, unlike the other counters, which start at 0. Input is closed and there is
// no turn generator until a start provides them.
TEST(GameControllerFields, ANewControllerHasTheInitialValues) {
    Harness h;
    auto* game = platform::SceneManager::Get().sceneRoot().CreateChild<GameController>();
    EXPECT_EQ(GameController::Instance(), game);
    EXPECT_FALSE(game->canTap);
    EXPECT_EQ(game->cycle, 1);
    EXPECT_EQ(game->turnCounter, 0);
    EXPECT_EQ(game->playerHealthOnTurnStart, 0);
    EXPECT_EQ(game->playerHealthLost, 0);
    EXPECT_EQ(game->requiredTavernScore, 0);
    EXPECT_EQ(game->currentTavernScore, 0);
    EXPECT_FALSE(game->bossWasKilled || game->exitWasActivated || game->tavernBossIsSpawned ||
                 game->treasureEventCompleted || game->isTutorial);
    EXPECT_EQ(game->playerCard, nullptr);
    EXPECT_EQ(game->seededTurnRandom, nullptr);
    for (const auto& column : game->cardGrid) {
        for (const Card* cell : column) {
            EXPECT_EQ(cell, nullptr);
        }
    }
    EXPECT_TRUE(game->cards.empty() && game->deck.empty() && game->discard.empty() &&
                game->selectedCards.empty() && game->bossTeeth.empty());
}

TEST(GameControllerFields, TheInstanceGoesWithTheController) {
    Harness h;
    auto* game = platform::SceneManager::Get().sceneRoot().CreateChild<GameController>();
    ASSERT_EQ(GameController::Instance(), game);
    // The load is asynchronous, so a few frames have to pass before the old scene and its
    // controller are gone.
    platform::SceneManager::Get().LoadSceneAsync(testing_support::kEmptyScene);
    h.StepFrames(3);
    EXPECT_EQ(GameController::Instance(), nullptr);
}

// Walks through the start one gate at a time: the first-game hint, the quest popup, a wait of 1 s,
// the table move, then the deal. At each gate the test lets time pass and checks that the next
// step hasn't begun, so a step that came too early would fail here.
TEST_F(GameLifecycleTest, ANewTavernRunsItsStepsInOrderOnTheClock) {
    // Makes the controller show the first-game hint, which the other tests of this fixture don't
    // wait for.
    progress->generalSaveData.hasCompletedFirstGame = false;
    const std::int32_t gamesBefore = progress->generalSaveData.totalGamesPlayed;
    GameController& game = StartScene();
    auto* board = platform::SceneManager::Get().sceneRoot().FindChild("BoardController");
    auto& deal = *static_cast<BoardController*>(board);
    TutorialController& tutorial = *game.tutorialController;
    TavernQuestMenuController& quest = *game.tavernQuestMenu;
    ASSERT_TRUE(AdvanceUntil([&] { return tutorial.firstGameInfoOpen; }));

    // Counters, score and streams are set before the first-game hint holds the start.
    EXPECT_EQ(progress->generalSaveData.totalGamesPlayed, gamesBefore + 1);
    EXPECT_TRUE(progress->generalSaveData.hasStartedFirstGame);
    EXPECT_EQ(progress->currentTaverns, progress->normalGameData.taverns);
    EXPECT_FALSE(game.isTutorial);
    EXPECT_FALSE(game.canTap);
    EXPECT_EQ(game.cycle, 1);
    EXPECT_EQ(game.requiredTavernScore, 3);
    ASSERT_NE(game.seededTurnRandom, nullptr);
    // The turn generator is seeded with the turn counter, which is 0 at the start of a run.
    EXPECT_EQ(game.seededTurnRandom->Next(), SubtractiveRandom(0).Next());
    EXPECT_TRUE(tutorial.firstGameInfoOpen);
    EXPECT_EQ(quest.setupCount, 0);

    h.Advance(5);
    EXPECT_EQ(quest.setupCount, 0) << "the hint holds the start until it is dismissed";
    using Phase = TutorialController::TouchPhase;
    // A touch that begins and ends at the same point is a tap, which dismisses the hint. The start
    // goes on with the next frame.
    tutorial.ReadTouches({{0, {360, 640}, Phase::Began}});
    tutorial.ReadTouches({{0, {360, 640}, Phase::Ended}});
    h.StepFrames(1);
    EXPECT_EQ(quest.setupCount, 1);
    EXPECT_TRUE(quest.isOpen);

    h.Advance(5);
    EXPECT_EQ(deal.dealCounter, 1) << "the popup holds the start until it is closed";
    quest.Close();
    EXPECT_FALSE(game.canTap) << "the run start's popup leaves input to the first deal";
    // Kept as a reference, so that an exact comparison can tell whether the table has moved at
    // all.
    const float gameUIStart = game.GameUI->localPosition.y;
    h.Advance(0.95);
    EXPECT_EQ(game.GameUI->localPosition.y, gameUIStart) << "the table move waits 1 s";
    h.Advance(0.2);
    EXPECT_NE(game.GameUI->localPosition.y, gameUIStart);
    EXPECT_EQ(deal.dealCounter, 1);
    // The steps since closing the popup add up to 0.95 + 0.2 + 1.9 = 3.05 s, at which point the
    // deal still hasn't been counted.
    h.Advance(1.9);
    EXPECT_EQ(deal.dealCounter, 1) << "the deal starts when the table move has ended";
    EXPECT_TRUE(AdvanceUntil([&] { return deal.dealCounter == 2; }));
    EXPECT_FLOAT_EQ(game.GameUI->localPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(game.TavernUI->localPosition.y, 0.0f);
    EXPECT_TRUE(game.canTap);
}

// Replays each stream with a separate generator built from the seed the fixture stored. It is
// advanced by the number of draws the game has counted, after which both must give the same
// numbers. A wrong seed, a missed count or two streams sharing a generator would break the match.
TEST_F(GameLifecycleTest, EveryStreamIsSeededFromItsOwnTavernSeed) {
    GameController& game = StartScene();
    CloseQuestPopupAndDeal(game);
    struct Case {
        RandomSeedType type;
        std::int32_t seed;
        // A pointer to member lets the table name the counter that belongs to each stream.
        std::int32_t GameController::*count;
    };
    const std::vector<Case> cases = {
        {RandomSeedType::MerchantSeed, 101, &GameController::merchantSeedCalledAmount},
        {RandomSeedType::BonfireSeed, 202, &GameController::bonfireRewardCalledAmount},
        {RandomSeedType::TavernRewardSeed, 303, &GameController::tavernRewardSeedCalledAmount},
        {RandomSeedType::BountyRewardSeed, 404, &GameController::bountyRewardSeedCalledAmount},
        {RandomSeedType::TreasureSeed, 505, &GameController::treasureSeedCalledAmount},
        {RandomSeedType::MonsterGenerationSeed, 606,
         &GameController::monsterGenerationSeedCalledAmount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumName(c.type));
        // Only the deck's monsters have drawn so far, and only from their own stream.
        const std::int32_t drawn = game.*c.count;
        if (c.type != RandomSeedType::MonsterGenerationSeed) {
            EXPECT_EQ(drawn, 0);
        } else {
            EXPECT_GT(drawn, 0);
        }
        // One counted draw is one step of the generator, whatever range was asked for, so plain
        // Next() calls are enough to catch up.
        SubtractiveRandom expected(c.seed);
        for (std::int32_t draw = 0; draw < drawn; ++draw) {
            expected.Next();
        }
        for (int draw = 0; draw < 3; ++draw) {
            EXPECT_EQ(game.GetRandomRangeFromSpecificSeed(0, 1001, c.type), expected.Next(0, 1001));
        }
        // Each of the three draws above must raise the stream's own counter by one.
        EXPECT_EQ(game.*c.count, drawn + 3);
    }
}

TEST_F(GameLifecycleTest, TheRequiredScoreFollowsTheTavernLevel) {
    GameController& game = StartScene();
    // The scores aren't a simple rising line: level 0 asks for 8, more than level 1 with 3, and
    // the steps between later levels vary between 1 and 3. Changing the rule for one level means
    // changing its pair here.
    const std::vector<std::pair<std::int32_t, std::int32_t>> levels = {
        {0, 8}, {1, 3}, {2, 5}, {3, 7}, {4, 10}, {5, 12}, {6, 14}, {7, 15}};
    for (const auto& [level, score] : levels) {
        // SetTavernScore reads the level anew on each call, so one loaded scene serves the whole
        // table.
        progress->currentTaverns->currentTavernLevel = level;
        EXPECT_EQ(game.SetTavernScore(), score) << "level " << level;
    }
}

struct PopupCase {
    GameMode mode;
    std::int32_t level;
    bool popup;
};

// GameLifecycleTest already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class QuestPopupTest : public GameLifecycleTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(QuestPopupTest, ThePopupShowsAtTheFirstTavernAndAtEveryEndlessOne) {
    const PopupCase c = GetParam();
    // Level and mode must be in the store before the scene loads, because the start decides about
    // the popup.
    Taverns().currentTavernLevel = c.level;
    UseMode(c.mode);
    GameController& game = StartScene();
    // Waits for whichever comes first, the popup or a finished deal, so the same wait fits cases
    // with and without a popup.
    ASSERT_TRUE(
        AdvanceUntil([&] { return game.tavernQuestMenu->isOpen || Board().dealCounter == 2; }));
    EXPECT_EQ(game.tavernQuestMenu->setupCount, c.popup ? 1 : 0);
    // An open popup holds the start, so without closing it the deal below would never come.
    if (c.popup) {
        game.tavernQuestMenu->Close();
    }
    EXPECT_TRUE(AdvanceUntil([&] { return Board().dealCounter == 2; }));
    EXPECT_TRUE(game.canTap);
}

// Normal mode at level 2 is the case without a popup, and endless at level 3 is its counterpart:
// there the popup comes back beyond the first tavern.
INSTANTIATE_TEST_SUITE_P(ModesAndLevels, QuestPopupTest,
                         ::testing::Values(PopupCase{GameMode::normal, 1, true},
                                           PopupCase{GameMode::normal, 2, false},
                                           PopupCase{GameMode::cursed, 1, true},
                                           PopupCase{GameMode::endless, 1, true},
                                           PopupCase{GameMode::endless, 3, true}));

TEST_F(GameLifecycleTest, TheModesActiveSaveResumesTheRunInsteadOfANewTavern) {
    // The weekly entry comes first to show that the save is looked up by mode and not by its place
    // in the list.
    progress->generalSaveData.activeSaveGames = {{true, GameMode::weekly},
                                                 {true, GameMode::normal}};
    // A snapshot of this build holds the player, even of a board without cards. (A new run
    // stores none: the save of its first deal writes it.)
    progress->normalGameData.gameState = std::make_shared<GameState>();
    progress->normalGameData.gameState->playerCard = PlayerCardData{5, 1};
    const std::int32_t gamesBefore = progress->generalSaveData.totalGamesPlayed;
    GameController& game = StartScene();
    // StartScene has stepped a single frame, so the delayed resume can't have built the streams
    // yet.
    EXPECT_FALSE(game.HasRandomStream(RandomSeedType::MerchantSeed)) << "the resume waits 0.1 s";
    h.Advance(0.15);
    // Resuming goes on with a run that was counted before, so the number of games must not grow.
    EXPECT_EQ(progress->generalSaveData.totalGamesPlayed, gamesBefore);
    EXPECT_EQ(game.tavernQuestMenu->setupCount, 0);
    EXPECT_TRUE(game.canTap);
    // The snapshot holds no earlier draws, so the resumed stream starts at the first number of its
    // seed.
    SubtractiveRandom treasure(505);
    EXPECT_EQ(game.GetRandomRangeFromSpecificSeed(0, 1001, RandomSeedType::TreasureSeed),
              treasure.Next(0, 1001));
    // Four seconds are longer than a new tavern needs to reach its first deal, so a deal started
    // by mistake would show in the counter.
    h.Advance(4);
    auto& board = *static_cast<BoardController*>(
        platform::SceneManager::Get().sceneRoot().FindChild("BoardController"));
    EXPECT_EQ(board.dealCounter, 0) << "the saved counter comes back and no deal follows";
    // Resumed at turn 0 in the normal mode, the run is saved again at once and stays active.
    ASSERT_EQ(progress->generalSaveData.activeSaveGames.size(), 2u);
    EXPECT_EQ(progress->generalSaveData.activeSaveGames.back().activeSaveGameMode,
              GameMode::normal);
    EXPECT_TRUE(progress->generalSaveData.activeSaveGames.back().hasActiveGame);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct NoResumeCase {
    const char* name;
    std::vector<ActiveSaveGame> saves;
};

class NoResumeTest : public GameLifecycleTest,
                     public ::testing::WithParamInterface<NoResumeCase> {};

// The raised game count is the sign of a new tavern, and it is already there after the first
// frame, while the popup takes longer to open.
TEST_P(NoResumeTest, ANewTavernStarts) {
    progress->generalSaveData.activeSaveGames = GetParam().saves;
    const std::int32_t gamesBefore = progress->generalSaveData.totalGamesPlayed;
    GameController& game = StartScene();
    EXPECT_EQ(progress->generalSaveData.totalGamesPlayed, gamesBefore + 1);
    ASSERT_TRUE(AdvanceUntil([&] { return game.tavernQuestMenu->isOpen; }));
    EXPECT_TRUE(game.HasRandomStream(RandomSeedType::MerchantSeed));
    EXPECT_EQ(game.tavernQuestMenu->setupCount, 1);
}

// In the last case an active entry follows an inactive one of the same mode, and still nothing is
// resumed: the search stops at the first match by mode instead of looking on for an active one.
INSTANTIATE_TEST_SUITE_P(
    Saves, NoResumeTest,
    ::testing::Values(NoResumeCase{"none", {}},
                      NoResumeCase{"inactive", {{false, GameMode::normal}}},
                      NoResumeCase{"otherMode", {{true, GameMode::endless}}},
                      // Only the first entry of the mode counts.
                      NoResumeCase{"firstInactive",
                                   {{false, GameMode::normal}, {true, GameMode::normal}}}),
    [](const ::testing::TestParamInfo<NoResumeCase>& param) { return param.param.name; });

// The missing introduction takes precedence over the active save. The flag is set on the way, the
// game isn't counted, and neither the streams nor the popup are made, so the saved run isn't
// touched by this start.
TEST_F(GameLifecycleTest, TheVeryFirstPlayHandsTheSceneToTheTutorialEvenWithASavedRun) {
    progress->generalSaveData.hasShownTutorialIntroduction = false;
    progress->generalSaveData.activeSaveGames = {{true, GameMode::normal}};
    const std::int32_t gamesBefore = progress->generalSaveData.totalGamesPlayed;
    GameController& game = StartScene();
    h.Advance(4);
    EXPECT_TRUE(game.isTutorial);
    EXPECT_FALSE(game.canTap);
    EXPECT_TRUE(progress->generalSaveData.hasShownTutorialIntroduction);
    EXPECT_EQ(progress->generalSaveData.totalGamesPlayed, gamesBefore);
    EXPECT_FALSE(game.HasRandomStream(RandomSeedType::MerchantSeed));
    EXPECT_EQ(game.tavernQuestMenu->setupCount, 0);
}

// Restart empties the piles, closes input and resets bossWasKilled, but turnCounter, cycle and the
// random streams survive it. Code that needs the counters at their initial values must wait for
// the next start and can't rely on Restart.
TEST_F(GameLifecycleTest, RestartClearsTheBoardButKeepsTheCountersForTheNextStart) {
    GameController& game = StartScene();
    game.turnCounter = 4;
    game.cycle = 2;
    game.bossWasKilled = true;
    game.deck.resize(3);
    game.discard.resize(2);
    game.Restart();
    EXPECT_FALSE(game.canTap);
    EXPECT_FALSE(game.bossWasKilled);
    EXPECT_TRUE(game.deck.empty() && game.discard.empty() && game.cards.empty());
    EXPECT_EQ(game.turnCounter, 4);
    EXPECT_EQ(game.cycle, 2);
    EXPECT_TRUE(game.HasRandomStream(RandomSeedType::BountyRewardSeed));
}

TEST_F(GameLifecycleTest, AnEndlessTavernGoingOnInTheSameSceneStartsAnewAndCountsAGame) {
    UseMode(GameMode::endless);
    GameController& game = StartScene();
    CloseQuestPopupAndDeal(game);
    const std::int32_t gamesBefore = progress->generalSaveData.totalGamesPlayed;
    // Values a fresh start would not have, so that the zeros expected below prove a reset.
    game.turnCounter = 9;
    game.merchantSeedCalledAmount = 4;
    // The next tavern gets its own seed, 102 instead of 101, and its own level. A stream or a
    // required score kept from the first tavern would therefore differ from what is checked.
    Taverns().tavernMerchantSeed += 1;
    Taverns().currentTavernLevel = 2;
    // Leaving the tavern clears the snapshot that the first deal saved.
    GameSaveManager::Instance()->SaveGameWithActiveGame(false);

    // The order matters: Restart clears the old table first, and CoStart then sets up the tavern
    // in the scene that is already loaded. Since Restart leaves turnCounter alone, the 0 below
    // comes from CoStart.
    game.Restart();
    game.StartRoutine(game.CoStart(true));
    ASSERT_TRUE(AdvanceUntil([&] { return game.tavernQuestMenu->isOpen; }));
    EXPECT_EQ(progress->generalSaveData.totalGamesPlayed, gamesBefore + 1);
    EXPECT_EQ(game.turnCounter, 0);
    EXPECT_EQ(game.merchantSeedCalledAmount, 0);
    EXPECT_EQ(game.requiredTavernScore, 5);
    EXPECT_EQ(game.tavernQuestMenu->setupCount, 2) << "endless shows the popup at every tavern";
    SubtractiveRandom merchant(102);
    EXPECT_EQ(game.GetRandomRangeFromSpecificSeed(0, 1001, RandomSeedType::MerchantSeed),
              merchant.Next(0, 1001));
}

TEST_F(GameLifecycleTest, ClearingTheSnapshotMarksTheModeInactiveAndNothingIsSavedInTheTutorial) {
    GameController& game = StartScene();
    GameSaveManager& saves = *GameSaveManager::Instance();
    // Comparing the whole record as JSON catches a change to any serialized field, not just to the
    // list of saves.
    const nlohmann::json before = platform::ToJson(progress->generalSaveData);

    game.isTutorial = true;
    saves.SaveGameWithActiveGame(true);
    EXPECT_EQ(platform::ToJson(progress->generalSaveData), before);

    game.isTutorial = false;
    saves.SaveGameWithActiveGame(true);
    ASSERT_FALSE(progress->generalSaveData.activeSaveGames.empty());
    EXPECT_TRUE(progress->generalSaveData.activeSaveGames.back().hasActiveGame);
    // The snapshot stores the size of the draw pile, so it must agree with the board at the moment
    // of saving.
    EXPECT_EQ(saves.currentGameState->drawPileCardsAmount,
              static_cast<std::int32_t>(Board().drawPileCards.size()));

    // Clearing keeps the mode's entry in the list and marks it inactive, while the snapshot itself
    // is dropped from the record.
    saves.SaveGameWithActiveGame(false);
    EXPECT_FALSE(progress->generalSaveData.activeSaveGames.back().hasActiveGame);
    EXPECT_EQ(progress->generalSaveData.activeSaveGames.back().activeSaveGameMode,
              GameMode::normal);
    EXPECT_EQ(progress->normalGameData.gameState, nullptr);
}

TEST_F(GameLifecycleTest, TheSnapshotHangsFromTheModesRecordTaggedWithTheMode) {
    // The cursed mode shares the normal record; a record stored without a snapshot gets one.
    UseMode(GameMode::cursed);
    // Removed before the scene loads, so that the pointer found later must have been created by
    // the start or by the save.
    progress->normalGameData.gameState = nullptr;
    StartScene();
    GameSaveManager::Instance()->SaveGameWithActiveGame(true);
    EXPECT_EQ(progress->normalGameData.gameMode, GameMode::cursed);
    ASSERT_NE(progress->normalGameData.gameState, nullptr);
    // Compares the pointers and not the contents: the record and the current state must share one
    // snapshot, or later saves could update one and leave the other behind.
    EXPECT_EQ(progress->normalGameData.gameState, progress->currentGameState);
}

// Clearing has to cope with a null current snapshot. The record then holds no snapshot either, and
// the mode is still marked inactive.
TEST_F(GameLifecycleTest, ClearingASnapshotThatWasNeverMadeLeavesAnEmptyOne) {
    StartScene();
    progress->currentGameState = nullptr;
    GameSaveManager::Instance()->SaveGameWithActiveGame(false);
    EXPECT_EQ(progress->normalGameData.gameState, nullptr);
    EXPECT_FALSE(progress->generalSaveData.activeSaveGames.back().hasActiveGame);
}

TEST_F(GameLifecycleTest, AResumedRunGetsBackTheBoardCountersItWasSavedWith) {
    GameController& game = StartScene();
    CloseQuestPopupAndDeal(game);
    // Values the first deal wouldn't leave behind, so they can only come back through the
    // snapshot. They need the explicit save below, because the deal's own autosave was made before
    // they were set.
    Board().id = 17;
    Board().dealPerCycleCounter = 3;
    Board().barkeeperSpawned = true;
    GameSaveManager::Instance()->SaveGameWithActiveGame(true);

    StartScene();
    // Just past the 0.1 s that a resume waits.
    h.Advance(0.15);
    const BoardController& resumed = Board();
    EXPECT_EQ(resumed.id, 17);
    // Not changed by hand: this is the 2 that the first deal left.
    EXPECT_EQ(resumed.dealCounter, 2);
    EXPECT_EQ(resumed.dealPerCycleCounter, 3);
    EXPECT_TRUE(resumed.barkeeperSpawned);
}

// Restart has to part with cards in two ways: a card spawned from the pool goes back to it, and
// one created directly is destroyed. The player card isn't in the cards list and is destroyed as
// well.
TEST(GameControllerRestart, TheLastTavernsCardsLeaveTheTable) {
    Harness h;
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    // The pool is shared beyond this test, so it is cleared at both ends; the count of one
    // returned card below depends on nothing being left over.
    pool.Clear();
    pool.RegisterTemplate("Card", [] { return std::make_unique<Card>(); });
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    auto* game = root.CreateChild<GameController>();
    auto* pooled = pool.Spawn<Card>("Card", &root);
    ASSERT_NE(pooled, nullptr);
    auto* plain = root.CreateChild<Card>();
    auto* player = root.CreateChild<Card>();
    game->cards = {pooled, plain};
    game->cardGrid[1][2] = plain;
    game->playerCard = player;

    game->Restart();
    EXPECT_FALSE(pool.IsSpawned(pooled));
    EXPECT_EQ(pool.CountDespawned("Card"), 1);
    EXPECT_TRUE(plain->isBeingDestroyed());
    EXPECT_TRUE(player->isBeingDestroyed());
    EXPECT_TRUE(game->cards.empty());
    // The grid holds plain pointers, so a cell that kept its value would point to a card that is
    // about to go.
    EXPECT_EQ(game->cardGrid[1][2], nullptr);
    // Destruction is only marked by Restart, so a frame runs before the pool is cleared.
    h.StepFrames(1);
    pool.Clear();
}

// No save is requested here: the first deal writes it. The second load must then pick the run up
// with the same deal counter, without counting a game or opening the popup.
TEST_F(GameLifecycleTest, TheFirstDealAutosavesSoTheNextLoadResumesTheRun) {
    GameController& game = StartScene();
    CloseQuestPopupAndDeal(game);
    ASSERT_FALSE(progress->generalSaveData.activeSaveGames.empty());
    EXPECT_EQ(progress->generalSaveData.activeSaveGames.back().activeSaveGameMode,
              GameMode::normal);
    EXPECT_TRUE(progress->generalSaveData.activeSaveGames.back().hasActiveGame);
    EXPECT_EQ(progress->normalGameData.gameState->dealCounter, 2);

    // Read after the first start, so that only a game counted by the second load could change it.
    const std::int32_t gamesBefore = progress->generalSaveData.totalGamesPlayed;
    GameController& resumed = StartScene();
    h.Advance(4);
    EXPECT_EQ(progress->generalSaveData.totalGamesPlayed, gamesBefore);
    EXPECT_EQ(resumed.tavernQuestMenu->setupCount, 0);
    EXPECT_EQ(Board().dealCounter, 2) << "a resumed board is not dealt again";
    EXPECT_TRUE(resumed.canTap);
}

TEST_F(GameLifecycleTest, AResumedRunDrawsFromEachStreamWhatTheInterruptedOneWouldHaveDrawn) {
    using Type = GameController::RandomSeedType;
    // The order is shared by the expected and the actual draws, so each position compares the same
    // stream.
    const std::vector<Type> streams{Type::MerchantSeed,     Type::BonfireSeed,
                                    Type::TavernRewardSeed, Type::BountyRewardSeed,
                                    Type::TreasureSeed,     Type::MonsterGenerationSeed};
    GameController& game = StartScene();
    game.tavernQuestMenu->Close();
    h.Advance(3.1);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Stream i gets i + 3 draws, from 3 for the first to 8 for the last. With differing
        // counts, a resume that mixed up two counters would end at the wrong position.
        for (std::size_t draw = 0; draw <= i + 2; ++draw) {
            game.GetRandomRangeFromSpecificSeed(0, 1000, streams[i]);
        }
    }
    // Must come before the expected numbers are drawn. Saved afterwards, the counts would include
    // those draws and the resumed run would be one number ahead in every stream.
    GameSaveManager::Instance()->SaveGameWithActiveGame(true);
    std::vector<int> expected;
    for (Type stream : streams) {
        expected.push_back(game.GetRandomRangeFromSpecificSeed(0, 1000, stream));
    }

    GameController& resumed = StartScene();
    h.Advance(0.15);
    std::vector<int> actual;
    for (Type stream : streams) {
        actual.push_back(resumed.GetRandomRangeFromSpecificSeed(0, 1000, stream));
    }
    EXPECT_EQ(actual, expected);
}

}  // namespace

namespace {

// Checks the dealt board twice: first that every cell holds a card whose front is marked visible,
// then that the rendered picture really shows something there. The second part catches faces that
// the game believes visible but that are not drawn.
TEST_F(GameLifecycleTest, TheFirstDealPutsAFullBoardOfFacesOnTheScreen) {
    GameController& game = StartScene();
    CloseQuestPopupAndDeal(game);
    int faces = 0;
    for (const auto& column : game.cardGrid) {
        for (const Card* card : column) {
            ASSERT_NE(card, nullptr) << "every cell is dealt";
            faces += card->cardUI && card->cardUI->frontIsVisible ? 1 : 0;
        }
    }
    EXPECT_EQ(faces, 9);

    const auto file = testing_support::Harness::OutputFolder() / "dealt-tavern.png";
    // The picture is also kept in the output folder, which helps when a cell fails the checks
    // below.
    ASSERT_TRUE(h.app().SaveScreenshot(file.string()));
    // Each cell must show a card's face: nearly all of the middle of the cell is drawn over
    // the background, in many colours (a frame, a picture, texts), which neither an empty
    // cell nor a single point of a tilted card's dark backdrop could tell.
    const platform::Renderer& screen = *h.app().GetRenderer();
    const platform::Camera& camera = h.app().camera();
    // A point near the corner stands for the background, so it has to stay free of cards and
    // interface.
    const platform::Pixel background = screen.ReadPixel(2, 2);
    // The distance on screen between two neighbouring columns serves as the size of a cell in both
    // directions, so the samples follow the window size and the camera.
    const float spacing = std::abs(camera.WorldToScreen(game.cardGrid[1][1]->position()).x -
                                   camera.WorldToScreen(game.cardGrid[0][1]->position()).x);
    // With 20 pixels, the sampled 60 % spans 12, which puts the 9 samples about 1.5 pixels apart.
    // Much smaller cells would have samples reading the same pixel.
    ASSERT_GT(spacing, 20.0f);
    constexpr int kSamples = 9;
    for (std::size_t x = 0; x < game.cardGrid.size(); ++x) {
        for (std::size_t y = 0; y < game.cardGrid[x].size(); ++y) {
            const platform::Vector2 centre = camera.WorldToScreen(game.cardGrid[x][y]->position());
            int drawn = 0;
            std::set<std::tuple<int, int, int>> colours;
            for (int i = 0; i < kSamples; ++i) {
                for (int j = 0; j < kSamples; ++j) {
                    // Over the middle 60 % of the cell.
                    const float u = (static_cast<float>(i) / (kSamples - 1) - 0.5f) * 0.6f;
                    // The index runs from 0 to 8, giving offsets from -0.3 through 0 at index 4 to
                    // 0.3 of the spacing.
                    const float v = (static_cast<float>(j) / (kSamples - 1) - 0.5f) * 0.6f;
                    const platform::Pixel pixel =
                        screen.ReadPixel(static_cast<int>(centre.x + u * spacing),
                                         static_cast<int>(centre.y + v * spacing));
                    drawn += pixel == background ? 0 : 1;
                    // Dividing by 16 leaves 16 steps per channel, so slight shading mostly falls
                    // into one colour and doesn't pass for a picture.
                    colours.insert({pixel.r / 16, pixel.g / 16, pixel.b / 16});
                }
            }
            // 81 samples give 729 / 10, rounded down to 72, so up to 9 samples may match the
            // background.
            EXPECT_GE(drawn, kSamples * kSamples * 9 / 10) << "cell " << x << "," << y;
            EXPECT_GE(colours.size(), 4u) << "cell " << x << "," << y;
        }
    }
}

}  // namespace
