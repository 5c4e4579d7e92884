#include "platform/LocalGameServices.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

#include "platform/Json.h"
#include "platform/Log.h"

namespace platform {

namespace {

constexpr const char* kAccountFile = "account.json";
constexpr const char* kLeaderboardsFile = "leaderboards.json";
constexpr const char* kAchievementsFile = "achievements.json";
constexpr const char* kNotSignedIn = "no player is signed in";

// Replaces the file whole: a crash while writing leaves the old content in place.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            Log::Error("game services: could not write {}", temporary.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Error("game services: could not replace {}: {}", path.string(), error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// The object kept in a file; empty when there is none. A file that cannot be read as an object
// is set aside beside itself (never deleted) and an empty one is used.
nlohmann::json ReadObjectFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return nlohmann::json::object();
    }
    std::string problem;
    std::optional<nlohmann::json> json;
    if (auto text = ReadTextFile(path, problem)) {
        json = TryParseJson(*text, problem);
        if (json && !json->is_object()) {
            problem = "it is not an object";
            json.reset();
        }
    }
    if (json) {
        return *json;
    }
    const std::filesystem::path aside = path.string() + ".damaged";
    std::filesystem::rename(path, aside, error);
    Log::Error(
        "game services: {} cannot be read ({}); it was set aside as {} and the services "
        "go on without it",
        path.string(), problem, aside.string());
    return nlohmann::json::object();
}

std::string NewPlayerId() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id = "local-";
    for (int i = 0; i < 16; ++i) {
        id += "0123456789abcdef"[digit(device)];
    }
    return id;
}

std::string LocalDisplayName() {
    const char* user = std::getenv("USER");
    return user && *user ? std::string(user) : std::string("Player");
}

