/*
 * Opens the result screen at the end of a run and checks what it records and what it shows. A test
 * picks a mode with UseRun, adjusts the stored progress, and then calls Open, whose Setup does the
 * recording, so changes to the run must come between these two. Calls that would leave the game,
 * such as leaderboard submissions, achievement checks, uploads and shares, land in the fakes,
 * where the tests count and compare them. Three tables of cases cover the recording rules, the
 * review counter and sharing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Equipment.h"
#include "data/PersistentDataManager.h"
#include "data/RunEnumerations.h"
#include "platform/Button.h"
#include "platform/PreferenceStore.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "run/StoredRun.h"
#include "shell/AudioManager.h"
#include "shell/FrontDoor.h"
#include "shell/GameResultListItemController.h"
#include "shell/GameResultMenuController.h"
#include "shell/LocManager.h"
#include "shell/ResultScreenSupport.h"
#include "shell/RunShare.h"
#include "support/Harness.h"
#include "view/TextUtility.h"

namespace {

using GameMode = RunEnumerations::GameMode;
using testing_support::Harness;
using testing_support::LogCapture;
using Board = LeaderBoardType;

// The gold differs from the other two scores used below, 5 for cursed tiers and 6 for endless
// levels, so an expected score also tells which source it was taken from.
constexpr std::int32_t kGold = 37;
constexpr std::int32_t kStreak = 3;
constexpr std::int32_t kTalisman = 2;

// The type is passed apart from the item itself, so a test can make a Whetstone1 or an IronHelmet
// count as cursed equipment with a tier of its choice.
Equipment Item(Equipment::EquipmentItem which, Equipment::EquipmentType type, std::int32_t tier) {
    Equipment item;
    item.equipmentItem = which;
    item.equipmentType = type;
    item.tier = tier;
    return item;
}

// A stored run of the Rogue at the main screen, with 37 gold, a streak of 3 won runs and a
// talisman value of 2, whose result screen the test opens.
class GameResultMenuTest : public ::testing::Test {
protected:
    // The streak, the talisman value and the empty list are set once the main screen is up, on the
    // progress object that the stored run was prepared in. A failed ASSERT ends the setup and the
    // test body is skipped.
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(front_door::AdvanceUntil(h, [] { return front_door::SceneIsUp("MainScene"); }));
        progress->generalSaveData.winStreakAmount = kStreak;
        progress->unlocks.currentTalismanValue = kTalisman;
        progress->highscores.highscoreList.clear();
    }

    // The order matters: the stored run is put in the mode, LoadCurrentData makes it the current
    // one, and only then is the gold written through currentPlayerDeck. Tests that change
    // currentTaverns or currentPlayerEquipment do so after this call for the same reason.
    void UseRun(GameMode mode) {
        stored_run::UseStoredRunIn(*progress, mode);
        progress->LoadCurrentData();
        progress->currentPlayerDeck->gold = kGold;
    }

    // Setup records the run at once, so the tests read the progress and the fakes straight after
    // this call without advancing time. Each call records a result again, which matters to tests
    // that open the menu twice.
    GameResultMenuController* Open(bool isWin) {
        auto* menu =
            platform::SceneManager::Get().sceneRoot().CreateChild<GameResultMenuController>();
        menu->Setup(isWin);
        return menu;
    }

    Harness h;
    // Declared after the harness, so it is set up once the harness exists and is taken down before
    // it.
    result_support::InstalledFakes fakes;
    PersistentDataManager* progress = nullptr;
};

// What the end of a run records, by its kind.
struct BranchCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    GameMode mode;
    bool isWin;
    // Puts a Talisman among the run's items and marks it as active in the unlocks.
    bool talisman;
    // Is written to the normal mode's taverns whatever the mode, so it is meant for normal cases.
    bool restarted;
    // Whether the player had finished a first game before this run. If not, the run gets no
    // high-score entry, a win leaves the streak as it was, and only endless runs are submitted to
    // a board.
    bool completedBefore;
    // Expected:
    std::vector<Board> boards;
    // Gold in most cases. A won cursed run scores the tiers of its cursed equipment instead, and
    // an endless run its levels.
    std::int32_t score;
    // A win adds one, 3 to 4, and a loss clears it to 0. First-game wins, restarted adventures,
    // endless runs and talisman runs leave it at 3.
    std::int32_t streak;
    bool achievements;
    // A win with the talisman resets the value to 0, a loss with it adds one, 2 to 3, and runs
    // without it leave it alone.
    std::int32_t talismanValue;
    // Also decides where the done button sits: at 115 beside the share button, or at 0 when it
    // stands alone.
    bool shareShown;
    // Turns true after any first game except one lost with the talisman, which leaves the flag
    // false.
    bool completedAfter;
    // The scores uploaded for the week: one for a won weekly run, even in a first game or with the
    // talisman, and none otherwise.
    std::vector<std::int32_t> weeklyUploads;
};

class SetupBranches : public GameResultMenuTest,
                      public ::testing::WithParamInterface<BranchCase> {};

// Every case gets the same level and the same two cursed items, so a mode that read the wrong
// source would show a wrong score. For example, the won cursed run scores 2 + 3 = 5, while the
// lost one falls back to its 37 gold.
TEST_P(SetupBranches, RecordTheRunByItsKind) {
    const BranchCase& c = GetParam();
    UseRun(c.mode);
    progress->generalSaveData.hasCompletedFirstGame = c.completedBefore;
    progress->normalGameData.taverns->adventureWasRestarted = c.restarted;
    // An endless run at level 7 scores 6, one less than the level it had reached.
    progress->currentTaverns->currentTavernLevel = 7;
    auto& items = progress->currentPlayerEquipment->equipment;
    items.push_back(
        Item(Equipment::EquipmentItem::Whetstone1, Equipment::EquipmentType::CursedEquipment, 2));
    items.push_back(
        Item(Equipment::EquipmentItem::IronHelmet, Equipment::EquipmentType::CursedEquipment, 3));
    if (c.talisman) {
        progress->unlocks.talismanIsActive = true;
        // Carries the ClassEquipment type, unlike the two items above, which are the ones the
        // cursed score is summed from.
        items.push_back(
            Item(Equipment::EquipmentItem::Talisman, Equipment::EquipmentType::ClassEquipment, 1));
    }

    GameResultMenuController* menu = Open(c.isWin);

    EXPECT_EQ(menu->score, c.score);
    // Compares the order as well as the contents: the overall board comes before the one of the
    // character.
    EXPECT_EQ(fakes.calls.Boards(), c.boards);
    // Runs zero times when nothing is expected on a board; the comparison above has already
    // settled how many there are.
    for (const auto& submission : fakes.calls.submissions) {
        EXPECT_EQ(submission.score, c.score);
        EXPECT_NE(submission.json.find("\"gameMode\":\"" + std::string(platform::EnumName(c.mode)) +
                                       "\""),
                  std::string::npos)
            << "the summary names its mode: " << submission.json.substr(0, 80);
    }
    EXPECT_EQ(progress->generalSaveData.winStreakAmount, c.streak);
    EXPECT_EQ(fakes.calls.achievementChecks.size(), c.achievements ? 1u : 0u);
    EXPECT_EQ(progress->unlocks.currentTalismanValue, c.talismanValue);
    EXPECT_EQ(menu->twitterButton->activeSelf(), c.shareShown);
    EXPECT_FLOAT_EQ(menu->doneButton->localPosition.x, c.shareShown ? 115.0f : 0.0f);
    EXPECT_EQ(progress->generalSaveData.hasCompletedFirstGame, c.completedAfter);
    EXPECT_EQ(fakes.calls.weeklyUploads, c.weeklyUploads);
    // A high-score entry exactly when a first game was completed before.
    ASSERT_EQ(progress->highscores.highscoreList.size(), c.completedBefore ? 1u : 0u);
    if (c.completedBefore) {
        const HighscoreData& entry = progress->highscores.highscoreList.front();
        EXPECT_EQ(entry.gameMode, c.mode);
        EXPECT_EQ(entry.isWin, c.isWin);
        EXPECT_EQ(entry.gold, c.score);
        EXPECT_EQ(menu->rows.size(), 1u) << "the stored result of the mode is listed";
    }
    // Expected once in every case, whether the run was won, lost or left out of the high scores.
    EXPECT_EQ(fakes.calls.cloudChecks, 1);
    // The stored progress says the same after a restart of the game.
    progress->ReadStoredProgress();
    EXPECT_EQ(progress->generalSaveData.winStreakAmount, c.streak);
    EXPECT_EQ(progress->generalSaveData.hasCompletedFirstGame, c.completedAfter);
    EXPECT_EQ(progress->unlocks.currentTalismanValue, c.talismanValue);
}

// Short names that keep the rows of the table below aligned. A won normal or weekly run that
// counts goes to both boards, whereas cursed and endless runs go to a single board of their own.
const Board kOverall = Board::highscoreOverall;
const Board kRogue = Board::highscoreScoundrel;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ModeWinTalismanRestart, SetupBranches,
    ::testing::Values(
        //         name                                     mode              win    talis  restart before
        //         boards                                      score  streak      achiev talisman      share  after  weekly
        BranchCase{"NormalWon",                             GameMode::normal,  true,  false, false, true,
                   {kOverall, kRogue},                         kGold, kStreak + 1, true,  kTalisman,     true,  true,  {}},
        BranchCase{"NormalLost",                            GameMode::normal,  false, false, false, true,
                   {},                                         kGold, 0,           false, kTalisman,     false, true,  {}},
        BranchCase{"NormalWonFirstGame",                    GameMode::normal,  true,  false, false, false,
                   {},                                         kGold, kStreak,     false, kTalisman,     true,  true,  {}},
        BranchCase{"NormalLostFirstGame",                   GameMode::normal,  false, false, false, false,
                   {},                                         kGold, 0,           false, kTalisman,     false, true,  {}},
        BranchCase{"RestartedWon",                          GameMode::normal,  true,  false, true,  true,
                   {},                                         kGold, kStreak,     false, kTalisman,     true,  true,  {}},
        BranchCase{"RestartedLost",                         GameMode::normal,  false, false, true,  true,
                   {},                                         kGold, kStreak,     false, kTalisman,     false, true,  {}},
        BranchCase{"WeeklyWon",                             GameMode::weekly,  true,  false, false, true,
                   {kOverall, kRogue},                         kGold, kStreak + 1, true,  kTalisman,     true,  true,  {kGold}},
        BranchCase{"WeeklyWonFirstGame",                    GameMode::weekly,  true,  false, false, false,
                   {},                                         kGold, kStreak,     false, kTalisman,     true,  true,  {kGold}},
        BranchCase{"WeeklyLost",                            GameMode::weekly,  false, false, false, true,
                   {},                                         kGold, 0,           false, kTalisman,     false, true,  {}},
        BranchCase{"CursedWonScoresTheCursedTiers",         GameMode::cursed,  true,  false, false, true,
                   {Board::highscoreCursedMode},               5,     kStreak + 1, true,  kTalisman,     true,  true,  {}},
        BranchCase{"CursedLostScoresItsGold",               GameMode::cursed,  false, false, false, true,
                   {},                                         kGold, 0,           false, kTalisman,     false, true,  {}},
        BranchCase{"EndlessLost",                           GameMode::endless, false, false, false, true,
                   {Board::highscoreChallengeMode},            6,     kStreak,     false, kTalisman,     true,  true,  {}},
        BranchCase{"EndlessFirstGame",                      GameMode::endless, false, false, false, false,
                   {Board::highscoreChallengeMode},            6,     kStreak,     false, kTalisman,     true,  true,  {}},
        BranchCase{"TalismanWon",                           GameMode::normal,  true,  true,  false, true,
                   {},                                         kGold, kStreak,     false, 0,             false, true,  {}},
        BranchCase{"TalismanLostLeavesTheFirstGameFlag",    GameMode::normal,  false, true,  false, false,
                   {},                                         kGold, kStreak,     false, kTalisman + 1, false, false, {}},
        BranchCase{"TalismanWeeklyWonStillUploadsTheWeek",  GameMode::weekly,  true,  true,  false, true,
                   {},                                         kGold, kStreak,     false, 0,             false, true,  {kGold}}),
    [](const ::testing::TestParamInfo<BranchCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(GameResultMenuTest, AWonRunHandsTheAchievementsItsValues) {
    // The flags are set for different numbers of taverns, 5 completed, 4 bosses, 3 treasures and 2
    // quests, so two counters that were swapped would fail the comparison.
    UseRun(GameMode::normal);
    TavernData& taverns = *progress->currentTaverns;
    ASSERT_GE(taverns.taverns.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        taverns.taverns[i].tavernCompleted = true;
        taverns.taverns[i].tavernBossDefeated = i < 4;
        taverns.taverns[i].tavernQuestCompleted = i < 2;
        taverns.taverns[i].tavernTreasureCollected = i < 3;
    }
    // Taken before the menu opens, so the expected count does not depend on anything Setup might
    // do to the equipment.
    const auto itemCount =
        static_cast<std::int32_t>(progress->currentPlayerEquipment->equipment.size());

    GameResultMenuController* menu = Open(true);

    ASSERT_EQ(fakes.calls.achievementChecks.size(), 1u);
    AchievementRunValues expected;
    expected.amountOfBossesDefeated = 4;
    expected.amountOfQuestsFinished = 2;
    expected.goldScore = kGold;
    expected.amountOfItemsEquiped = itemCount;
    expected.amountOfTreasuresUnlocked = 3;
    EXPECT_EQ(fakes.calls.achievementChecks.front(), expected);
    EXPECT_EQ(menu->tavernsCompletedText->text, "5/5");
    EXPECT_EQ(menu->bossDefeatedText->text, "4/5");
    EXPECT_EQ(menu->questCompletedText->text, "2/5");
    EXPECT_EQ(menu->extraGoldRewardText->text, "37");
    // The winning character is noted in the unlocks as well, here for the first time.
    const auto& wins = progress->unlocks.listOfWinsWithCharacters;
    EXPECT_EQ(std::count(wins.begin(), wins.end(), Character::CharacterName::Rogue), 1);
}

// Starts with the Rogue already in the list. A second win with the same character must leave
// exactly one element, not append another.
TEST_F(GameResultMenuTest, ACharacterWinsOnceInTheListOfWins) {
    UseRun(GameMode::normal);
    progress->unlocks.listOfWinsWithCharacters = {Character::CharacterName::Rogue};
    Open(true);
    EXPECT_EQ(progress->unlocks.listOfWinsWithCharacters,
              std::vector<Character::CharacterName>{Character::CharacterName::Rogue});
}

// The cursed result is stored between two normal ones to show that other modes are left out. The
// current run joins the list during Setup, as a lost one with 37.
TEST_F(GameResultMenuTest, TheListShowsTheModesResultsRankedInStoredOrder) {
    UseRun(GameMode::normal);
    for (const auto& [mode, win, gold] :
         std::vector<std::tuple<GameMode, bool, int>>{{GameMode::normal, false, 90},
                                                      {GameMode::cursed, true, 4},
                                                      {GameMode::normal, true, 12}}) {
        progress->AddScore(mode, win, gold);
    }
    GameResultMenuController* menu = Open(false);
    // The stored normal results and the new one, won first: 12 (won), 90, 37 (lost).
    ASSERT_EQ(menu->rows.size(), 3u);
    std::vector<std::string> ranks;
    std::vector<int> golds;
    // The detail button belongs to the history screen, which shares this kind of row, so it has to
    // be hidden here.
    for (GameResultListItemController* row : menu->rows) {
        ranks.push_back(row->rankText->text);
        golds.push_back(row->highscore.gold);
        EXPECT_FALSE(row->detailButton->activeSelf()) << "no details outside the history";
    }
    EXPECT_EQ(ranks, (std::vector<std::string>{"1.", "2.", "3."}));
    EXPECT_EQ(golds, (std::vector<int>{12, 90, kGold}));
    // The first row is the won 12, and its icon is visible. Endless rows hide theirs.
    EXPECT_TRUE(menu->rows.front()->icon->activeSelf());
}

TEST_F(GameResultMenuTest, AnEndlessResultShowsItsLevelsInsteadOfGold) {
    UseRun(GameMode::endless);
    progress->currentTaverns->currentTavernLevel = 7;
    GameResultMenuController* menu = Open(false);
    // The localized text has a # where the number goes. Level 7 gives 6, the same value that is
    // recorded as the score.
    const std::string levelText =
        TextUtility::ReplaceAll(LocManager::GetText("endlessmenu.scoredesc"), "#", "6");
    EXPECT_EQ(menu->tavernScroeText->text, levelText);
    EXPECT_EQ(menu->resultText->text, LocManager::GetText("endlessmenu.headline"));
    // The part of the screen that shows gold is switched off for endless runs, and the level text
    // takes over both here and in the row.
    EXPECT_FALSE(menu->ScoreUI->activeSelf());
    ASSERT_EQ(menu->rows.size(), 1u);
    EXPECT_EQ(menu->rows.front()->scoreText->text, levelText);
    EXPECT_FALSE(menu->rows.front()->icon->activeSelf());
}

TEST_F(GameResultMenuTest, WithNoResultOfTheModeTheListIsEmpty) {
    UseRun(GameMode::cursed);
    // Without a completed first game the current run is not stored. The one stored result is a
    // normal one, so the cursed list has nothing to show.
    progress->generalSaveData.hasCompletedFirstGame = false;
    progress->AddScore(GameMode::normal, true, 50);
    GameResultMenuController* menu = Open(true);
    EXPECT_TRUE(menu->rows.empty());
}

// The review counter: what one more won run does from the stored counts.
struct ReviewCase {
    const char* name;
    // Requests made so far. It selects the next threshold: 2 wins with none made, 5 after one and
    // 10 after two.
    int totalBefore;
    // Won runs counted so far. The run under test adds one before the threshold is compared, so a
    // stored 4 with one request made reaches 5 and asks.
    int counterBefore;
    int counterAfter;
    int totalAfter;
};

class ReviewCounter : public GameResultMenuTest,
                      public ::testing::WithParamInterface<ReviewCase> {};

// Calls AskForReview directly and never runs Setup, so the counter moves by one step at most.
// After three requests it stops: a stored 4 stays 4 and nothing is asked. An eleventh win with two
// requests made also passes without asking, since the count has to equal the threshold.
TEST_P(ReviewCounter, AsksAtTheSecondFifthAndTenthWin) {
    const ReviewCase& c = GetParam();
    platform::PreferenceStore& preferences = platform::PreferenceStore::Get();
    preferences.SetInt("totalReviewRequests", c.totalBefore);
    preferences.SetInt("ReviewRequestCounter", c.counterBefore);
    preferences.Save();
    auto* menu = platform::SceneManager::Get().sceneRoot().CreateChild<GameResultMenuController>();
    // Starts capturing just before the call, so a message logged earlier cannot count as a
    // request.
    LogCapture log;
    menu->AskForReview();
    // Lets time pass before reading the counts, so a request that is made with a delay is
    // included.
    h.Advance(0.6);
    EXPECT_EQ(preferences.GetInt("ReviewRequestCounter"), c.counterAfter);
    EXPECT_EQ(preferences.GetInt("totalReviewRequests"), c.totalAfter);
    // The log line and the raised total must go together: either both happen or neither does.
    EXPECT_EQ(log.Contains("review request"), c.totalAfter > c.totalBefore);
    // Flushed: a fresh read of the file agrees.
    platform::PreferenceStore reread(preferences.folder());
    EXPECT_EQ(reread.GetInt("ReviewRequestCounter"), c.counterAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, ReviewCounter,
    ::testing::Values(ReviewCase{"First", 0, 0, 1, 0}, ReviewCase{"Second", 0, 1, 2, 1},
                      ReviewCase{"Third", 1, 2, 3, 1}, ReviewCase{"Fifth", 1, 4, 5, 2},
                      ReviewCase{"Ninth", 2, 8, 9, 2}, ReviewCase{"Tenth", 2, 9, 10, 3},
                      ReviewCase{"Eleventh", 2, 10, 11, 2},
                      ReviewCase{"AfterThreeRequestsNothingCounts", 3, 4, 4, 3}),
    [](const ::testing::TestParamInfo<ReviewCase>& param) {
        return std::string(param.param.name);
    });

// Opens the screen twice for the same run. The loss leaves the counter at 0 and the win takes it
// to 1, so Setup itself is what calls for the review on a win.
TEST_F(GameResultMenuTest, OnlyAWonRunCountsTowardsAReview) {
    UseRun(GameMode::normal);
    Open(false);
    EXPECT_EQ(platform::PreferenceStore::Get().GetInt("ReviewRequestCounter"), 0);
    Open(true);
    EXPECT_EQ(platform::PreferenceStore::Get().GetInt("ReviewRequestCounter"), 1);
}

// Sharing: the message always goes out; the picture only when it came whole over https.
struct ShareCase {
    const char* name;
    // The server the picture is requested from. With a plain http one no request is made at all.
    std::string serverBase;
    bool connected;
    bool succeeds;
    std::vector<std::uint8_t> body;
    // Whether an image request goes out. A missing connection stops it beforehand, while a failed
    // reply or an unusable body shows up only afterwards.
    bool requested;
    // Whether the shared message carries the picture. This also decides the file extension and
    // which status text the player sees.
    bool withImage;
};

class ShareFlow : public GameResultMenuTest, public ::testing::WithParamInterface<ShareCase> {};

// The run is always a won normal one, so the message is the same in each case and only the picture
// varies. A share must go out exactly once, even when fetching the picture fails.
TEST_P(ShareFlow, SharesTheTextAndAPictureOnlyWhenItIsSound) {
    const ShareCase& c = GetParam();
    UseRun(GameMode::normal);
    // A copy of settings that outlive the test. They are put back before the first ASSERT, because
    // a failed ASSERT leaves the function and would otherwise hand the changed server to later
    // tests.
    run_share::Settings saved = run_share::CurrentSettings();
    run_share::CurrentSettings().serverBase = c.serverBase;
    fakes.network->connected = c.connected;
    fakes.network->succeeds = c.succeeds;
    fakes.network->body = c.body;
    GameResultMenuController* menu = Open(true);
    h.Advance(1.2);
    // Created after the menu has opened, so the errors counted below come from sharing alone.
    LogCapture log;
    menu->Share();
    // The picture is fetched over a few frames, and the message goes out once its outcome is
    // known.
    h.StepFrames(10);
    run_share::CurrentSettings() = saved;

    ASSERT_EQ(fakes.calls.shares.size(), 1u);
    const auto& shared = fakes.calls.shares.front();
    EXPECT_NE(shared.text.find("I successfully completed an Adventure with the Scoundrel"),
              std::string::npos);
    EXPECT_EQ(fakes.calls.imageRequests.size(), c.requested ? 1u : 0u);
    EXPECT_EQ(!shared.image.empty(), c.withImage);
    EXPECT_EQ(shared.extension, c.withImage ? ".png" : "");
    if (!c.withImage) {
        EXPECT_GE(log.Count(platform::Log::Level::Error), 1)
            << "a share without its picture says why";
    }
    EXPECT_EQ(menu->shareStatusText->text,
              LocManager::GetText(c.withImage ? "gameresultmenu.sharedpicture"
                                              : "gameresultmenu.shared"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShareFlow,
    ::testing::Values(
        ShareCase{"PictureFetched", "https://tarnwick.example", true, true,
                  result_support::PngBytes(), true, true},
        ShareCase{"NoConnection", "https://tarnwick.example", false, true,
                  result_support::PngBytes(), false, false},
        ShareCase{"RequestFailed", "https://tarnwick.example", true, false, {}, true, false},
        ShareCase{"NotAPicture",
                  "https://tarnwick.example",
                  true,
                  true,
                  {'<', 'h', 't', 'm', 'l', '>'},
                  true,
                  false},
        ShareCase{"PictureTooLarge", "https://tarnwick.example", true, true,
                  [] {
                      // Begins as a proper picture and is then padded to one byte over the limit,
                      // so its size is the only reason left to reject it.
                      std::vector<std::uint8_t> big = result_support::PngBytes();
                      big.resize(ShareImageClient::maxImageBytes + 1);
                      return big;
                  }(),
                  true, false},
        ShareCase{"PlainHttpServerIsRefused", "http://tarnwick.example", true, true,
                  result_support::PngBytes(), false, false}),
    [](const ::testing::TestParamInfo<ShareCase>& param) { return std::string(param.param.name); });

// Closes a lost run and then checks where a won one would lead, by asking for the scene's name
// without opening a second menu.
TEST_F(GameResultMenuTest, ClosingAWonRunLeadsOnAndALostOneStopsItsMusic) {
    UseRun(GameMode::normal);
    GameResultMenuController* menu = Open(false);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // The music is started here by hand so that Close has something to stop.
    audio->PlayMusicEvent(AudioManager::MusicEvent::GameFailed);
    h.Advance(1.2);
    menu->Close();
    for (const auto& [music, volume] : audio->playingMusic) {
        EXPECT_NE(music, AudioManager::MusicEvent::GameFailed);
    }
    EXPECT_TRUE(front_door::AdvanceUntil(h, [] { return front_door::SceneIsUp("MainScene"); }));
    // The choice depends on what is registered: the end scene if there is one, otherwise the main
    // screen.
    EXPECT_EQ(GameResultMenuController::SceneAfterWin(),
              platform::SceneManager::Get().IsRegistered("EndScene") ? "EndScene" : "MainScene");
}

// Pictures of the two outcomes, for a look.
TEST_F(GameResultMenuTest, WonAndLostResultsAreDrawn) {
    UseRun(GameMode::normal);
    progress->AddScore(GameMode::normal, false, 12);
    progress->AddScore(GameMode::normal, true, 80);
    // Both outcomes use the same run. The two stored scores give the list rows of either kind in
    // addition to the run's own.
    for (const bool win : {true, false}) {
        GameResultMenuController* menu = Open(win);
        h.Advance(1.5);
        const auto path =
            Harness::OutputFolder() / (win ? "result-screen-won.png" : "result-screen-lost.png");
        ASSERT_TRUE(h.app().SaveScreenshot(path.string()));
        // Removes the first menu and steps frames for it to go, so that it does not show in the
        // second picture.
        platform::Destroy(menu);
        h.StepFrames(2);
    }
}

}  // namespace
