/*
 * Signs the player in to the platform's game services, delivers run scores with their run details,
 * and unlocks achievements. Awake makes sure that services exist; Start copies the board
 * identifiers and signs in. A sign-in there replays the scores waiting in the save data through
 * SubmitScore, which also adds a new score to that list when it cannot be delivered and removes a
 * replayed one once it is accepted. Answers arrive in callbacks, so a callback that uses the
 * manager tests its reference first.
 */
#include "online/HighscoreAchievementManager.h"

#include <charconv>
#include <vector>

#include "data/PersistentDataManager.h"
#include "online/CloudSaveManager.h"
#include "online/HttpOnlineTransport.h"
#include "online/InternetUtility.h"
#include "platform/App.h"
#include "platform/GameServices.h"
#include "platform/LocalGameServices.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "run/GameBoardState.h"

namespace {

platform::PreferenceStore& Preferences() {
    return platform::PreferenceStore::Get();
}

// Sets the flag that Start and SubmitScore read before they try a sign-in the player did not ask
// for. It is saved at once, so the next start finds it.
void RememberSignIn() {
    Preferences().SetBool(HighscoreAchievementManager::authBeforeKey, true);
    Preferences().Save();
}

// Accepts the text only when the whole of it is one number that fits 32 bits. "1200" gives 1200;
// "1200x" stops before the x, so end is not the end of the text and the result is empty; "" and
// "99999999999" come back with an error.
std::optional<std::int32_t> ParseScore(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// The position carries the meaning: entry i belongs to the i-th LeaderBoardType. A new or moved
// board has to change the enumeration, this list and the fields in Start together.
const std::array<std::string_view, HighscoreAchievementManager::leaderboardCount>&
HighscoreAchievementManager::ConfiguredLeaderboardIds() {
    static const std::array<std::string_view, leaderboardCount> ids = {
        "tarnwick.leaderboard.overall",      "tarnwick.leaderboard.scoundrel",
        "tarnwick.leaderboard.pyromancer",   "tarnwick.leaderboard.frostwarden",
        "tarnwick.leaderboard.mechanica",    "tarnwick.leaderboard.bloodcultist",
        "tarnwick.leaderboard.necromancer",  "tarnwick.leaderboard.cursedmode",
        "tarnwick.leaderboard.challengemode"};
    return ids;
}

// ReportAchievement uses the AchievementType value as an index here, so the order must follow that
// enumeration. A list shorter than leaderboardCount would still compile and leave empty
// identifiers at its end.
const std::array<std::string_view, HighscoreAchievementManager::leaderboardCount>&
HighscoreAchievementManager::ConfiguredAchievementIds() {
    static const std::array<std::string_view, leaderboardCount> ids = {
        "tarnwick.achievement.win",
        "tarnwick.achievement.win.alltreasures",
        "tarnwick.achievement.win.allquests",
        "tarnwick.achievement.win.allbosses",
        "tarnwick.achievement.win.allquestsandbosses",
        "tarnwick.achievement.win.fiveitems",
        "tarnwick.achievement.win.25gold",
        "tarnwick.achievement.win3",
        "tarnwick.achievement.win.weekly"};
    return ids;
}

void HighscoreAchievementManager::Awake() {
    // A manager that does not get the instance stops here, without the child, the services or the
    // installedServices mark, so destroying it leaves the installed services alone.
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    internetUtility = CreateChild<InternetUtility>();
    if (!platform::GameServices::Get()) {
        // A desktop has no platform services: the local stand-in keeps them in the data folder.
        const platform::App* app = platform::App::Instance();
        std::vector<std::string> achievements(ConfiguredAchievementIds().begin(),
                                              ConfiguredAchievementIds().end());
        platform::GameServices::Install(std::make_unique<platform::LocalGameServices>(
            platform::LocalGameServices::DefaultFolder(app ? app->dataFolder() : "."),
            std::move(achievements)));
        // Marks this manager as the one that has to take the services down in OnDestroy; services
        // found already installed are left in place there.
        installedServices = true;
    }
}

void HighscoreAchievementManager::OnDestroy() {
    if (installedServices) {
        platform::GameServices::Uninstall();
    }
}

void HighscoreAchievementManager::Update() {
    if (platform::GameServices* services = platform::GameServices::Get()) {
        services->Poll();
    }
}

const std::string& HighscoreAchievementManager::LeaderboardId(LeaderBoardType type) const {
    switch (type) {
        case LeaderBoardType::highscoreOverall:
            return leaderBoardIDhighscoreOverall;
        case LeaderBoardType::highscoreScoundrel:
            return leaderBoardIDhighscoreScoundrel;
        case LeaderBoardType::highscorePyromancer:
            return leaderBoardIDhighscorePyromancer;
        case LeaderBoardType::highscoreFrostWarden:
            return leaderBoardIDhighscoreFrostWarden;
        case LeaderBoardType::highscoreMechanica:
            return leaderBoardIDhighscoreMechanica;
        case LeaderBoardType::highscoreBloodCultist:
            return leaderBoardIDhighscoreBloodCultist;
        case LeaderBoardType::highscoreNecromancer:
            return leaderBoardIDhighscoreNecromancer;
        case LeaderBoardType::highscoreCursedMode:
            return leaderBoardIDhighscoreCursedMode;
        case LeaderBoardType::highscoreChallengeMode:
            return leaderBoardIDhighscoreChallengeMode;
    }
    return leaderBoardIDhighscoreOverall;
}

void HighscoreAchievementManager::Start() {
    if (Instance() != this) {
        return;
    }
    const auto& ids = ConfiguredLeaderboardIds();
    // Listed in the order of ConfiguredLeaderboardIds, since the loop pairs them by index. The
    // copying comes before the sign-in because a replay looks up its board through these fields.
    std::string* fields[] = {
        &leaderBoardIDhighscoreOverall,      &leaderBoardIDhighscoreScoundrel,
        &leaderBoardIDhighscorePyromancer,   &leaderBoardIDhighscoreFrostWarden,
        &leaderBoardIDhighscoreMechanica,    &leaderBoardIDhighscoreBloodCultist,
        &leaderBoardIDhighscoreNecromancer,  &leaderBoardIDhighscoreCursedMode,
        &leaderBoardIDhighscoreChallengeMode};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        *fields[i] = std::string(ids[i]);
    }
    platform::GameServices* services = platform::GameServices::Get();
    // Nobody is signed in on their own before their first sign-in.
    if (!services || !Preferences().GetBool(authBeforeKey)) {
        return;
    }
    // A player who is already signed in is served before the auto-connect setting is looked at:
    // here that setting only holds back new sign-in attempts.
    if (services->IsSignedIn()) {
        SynchHighscores();
        if (CloudSaveManager* cloud = CloudSaveManager::Instance()) {
            cloud->OnPlayerConnected();
        }
        return;
    }
    if (Preferences().GetBool(autoConnectDisabledKey)) {
        return;
    }
    platform::ObjectRef<HighscoreAchievementManager> self(this);
    // Tries the silent sign-in first and goes to the interactive one only when that fails. Both
    // successes end in OnStartSignIn; when both fail, the pending scores stay in the list.
    services->SignInSilently([self](bool success, std::string message) {
        if (!self) {
            return;
        }
        if (success) {
            self->OnStartSignIn();
            return;
        }
        platform::Log::Message("SilentSignIn Failed with code: {}", message);
        // The answer may come after the services have been taken down, so the pointer from Start
        // is not used again.
        platform::GameServices* again = platform::GameServices::Get();
        if (!again) {
            return;
        }
        again->SignInInteractively([self](bool signedIn, std::string reason) {
            if (!self) {
                return;
            }
            if (signedIn) {
                self->OnStartSignIn();
            } else {
                platform::Log::Message("SignIn failed: {}", reason);
            }
        });
    });
}

void HighscoreAchievementManager::OnStartSignIn() {
    RememberSignIn();
    SynchHighscores();
    if (CloudSaveManager* cloud = CloudSaveManager::Instance()) {
        cloud->OnPlayerConnected();
    }
}

// Takes one of three ways when services exist. Signed in: the score and the run details go out.
// Signed out, with an earlier sign-in and auto-connect allowed: a sign-in is tried and the call
// repeated. Otherwise the score is kept. isSync marks a score that came from the pending list, so
// a failed replay needs no new entry and a successful one has an entry to remove.
void HighscoreAchievementManager::SubmitScore(std::int32_t score, const std::string& highscoreData,
                                              LeaderBoardType leaderBoardType, bool isSync) {
    platform::GameServices* services = platform::GameServices::Get();
    if (!services) {
        if (!isSync) {
            SaveSyncData(score, highscoreData, leaderBoardType);
        }
        return;
    }
    const std::string boardName(platform::EnumName(leaderBoardType));
    platform::ObjectRef<HighscoreAchievementManager> self(this);
    if (services->IsSignedIn()) {
        // Run details travel separately from the score: this request and SubmitScore below do not
        // wait for each other's result. Without a player id the upload is dropped, as the form has
        // to name the player.
        services->RequestCurrentPlayer([self, boardName, score, highscoreData](
                                           bool success, platform::GameServicesPlayer player) {
            if (!self) {
                return;
            }
            if (!success || player.playerId.empty()) {
                platform::Log::Message(
                    "current player request failed: run details of {} "
                    "not sent",
                    boardName);
                return;
            }
            self->StartRoutine(
                self->CoUploadHighscoreData(player.playerId, boardName, score, highscoreData),
                "CoUploadHighscoreData");
        });
        const std::string scoreText = std::to_string(score);
        services->SubmitScore(
            LeaderboardId(leaderBoardType), score,
            [self, boardName, scoreText, score, highscoreData, leaderBoardType, isSync](
                bool success, int errorCode, std::string message) {
                if (!self) {
                    return;
                }
                if (!success) {
                    platform::Log::Message("submit score to {} failed: {} {}", boardName, errorCode,
                                           message);
                    if (!isSync) {
                        self->SaveSyncData(score, highscoreData, leaderBoardType);
                    }
                    return;
                }
                if (!isSync) {
                    return;
                }
                // Only the entry that was replayed leaves the list: a higher score kept for
                // the same board while the replay was under way still waits for its turn.
                PersistentDataManager* progress = PersistentDataManager::Instance();
                if (!progress) {
                    return;
                }
                auto& pending = progress->generalSaveData.highscoreSynchData;
                // Board and score text must both match. If 700 is saved while 500 is being
                // replayed for the same board, SaveSyncData puts 700 in its place, so the answer
                // for 500 finds nothing and 700 stays.
                std::erase_if(pending, [&](const HighscoreSynchData& entry) {
                    return entry.leaderBoardType == boardName && entry.score == scoreText;
                });
                progress->Save(false, false);
            });
        return;
    }
    // Without an earlier sign-in, or with auto-connect off, no sign-in is started. A replay that
    // arrives here writes its own entry again, which replaces the old one.
    if (!Preferences().GetBool(authBeforeKey) || Preferences().GetBool(autoConnectDisabledKey)) {
        SaveSyncData(score, highscoreData, leaderBoardType);
        return;
    }
    services->SignInInteractively(
        [self, score, highscoreData, leaderBoardType, isSync](bool success, std::string message) {
            if (!self) {
                return;
            }
            if (success) {
                RememberSignIn();
                self->SubmitScore(score, highscoreData, leaderBoardType, isSync);
                return;
            }
            platform::Log::Message("SignIn failed: {}", message);
            if (!isSync) {
                self->SaveSyncData(score, highscoreData, leaderBoardType);
            }
        });
}

// Keeps the better of the old and the new score for a board. With 700 kept, a 500 is dropped and
// nothing is written; a 900 takes its place. Another 700 does too, because only a strictly higher
// kept score wins, so the newest run details are the ones held.
void HighscoreAchievementManager::SaveSyncData(std::int32_t score, const std::string& highscoreData,
                                               LeaderBoardType leaderBoardType) {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    HighscoreSynchData entry{std::string(platform::EnumName(leaderBoardType)),
                             std::to_string(score), highscoreData};
    auto& pending = progress->generalSaveData.highscoreSynchData;
    for (const HighscoreSynchData& kept : pending) {
        if (kept.leaderBoardType != entry.leaderBoardType) {
            continue;
        }
        // A kept score that cannot be read as a number loses to any real one.
        const std::optional<std::int32_t> keptScore = ParseScore(kept.score);
        if (keptScore && *keptScore > score) {
            return;
        }
    }
    std::erase_if(pending, [&](const HighscoreSynchData& kept) {
        return kept.leaderBoardType == entry.leaderBoardType;
    });
    pending.push_back(std::move(entry));
    progress->Save(false, false);
}

void HighscoreAchievementManager::SynchHighscores() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    // A copy: the answers change the list.
    const std::vector<HighscoreSynchData> pending = progress->generalSaveData.highscoreSynchData;
    for (const HighscoreSynchData& entry : pending) {
        const std::optional<std::int32_t> score = ParseScore(entry.score);
        const auto type = platform::EnumFromName<LeaderBoardType>(entry.leaderBoardType);
        if (!score || !type) {
            platform::Log::Warning("pending score {} of board {} cannot be replayed; it is kept",
                                   entry.score, entry.leaderBoardType);
            continue;
        }
        SubmitScore(*score, entry.highscoreData, *type, true);
    }
}