std::string TextOf(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

std::int64_t NumberOf(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

}  // namespace

LocalGameServices::LocalGameServices(std::filesystem::path folder,
                                     std::vector<std::string> achievementIds)
    : root(std::move(folder)), configuredAchievements(std::move(achievementIds)) {
    ReadAccount();
}

std::filesystem::path LocalGameServices::DefaultFolder(const std::filesystem::path& dataFolder) {
    if (const char* shared = std::getenv("TARNWICK_GAME_SERVICES_DIR"); shared && *shared) {
        return std::filesystem::path(shared);
    }
    return dataFolder / folderName;
}

bool LocalGameServices::IsValidSavedGameName(std::string_view name) {
    if (name.empty() || name.size() > maxSavedGameNameLength || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

void LocalGameServices::ReadAccount() {
    const nlohmann::json account = ReadObjectFile(root / kAccountFile);
    player.playerId = TextOf(account, "playerId");
    player.displayName = TextOf(account, "displayName");
    hasAccount = !player.playerId.empty();
    auto flag = account.find("signedIn");
    signedIn = hasAccount && flag != account.end() && flag->is_boolean() && flag->get<bool>();
    if (hasAccount && player.displayName.empty()) {
        player.displayName = LocalDisplayName();
    }
}

bool LocalGameServices::WriteAccount() {
    nlohmann::json account = {
        {"playerId", player.playerId}, {"displayName", player.displayName}, {"signedIn", signedIn}};
    return WriteFileAtomically(root / kAccountFile, DumpJson(account, 1));
}

void LocalGameServices::SignInSilently(SignInDone done) {
    // Silent sign-in only takes up an account that is still signed in on this folder.
    const bool success = hasAccount && signedIn;
    Deliver([done = std::move(done), success] {
        done(success, success ? "" : "sign-in needs the player");
    });
}

void LocalGameServices::SignInInteractively(SignInDone done) {
    if (!hasAccount) {
        player.playerId = NewPlayerId();
        player.displayName = LocalDisplayName();
        hasAccount = true;
    }
    signedIn = true;
    const bool written = WriteAccount();
    if (!written) {
        signedIn = false;
    }
    Deliver([done = std::move(done), written] {
        done(written, written ? "" : "the local account could not be stored");
    });
}

void LocalGameServices::SignOut() {
    if (!signedIn) {
        return;
    }
    signedIn = false;
    WriteAccount();
}

void LocalGameServices::RequestCurrentPlayer(PlayerDone done) {
    const bool success = signedIn;
    GameServicesPlayer answer = success ? player : GameServicesPlayer{};
    Deliver(
        [done = std::move(done), success, answer = std::move(answer)] { done(success, answer); });
}

void LocalGameServices::SubmitScore(const std::string& leaderboardId, std::int64_t score,
                                    ScoreDone done) {
    if (!signedIn || leaderboardId.empty()) {
        Deliver([done = std::move(done), leaderboardId] {
            done(false, 1, leaderboardId.empty() ? "no leaderboard" : kNotSignedIn);
        });
        return;
    }
    nlohmann::json boards = ReadObjectFile(root / kLeaderboardsFile);
    nlohmann::json& board = boards[leaderboardId];
    if (!board.is_array()) {
        board = nlohmann::json::array();
    }
    // One row per player: the best score they made.
    bool found = false;
    for (nlohmann::json& row : board) {
        if (row.is_object() && TextOf(row, "playerId") == player.playerId) {
            found = true;
            row["displayName"] = player.displayName;
            if (NumberOf(row, "score") < score) {
                row["score"] = score;
            }
        }
    }
    if (!found) {
        board.push_back(nlohmann::json{
            {"playerId", player.playerId}, {"displayName", player.displayName}, {"score", score}});
    }
    const bool written = WriteFileAtomically(root / kLeaderboardsFile, DumpJson(boards, 1));
    Deliver([done = std::move(done), written] {
        done(written, written ? 0 : 2, written ? "" : "the leaderboard could not be stored");
    });
}

void LocalGameServices::LoadTopScores(const std::string& leaderboardId, LeaderboardCollection,
                                      int maxEntries, ScoresDone done) {
    if (!signedIn) {
        Deliver([done = std::move(done)] { done(false, kNotSignedIn, {}); });
        return;
    }
    // The local player is the only one, so the public and the friends collections agree.
    std::vector<LeaderboardEntry> entries;
    const nlohmann::json boards = ReadObjectFile(root / kLeaderboardsFile);
    if (auto board = boards.find(leaderboardId); board != boards.end() && board->is_array()) {
        for (const nlohmann::json& row : *board) {
            if (row.is_object()) {
                entries.push_back(LeaderboardEntry{
                    NumberOf(row, "score"), TextOf(row, "displayName"), TextOf(row, "playerId")});
            }
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    if (maxEntries >= 0 && entries.size() > static_cast<std::size_t>(maxEntries)) {
        entries.resize(static_cast<std::size_t>(maxEntries));
    }
    Deliver([done = std::move(done), entries = std::move(entries)] { done(true, "", entries); });
}

void LocalGameServices::LoadAchievements(AchievementsDone done) {
    if (!signedIn) {
        Deliver([done = std::move(done)] { done(false, kNotSignedIn, {}); });
        return;
    }
    const nlohmann::json unlocked = ReadObjectFile(root / kAchievementsFile);
    std::vector<AchievementStatus> states;
    for (const std::string& id : configuredAchievements) {
        states.push_back(
            {id, unlocked.contains(id) ? AchievementState::Unlocked : AchievementState::Revealed});
    }
    Deliver([done = std::move(done), states = std::move(states)] { done(true, "", states); });
}

void LocalGameServices::UnlockAchievement(const std::string& achievementId, UnlockDone done) {
    const bool known = std::find(configuredAchievements.begin(), configuredAchievements.end(),
                                 achievementId) != configuredAchievements.end();
    if (!signedIn || !known) {
        Deliver([done = std::move(done), known] {
            done(false, known ? kNotSignedIn : "no such achievement");
        });
        return;
    }
    nlohmann::json unlocked = ReadObjectFile(root / kAchievementsFile);
    bool written = true;
    if (!unlocked.contains(achievementId)) {
        unlocked[achievementId] = true;
        written = WriteFileAtomically(root / kAchievementsFile, DumpJson(unlocked, 1));
    }
    Deliver([done = std::move(done), written] {
        done(written, written ? "" : "the achievement could not be stored");
    });
}

void LocalGameServices::ListSavedGames(ListDone done) {
    if (!signedIn) {
        Deliver([done = std::move(done)] { done(false, kNotSignedIn, {}); });
        return;
    }
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SavedGamesFolder(), error)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".json" && IsValidSavedGameName(path.stem().string())) {
            names.push_back(path.stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    Deliver([done = std::move(done), names = std::move(names)] { done(true, "", names); });
}

std::filesystem::path LocalGameServices::SavedGamePath(const std::string& name) const {
    return SavedGamesFolder() / (name + ".json");
}

void LocalGameServices::OpenSavedGame(const std::string& name, bool createIfMissing,
                                      OpenDone done) {
    std::string problem;
    auto savedGame = std::make_shared<SavedGame>();
    savedGame->name = name;
    if (!signedIn) {
        problem = kNotSignedIn;
    } else if (!IsValidSavedGameName(name)) {
        problem = "not a name a saved game can have";
    } else {
        std::error_code error;
        const std::filesystem::path path = SavedGamePath(name);
        if (std::filesystem::exists(path, error)) {
            const nlohmann::json stored = ReadObjectFile(path);
            savedGame->content = TextOf(stored, "content");
        } else if (!createIfMissing) {
            problem = "no saved game named " + name;
        }
    }
    if (!problem.empty()) {
        savedGame.reset();
    }
    Deliver([done = std::move(done), problem, savedGame] {
        done(problem.empty(), problem, savedGame);
    });
}

void LocalGameServices::CommitAndClose(std::shared_ptr<SavedGame> savedGame,
                                       const SavedGameMetadata& metadata, CommitDone done) {
    std::string problem;
    if (!signedIn) {
        problem = kNotSignedIn;
    } else if (!savedGame || !savedGame->isOpen) {
        problem = "the saved game is not open";
    } else if (!IsValidSavedGameName(savedGame->name)) {
        problem = "not a name a saved game can have";
    } else {
        const nlohmann::json stored = {{"content", savedGame->content},
                                       {"description", metadata.description},
                                       {"progressValue", metadata.progressValue},
                                       {"playedTimeMillis", metadata.playedTimeMillis}};
        if (!WriteFileAtomically(SavedGamePath(savedGame->name), DumpJson(stored, 1))) {
            problem = "the saved game could not be stored";
        } else if (!metadata.coverImagePng.empty()) {
            WriteFileAtomically(SavedGamesFolder() / (savedGame->name + ".png"),
                                metadata.coverImagePng);
        }
        savedGame->isOpen = false;
    }
    const std::string title = savedGame ? savedGame->name : std::string{};
    Deliver([done = std::move(done), problem, title] { done(problem.empty(), title, problem); });
}

}  // namespace platform
