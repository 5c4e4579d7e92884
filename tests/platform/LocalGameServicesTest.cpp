/*
 * Checks game services that keep their state in a folder: the signed-in player, score boards,
 * achievements and saved games. Requests answer through callbacks held back until Poll, so a test
 * asks, polls, and then looks at the variables its lambdas captured by reference. Several Services
 * on one TemporaryFolder play the part of separate program runs, with the files in that folder as
 * their only link.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/LocalGameServices.h"
#include "support/Harness.h"

namespace {

using platform::LocalGameServices;
using testing_support::TemporaryFolder;

// The order matters: the achievement test expects the loaded states in this same order and finds
// them by index.
const std::vector<std::string> kAchievements = {"first", "second"};

// Signs in on a folder and lets the answers arrive.
struct Services {
    explicit Services(const std::filesystem::path& folder) : local(folder, kAchievements) {}
    bool SignIn() {
        bool result = false;
        // The callback writes to a local variable, so Poll has to deliver the answer before this
        // method returns. Starting from false, a missing answer counts as a failed sign-in.
        local.SignInInteractively([&](bool success, std::string) { result = success; });
        local.Poll();
        return result;
    }
    LocalGameServices local;
};

TEST(LocalGameServices, SignInLastsUntilSignOutAcrossProgramRuns) {
    TemporaryFolder folder;
    {
        Services first(folder.path());
        // Starts as true, the opposite of what is expected, so a callback that never runs fails
        // the test as well.
        bool silent = true;
        first.local.SignInSilently([&](bool success, std::string) { silent = success; });
        first.local.Poll();
        EXPECT_FALSE(silent) << "nobody to take up before a first sign-in";
        ASSERT_TRUE(first.SignIn());
    }
    Services second(folder.path());
    EXPECT_TRUE(second.local.IsSignedIn());
    second.local.SignOut();
    // The second instance is still alive here, so its sign-out must have reached the folder at
    // once and not only when it is destroyed.
    Services third(folder.path());
    EXPECT_FALSE(third.local.IsSignedIn());
    bool silent = true;
    third.local.SignInSilently([&](bool success, std::string) { silent = success; });
    third.local.Poll();
    EXPECT_FALSE(silent) << "a signed-out player signs in again only by asking";
}

TEST(LocalGameServices, BoardsKeepThePlayersBestScoreBestFirst) {
    TemporaryFolder folder;
    Services services(folder.path());
    ASSERT_TRUE(services.SignIn());
    // The best score is neither the first nor the last, so a board that keeps the earliest, the
    // latest or the lowest one is caught.
    for (std::int64_t score : {12, 30, 7}) {
        services.local.SubmitScore("board", score,
                                   [](bool success, int, std::string) { EXPECT_TRUE(success); });
    }
    std::vector<platform::LeaderboardEntry> rows;
    services.local.LoadTopScores("board", platform::LeaderboardCollection::Public, 30,
                                 [&](bool, std::string, auto entries) { rows = entries; });
    EXPECT_TRUE(rows.empty()) << "answers wait for the next poll";
    services.local.Poll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 30);
}

TEST(LocalGameServices, AchievementsUnlockOnceAndNeedASignedInPlayer) {
    TemporaryFolder folder;
    Services services(folder.path());
    bool unlocked = true;
    services.local.UnlockAchievement("first",
                                     [&](bool success, std::string) { unlocked = success; });
    services.local.Poll();
    EXPECT_FALSE(unlocked);
    ASSERT_TRUE(services.SignIn());
    // This request and the load after it wait for the same Poll, and the states loaded must
    // already include the unlock asked for just before.
    services.local.UnlockAchievement("first", [](bool, std::string) {});
    std::vector<platform::AchievementStatus> states;
    services.local.LoadAchievements([&](bool, std::string, auto loaded) { states = loaded; });
    services.local.Poll();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].state, platform::AchievementState::Unlocked);
    EXPECT_EQ(states[1].state, platform::AchievementState::Revealed);
}

TEST(LocalGameServices, SavedGameWrittenInOneProgramIsReadInAnotherOnTheSameFolder) {
    TemporaryFolder folder;
    Services writer(folder.path());
    ASSERT_TRUE(writer.SignIn());
    std::shared_ptr<platform::SavedGame> opened;
    // The false asks for an existing game only. The same call with true, further down, creates it.
    writer.local.OpenSavedGame("Copy", false, [&](bool success, std::string, auto game) {
        EXPECT_FALSE(success) << "missing and not to be created";
        opened = game;
    });
    writer.local.Poll();
    EXPECT_EQ(opened, nullptr);
    writer.local.OpenSavedGame("Copy", true, [&](bool, std::string, auto game) { opened = game; });
    writer.local.Poll();
    ASSERT_NE(opened, nullptr);
    // Changes only the game in memory; it is the commit below that has to bring the text to the
    // folder.
    opened->content = "progress text";
    bool committed = false;
    writer.local.CommitAndClose(
        opened, {"Copy", 3, 3, {}},
        [&](bool success, std::string, std::string) { committed = success; });
    writer.local.Poll();
    ASSERT_TRUE(committed);

    // Never signs in itself: that the player is signed in has to come from the folder, as the
    // saved game does.
    Services reader(folder.path());
    std::vector<std::string> names;
    reader.local.ListSavedGames([&](bool, std::string, auto listed) { names = listed; });
    reader.local.OpenSavedGame("Copy", false, [&](bool, std::string, auto game) { opened = game; });
    reader.local.Poll();
    EXPECT_EQ(names, std::vector<std::string>{"Copy"});
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->content, "progress text");
}

struct NameCase {
    // Becomes part of the test's name, so it is kept to letters and underscores; the name under
    // test may hold characters not allowed there.
    const char* name;
    std::string savedGameName;
    bool valid;
};

class SavedGameNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SavedGameNames, OnlyNamesThatStayInsideTheFolder) {
    EXPECT_EQ(LocalGameServices::IsValidSavedGameName(GetParam().savedGameName), GetParam().valid);
}

// A dot within a name is fine, as in save.v2, but a leading one is not, which rules out hidden
// files and the parent folder alike. Separators are refused because a path such as ../account
// would lead out of the folder.
INSTANTIATE_TEST_SUITE_P(Cases, SavedGameNames,
                         ::testing::Values(NameCase{"plain", "TarnwickCloudSave", true},
                                           NameCase{"dotted", "save.v2", true},
                                           NameCase{"empty", "", false},
                                           NameCase{"parent", "..", false},
                                           NameCase{"path", "../account", false},
                                           NameCase{"absolute", "/etc/passwd", false},
                                           NameCase{"hidden", ".secret", false},
                                           NameCase{"too_long", std::string(101, 'a'), false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LocalGameServices, DamagedFileIsSetAsideNotLost) {
    TemporaryFolder folder;
    Services services(folder.path());
    ASSERT_TRUE(services.SignIn());
    const std::filesystem::path file = services.local.folder() / "leaderboards.json";
    // The temporary stream is closed at the end of this statement, so the damaged file is complete
    // before the score is submitted. Its text breaks off inside an object and cannot be parsed.
    std::ofstream(file) << "{ broken";
    // The submission must succeed in spite of the damage, while the unreadable file stays
    // available under a name ending in .damaged.
    services.local.SubmitScore("board", 5,
                               [](bool success, int, std::string) { EXPECT_TRUE(success); });
    services.local.Poll();
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
}

}  // namespace
