/*
 * Checks what follows the end of a tavern: which screens open, which step is saved after them, and
 * what state the run is left in. A test plays a stored run up to its first open board, adjusts the
 * state it cares about, then starts the completion or defeat coroutine itself instead of playing
 * cards. Game time moves through the harness clock, so a test alternates between closing the open
 * screen and advancing far enough for the next one. Screens are found under the game's anchor,
 * saved state through the progress store. The resume tests skip the coroutine, save a step
 * directly and reload the scene.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/NormalGameData.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "equipment/EquipmentMenuController.h"
#include "online/GameSaveManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Button.h"
#include "platform/Json.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "progression/TavernQuestMenuController.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "shell/AudioManager.h"
#include "shell/GameResultMenuController.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/TavernRestartWarningMenu.h"
#include "support/Harness.h"
#include "tutorial/TutorialController.h"
#include "view/StandInMenu.h"

namespace {

using GameMode = GameController::GameMode;
using ResultState = GameState::ResultState;
using testing_support::Harness;

// A stored run of the Rogue whose tavern has been played up to its first board, so that the
// end of the tavern can be started from there.
class TavernCompletionTest : public ::testing::Test {
protected:
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use progress
        // without checking it for null.
        ASSERT_NE(progress, nullptr);
    }

    // Plays the scene up to its first open board in the mode at the level.
    GameController& StartTavern(GameMode mode, std::int32_t level) {
        // The level goes into the normal run first because UseStoredRunIn builds an endless or
        // weekly run from it. Set afterwards, it would not reach the taverns those modes play.
        progress->normalGameData.taverns->currentTavernLevel = level;
        stored_run::UseStoredRunIn(*progress, mode);
        h.LoadScene("GameScene");
        h.StepFrames(1);
        GameController* game = GameController::Instance();
        EXPECT_NE(game, nullptr);
        // Waits at most 200 steps of 0.1, which is 20 seconds of game time, and stops early once
        // input opens.
        for (int i = 0; i < 200 && !game->canTap; ++i) {
            if (game->tavernQuestMenu && game->tavernQuestMenu->isOpen) {
                game->tavernQuestMenu->Close();
                // Closing the quest popup opens input shortly before the first deal. Clearing the
                // flag keeps the loop from taking that moment for the open board; the game sets it
                // again later.
                game->canTap = false;
            }
            h.Advance(0.1);
        }
        // Wait for the first deal to end, which leaves input open.
        h.Advance(6);
        EXPECT_TRUE(game->canTap);
        return *game;
    }

    // Starts the completion check on the board as it stands, with no cards played. Twelve seconds
    // bring the chain to its first screen, where it waits for Close, or well past the cleanup when
    // the tavern shows no screen.
    void CompleteTavern(GameController& game) {
        game.StartRoutine(game.CoCheckTavernComplete(), "CoCheckTavernComplete");
        h.Advance(12);
    }

    // The open stand-in screen of that name, or null.
    StandInMenu* OpenMenu(GameController& game, const std::string& name) {
        for (const auto& child : game.GameAnchor->children()) {
            auto* menu = dynamic_cast<StandInMenu*>(child.get());
            // The name alone is not enough: BountyRewardMenu can open twice in a row, and the open
            // and done flags keep the finished one from being returned in place of the second.
            if (menu && menu->name == name && menu->isOpen && !menu->isDone) {
                return menu;
            }
        }
        return nullptr;
    }

    // The run's result screen while it shows, or null.
    GameResultMenuController* OpenResult(GameController& game) {
        // Searches by type, since the result screen is a class of its own and not a StandInMenu
        // that OpenMenu could return.
        for (const auto& child : game.GameAnchor->children()) {
            auto* result = dynamic_cast<GameResultMenuController*>(child.get());
            if (result && result->isOpen) {
                return result;
            }
        }
        return nullptr;
    }

    // Closes the screen and lets the chain go on.
    void Close(GameController& game, const std::string& name) {
        StandInMenu* menu = OpenMenu(game, name);
        // Closing by name also checks the order of the chain, because a screen that is not open
        // yet fails here. The assertion leaves this helper only, and the calling test goes on.
        ASSERT_NE(menu, nullptr) << name << " is not open";
        menu->Close();
        // Three seconds let the waiting coroutine notice the closed screen, save its step and open
        // the next one.
        h.Advance(3);
    }

    // Without a snapshot this gives None, so a comparison with a particular step also works when
    // nothing has been saved.
    ResultState SavedStep() const {
        const auto& state = progress->currentGameState;
        return state ? state->currentResultState : ResultState::None;
    }

    // False has two meanings here: the mode has no entry, or it has one whose snapshot was
    // cleared. ModeHasSaveEntry tells the two apart.
    bool ModeHasActiveSave(GameMode mode) const {
        for (const ActiveSaveGame& save : progress->generalSaveData.activeSaveGames) {
            if (save.activeSaveGameMode == mode) {
                return save.hasActiveGame;
            }
        }
        return false;
    }

    // Ignores hasActiveGame. A run between taverns can keep its entry with the flag off, while a
    // finished run loses the entry itself.
    bool ModeHasSaveEntry(GameMode mode) const {
        for (const ActiveSaveGame& save : progress->generalSaveData.activeSaveGames) {
            if (save.activeSaveGameMode == mode) {
                return true;
            }
        }
        return false;
    }

    // Returns a reference into the live list, so writes reach the run being played. The list must
    // not be empty.
    Tavern& CurrentTavern() { return progress->currentTaverns->taverns.front(); }

    void SetQuestCompleted(bool completed) {
        Tavern& tavern = CurrentTavern();
        if (!tavern.tavernQuest) {
            // A tavern may have been generated without a quest; an empty one is added so that the
            // flag has somewhere to live.
            tavern.tavernQuest = TavernQuest{};
        }
        tavern.tavernQuest->questCompleted = completed;
    }

    // gtest builds a new fixture for each test, so no stored run or game scene carries over from
    // one test to the next.
    Harness h;
    PersistentDataManager* progress = nullptr;
};

TEST_F(TavernCompletionTest, ANormalTavernPassesResultRewardAndBountyAndSavesEachStep) {
    GameController& game = StartTavern(GameMode::normal, 2);
    // Copied by value, because the chain raises the level and the seeds in the live data and the
    // checks below need the numbers from before.
    const TavernData before = *progress->currentTaverns;
    CompleteTavern(game);

    EXPECT_TRUE(CurrentTavern().tavernCompleted);
    EXPECT_EQ(progress->currentTaverns->tavernCompletionOrder.back(), before.currentTavernName);
    EXPECT_FALSE(game.canTap);
    EXPECT_TRUE(game.cards.empty());
    // The saved step names the last stage finished, not the screen on show: TavernCompleted is
    // stored while TavernResultMenu is open, and TavernResult once that menu has closed.
    EXPECT_EQ(SavedStep(), ResultState::TavernCompleted);
    EXPECT_TRUE(ModeHasActiveSave(GameMode::normal));

    Close(game, "TavernResultMenu");
    EXPECT_EQ(SavedStep(), ResultState::TavernResult);
    Close(game, "TavernRewardMenu");
    EXPECT_EQ(SavedStep(), ResultState::TavernReward);
    Close(game, "BountyRewardMenu");
    EXPECT_FALSE(ModeHasActiveSave(GameMode::normal)) << "the snapshot is cleared";

    // Read again through progress after the chain, so the checks hold even if the chain put a new
    // object in place. The level goes from 2 to 3 and each seed below moves on by exactly one.
    const TavernData& after = *progress->currentTaverns;
    EXPECT_EQ(after.currentTavernLevel, 3);
    EXPECT_TRUE(after.canDiscoverNewTavern);
    EXPECT_EQ(after.tavernDiscoverCounter, 0);
    EXPECT_EQ(after.tavernMerchantSeed, before.tavernMerchantSeed + 1);
    EXPECT_EQ(after.tavernBonfireRewardSeed, before.tavernBonfireRewardSeed + 1);
    EXPECT_EQ(after.tavernTavernRewardSeed, before.tavernTavernRewardSeed + 1);
    EXPECT_EQ(after.tavernBountyRewardSeed, before.tavernBountyRewardSeed + 1);
    EXPECT_EQ(after.tavernTreasureSeed, before.tavernTreasureSeed + 1);
    EXPECT_EQ(after.monsterGenerationSeed, before.monsterGenerationSeed + 1);
    h.Advance(2);
    EXPECT_EQ(LoadManager::Instance()->GetCurrentScene(), "WorldMapScene");
}

TEST_F(TavernCompletionTest, TheFifthTavernWinsTheRunWithoutRewardOrBounty) {
    GameController& game = StartTavern(GameMode::normal, 5);
    CompleteTavern(game);
    // Also passes when there is no snapshot at all, since SavedStep then gives None.
    EXPECT_NE(SavedStep(), ResultState::TavernCompleted) << "no snapshot at the last tavern";
    Close(game, "TavernResultMenu");
    // The extra ten seconds give a reward or bounty screen time to appear; checked right after the
    // close, its absence would prove little.
    h.Advance(10);
    EXPECT_EQ(OpenMenu(game, "TavernRewardMenu"), nullptr);
    EXPECT_EQ(OpenMenu(game, "BountyRewardMenu"), nullptr);
    auto* result = OpenResult(game);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->gameWasWon);
    EXPECT_FALSE(ModeHasSaveEntry(GameMode::normal)) << "the mode's saved run is removed";
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(progress->highscores.highscoreList.empty());
    EXPECT_TRUE(progress->highscores.highscoreList.back().isWin);
}

TEST_F(TavernCompletionTest, TheWeeklyWinReportsTheDayAndItsScore) {
    GameController& game = StartTavern(GameMode::weekly, 5);
    CompleteTavern(game);
    Close(game, "TavernResultMenu");
    // No game server in tests: both wait in their queues.
    const GeneralSaveData& queues = progress->generalSaveData;
    ASSERT_EQ(queues.weeklyMatchSynchData.size(), 1u);
    // The queued fields are text, so the win is compared with "True", capital letter included, and
    // the score with the deck's gold written in decimal.
    EXPECT_EQ(queues.weeklyMatchSynchData.front().isWin, "True");
    EXPECT_EQ(queues.weeklyMatchSynchData.front().weekdayIndex, "5");
    ASSERT_EQ(queues.weeklyDailyLeaderboardSynchData.size(), 1u);
    EXPECT_EQ(queues.weeklyDailyLeaderboardSynchData.front().score,
              std::to_string(progress->currentPlayerDeck->gold));
}

// What an endless tavern's end shows, by level, boss and quest.
struct EndlessCase {
    // Becomes part of the gtest test name, so it must be unique in the suite and hold only letters
    // and digits.
    const char* name;
    std::int32_t level;
    bool bossKilled;
    bool questCompleted;
    std::int32_t baseHealth;
    // Screens in the order they open; "" ends the list.
    std::vector<std::string> screens;
    std::int32_t healthAfter;
    // True when the run ends on a lost result screen, false when it goes on to the interlude.
    bool defeat;
};

// The base fixture already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class EndlessEndTest : public TavernCompletionTest,
                       public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(EndlessEndTest, TheScreensAndTheHealthCostFollowLevelBossAndQuest) {
    const EndlessCase& c = GetParam();
    GameController& game = StartTavern(GameMode::endless, c.level);
    // Boss, quest and health are set after the first deal and before the chain starts, so the
    // chain reads the values of the case and not those of the stored run.
    game.bossWasKilled = c.bossKilled;
    SetQuestCompleted(c.questCompleted);
    progress->currentPlayerDeck->playerHealth = c.baseHealth;
    CompleteTavern(game);
    // With no screen to wait at, the chain has already run on during CompleteTavern, so the first
    // step can be checked only where a screen holds it.
    if (!c.screens.empty()) {
        EXPECT_EQ(SavedStep(), ResultState::TavernCompleted);
    }
    // A name listed twice must open twice, since each round closes one screen and needs the next
    // to be open.
    for (const std::string& screen : c.screens) {
        Close(game, screen);
    }
    h.Advance(10);
    EXPECT_EQ(progress->currentPlayerDeck->playerHealth, c.healthAfter);
    if (c.defeat) {
        auto* result = OpenResult(game);
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(result->gameWasWon);
        // Unlike a normal run, an endless run that loses its last health goes to the result with
        // no offer to restart.
        EXPECT_EQ(OpenMenu(game, "TavernRestartWarningMenu"), nullptr);
        return;
    }
    // The interlude holds the next tavern, generated one level higher.
    EXPECT_NE(OpenMenu(game, "EndlessModeMenu"), nullptr);
    // Compares pointers: the taverns in play and those of the endless run must be one object, or
    // progress in one would be missing from the other.
    EXPECT_EQ(progress->currentTaverns, progress->endlessGameData.taverns);
    EXPECT_EQ(progress->currentTaverns->currentTavernLevel, c.level + 1);
    EXPECT_FALSE(ModeHasActiveSave(GameMode::endless));
}

// At level 5 the boss and the quest earn one bounty screen each, so both together give two, and
// health stays at 10. Levels 6 and 7 show no screens; leaving the boss alive there costs one
// health, so 3 becomes 2, and 1 becomes 0, which ends the run.
INSTANTIATE_TEST_SUITE_P(
    Levels, EndlessEndTest,
    ::testing::Values(
        EndlessCase{"NeitherBossNorQuest", 5, false, false, 10, {"TavernResultMenu"}, 10, false},
        EndlessCase{
            "BossOnly", 5, true, false, 10, {"TavernResultMenu", "BountyRewardMenu"}, 10, false},
        EndlessCase{
            "QuestOnly", 5, false, true, 10, {"TavernResultMenu", "BountyRewardMenu"}, 10, false},
        EndlessCase{"BossAndQuestGiveTwoPicks",
                    5,
                    true,
                    true,
                    10,
                    {"TavernResultMenu", "BountyRewardMenu", "BountyRewardMenu"},
                    10,
                    false},
        EndlessCase{"HardTavernWithTheBossKilled", 6, true, true, 1, {}, 1, false},
        EndlessCase{"HardTavernLeftWithTheBossCostsHealth", 7, false, false, 3, {}, 2, false},
        EndlessCase{"TheLastPointOfHealthEndsTheRun", 6, false, false, 1, {}, 0, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TavernCompletionTest, ANormalDefeatOffersTheRestartBeforeTheResult) {
    GameController& game = StartTavern(GameMode::normal, 2);
    game.StartRoutine(game.CoGameOver(false), "CoGameOver");
    h.Advance(10);
    // Ten seconds in, the chain is still held by the warning, so neither the result nor the
    // removal of the save may have happened yet.
    EXPECT_EQ(OpenResult(game), nullptr);
    EXPECT_TRUE(ModeHasActiveSave(GameMode::normal)) << "the run waits for the player's choice";
    // Closing the warning without calling Continue is the choice to quit, which leads to the lost
    // result and drops the saved run.
    Close(game, "TavernRestartWarningMenu");
    auto* result = OpenResult(game);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->gameWasWon);
    EXPECT_FALSE(ModeHasSaveEntry(GameMode::normal));
}

TEST_F(TavernCompletionTest, RestartingPutsTheRunBackToTheStartOfTheTavern) {
    GameController& game = StartTavern(GameMode::normal, 2);
    ASSERT_TRUE(progress->persistentData.currentFirstGameStateData.has_value())
        << "the first deal saved the start of the tavern";
    const std::int32_t goldAtStart = progress->currentPlayerDeck->gold;
    // Makes the live run differ from the start copy. Without the added gold, the check after the
    // restart would pass even if nothing had been restored.
    progress->currentPlayerDeck->gold += 50;
    game.StartRoutine(game.CoGameOver(false), "CoGameOver");
    h.Advance(10);
    auto* warning =
        dynamic_cast<TavernRestartWarningMenu*>(OpenMenu(game, "TavernRestartWarningMenu"));
    ASSERT_NE(warning, nullptr);
    ASSERT_TRUE(warning->Continue());
    // Checked before the clock moves, so the deck must be restored inside Continue itself; the
    // scene load gets its time further down.
    EXPECT_EQ(progress->currentPlayerDeck->gold, goldAtStart);
    EXPECT_TRUE(progress->currentTaverns->adventureWasRestarted);
    h.Advance(2);
    EXPECT_EQ(LoadManager::Instance()->GetCurrentScene(), "GameScene");
}

TEST_F(TavernCompletionTest, TheRestartedRunIsStoredWithItsFlagAndTheStartCopyKept) {
    GameController& game = StartTavern(GameMode::normal, 2);
    // Keeps its own copy of the text, to be compared with what is stored after the restart.
    const std::optional<std::string> startCopy =
        progress->persistentData.currentFirstGameStateData.optional();
    ASSERT_TRUE(startCopy.has_value());
    progress->currentPlayerDeck->gold += 50;
    AudioManager* audio = AudioManager::Instance();
    // Starts the theme so that the defeat has music to interrupt and the restart has a volume to
    // bring back.
    audio->PlayMusicEvent(AudioManager::MusicEvent::GameTheme, true);
    game.StartRoutine(game.CoGameOver(false), "CoGameOver");
    h.Advance(10);
    auto* warning =
        dynamic_cast<TavernRestartWarningMenu*>(OpenMenu(game, "TavernRestartWarningMenu"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->canRestart);
    EXPECT_TRUE(warning->restartButton->activeSelf());
    ASSERT_TRUE(warning->Continue());
    // Both texts are taken before the clock moves, so they show what Continue stored and not what
    // the reloaded scene may save later.
    const std::optional<std::string> storedAtTheRestart =
        progress->persistentData.normalGameDataData.optional();
    const std::optional<std::string> copyAtTheRestart =
        progress->persistentData.currentFirstGameStateData.optional();
    // The theme's volume comes back over a second.
    h.Advance(1.1);
    for (const auto& [music, volume] : audio->playingMusic) {
        EXPECT_NE(music, AudioManager::MusicEvent::GameFailed) << "the defeat music stops";
        if (music == AudioManager::MusicEvent::GameTheme) {
            EXPECT_FLOAT_EQ(volume, 1);
        }
    }
    // What is stored is the start of the tavern, marked as restarted; the copy stays for the
    // next defeat.
    const std::optional<NormalGameData> stored = platform::FromJsonText<NormalGameData>(
        storedAtTheRestart.value_or(""), "the stored normal run");
    const std::optional<NormalGameData> start =
        platform::FromJsonText<NormalGameData>(*startCopy, "the start copy");
    // Both texts must parse before the optionals are dereferenced below.
    ASSERT_TRUE(stored && start);
    EXPECT_TRUE(stored->taverns->adventureWasRestarted);
    EXPECT_EQ(stored->playerDeck->gold, start->playerDeck->gold);
    // Compares the decks by value. Had the live run been stored instead of the start, the 50 extra
    // gold would make them differ.
    EXPECT_EQ(*stored->playerDeck, *start->playerDeck);
    // The copy must match the old text exactly, so the restart flag belongs in the stored run and
    // not in the copy.
    EXPECT_EQ(copyAtTheRestart, startCopy);
}

// A start copy that is missing or cannot be read back: only quitting is offered, and nothing of
// the stored run changes.
struct DamagedCopyCase {
    const char* name;
    // Placed as it stands in the start copy's slot; nullopt means that no copy is stored.
    std::optional<std::string> copy;
};

class DamagedStartCopyTest : public TavernCompletionTest,
                             public ::testing::WithParamInterface<DamagedCopyCase> {};

TEST_P(DamagedStartCopyTest, OnlyQuittingIsOfferedAndTheStoredRunIsKept) {
    GameController& game = StartTavern(GameMode::normal, 2);
    // Has to come after StartTavern, because the first deal saves a good copy that would replace
    // the damaged one.
    progress->persistentData.currentFirstGameStateData = GetParam().copy;
    game.StartRoutine(game.CoGameOver(false), "CoGameOver");
    h.Advance(10);
    auto* warning =
        dynamic_cast<TavernRestartWarningMenu*>(OpenMenu(game, "TavernRestartWarningMenu"));
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->canRestart);
    EXPECT_FALSE(warning->restartButton->activeSelf());
    EXPECT_EQ(warning->descText->text, LocManager::GetText("tavernrestartwarning.unavailable"));
    const StoredText storedBefore = progress->persistentData.normalGameDataData;
    // Holding the shared pointer keeps the old taverns alive, so a replacement could not land at
    // the same address and pass the comparison below.
    const std::shared_ptr<TavernData> tavernsBefore = progress->normalGameData.taverns;
    // Called although the button is hidden: the refusal must come from Continue itself, which
    // returns false and leaves both the stored text and the live taverns alone.
    EXPECT_FALSE(warning->Continue());
    EXPECT_EQ(progress->persistentData.normalGameDataData, storedBefore);
    EXPECT_EQ(progress->normalGameData.taverns, tavernsBefore);
    EXPECT_FALSE(progress->normalGameData.taverns->adventureWasRestarted);
    h.Advance(1);
    // A reload would create another controller, so finding the same object shows that the scene
    // stayed.
    EXPECT_EQ(GameController::Instance(), &game) << "no scene reload";
    Close(game, "TavernRestartWarningMenu");
    GameResultMenuController* result = OpenResult(game);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->gameWasWon);
}

// CutShort stops in the middle of an object and cannot be parsed. WithoutTheTaverns is well-formed
// JSON, so a successful parse is not enough and the content has to be checked too.
INSTANTIATE_TEST_SUITE_P(
    Copies, DamagedStartCopyTest,
    ::testing::Values(DamagedCopyCase{"Missing", std::nullopt}, DamagedCopyCase{"Empty", ""},
                      DamagedCopyCase{"CutShort", "{\"gameMode\":\"normal\",\"playerDeck\":{"},
                      DamagedCopyCase{"WithoutTheTaverns", "{\"gameMode\":\"normal\"}"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TavernCompletionTest, DefeatsOutsideTheNormalModeGoStraightToTheResult) {
    for (GameMode mode : {GameMode::cursed, GameMode::weekly}) {
        SCOPED_TRACE(platform::EnumName(mode));
        // The scene is loaded anew in each round, so the controller must be fetched again; a
        // reference from the round before would belong to the old scene.
        GameController& game = StartTavern(mode, 2);
        game.StartRoutine(game.CoGameOver(false), "CoGameOver");
        h.Advance(10);
        EXPECT_EQ(OpenMenu(game, "TavernRestartWarningMenu"), nullptr);
        EXPECT_NE(OpenResult(game), nullptr);
        EXPECT_FALSE(ModeHasSaveEntry(mode));
    }
}

// Where a run saved at a step of the chain goes on.
struct ResumeCase {
    GameMode mode;
    // The last step finished before the run was closed, not the screen to reopen.
    ResultState saved;
    const char* screen;
};

class ChainResumeTest : public TavernCompletionTest,
                        public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ChainResumeTest, ASavedStepReopensTheNextScreen) {
    const ResumeCase& c = GetParam();
    GameController& game = StartTavern(c.mode, 3);
    // A killed boss and a completed quest make the bounty due, so the cases that expect
    // BountyRewardMenu have something to show.
    game.bossWasKilled = true;
    game.turnCounter = 7;
    SetQuestCompleted(true);
    // Writes the snapshot at the chosen step without running the chain, as if the game had been
    // closed there.
    GameSaveManager::Instance()->SaveGameWithActiveGame(true, c.saved);
    h.LoadScene("GameScene");
    h.Advance(3);
    // The reload replaces the controller, so the checks use this one and no longer touch game.
    GameController& resumed = *GameController::Instance();
    // Input stays closed because the run resumes in the chain of screens and not on the board.
    EXPECT_FALSE(resumed.canTap);
    // Wrapping the name in std::string compares the text; two plain character pointers would be
    // compared by address.
    if (std::string(c.screen) != EquipmentMenuController::lootTemplate) {
        EXPECT_NE(OpenMenu(resumed, c.screen), nullptr) << c.screen;
        return;
    }
    // A choice made before the run was closed reopens its menu without the choice screen.
    auto* loot = dynamic_cast<EquipmentMenuController*>(
        platform::SceneManager::Get().sceneRoot().FindChild(EquipmentMenuController::lootTemplate));
    ASSERT_NE(loot, nullptr);
    EXPECT_TRUE(loot->activeInHierarchy());
    EXPECT_EQ(OpenMenu(resumed, "TavernRewardMenu"), nullptr);
}

// A normal run saved at TavernResult goes on to TavernRewardMenu, while an endless run saved at
// the same step shows TavernResultMenu again. With the first bounty pick done, BountyRewardMenu
// opens for the second. No name function is given, so gtest numbers these cases from 0.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChainResumeTest,
    ::testing::Values(
        ResumeCase{GameMode::normal, ResultState::TavernCompleted, "TavernResultMenu"},
        ResumeCase{GameMode::normal, ResultState::TavernResult, "TavernRewardMenu"},
        ResumeCase{GameMode::normal, ResultState::TavernRewardCharm,
                   EquipmentMenuController::lootTemplate},
        ResumeCase{GameMode::normal, ResultState::TavernReward, "BountyRewardMenu"},
        ResumeCase{GameMode::endless, ResultState::TavernResult, "TavernResultMenu"},
        ResumeCase{GameMode::endless, ResultState::BountyRewardFirstPickDone, "BountyRewardMenu"},
        ResumeCase{GameMode::endless, ResultState::EndlessChestRewardEquipment,
                   EquipmentMenuController::lootTemplate}));

}  // namespace
