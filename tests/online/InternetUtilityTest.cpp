// The shared network services: the probe, the server time in the device's time zone and the
// player id, against a scripted network on the virtual clock.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "online/InternetUtility.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "support/Harness.h"
#include "support/ScriptedNetwork.h"

namespace {

// The scripted replies are filed under these addresses, and the expected request lists are built
// from the same strings.
constexpr const char* kProbe = "https://probe.example/";
constexpr const char* kServer = "https://server.example";

using testing_support::ScriptedNetwork;

// Loads the splash scene so that the saved progress exists, then adds a utility whose transport,
// addresses and time zone are all set by the test. An address without a scripted reply counts as a
// failed request, so a test is offline until it calls Online().
class InternetUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
        ASSERT_NE(progress, nullptr);
        utility = platform::SceneManager::Get().sceneRoot().CreateChild<InternetUtility>();
        utility->transport = &network;
        utility->probeUrl = kProbe;
        utility->serverBaseUrl = kServer;
        // The offset is in seconds, here five hours behind UTC. Being fixed, it makes the expected
        // local times independent of the machine that runs the test.
        utility->zone = [](std::int64_t) { return -5 * 3600; };
    }

    void Online() { network.Answer(kProbe, "<html>anything</html>"); }

    // Runs a date request as its callers do, to its end.
    void RequestDate() {
        // The flag is raised before the routine starts because the loop below waits for it to
        // fall; left down, the loop could end before any reply had come.
        utility->isRequestingDate = true;
        utility->StartRoutine(utility->CoRequestDate());
        // The limit of 20 frames turns a request that hangs into a failed assertion instead of an
        // endless loop.
        for (int frame = 0; frame < 20 && utility->isRequestingDate; ++frame) {
            h.StepFrames(1);
        }
        ASSERT_FALSE(utility->isRequestingDate);
    }

    void RequestUserID() {
        // Unlike RequestDate, this does not raise the flag itself: the loop relies on
        // RequestUserID to have set requestingUserID by the time it returns.
        utility->RequestUserID();
        for (int frame = 0; frame < 20 && utility->requestingUserID; ++frame) {
            h.StepFrames(1);
        }
        ASSERT_FALSE(utility->requestingUserID);
    }

    testing_support::Harness h;
    ScriptedNetwork network;
    PersistentDataManager* progress = nullptr;
    InternetUtility* utility = nullptr;
};

TEST_F(InternetUtilityTest, TheProbeCountsOnlyWhetherThePageAnswered) {
    struct Case {
        const char* name;
        std::optional<OnlineReply> probeReply;
        bool online;
    };
    for (const Case& c : {Case{"any body", OnlineReply{true, "", "not found page"}, true},
                          Case{"empty body", OnlineReply{true, "", ""}, true},
                          Case{"unreachable", std::nullopt, false},
                          Case{"error status", OnlineReply{false, "HTTP 503", ""}, false}}) {
        // Without this, the reply of the case before would still answer the "unreachable" one.
        network.replies.clear();
        if (c.probeReply) {
            network.replies[kProbe] = *c.probeReply;
        }
        // Starts from the opposite of the expected result, so a probe that wrote nothing would
        // fail. In the two offline cases the value starts as true, which also gives the check
        // after the call something to see cleared.
        utility->hasInternetConnection = !c.online;
        utility->checkingInternetConnection = true;
        utility->CheckInternetConnection();
        EXPECT_FALSE(utility->hasInternetConnection) << c.name << ": cleared at the start";
        h.StepFrames(5);
        EXPECT_FALSE(utility->checkingInternetConnection) << c.name;
        EXPECT_EQ(utility->hasInternetConnection, c.online) << c.name;
    }
}

TEST_F(InternetUtilityTest, TheServerTimeIsTakenAsUtcAndKeptInTheDevicesZone) {
    Online();
    // The digits read day, month, year, hour, minute, second. Midnight UTC on 1 January 2025 less
    // five hours is 19:00 on 31 December 2024, so the day, month and year all change with the
    // zone.
    network.Answer(std::string(kServer) + "/time.php", "01012025000000");
    RequestDate();
    EXPECT_TRUE(utility->requestingDatehasSucceeded);
    EXPECT_EQ(week_calendar::ToStoredText(utility->currentDate), "2024-12-31T19:00:00");
    // Comparing the whole list fixes the order, the probe before the time, and rules out any
    // further request.
    EXPECT_EQ(network.requested,
              (std::vector<std::string>{kProbe, std::string(kServer) + "/time.php"}));
}

