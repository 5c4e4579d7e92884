#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameServices.h"

namespace platform {

// The game services of a desktop, which has no platform account: one local player whose
// leaderboards, achievements and saved games are files in a folder (by default one under the
// data folder; two data folders pointed at one folder share their saved games, as two devices
// share a platform account). Every change is written at once, each file replaced whole.
class LocalGameServices : public GameServices {
public:
    static constexpr std::string_view folderName = "game-services";
    static constexpr int maxSavedGameNameLength = 100;

    // achievementIds: the achievements the game is configured with, in their order.
    LocalGameServices(std::filesystem::path folder, std::vector<std::string> achievementIds);

    // The folder of the services for a data folder: TARNWICK_GAME_SERVICES_DIR when set, else
    // folderName inside the data folder.
    static std::filesystem::path DefaultFolder(const std::filesystem::path& dataFolder);
    // Whether a name can be a saved game's: letters, digits, '-', '_' and '.', not starting
    // with '.', so that it can only ever name a file inside the saved-games folder.
    static bool IsValidSavedGameName(std::string_view name);

    bool IsSignedIn() const override { return signedIn; }
    void SignInSilently(SignInDone done) override;
    void SignInInteractively(SignInDone done) override;
    void SignOut() override;
    void RequestCurrentPlayer(PlayerDone done) override;
    void SubmitScore(const std::string& leaderboardId, std::int64_t score, ScoreDone done) override;
    void LoadTopScores(const std::string& leaderboardId, LeaderboardCollection collection,
                       int maxEntries, ScoresDone done) override;
    void LoadAchievements(AchievementsDone done) override;
    void UnlockAchievement(const std::string& achievementId, UnlockDone done) override;
    void ListSavedGames(ListDone done) override;
    void OpenSavedGame(const std::string& name, bool createIfMissing, OpenDone done) override;
    void CommitAndClose(std::shared_ptr<SavedGame> savedGame, const SavedGameMetadata& metadata,
                        CommitDone done) override;

    const std::filesystem::path& folder() const { return root; }

private:
    void ReadAccount();
    bool WriteAccount();
    std::filesystem::path SavedGamesFolder() const { return root / "saved-games"; }
    std::filesystem::path SavedGamePath(const std::string& name) const;

    std::filesystem::path root;
    std::vector<std::string> configuredAchievements;
    GameServicesPlayer player;
    bool hasAccount = false;
    bool signedIn = false;
};

}  // namespace platform