void HighscoreAchievementManager::ReportAchievement(AchievementType type) {
    if (GameBoardState* game = GameBoardState::Instance(); game && game->isTutorial) {
        return;
    }
    platform::GameServices* services = platform::GameServices::Get();
    if (!services || !services->IsSignedIn()) {
        return;
    }
    const auto index = static_cast<std::size_t>(type);
    if (index >= ConfiguredAchievementIds().size()) {
        return;
    }
    const std::string id(ConfiguredAchievementIds()[index]);
    // The achievements are loaded first because an unlock is requested only for one that the
    // platform lists and does not report as unlocked. The callbacks hold a copy of the identifier
    // and nothing of the manager, so they need no check that it still exists.
    services->LoadAchievements([id](bool success, std::string message,
                                    std::vector<platform::AchievementStatus> achievements) {
        if (!success) {
            platform::Log::Message("Load Achievements Failed: {}", message);
            return;
        }
        platform::GameServices* current = platform::GameServices::Get();
        for (const platform::AchievementStatus& achievement : achievements) {
            if (achievement.achievementId == id &&
                achievement.state != platform::AchievementState::Unlocked && current) {
                current->UnlockAchievement(id, [id](bool unlocked, std::string reason) {
                    if (!unlocked) {
                        platform::Log::Message("unlock achievement {} failed: {}", id, reason);
                    }
                });
            }
        }
    });
}