TEST_F(InternetUtilityTest, ABadTimeReplyFailsAndKeepsTheLastGoodTime) {
    Online();
    // 13:45:02 on 15 January 2024 in UTC, so the time kept as the last good one is 08:45:02 of
    // that day.
    network.Answer(std::string(kServer) + "/time.php", "15012024134502");
    RequestDate();
    ASSERT_TRUE(utility->requestingDatehasSucceeded);
    const std::string good = week_calendar::ToStoredText(utility->currentDate);

    struct Case {
        const char* name;
        std::optional<std::string> body;  // nothing: the request itself fails
        const char* warning;
    };
    // A reply that arrives but cannot be read logs a text error, and a request that fails logs a
    // request error. An empty body belongs to the first kind, which is why body is an optional and
    // not just a string.
    for (const Case& c : {Case{"empty", std::string(), "server time text error"},
                          Case{"separators", std::string("2024-01-15"), "server time text error"},
                          Case{"request failed", std::nullopt, "server request error"}}) {
        // One capture per case, so that a warning from an earlier case does not pass for this
        // one's.
        testing_support::LogCapture log;
        if (c.body) {
            network.Answer(std::string(kServer) + "/time.php", *c.body);
        } else {
            // The body of the previous case has to be removed, or it would be served again.
            network.replies.erase(std::string(kServer) + "/time.php");
        }
        RequestDate();
        EXPECT_FALSE(utility->requestingDatehasSucceeded) << c.name;
        EXPECT_EQ(week_calendar::ToStoredText(utility->currentDate), good) << c.name;
        EXPECT_TRUE(log.Contains(c.warning)) << c.name;
    }
}

TEST_F(InternetUtilityTest, OfflineTheTimeIsNeverAsked) {
    // Online() was not called, so the probe fails and the request must end there, with the time
    // address left alone.
    RequestDate();
    EXPECT_FALSE(utility->requestingDatehasSucceeded);
    EXPECT_EQ(network.requested, std::vector<std::string>{kProbe});
}

TEST_F(InternetUtilityTest, ThePlayerIdIsStoredWithoutWhitespaceAndSaved) {
    Online();
    network.Answer(std::string(kServer) + "/id/getID.php", " 12 34\n");
    RequestUserID();
    EXPECT_TRUE(utility->requestingUserIDhasSucceeded);
    EXPECT_EQ(progress->generalSaveData.userID, "1234");

    // The game is ended and loaded again, so the id can only come from what was saved. The manager
    // is fetched anew because the pointer from SetUp belongs to the game that has ended.
    h.Kill();
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    ASSERT_NE(PersistentDataManager::Instance(), nullptr);
    EXPECT_EQ(PersistentDataManager::Instance()->generalSaveData.userID, "1234");
}

TEST_F(InternetUtilityTest, AFailedOrUnsafeIdReplyKeepsTheOldIdAndLogsNoId) {
    // A known earlier id makes "kept" distinguishable from "emptied".
    progress->generalSaveData.userID = "old";
    Online();
    struct Case {
        const char* name;
        std::optional<std::string> body;
    };
    for (const Case& c :
         {Case{"markup", std::string("<script>x</script>")},
          Case{"too long", std::string(200, '9')}, Case{"request failed", std::nullopt}}) {
        testing_support::LogCapture log;
        if (c.body) {
            network.Answer(std::string(kServer) + "/id/getID.php", *c.body);
        } else {
            network.replies.erase(std::string(kServer) + "/id/getID.php");
        }
        RequestUserID();
        EXPECT_FALSE(utility->requestingUserIDhasSucceeded) << c.name;
        EXPECT_EQ(progress->generalSaveData.userID, "old") << c.name;
        EXPECT_TRUE(log.Contains("user ID request error")) << c.name;
        // The refused text itself must stay out of the log. A request that failed has no body to
        // look for.
        if (c.body) {
            EXPECT_FALSE(log.Contains(*c.body)) << c.name;
        }
    }
}

TEST_F(InternetUtilityTest, OfflineNoIdIsAskedAndNothingIsStored) {
    progress->generalSaveData.userID = "old";
    RequestUserID();
    EXPECT_FALSE(utility->requestingUserIDhasSucceeded);
    EXPECT_EQ(progress->generalSaveData.userID, "old");
    EXPECT_EQ(network.requested, std::vector<std::string>{kProbe});
}

TEST_F(InternetUtilityTest, OverlappingProbesAreReleasedByTheFirstToEnd) {
    Online();
    utility->checkingInternetConnection = true;
    utility->CheckInternetConnection();
    h.StepFrames(1);
    // The second probe is let through although the shared flag is still up, as the request count
    // of two shows. Its start clears hasInternetConnection, so the true value checked below was
    // written by the first probe when it ended.
    utility->CheckInternetConnection();
    h.StepFrames(1);
    // The first probe has ended; the second still runs.
    EXPECT_FALSE(utility->checkingInternetConnection);
    EXPECT_TRUE(utility->hasInternetConnection);
    EXPECT_EQ(network.requested.size(), 2u);
}

}  // namespace
