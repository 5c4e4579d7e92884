// A submitted score's run details on their way to the local game server over the game's HTTP
// client: the form as sent, what the server then answers for the player's board, and nothing
// kept or sent again when there is no connection.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WeeklyServer.h"
#include "data/PersistentDataManager.h"
#include "data/SplashController.h"
#include "online/HighscoreAchievementManager.h"
#include "online/HttpOnlineTransport.h"
#include "online/InternetUtility.h"
#include "online/RunDetailsFetcher.h"
#include "platform/GameServices.h"
#include "platform/PreferenceStore.h"
#include "support/FakeGameServices.h"
#include "support/Harness.h"
#include "support/ServerSteps.h"

namespace {

using testing_support::FakeGameServices;
using testing_support::Harness;
using testing_support::LogCapture;
using weekly_server::WeeklyServer;

constexpr const char* kDetailsPath = "/Tarnwick/Highscore/UpdateHighscoreDataForPlayer.php";
// The note holds '&' and '=', which separate fields and values in a form body, so the summary
// arrives whole only if it was encoded.
constexpr const char* kSummary = R"({"gold":120,"isWin":true,"note":"a&b=c"})";

// Runs the game's real HTTP client against a server started for each test. The server comes up
// first, because its address is needed for the settings, and the signed-in player is installed
// before the scene loads.
class RunDetailsUpload : public ::testing::Test {
protected:
    void SetUp() override {
        weekly_server::Options options;
        options.version = std::string(SplashController::version);
        server = std::make_unique<WeeklyServer>(options);
        std::string problem;
        // Port 0 asks for any free port, so the address to use is read from server->base()
        // afterwards.
        ASSERT_TRUE(server->Start(0, problem)) << problem;
        auto owned = std::make_unique<FakeGameServices>();
        fake = owned.get();
        fake->signedIn = true;
        platform::GameServices::Install(std::move(owned));
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        boards = HighscoreAchievementManager::Instance();
        ASSERT_NE(boards, nullptr);
        online_settings::UseServer(server->base());
        // The transport is a shared instance passed by address, so TearDown just takes it out
        // again.
        online_transport::Install(&HttpOnlineTransport::Get());
    }
    void TearDown() override {
        online_transport::Install(nullptr);
        platform::GameServices::Uninstall();
    }

    // Replies come over a real connection, so the tests wait for a condition and not for a fixed
    // number of frames.
    bool StepUntil(const std::function<bool()>& condition) {
        return testing_support::StepUntilServed(h, condition);
    }
    // One upload of a rogue board's details, to its end.
    void UploadToItsEnd() {
        bool ended = false;
        // The lambda captures nothing and gets its state as arguments. A coroutine keeps its
        // parameters but not the closure, which is a temporary that is gone once the routine is
        // first suspended. The flag is a local of this function, so the wait must follow here.
        boards->StartRoutine(
            [](HighscoreAchievementManager& manager, bool& done) -> platform::Routine {
                co_await manager.CoUploadHighscoreData("p-1", "highscoreRogue", 10, kSummary);
                done = true;
            }(*boards, ended));
        ASSERT_TRUE(StepUntil([&] { return ended; }));
    }
    // Picks the uploads out of all that the server received, so that probes and fetches do not
    // count.
    std::vector<weekly_server::ReceivedRequest> DetailPosts() const {
        std::vector<weekly_server::ReceivedRequest> posts;
        for (auto& request : server->received()) {
            if (request.method == "POST" && request.path == kDetailsPath) {
                posts.push_back(request);
            }
        }
        return posts;
    }
    // What the game's run-details fetch now gets for the player's board.
    std::string StoredDetails(const std::string& player, const std::string& board) {
        OnlineReply reply;
        bool done = false;
        boards->StartRoutine([](std::string id, std::string type, OnlineReply& out,
                                bool& ended) -> platform::Routine {
            co_await RunDetailsFetcher::Get().CoGetHighscoreData(std::move(id), std::move(type),
                                                                 out);
            ended = true;
        }(player, board, reply, done));
        // EXPECT is used because ASSERT cannot return from a function that yields a value.
        EXPECT_TRUE(StepUntil([&] { return done; }));
        EXPECT_TRUE(reply.succeeded) << reply.error;
        return reply.body;
    }

    Harness h;
    std::unique_ptr<WeeklyServer> server;
    FakeGameServices* fake = nullptr;
    HighscoreAchievementManager* boards = nullptr;
};

TEST_F(RunDetailsUpload, ASubmittedScoreSendsItsDetailsInTheServersFormAndOrder) {
    LogCapture log;
    boards->SubmitScore(4321, kSummary,
                        HighscoreAchievementManager::LeaderBoardType::highscoreOverall, false);
    ASSERT_TRUE(StepUntil([&] { return !DetailPosts().empty(); }));
    // A few more frames give a second post the chance to show before the count is checked.
    h.StepFrames(5);

    const std::vector<weekly_server::ReceivedRequest> posts = DetailPosts();
    ASSERT_EQ(posts.size(), 1u);
    // A list of pairs and not a map, so that the order of the fields is compared as well.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"action", "update"},
        {"playerid", fake->player.playerId},
        {"leaderboardType", "highscoreOverall"},
        {"highscoreData", kSummary},
        {"totalScore", "4321"}};
    EXPECT_EQ(posts.front().fields, expected);
    EXPECT_EQ(posts.front().userAgent,
              "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:69.0) Gecko/20100101 Firefox/69.0");
    EXPECT_EQ(StoredDetails(fake->player.playerId, "highscoreOverall"), kSummary);
    // For a player without details the fetch itself succeeds, and it is the body that says there
    // are none.
    EXPECT_EQ(StoredDetails("someone-else", "highscoreOverall"), "RESULT_FAIL");
    // The server has the post before the game has read the reply, so the log line is waited for.
    ASSERT_TRUE(
        StepUntil([&] { return log.Contains("run details of highscoreOverall uploaded"); }));
    // The player's id must not appear in any line logged during the upload and the fetches.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(fake->player.playerId), std::string::npos) << line.text;
    }
}

TEST_F(RunDetailsUpload, WithoutAConnectionTheDetailsAreDroppedNotRetried) {
    server->SetRefusing(true);
    LogCapture log;
    UploadToItsEnd();
    EXPECT_TRUE(log.Contains("no internet"));
    server->SetRefusing(false);
    // The server accepts requests again during these 30 seconds, so a retry or a kept upload would
    // arrive and be counted.
    h.Advance(30);
    EXPECT_TRUE(DetailPosts().empty()) << "the probe failed, so nothing was posted or kept";
}

TEST_F(RunDetailsUpload, ATransportErrorIsLoggedAndEndsTheUpload) {
    // The probe asks elsewhere, so the server's refusal meets the post itself.
    online_settings::UseServer(server->base() + "/missing");
    // The probe gets an address that answers, so the connection check passes and it is the post
    // that fails. The log then reports details not uploaded, where the test above finds "no
    // internet".
    platform::PreferenceStore::Get().SetString(InternetUtility::probeAddressKey,
                                               server->base() + "/");
    LogCapture log;
    // This helper waits for the routine to finish, so it also checks that the error ends the
    // upload and does not leave it hanging.
    UploadToItsEnd();
    EXPECT_TRUE(log.Contains("run details of highscoreRogue not uploaded"));
}

}  // namespace
