#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The player as the game services know them.
struct GameServicesPlayer {
    std::string playerId;
    std::string displayName;
};

// One row of a leaderboard: the raw score, the holder's display name and id.
struct LeaderboardEntry {
    std::int64_t score = 0;
    std::string displayName;
    std::string playerId;
};

enum class LeaderboardCollection { Public, Friends };

enum class AchievementState { Unlocked, Revealed, Hidden };

struct AchievementStatus {
    std::string achievementId;
    AchievementState state = AchievementState::Revealed;
};

// What a saved game is committed with.
struct SavedGameMetadata {
    std::string description;
    std::int64_t progressValue = 0;
    std::int64_t playedTimeMillis = 0;
    // A picture shown with the saved game in the platform's lists; may be empty.
    std::string coverImagePng;
};

// A saved game opened for reading and writing; its content reaches the service on commit.
struct SavedGame {
    std::string name;
    std::string content;
    bool isOpen = true;
};

// The platform's game services: sign-in, leaderboards, achievements and saved games. Every
// answer comes through a callback on the main thread, never inside the call that asked for it
// (the service hands it over at the next Poll), so callers may start several requests at once.
class GameServices {
public:
    using SignInDone = std::function<void(bool success, std::string message)>;
    using PlayerDone = std::function<void(bool success, GameServicesPlayer player)>;
    using ScoreDone = std::function<void(bool success, int errorCode, std::string message)>;
    using ScoresDone =
        std::function<void(bool success, std::string message, std::vector<LeaderboardEntry>)>;
    using AchievementsDone =
        std::function<void(bool success, std::string message, std::vector<AchievementStatus>)>;
    using UnlockDone = std::function<void(bool success, std::string message)>;
    using ListDone =
        std::function<void(bool success, std::string message, std::vector<std::string> names)>;
    using OpenDone = std::function<void(bool success, std::string message,
                                        std::shared_ptr<SavedGame> savedGame)>;
    using CommitDone = std::function<void(bool success, std::string title, std::string message)>;

    virtual ~GameServices() = default;

    // The service the game talks to; nothing until one is installed.
    static GameServices* Get() { return current.get(); }
    static void Install(std::unique_ptr<GameServices> services) { current = std::move(services); }
    static void Uninstall() { current.reset(); }

    // Hands over the answers that have come in. Called once per frame.
    void Poll();

    // Whether an account is signed in now (the last signed-in account still holds).
    virtual bool IsSignedIn() const = 0;
    // Signs in without showing anything; fails when that would need the player.
    virtual void SignInSilently(SignInDone done) = 0;
    // Signs in, asking the player where the platform needs to.
    virtual void SignInInteractively(SignInDone done) = 0;
    virtual void SignOut() = 0;
    virtual void RequestCurrentPlayer(PlayerDone done) = 0;

    virtual void SubmitScore(const std::string& leaderboardId, std::int64_t score,
                             ScoreDone done) = 0;
    // The best scores of a board over all time, best first.
    virtual void LoadTopScores(const std::string& leaderboardId, LeaderboardCollection collection,
                               int maxEntries, ScoresDone done) = 0;

    // Every configured achievement of the game with its state for the player.
    virtual void LoadAchievements(AchievementsDone done) = 0;
    virtual void UnlockAchievement(const std::string& achievementId, UnlockDone done) = 0;

    virtual void ListSavedGames(ListDone done) = 0;
    // Opens a saved game by name; without createIfMissing a missing one fails.
    virtual void OpenSavedGame(const std::string& name, bool createIfMissing, OpenDone done) = 0;
    // Stores the saved game's content with its metadata and closes it.
    virtual void CommitAndClose(std::shared_ptr<SavedGame> savedGame,
                                const SavedGameMetadata& metadata, CommitDone done) = 0;

protected:
    // Queues an answer for the next Poll.
    void Deliver(std::function<void()> answer) { answers.push_back(std::move(answer)); }

private:
    std::vector<std::function<void()>> answers;
    static inline std::unique_ptr<GameServices> current;
};

}  // namespace platform
