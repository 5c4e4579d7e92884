/*
 * Stands in for the platform's game services in tests: state lives in public members that a test
 * sets up and inspects, and answers go out through Deliver. Where an operation can fail, its
 * outcome is settled when the call is made and copied into the queued answer, so changing a flag
 * afterwards affects only later calls. A saved game passes through OpenSavedGame, edits on the
 * returned object and CommitAndClose, and only the commit writes it back.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/GameServices.h"

namespace testing_support {

// Game services held in memory, with every operation able to fail on demand. Answers come at
// the next Poll, as from a real service.
class FakeGameServices : public platform::GameServices {
public:
    // What fails while set.
    struct Failures {
        bool silentSignIn = false;
        bool interactiveSignIn = false;
        bool currentPlayer = false;
        bool submitScore = false;
        bool loadAchievements = false;
        bool listSavedGames = false;
        bool openSavedGame = false;
        bool commit = false;
    };

    Failures fail;
    bool signedIn = false;
    platform::GameServicesPlayer player{"fake-player", "Fake Player"};
    // What was asked for.
    int silentSignIns = 0;
    int interactiveSignIns = 0;
    struct Submitted {
        std::string leaderboardId;
        std::int64_t score = 0;
    };
    std::vector<Submitted> submitted;
    std::vector<std::string> unlockRequests;
    int commits = 0;
    // The platform's state.
    std::map<std::string, platform::AchievementState> achievements;
    std::map<std::string, std::string> savedGames;

    bool IsSignedIn() const override { return signedIn; }
    void SignInSilently(SignInDone done) override {
        ++silentSignIns;
        const bool success = !fail.silentSignIn;
        // A failed attempt leaves an earlier sign-in standing. signedIn changes here, before the
        // caller hears the answer.
        signedIn = signedIn || success;
        Deliver([done, success] { done(success, success ? "" : "silent sign-in failed"); });
    }
    void SignInInteractively(SignInDone done) override {
        ++interactiveSignIns;
        const bool success = !fail.interactiveSignIn;
        signedIn = signedIn || success;
        Deliver([done, success] { done(success, success ? "" : "the player cancelled"); });
    }
    void SignOut() override { signedIn = false; }
    void RequestCurrentPlayer(PlayerDone done) override {
        const bool success = signedIn && !fail.currentPlayer;
        // The player is copied now, so a test that changes it before the answer arrives does not
        // alter that answer.
        Deliver([done, success, p = player] {
            done(success, success ? p : platform::GameServicesPlayer{});
        });
    }
    void SubmitScore(const std::string& leaderboardId, std::int64_t score,
                     ScoreDone done) override {
        const bool success = signedIn && !fail.submitScore;
        // A refused submission leaves no entry, so submitted holds accepted scores only.
        if (success) {
            submitted.push_back({leaderboardId, score});
        }
        Deliver([done, success] { done(success, success ? 0 : 7, success ? "" : "offline"); });
    }
    void LoadTopScores(const std::string&, platform::LeaderboardCollection, int,
                       ScoresDone done) override {
        // Succeeds with an empty list whatever is asked, signed in or not.
        Deliver([done] { done(true, "", {}); });
    }
    void LoadAchievements(AchievementsDone done) override {
        const bool success = signedIn && !fail.loadAchievements;
        std::vector<platform::AchievementStatus> states;
        for (const auto& [id, state] : achievements) {
            states.push_back({id, state});
        }
        Deliver([done, success, states] {
            // A failure hands over an empty list even when achievements has entries.
            done(success, success ? "" : "offline", success ? states : decltype(states){});
        });
    }
    // Answers with success without looking at signedIn or fail. A repeated unlock adds another
    // request but leaves the single state entry Unlocked.
    void UnlockAchievement(const std::string& achievementId, UnlockDone done) override {
        unlockRequests.push_back(achievementId);
        achievements[achievementId] = platform::AchievementState::Unlocked;
        Deliver([done] { done(true, ""); });
    }
    void ListSavedGames(ListDone done) override {
        const bool success = signedIn && !fail.listSavedGames;
        std::vector<std::string> names;
        for (const auto& [name, content] : savedGames) {
            names.push_back(name);
        }
        // The names go along on failure too, so a caller has to look at the success value first.
        Deliver([done, success, names] { done(success, success ? "" : "offline", names); });
    }
    void OpenSavedGame(const std::string& name, bool createIfMissing, OpenDone done) override {
        std::shared_ptr<platform::SavedGame> game;
        // A null game is the failure answer. Opening a missing name with createIfMissing yields an
        // object with empty content but adds nothing to savedGames, so a later open without
        // createIfMissing still fails until a commit.
        if (signedIn && !fail.openSavedGame && (createIfMissing || savedGames.contains(name))) {
            game = std::make_shared<platform::SavedGame>();
            game->name = name;
            game->content = savedGames.contains(name) ? savedGames[name] : std::string{};
        }
        Deliver([done, game] { done(game != nullptr, game ? "" : "cannot open", game); });
    }
    void CommitAndClose(std::shared_ptr<platform::SavedGame> savedGame,
                        const platform::SavedGameMetadata&, CommitDone done) override {
        // A null saved game counts as a failed commit and is answered with an empty name. On
        // success the content replaces whatever is stored under the name, so the last commit wins.
        const bool success = signedIn && !fail.commit && savedGame;
        if (success) {
            ++commits;
            savedGames[savedGame->name] = savedGame->content;
        }
        // Holding the shared pointer keeps the game alive until the answer is delivered.
        Deliver([done, success, savedGame] {
            done(success, savedGame ? savedGame->name : "", success ? "" : "commit failed");
        });
    }
};

}  // namespace testing_support
