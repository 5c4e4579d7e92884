// The week check against the game server: the time through the online utility in the device's
// time zone, then the version, then the week.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "online/InternetUtility.h"
#include "online/ServerWeekSource.h"
#include "online/WeeklyWendlManager.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "support/Harness.h"
#include "support/ScriptedNetwork.h"

namespace {

constexpr const char* kProbe = "https://probe.example/";
constexpr const char* kServer = "https://server.example";

struct VersionCase {
    const char* name;
    // The server's version reply; a leading "=" stands for this build's own version.
    const char* reply;
    bool generates;
};

class ServerWeekCheck : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ServerWeekCheck, GeneratesTheLocalWeekOnlyForTheCurrentBuild) {
    testing_support::Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    WeeklyWendlManager* manager = WeeklyWendlManager::Instance();
    ASSERT_TRUE(progress && manager);

    testing_support::ScriptedNetwork network;
    auto* utility = platform::SceneManager::Get().sceneRoot().CreateChild<InternetUtility>();
    utility->transport = &network;
    utility->probeUrl = kProbe;
    utility->serverBaseUrl = kServer;
    // One hour east of UTC: late Sunday in UTC is already Monday here.
    utility->zone = [](std::int64_t) { return 3600; };
    network.Answer(kProbe, "");
    network.Answer(std::string(kServer) + "/time.php", "21012024233000");
    const std::string ownVersion = platform::PreferenceStore::Get().GetString("version");
    ASSERT_FALSE(ownVersion.empty());
    const std::string reply = GetParam().reply;
    network.Answer(std::string(kServer) + ServerWeekSource::versionPath,
                   reply.starts_with("=") ? ownVersion + reply.substr(1) : reply);

    ServerWeekSource source(*utility, network);
    manager->weekSource = &source;
    progress->weeklyTavernWendlData = WeeklyTavernWendlData{};
    manager->StartRoutine(manager->CoCheckWeeklyWendlGeneration(false));
    h.StepFrames(20);
    manager->weekSource = nullptr;

    // The version is asked without a probe of its own.
    EXPECT_EQ(network.requested,
              (std::vector<std::string>{kProbe, std::string(kServer) + "/time.php",
                                        std::string(kServer) + ServerWeekSource::versionPath}));
    EXPECT_EQ(progress->weeklyTavernWendlData.wasGenerated, GetParam().generates);
    EXPECT_EQ(progress->weeklyTavernWendlData.currentMonday,
              GetParam().generates ? "2024-01-22T00:30:00" : "");
}

INSTANTIATE_TEST_SUITE_P(Versions, ServerWeekCheck,
                         ::testing::Values(VersionCase{"CurrentBuild", "=", true},
                                           VersionCase{"OlderBuild", "1", false},
                                           VersionCase{"CurrentWithALineBreak", "=\n", false},
                                           VersionCase{"EmptyReply", "", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
