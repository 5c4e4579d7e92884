/*
 * Drives the leaderboard menu against two scripted back ends: a game service that holds each board
 * request until the test answers it, and a run details source with one canned reply per player id.
 * The fixture installs both once the main screen is up. A test then opens the menu, which asks for
 * the overall board by itself, answers that request and steps time until the rows and their
 * details have settled. Since the menu ignores a new request while a board is loading, the first
 * board has to be answered before another can be asked for.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/HighscoreMenuController.h"
#include "online/HighscoreResultItemController.h"
#include "online/RunDetailsFetcher.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"
#include "support/FakeGameServices.h"
#include "support/Harness.h"

namespace {

using namespace front_door;

// Boards that answer when the test says so.
class BoardServices : public testing_support::FakeGameServices {
public:
    std::vector<std::string> loaded;
    // Callbacks still to be answered, oldest first. Holding one back keeps the menu in its loading
    // state for as long as a test needs.
    std::vector<ScoresDone> waiting;
    void LoadTopScores(const std::string& leaderboardId, platform::LeaderboardCollection, int,
                       ScoresDone done) override {
        loaded.push_back(leaderboardId);
        waiting.push_back(std::move(done));
    }
    // Completes the oldest request. The callback leaves the list before it is called, so a
    // callback that asks for another board at once appends to a consistent list. With nothing
    // waiting, the ASSERT ends this helper but not the calling test.
    void Answer(bool success, std::vector<platform::LeaderboardEntry> rows) {
        ASSERT_FALSE(waiting.empty());
        ScoresDone done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(success, success ? "" : "refused", std::move(rows));
    }
};

// Run details by player id; players without an entry have none on the server.
class ScriptedRunDetails : public RunDetailsFetcher {
public:
    std::map<std::string, OnlineReply> replies;
    std::vector<std::string> asked;
    // The strings are taken by value, so they live in the coroutine across the wait, while reply
    // is the caller's and must outlive the routine. The wait of one frame makes the answer arrive
    // later than the question.
    platform::Routine CoGetHighscoreData(std::string playerID, std::string leaderboardType,
                                         OnlineReply& reply) override {
        asked.push_back(playerID + " " + leaderboardType);
        co_await platform::NextFrame{};
        const auto found = replies.find(playerID);
        // A player without an entry gets a request that succeeded with a body of RESULT_FAIL,
        // which is a different case from a request that failed.
        reply = found != replies.end() ? found->second : OnlineReply{true, "", "RESULT_FAIL"};
    }
};

// Scores fall by ten per row: i = 2 gives 980, "Player2" and the id "p2", which is the key for
// that player's scripted details.
std::vector<platform::LeaderboardEntry> Players(int count) {
    std::vector<platform::LeaderboardEntry> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({1000 - i * 10, "Player" + std::to_string(i), "p" + std::to_string(i)});
    }
    return rows;
}

class HighscoreMenu : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchToMainScreen(h);
        auto services = std::make_unique<BoardServices>();
        // The raw pointers are taken first because Install is given the unique_ptr; the tests
        // script and inspect the fakes through them.
        boards = services.get();
        platform::GameServices::Install(std::move(services));
        auto details = std::make_unique<ScriptedRunDetails>();
        runDetails = details.get();
        RunDetailsFetcher::Install(std::move(details));
    }
    // Runs before the fixture's members are destroyed, so both slots are emptied while the harness
    // still stands.
    void TearDown() override {
        platform::GameServices::Install(nullptr);
        RunDetailsFetcher::Install(nullptr);
    }

    HighscoreMenuController* Open() {
        auto* menu =
            platform::SceneManager::Get().sceneRoot().CreateChild<HighscoreMenuController>();
        menu->Display();
        // By the end of these frames the overall board has been requested but not answered, so the
        // menu is returned still showing "Loading...".
        h.StepFrames(3);
        return menu;
    }

    Harness h;
    BoardServices* boards = nullptr;
    ScriptedRunDetails* runDetails = nullptr;
};

TEST_F(HighscoreMenu, OpensOnTheOverallBoardAndShowsItsTopThirty) {
    HighscoreMenuController* menu = Open();
    EXPECT_EQ(menu->name, "HighscoreMenu");
    EXPECT_EQ(menu->headlineText->text, "Leaderboard");
    EXPECT_EQ(menu->errorText->text, "Loading...");
    ASSERT_EQ(boards->loaded.size(), 1u);
    EXPECT_EQ(menu->activeLeaderBoardType,
              HighscoreMenuController::LeaderBoardType::highscoreOverall);

    HighscoreData summary;
    summary.gold = 1000;
    summary.playerDeck.gold = 1000;
    // One completed tavern out of five is what the row later shows as "1/5".
    summary.taverns.taverns.resize(5);
    summary.taverns.taverns[0].tavernCompleted = true;
    runDetails->replies["p0"] = OnlineReply{true, "", summary.ToJsonText()};
    // The request succeeds but the body is no valid JSON: the closing brace is missing. This fails
    // in the reading, whereas p2 fails in the request and p3, having no entry, gets RESULT_FAIL.
    runDetails->replies["p1"] = OnlineReply{true, "", "{\"gold\": \"lots\""};
    runDetails->replies["p2"] = OnlineReply{false, "timed out", ""};
    auto rows = Players(35);
    // A display name can carry markup. The name as shown must hold no '<', while the score text
    // beside it does need its sprite tag.
    rows[3].displayName = "<b>Bold</b>";
    boards->Answer(true, rows);
    h.Advance(1.2);
    ASSERT_EQ(menu->resultItems.size(), 30u);
    EXPECT_FALSE(menu->errorText->activeSelf());
    EXPECT_EQ(menu->resultItems.front()->rankText->text, "1.");
    EXPECT_EQ(menu->resultItems.back()->rankText->text, "30.");
    EXPECT_NE(menu->resultItems[0]->scoreText->text.find("1000"), std::string::npos);
    EXPECT_NE(menu->resultItems[0]->scoreText->text.find("<sprite"), std::string::npos);
    EXPECT_EQ(menu->resultItems[3]->usernameText->text.find('<'), std::string::npos);
    // Run details: shown for the one that reads, none for the rest.
    EXPECT_TRUE(menu->resultItems[0]->equipmentButton->activeSelf());
    EXPECT_EQ(menu->resultItems[0]->tavernsText->text, "1/5");
    for (std::size_t i : {1u, 2u, 3u}) {
        // A row without details must still finish its lookup, so detailsDone is checked apart from
        // the hidden button.
        EXPECT_TRUE(menu->resultItems[i]->detailsDone) << i;
        EXPECT_FALSE(menu->resultItems[i]->equipmentButton->activeSelf()) << i;
    }
    EXPECT_EQ(runDetails->asked.front(), "p0 highscoreOverall");
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "highscore-menu.png").string()));
}

TEST_F(HighscoreMenu, BoardButtonsWaitForTheBoardOnItsWay) {
    HighscoreMenuController* menu = Open();
    // Still loading the overall board: another board is ignored.
    menu->RequestHighscore("highscoreMechanica");
    EXPECT_EQ(boards->loaded.size(), 1u);
    EXPECT_EQ(menu->headlineText->text, "Leaderboard");
    boards->Answer(true, Players(2));
    h.StepFrames(2);
    menu->RequestHighscore("highscoreMechanica");
    EXPECT_EQ(boards->loaded.size(), 2u);
    // No frame is stepped after the request, so the old rows have to be gone by the time the call
    // returns.
    EXPECT_TRUE(menu->resultItems.empty());
    EXPECT_EQ(menu->headlineText->text, "Leaderboard Mechanica");
    // A refused board says so and frees the buttons.
    boards->Answer(false, {});
    h.StepFrames(2);
    EXPECT_EQ(menu->errorText->text, "The leaderboard could not be loaded.");
    EXPECT_TRUE(menu->canRequestHighscores);
    // The buttons are free here, so it is the unknown name that stops the load and leaves the
    // count at two.
    menu->RequestHighscore("noSuchBoard");
    EXPECT_EQ(boards->loaded.size(), 2u);
    // An empty board says it is empty and frees them too.
    menu->RequestHighscore("highscoreCursedMode");
    boards->Answer(true, {});
    h.StepFrames(2);
    EXPECT_EQ(menu->errorText->text, "No scores yet.");
    EXPECT_TRUE(menu->canRequestHighscores);
}

TEST_F(HighscoreMenu, TheChallengeBoardShowsPlainLevels) {
    HighscoreMenuController* menu = Open();
    // The overall board is answered first, as the request for the challenge board would otherwise
    // be ignored.
    boards->Answer(true, Players(1));
    h.StepFrames(2);
    menu->RequestHighscore("highscoreChallengeMode");
    boards->Answer(true, {{17, "Endless", "e1"}});
    h.Advance(0.5);
    ASSERT_EQ(menu->resultItems.size(), 1u);
    // An exact match: a level is shown as bare digits, without the sprite that the overall board
    // puts in its score text.
    EXPECT_EQ(menu->resultItems[0]->scoreText->text, "17");
    EXPECT_FALSE(menu->resultItems[0]->tavernsText->activeSelf());
    EXPECT_FALSE(menu->resultItems[0]->goldText->activeSelf());
    EXPECT_EQ(runDetails->asked.back(), "e1 highscoreChallengeMode");
}

TEST_F(HighscoreMenu, HeadlinesNameTheBoard) {
    using Type = HighscoreMenuController::LeaderBoardType;
    // The overall board has no suffix; the others add a localised name, whose key can differ from
    // the enumerator, as "Rogue" does for highscoreScoundrel.
    EXPECT_EQ(HighscoreMenuController::Headline(Type::highscoreOverall), "Leaderboard");
    EXPECT_EQ(HighscoreMenuController::Headline(Type::highscoreCursedMode),
              "Leaderboard " + LocManager::GetText("button.cursemode"));
    EXPECT_EQ(HighscoreMenuController::Headline(Type::highscoreScoundrel),
              "Leaderboard " + LocManager::GetText("Rogue"));
}

}  // namespace
