/*
 * Runs the online side of the game against an in-memory fake of the platform services and checks
 * what reaches that fake, the preference store, the pending-score list and the alerts. The shared
 * fixture boots the start-up scene, takes pointers to the managers it created, and lets a test set
 * up local and cloud state before calling a manager. Service answers arrive over later frames, so
 * tests let frames or seconds pass between a call and its checks. Table-driven suites cover the
 * decisions with several inputs, and single tests cover sequences such as a replay, a restart or a
 * cloud question. The last table calls two functions on a finished run directly and needs no boot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "online/AndroidHighscoreManager.h"
#include "online/CharacterAchievementManager.h"
#include "online/CloudSaveManager.h"
#include "online/HighscoreAchievementManager.h"
#include "online/RunEndServices.h"
#include "platform/GameServices.h"
#include "platform/Json.h"
#include "platform/NativeAlert.h"
#include "platform/ObjectPool.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "run/GameController.h"
#include "shell/GameTemplates.h"
#include "shell/LoadManager.h"
#include "support/FakeGameServices.h"
#include "support/Harness.h"
#include "view/TavernQuestNotificationController.h"

namespace {

using Board = HighscoreAchievementManager::LeaderBoardType;
using Achievement = CharacterAchievement::CharacterAchievementType;
using testing_support::FakeGameServices;
using testing_support::Harness;

// The managers of the start-up on the fake services; the alerts shown are noted and answered
// with answerYes.
class GameServicesTest : public ::testing::Test {
protected:
    // Must run before anything else in a test, and again after a restart, because it fills the
    // manager pointers the helpers use. The fake and both preference flags are in place before the
    // scene loads, so the start-up already sees them. It returns nothing because gtest's ASSERT
    // macros need a void function, so the results go into the fixture's fields.
    void Boot(bool authBefore, bool autoConnectDisabled = false) {
        auto owned = std::make_unique<FakeGameServices>();
        // Ownership moves to GameServices on the next line, so the raw pointer is taken first. It
        // stays usable only until the services are uninstalled.
        fake = owned.get();
        platform::GameServices::Install(std::move(owned));
        // The presenter captures this, so it must not outlive the fixture; the destructor takes it
        // out again.
        platform::NativeAlert::SetPresenter([this](const std::string&, const std::string& message,
                                                   std::vector<platform::AlertButton> buttons) {
            alerts.push_back(message);
            // Only the first button is ever pressed, and only if it has an action. With answerYes
            // false an alert is noted and left unanswered.
            if (answerYes && !buttons.empty() && buttons.front().action) {
                buttons.front().action();
            }
        });
        auto& store = platform::PreferenceStore::Get();
        store.SetBool(HighscoreAchievementManager::authBeforeKey, authBefore);
        store.SetBool(HighscoreAchievementManager::autoConnectDisabledKey, autoConnectDisabled);
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        boards = HighscoreAchievementManager::Instance();
        cloud = CloudSaveManager::Instance();
        progress = PersistentDataManager::Instance();
        ASSERT_NE(boards, nullptr);
        ASSERT_NE(cloud, nullptr);
        ASSERT_NE(progress, nullptr);
    }
    // This body runs before the members are destroyed, so the presenter that points at the fixture
    // and the fake services are gone while the harness is still alive.
    ~GameServicesTest() override {
        platform::NativeAlert::SetPresenter({});
        platform::GameServices::Uninstall();
    }
    // Lets five frames pass so that answers of the fake services that are already under way can
    // arrive. It is too short for scene changes, for which the tests advance whole seconds.
    void Settle() { h.StepFrames(5); }
    // Returns the live list inside the progress data, so assigning to it replaces the pending
    // scores directly, without the rules of SaveSyncData.
    std::vector<HighscoreSynchData>& Pending() {
        return progress->generalSaveData.highscoreSynchData;
    }
    // Builds the text of a cloud save. The count is what gets compared with the local
    // totalGamesPlayed, and entry is the progress text that would be loaded. The two are
    // independent, so a test can pair a high count with a broken entry.
    std::string CloudText(std::int32_t count, std::string entry) {
        return platform::ToJsonText(CloudSaveState{"today", count, "1", std::move(entry)});
    }

    // Declared first and therefore destroyed last, after the fields that refer to what runs inside
    // it.
    Harness h;
    // Not owned. It dangles after Uninstall until the next Boot sets it.
    FakeGameServices* fake = nullptr;
    HighscoreAchievementManager* boards = nullptr;
    CloudSaveManager* cloud = nullptr;
    PersistentDataManager* progress = nullptr;
    // Collects over the whole test; a second Boot does not clear it.
    std::vector<std::string> alerts;
    // Read when an alert is shown, not when the presenter is installed, so a test may set it after
    // Boot.
    bool answerYes = false;
};

// ----- pending scores -----

struct SyncCase {
    const char* name;
    // Each record holds the board's name, the score as text and the accompanying text, in that
    // order. Since the score is text, it can also be unreadable as a number.
    std::vector<HighscoreSynchData> pendingBefore;
    std::int32_t newScore;
    std::vector<HighscoreSynchData> pendingAfter;
};

class SaveSyncDataTable : public GameServicesTest,
                          public ::testing::WithParamInterface<SyncCase> {};

// Each case saves one new score for the overall board on top of a given list. The whole list is
// compared, so a duplicate, a changed order or a lost record of another board would show.
TEST_P(SaveSyncDataTable, KeepsOneScorePerBoardTheHigherOne) {
    Boot(false);
    Pending() = GetParam().pendingBefore;
    boards->SaveSyncData(GetParam().newScore, "new", Board::highscoreOverall);
    EXPECT_EQ(Pending(), GetParam().pendingAfter);
}

// With 10 kept, a new 12 replaces it, an 8 is dropped, and another 10 replaces it too, so the
// later text wins a tie. A kept score of "x" cannot be read as a number and loses even to 1. A
// record of another board stays and the new one is added behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveSyncDataTable,
    ::testing::Values(SyncCase{"first", {}, 10, {{"highscoreOverall", "10", "new"}}},
                      SyncCase{"higher_replaces",
                               {{"highscoreOverall", "10", "old"}},
                               12,
                               {{"highscoreOverall", "12", "new"}}},
                      SyncCase{"lower_dropped",
                               {{"highscoreOverall", "10", "old"}},
                               8,
                               {{"highscoreOverall", "10", "old"}}},
                      SyncCase{"equal_replaces",
                               {{"highscoreOverall", "10", "old"}},
                               10,
                               {{"highscoreOverall", "10", "new"}}},
                      SyncCase{
                          "other_board_kept",
                          {{"highscoreScoundrel", "3", "old"}},
                          5,
                          {{"highscoreScoundrel", "3", "old"}, {"highscoreOverall", "5", "new"}}},
                      SyncCase{"unreadable_kept_score_loses",
                               {{"highscoreOverall", "x", "old"}},
                               1,
                               {{"highscoreOverall", "1", "new"}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Follows two scores from a failed submission through a failed replay to a successful one. A
// record may leave the list only on success, or a score would be lost while the service is
// failing.
TEST_F(GameServicesTest, ReplayRemovesEachBoardOnlyWhenItsOwnSubmissionSucceeds) {
    Boot(false);
    fake->signedIn = true;
    fake->fail.submitScore = true;
    boards->SubmitScore(20, "a", Board::highscoreOverall, false);
    boards->SubmitScore(4, "b", Board::highscoreMechanica, false);
    Settle();
    // Everything below relies on both scores being queued, so the test stops here otherwise.
    ASSERT_EQ(Pending().size(), 2u);

    // A replay that fails is not queued a second time.
    boards->SynchHighscores();
    Settle();
    EXPECT_EQ(Pending().size(), 2u);

    fake->fail.submitScore = false;
    boards->SynchHighscores();
    Settle();
    EXPECT_TRUE(Pending().empty());
    // Exactly two entries, although each score was tried three times: the failed attempts do not
    // count as submitted. The first entry also shows that the replay keeps the order of the list.
    ASSERT_EQ(fake->submitted.size(), 2u);
    EXPECT_EQ(fake->submitted[0].leaderboardId, boards->leaderBoardIDhighscoreOverall);
    EXPECT_EQ(fake->submitted[0].score, 20);
}

TEST_F(GameServicesTest, AHigherScoreKeptDuringAReplayStaysPending) {
    Boot(false);
    fake->signedIn = true;
    Pending() = {{"highscoreOverall", "5", "old"}};
    boards->SynchHighscores();
    // Saved before any frame passes, so the replay of 5 is still unanswered. When its success
    // arrives during Settle, it must not remove the record that now holds 9; removing by board
    // name alone would lose the better score.
    boards->SaveSyncData(9, "newer", Board::highscoreOverall);
    Settle();
    EXPECT_EQ(Pending(), (std::vector<HighscoreSynchData>{{"highscoreOverall", "9", "newer"}}));
}

struct GateCase {
    const char* name;
    bool authBefore;
    bool autoConnectDisabled;
    bool signInFails;
    // Expected number of sign-ins with a dialog, including those that fail.
    int interactiveSignIns;
    // Expected outcome. It also fixes the pending list, since a score that was not submitted has
    // to be kept.
    bool submitted;
};

class SubmitGate : public GameServicesTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SubmitGate, SignsInOnlyForAPlayerWhoSignedInBefore) {
    const GateCase& c = GetParam();
    // Boots as a player who never signed in, so the start-up makes no sign-in of its own that
    // would disturb the count. The flags of the case are set afterwards and take effect at the
    // submission.
    Boot(false);
    auto& store = platform::PreferenceStore::Get();
    store.SetBool(HighscoreAchievementManager::authBeforeKey, c.authBefore);
    store.SetBool(HighscoreAchievementManager::autoConnectDisabledKey, c.autoConnectDisabled);
    fake->fail.interactiveSignIn = c.signInFails;
    boards->SubmitScore(11, "run", Board::highscoreCursedMode, false);
    Settle();
    EXPECT_EQ(fake->interactiveSignIns, c.interactiveSignIns);
    EXPECT_EQ(!fake->submitted.empty(), c.submitted);
    // The score ends up in exactly one place: submitted with nothing pending, or pending once.
    // This also holds when no sign-in was tried.
    EXPECT_EQ(Pending().size(), c.submitted ? 0u : 1u);
}

// A dialog appears only with authBefore set and autoConnectDisabled not set. In the last case it
// is tried once and fails, so the score is kept and there is no second try.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubmitGate,
    ::testing::Values(GateCase{"never_signed_in", false, false, false, 0, false},
                      GateCase{"signed_out", true, true, false, 0, false},
                      GateCase{"signs_in_and_submits", true, false, false, 1, true},
                      GateCase{"sign_in_fails", true, false, true, 1, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Uses two program runs: the first only writes a pending score to the stored progress, the second
// must find it, sign in silently and submit it without any call from the test.
TEST_F(GameServicesTest, StartSignInReplaysPendingScoresAndTellsTheCloud) {
    // The scores a closed program left pending.
    {
        Boot(false);
        Pending() = {{"highscoreOverall", "7", "x"}};
        // The list was changed only in memory; without this save the restart would lose it.
        progress->Save(false, false);
    }
    h.Restart();
    // The first run's fake has to go before Boot installs a new one. The manager pointers also
    // belong to the run that ended, and Boot fetches them afresh.
    platform::GameServices::Uninstall();
    fake = nullptr;
    Boot(true);
    Settle();
    EXPECT_EQ(fake->silentSignIns, 1);
    // The cloud manager learns of the sign-in too, which allows its check at the end of a run.
    EXPECT_TRUE(cloud->isInit);
    ASSERT_EQ(fake->submitted.size(), 1u);
    EXPECT_EQ(fake->submitted[0].score, 7);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(GameServicesTest, NoSignInAtStartBeforeTheFirstOne) {
    Boot(false);
    Settle();
    // The sum covers both kinds of sign-in, so neither a silent one nor a dialog may happen.
    EXPECT_EQ(fake->silentSignIns + fake->interactiveSignIns, 0);
    EXPECT_FALSE(cloud->isInit);
}

// ----- platform achievements -----

TEST_F(GameServicesTest, AchievementsUnlockOnlyForASignedInPlayerAndOnlyOnce) {
    Boot(false);
    const std::string win(HighscoreAchievementManager::ConfiguredAchievementIds()[0]);
    const std::string weekly(HighscoreAchievementManager::ConfiguredAchievementIds()[8]);
    // The game win is already unlocked on the platform and must cause no request, while the hidden
    // weekly one must cause one. Entries 0 and 8 of the configured ids belong to WinAGame and
    // WinAWeeklyGame.
    fake->achievements[win] = platform::AchievementState::Unlocked;
    fake->achievements[weekly] = platform::AchievementState::Hidden;

    boards->ReportAchievement(HighscoreAchievementManager::AchievementType::WinAWeeklyGame);
    Settle();
    EXPECT_TRUE(fake->unlockRequests.empty()) << "nobody signed in: not kept for later";

    fake->signedIn = true;
    boards->ReportAchievement(HighscoreAchievementManager::AchievementType::WinAGame);
    boards->ReportAchievement(HighscoreAchievementManager::AchievementType::WinAWeeklyGame);
    Settle();
    // Exactly one weekly request, although it was reported twice: the report made before the
    // sign-in was dropped and not queued, unlike a score.
    EXPECT_EQ(fake->unlockRequests, std::vector<std::string>{weekly});
}

TEST_F(GameServicesTest, NoAchievementIsReportedInTheTutorial) {
    Boot(false);
    // Signed in, so that a missing sign-in cannot be the reason why nothing is requested.
    fake->signedIn = true;
    // A controller placed in the scene is enough for the manager to notice the tutorial; no run
    // has to be started.
    auto* game = platform::SceneManager::Get().sceneRoot().CreateChild<GameController>();
    game->isTutorial = true;
    boards->ReportAchievement(HighscoreAchievementManager::AchievementType::WinAGame);
    Settle();
    EXPECT_TRUE(fake->unlockRequests.empty());
}

// ----- the leaderboard popup -----

struct PopupCase {
    const char* name;
    bool silentFails;
    bool interactiveFails;
    // Expected board names passed to RequestHighscore, in order. An empty list also means that the
    // case ends without a sign-in.
    std::vector<std::string> asked;
    std::vector<std::string> errors;
};

class PopupSignIn : public GameServicesTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupSignIn, LoadsTheOverallBoardOnceSignedIn) {
    const PopupCase& c = GetParam();
    // Starts with automatic connection disabled and no earlier sign-in, so a successful case has
    // to change both flags and a refused one must leave both alone.
    Boot(false, true);
    fake->fail.silentSignIn = c.silentFails;
    fake->fail.interactiveSignIn = c.interactiveFails;
    std::vector<std::string> asked;
    std::vector<std::string> errors;
    auto* popup =
        platform::SceneManager::Get().persistentRoot().CreateChild<AndroidHighscoreManager>();
    // The handlers are set before Init, which starts the sign-in. They capture locals of the test
    // by reference, so these must live until Settle is done.
    popup->menu.RequestHighscore = [&](const std::string& board) { asked.push_back(board); };
    popup->menu.DisplayErrorText = [&](const std::string& text) { errors.push_back(text); };
    popup->Init();
    Settle();
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(errors, c.errors);
    auto& store = platform::PreferenceStore::Get();
    const bool signedIn = !c.asked.empty();
    EXPECT_EQ(store.GetBool(HighscoreAchievementManager::authBeforeKey), signedIn);
    EXPECT_EQ(store.GetBool(HighscoreAchievementManager::autoConnectDisabledKey), !signedIn);
}

// Silent sign-in comes first; if it fails the player is asked. Only when both fail does the popup
// show "authFailed", and then it requests no board.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupSignIn,
    ::testing::Values(PopupCase{"silent", false, false, {"highscoreOverall"}, {}},
                      PopupCase{"asking", true, false, {"highscoreOverall"}, {}},
                      PopupCase{"refused", true, true, {}, {"authFailed"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameServicesTest, PopupBoardLoadFailureLetsThePlayerAskAgain) {
    Boot(false);
    auto* popup =
        platform::SceneManager::Get().persistentRoot().CreateChild<AndroidHighscoreManager>();
    bool canRequest = false;
    // One old entry, so that an empty list afterwards proves the loaded board replaced it.
    std::vector<platform::LeaderboardEntry> scores{{1, "old", "x"}};
    std::vector<std::string> errors;
    int shown = 0;
    // The popup writes through these pointers into the test's locals, which therefore have to
    // outlive the load.
    popup->menu.canRequestHighscores = &canRequest;
    popup->menu.currentScores = &scores;
    popup->menu.DisplayErrorText = [&](const std::string& text) { errors.push_back(text); };
    popup->menu.DisplayHighscore = [&] { ++shown; };
    popup->RequestHighscores("board", AndroidHighscoreManager::LeaderBoardReach::global);
    Settle();
    EXPECT_TRUE(scores.empty()) << "the fake's board is empty";
    // A board without entries still counts as loaded: it is displayed once and gives no error.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(errors.empty());
}

// ----- cloud copy -----

struct CloudCase {
    const char* name;
    // A saved game under another name, which must not be mistaken for the game's own copy.
    bool hasOtherSave;
    bool hasCloudSave;
    // Games played according to the cloud copy, compared with the local 5. It has no effect when
    // hasCloudSave is false.
    std::int32_t cloudCount;
    bool expectUpload;
    bool expectQuestion;
};

class CloudDecision : public GameServicesTest, public ::testing::WithParamInterface<CloudCase> {};

// The sign-in compares the local count with the one in the cloud and does one of three things:
// upload, ask, or nothing. The upload needs no consent, but loading replaces local progress and so
// needs the player's answer.
TEST_P(CloudDecision, SignInUploadsANewerLocalEntryAndAsksForANewerCloudCopy) {
    const CloudCase& c = GetParam();
    Boot(false);
    fake->signedIn = true;
    progress->generalSaveData.totalGamesPlayed = 5;
    progress->Save(false, false);
    const std::string entry = platform::PreferenceStore::Get().GetString("persistenData");
    if (c.hasOtherSave) {
        fake->savedGames["SomethingElse"] = "{}";
    }
    if (c.hasCloudSave) {
        fake->savedGames["TarnwickCloudSave"] = CloudText(c.cloudCount, entry);
    }
    // The question is shown only on the main screen, so that scene is loaded before the sign-in is
    // announced.
    LoadManager::Instance()->LoadScene("MainScene", 350);
    h.Advance(2);
    cloud->OnPlayerConnected();
    h.Advance(2);
    EXPECT_EQ(fake->commits, c.expectUpload ? 1 : 0);
    EXPECT_EQ(alerts.size(), c.expectQuestion ? 1u : 0u);

    // The question comes once in a program run, also after a second sign-in.
    cloud->OnPlayerConnected();
    h.Advance(2);
    EXPECT_LE(alerts.size(), 1u);
}

// Against the local 5, a cloud count of 3 leads to an upload, 5 to nothing and 8 to a question.
// With no saved games at all the local entry is uploaded, but a list holding only foreign saves
// leads to nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudDecision,
    ::testing::Values(CloudCase{"no_saved_games_uploads", false, false, 0, true, false},
                      CloudCase{"only_other_saves_nothing", true, false, 0, false, false},
                      CloudCase{"local_newer_uploads", false, true, 3, true, false},
                      CloudCase{"equal_nothing", false, true, 5, false, false},
                      CloudCase{"cloud_newer_asks", false, true, 8, false, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameServicesTest, QuestionWaitsForTheMainScreen) {
    Boot(false);
    fake->signedIn = true;
    fake->savedGames["TarnwickCloudSave"] =
        CloudText(9, platform::PreferenceStore::Get().GetString("persistenData"));
    LoadManager::Instance()->LoadScene("LibraryScene", 350);
    h.Advance(2);
    // Makes sure the next check really runs on another screen; otherwise a missing alert would say
    // nothing about waiting.
    ASSERT_EQ(LoadManager::Instance()->GetCurrentScene(), "LibraryScene");
    cloud->OnPlayerConnected();
    h.Advance(3);
    EXPECT_TRUE(alerts.empty());
    // No second sign-in is announced here: the question held back earlier must appear by itself
    // once the main screen is there.
    LoadManager::Instance()->LoadScene("MainScene", 350);
    h.Advance(3);
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(GameServicesTest, AQuestionThatCouldNotBeShownIsAskedAgain) {
    Boot(false);
    // Has to follow Boot, which installs the fixture's presenter.
    platform::NativeAlert::SetPresenter({});
    fake->signedIn = true;
    fake->savedGames["TarnwickCloudSave"] =
        CloudText(9, platform::PreferenceStore::Get().GetString("persistenData"));
    LoadManager::Instance()->LoadScene("MainScene", 350);
    h.Advance(2);
    cloud->OnPlayerConnected();
    h.Advance(3);
    // The flag is used up only by a question that was really shown. Cleared here, it would keep
    // the player from being asked again in this run.
    EXPECT_TRUE(cloud->canRequestCloudLoad) << "no window, so no dialog";
}

TEST_F(GameServicesTest, RunEndCheckOnlyUploadsAndNeverBeforeASignIn) {
    Boot(false);
    // The fake reports a signed-in player, but the cloud manager has not been told, so isInit is
    // still false and the first check must do nothing.
    fake->signedIn = true;
    progress->generalSaveData.totalGamesPlayed = 4;
    fake->savedGames["TarnwickCloudSave"] = CloudText(2, "{}");
    cloud->SaveCurrentSaveWithProgressCheck();
    Settle();
    EXPECT_EQ(fake->commits, 0) << "before the first sign-in of the program run";

    // Set by hand instead of through OnPlayerConnected, which would make its own comparison and
    // could upload or ask. The commit below then comes from the run-end check alone: 4 games here
    // against 2 in the cloud.
    cloud->isInit = true;
    cloud->SaveCurrentSaveWithProgressCheck();
    h.Advance(1);
    EXPECT_EQ(fake->commits, 1);

    fake->savedGames["TarnwickCloudSave"] = CloudText(50, "{}");
    // On the main screen a question could be shown, so its absence is due to the run-end check and
    // not to the scene.
    LoadManager::Instance()->LoadScene("MainScene", 350);
    h.Advance(2);
    cloud->SaveCurrentSaveWithProgressCheck();
    h.Advance(3);
    // Still the one commit from before: with 50 games in the cloud against 4 here, the check must
    // not write over the newer copy.
    EXPECT_EQ(fake->commits, 1);
    EXPECT_TRUE(alerts.empty()) << "a run's end never offers the cloud copy";
}

TEST_F(GameServicesTest, AcceptedCloudCopyReplacesProgressAndKeepsTheLocalOneAside) {
    Boot(false);
    fake->signedIn = true;
    answerYes = true;
    auto& store = platform::PreferenceStore::Get();
    // The copy of another device: a progress entry with 9 taverns started.
    progress->generalSaveData.totalGamesPlayed = 9;
    progress->Save(false, false);
    const std::string otherDevice = store.GetString("persistenData");
    progress->generalSaveData.totalGamesPlayed = 2;
    progress->Save(false, false);
    const std::string local = store.GetString("persistenData");
    fake->savedGames["TarnwickCloudSave"] = CloudText(9, otherDevice);

    LoadManager::Instance()->LoadScene("MainScene", 350);
    h.Advance(2);
    cloud->OnPlayerConnected();
    h.Advance(4);
    ASSERT_EQ(alerts.size(), 1u);
    // Fetched anew through Instance(), so the check does not depend on the pointer from Boot
    // surviving the load.
    EXPECT_EQ(PersistentDataManager::Instance()->generalSaveData.totalGamesPlayed, 9);
    // The replaced progress is kept as the exact text that was stored before, so it could be
    // brought back.
    EXPECT_EQ(store.GetString(CloudSaveManager::localBackupKey), local);
    // After an accepted copy the manager may ask again.
    EXPECT_TRUE(cloud->canRequestCloudLoad);
}

struct DamagedCase {
    const char* name;
    std::string entry;
};

class DamagedCloudCopy : public GameServicesTest,
                         public ::testing::WithParamInterface<DamagedCase> {};

// The cloud state itself is readable and claims 9 games against the local 2, so the manager wants
// to offer it. Only the progress text inside is broken, and that must be found before any local
// data is touched.
TEST_P(DamagedCloudCopy, IsRefusedWithAMessageAndNothingIsLost) {
    Boot(false);
    fake->signedIn = true;
    // Presses the first button of whatever alert comes, so the test also shows that accepting
    // cannot load the damaged entry.
    answerYes = true;
    auto& store = platform::PreferenceStore::Get();
    progress->generalSaveData.totalGamesPlayed = 2;
    progress->Save(false, false);
    const std::string local = store.GetString("persistenData");
    fake->savedGames["TarnwickCloudSave"] = CloudText(9, GetParam().entry);
    const std::string cloudBefore = fake->savedGames["TarnwickCloudSave"];

    LoadManager::Instance()->LoadScene("MainScene", 350);
    h.Advance(2);
    cloud->OnPlayerConnected();
    h.Advance(4);
    // One alert only: the message about the damage takes the place of the question.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("damaged"), std::string::npos) << alerts[0];
    EXPECT_EQ(store.GetString("persistenData"), local);
    EXPECT_EQ(PersistentDataManager::Instance()->generalSaveData.totalGamesPlayed, 2);
    // The damaged copy stays as it was, so the smaller local progress does not replace it either.
    EXPECT_EQ(fake->savedGames["TarnwickCloudSave"], cloudBefore) << "not written over";

    // Loading it on purpose is refused too.
    cloud->LoadCloudSave();
    EXPECT_EQ(store.GetString("persistenData"), local);
}

// The entries fail at different depths: text that breaks off, an array in place of an object, an
// object without the general record, and a record whose count is the word "many". That record is
// itself JSON text inside a string, hence the double escaping.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCloudCopy,
    ::testing::Values(DamagedCase{"empty", ""}, DamagedCase{"cut_off", "{\"generalSaveDataDa"},
                      DamagedCase{"not_an_object", "[1,2]"},
                      DamagedCase{"no_general_record", "{\"unlocksData\":null}"},
                      DamagedCase{"damaged_record",
                                  "{\"generalSaveDataData\":\"{\\\"totalGamesPlayed\\\":"
                                  "\\\"many\\\"}\"}"}),
    [](const auto& param) { return std::string(param.param.name); });

// Here the outer cloud state is broken, so there is no count to compare with the local 5. The
// manager must not treat this like a missing copy, which would lead to an upload and destroy
// whatever is there.
TEST_F(GameServicesTest, UnreadableCloudStateIsNeitherLoadedNorOverwritten) {
    Boot(false);
    fake->signedIn = true;
    progress->generalSaveData.totalGamesPlayed = 5;
    fake->savedGames["TarnwickCloudSave"] = "not json";
    cloud->OnPlayerConnected();
    h.Advance(2);
    EXPECT_EQ(fake->commits, 0);
    EXPECT_EQ(fake->savedGames["TarnwickCloudSave"], "not json");
}

// ----- character achievements -----

struct ConditionCase {
    const char* name;
    // The order matters, since the cases fill these by position. Apart from streak, which goes
    // into the progress data, they are counters of the achievement manager for one run.
    std::int32_t bosses, quests, treasures, items, gold, streak;
    bool weekly;
    // Expected in the order in which they are completed, because the vectors are compared element
    // by element.
    std::vector<Achievement> completed;
};

class AchievementConditions : public GameServicesTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AchievementConditions, CompleteWhatTheWonRunMet) {
    const ConditionCase& c = GetParam();
    Boot(false);
    CharacterAchievementManager* manager = CharacterAchievementManager::Instance();
    ASSERT_NE(manager, nullptr);
    // A stored achievement is not tested again, so the list must be empty for each condition to be
    // judged afresh.
    progress->unlocks.characterAchievements.clear();
    progress->generalSaveData.winStreakAmount = c.streak;
    progress->currentGameMode =
        c.weekly ? GameController::GameMode::weekly : GameController::GameMode::normal;
    manager->amountOfBossesDefeated = c.bosses;
    manager->amountOfQuestsFinished = c.quests;
    manager->amountOfTreasuresUnlocked = c.treasures;
    manager->amountOfItemsEquiped = c.items;
    manager->goldScore = c.gold;
    manager->CheckCharacterAchievements();
    std::vector<Achievement> completed;
    for (const CharacterAchievement& done : progress->unlocks.characterAchievements) {
        completed.push_back(done.characterAchievementType);
    }
    EXPECT_EQ(completed, c.completed);
}

// The numbers sit on both sides of each limit: 24 gold is too little and 25 is enough, a streak of
// 2 fails and 3 passes. Six bosses with five quests miss the achievement for all bosses, which
// wants exactly five, yet complete the combined one. WinAGame comes with every case, as the check
// assumes a won run.
INSTANTIATE_TEST_SUITE_P(
    Cases, AchievementConditions,
    ::testing::Values(
        ConditionCase{"plain_win", 0, 0, 0, 0, 0, 1, false, {Achievement::WinAGame}},
        ConditionCase{
            "all_five",
            5,
            5,
            5,
            0,
            0,
            1,
            false,
            {Achievement::WinAGame, Achievement::WinAGameAndLootAllTreasures,
             Achievement::WinAGameAndFinishAllQuests, Achievement::WinAGameAndDefeatAllBosses,
             Achievement::WinAGameAndFinishAllQuestsAndDefeatAllBosses}},
        ConditionCase{"four_bosses_five_quests",
                      4,
                      5,
                      0,
                      0,
                      0,
                      1,
                      false,
                      {Achievement::WinAGame, Achievement::WinAGameAndFinishAllQuests}},
        ConditionCase{"six_bosses_not_exactly_five",
                      6,
                      5,
                      0,
                      0,
                      0,
                      1,
                      false,
                      {Achievement::WinAGame, Achievement::WinAGameAndFinishAllQuests,
                       Achievement::WinAGameAndFinishAllQuestsAndDefeatAllBosses}},
        ConditionCase{"gold_24", 0, 0, 0, 0, 24, 1, false, {Achievement::WinAGame}},
        ConditionCase{"gold_25",
                      0,
                      0,
                      0,
                      0,
                      25,
                      1,
                      false,
                      {Achievement::WinAGame, Achievement::WinAGameAndScore25Gold}},
        ConditionCase{"five_items",
                      0,
                      0,
                      0,
                      5,
                      0,
                      1,
                      false,
                      {Achievement::WinAGame, Achievement::WinAGameAndEquip5Items}},
        ConditionCase{"streak_2", 0, 0, 0, 0, 0, 2, false, {Achievement::WinAGame}},
        ConditionCase{
            "streak_3", 0, 0, 0, 0, 0, 3, false, {Achievement::WinAGame, Achievement::Win3Games}},
        ConditionCase{"weekly",
                      0,
                      0,
                      0,
                      0,
                      0,
                      1,
                      true,
                      {Achievement::WinAGame, Achievement::WinAWeeklyGame}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameServicesTest, StoredAchievementIsNeitherTestedNorReportedAgain) {
    Boot(false);
    fake->signedIn = true;
    CharacterAchievementManager* manager = CharacterAchievementManager::Instance();
    // A default record counts as WinAGame, the one achievement a plain win completes, so the check
    // finds nothing new to store, report or announce.
    progress->unlocks.characterAchievements = {CharacterAchievement{}};
    manager->CheckCharacterAchievements();
    Settle();
    EXPECT_EQ(progress->unlocks.characterAchievements.size(), 1u);
    EXPECT_TRUE(fake->unlockRequests.empty());
    EXPECT_TRUE(manager->characterAchievementNotification.empty());
}

TEST_F(GameServicesTest, CompletionsAreReportedStoredAndAnnouncedOneAfterAnother) {
    Boot(false);
    fake->signedIn = true;
    // Every configured achievement is known to the fake and still locked, so each completion can
    // lead to an unlock request.
    for (std::string_view id : HighscoreAchievementManager::ConfiguredAchievementIds()) {
        fake->achievements[std::string(id)] = platform::AchievementState::Revealed;
    }
    // The banners are spawned from this pool, so their templates have to be registered before the
    // first one is due.
    RegisterGameTemplates(platform::ObjectPool::Get("Game"));
    CharacterAchievementManager* manager = CharacterAchievementManager::Instance();
    progress->unlocks.characterAchievements.clear();
    // 30 gold is over the limit of 25, so the win and the gold achievement complete together and
    // two banners have to queue.
    manager->goldScore = 30;
    manager->CheckCharacterAchievements();
    ASSERT_EQ(manager->characterAchievementNotification.size(), 2u);
    h.StepFrames(1);
    auto& pool = platform::ObjectPool::Get("Game");
    EXPECT_EQ(pool.CountSpawned("TavernQuestNotification"), 1) << "one banner at a time";
    h.Advance(1.5);
    const auto file = Harness::OutputFolder() / "achievement-banner.png";
    EXPECT_TRUE(h.app().SaveScreenshot(file.string()));
    // About five and a half seconds have passed by now, enough for the first banner to finish and
    // leave the queue. Five more let the second one finish as well.
    h.Advance(4);
    EXPECT_EQ(manager->characterAchievementNotification.size(), 1u) << "the second one now";
    h.Advance(5);
    EXPECT_TRUE(manager->characterAchievementNotification.empty());
    EXPECT_EQ(fake->unlockRequests,
              (std::vector<std::string>{
                  std::string(HighscoreAchievementManager::ConfiguredAchievementIds()[0]),
                  std::string(HighscoreAchievementManager::ConfiguredAchievementIds()[6])}));

    // Stored with the progress: a restart keeps them.
    h.Restart();
    platform::GameServices::Uninstall();
    Boot(false);
    EXPECT_EQ(PersistentDataManager::Instance()->unlocks.characterAchievements.size(), 2u);
}

// ----- what a finished run submits -----

struct RunCase {
    const char* name;
    // Filled by position in the cases: the mode, whether the run was won, three flags, the
    // character and the score.
    RunEndServices::FinishedRun run;
    std::vector<RunEndServices::Submission> submissions;
    bool checksAchievements;
};

// Has no part in the fixture above: the functions tested take a finished run and return a result,
// so no scene or service is needed.
class FinishedRunTable : public ::testing::TestWithParam<RunCase> {};

TEST_P(FinishedRunTable, SubmitsToTheRunsBoards) {
    EXPECT_EQ(RunEndServices::ScoresToSubmit(GetParam().run), GetParam().submissions);
    EXPECT_EQ(RunEndServices::ChecksAchievements(GetParam().run), GetParam().checksAchievements);
}

using Mode = GameController::GameMode;
using Name = Character::CharacterName;
// A normal win sends its score to the overall board and the character's own, so a FlameMage with
// 14 gives two submissions. The same win submits nothing if restarted, if it is the first game or
// if the talisman flag is set, while the weekly win counts although restarted. A cursed win goes
// to its own board only. The endless run submits even when lost, but checks no achievements.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinishedRunTable,
    ::testing::Values(
        RunCase{"normal_win",
                {Mode::normal, true, true, false, false, Name::FlameMage, 14},
                {{Board::highscoreOverall, 14}, {Board::highscorePyromancer, 14}},
                true},
        RunCase{
            "normal_restarted", {Mode::normal, true, true, true, false, Name::Rogue, 9}, {}, false},
        RunCase{"first_game", {Mode::normal, true, false, false, false, Name::Rogue, 9}, {}, false},
        RunCase{
            "normal_loss", {Mode::normal, false, true, false, false, Name::Rogue, 9}, {}, false},
        RunCase{"weekly_win",
                {Mode::weekly, true, true, true, false, Name::Necromancer, 3},
                {{Board::highscoreOverall, 3}, {Board::highscoreNecromancer, 3}},
                true},
        RunCase{"cursed_win",
                {Mode::cursed, true, true, false, false, Name::Rogue, 6},
                {{Board::highscoreCursedMode, 6}},
                true},
        RunCase{"endless_loss",
                {Mode::endless, false, false, false, false, Name::Rogue, 4},
                {{Board::highscoreChallengeMode, 4}},
                false},
        RunCase{"talisman", {Mode::normal, true, true, false, true, Name::Rogue, 9}, {}, false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