// Takes its strings by value: a coroutine can outlive the call that started it, and references to
// the caller's strings could dangle during the waits. It runs the connection check, then posts the
// form; a failure of either ends in a log line.
platform::Routine HighscoreAchievementManager::CoUploadHighscoreData(std::string playerID,
                                                                     std::string leaderboardType,
                                                                     std::int32_t totalScore,
                                                                     std::string highscoreData) {
    OnlineTransport* transport = online_transport::Shared();
    if (!transport || !internetUtility) {
        platform::Log::Message("no internet");
        co_return;
    }
    internetUtility->transport = transport;
    internetUtility->serverBaseUrl = online_settings::ServerBaseUrl();
    internetUtility->probeUrl = online_settings::ProbeUrl();
    // The flag goes up before the check starts, since the wait below ends once it is down. Raised
    // afterwards, it could overwrite the result of a check that finished at once, and the wait
    // would not end.
    internetUtility->checkingInternetConnection = true;
    internetUtility->CheckInternetConnection();
    co_await platform::WaitUntil{[this] { return !internetUtility->checkingInternetConnection; }};
    if (!internetUtility->hasInternetConnection) {
        platform::Log::Message("no internet");
        co_return;
    }
    // The summary goes as it is; the player's id is sent, never logged.
    OnlineForm form{{"action", "update"},
                    {"playerid", std::move(playerID)},
                    {"leaderboardType", leaderboardType},
                    {"highscoreData", std::move(highscoreData)},
                    {"totalScore", std::to_string(totalScore)}};
    std::string url = internetUtility->serverBaseUrl + updateRunDetailsPath;
    OnlineReply reply;
    co_await transport->CoPostForm(std::move(url), std::move(form), reply);
    // leaderboardType was copied into the form while the other strings were moved, because both
    // log lines here still print it.
    if (reply.succeeded) {
        platform::Log::Message("run details of {} uploaded", leaderboardType);
    } else {
        platform::Log::Warning("run details of {} not uploaded: {}", leaderboardType, reply.error);
    }
}
