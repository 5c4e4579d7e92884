/*
 * Keeps a cloud copy of the progress in step with this device, taking the number of games played
 * as the measure of which is ahead. OnPlayerConnected compares the two: a lower cloud count leads
 * to an upload, a higher one to a question in CoRequestCloudLoad. ReadCloudState checks the copy's
 * outer record, and ProgressProblem its nested ones before LoadCloudSave replaces the local entry.
 * The copy last read is shared through cloudSaveState, and SaveCurrentSaveWithProgressCheck does
 * nothing until OnPlayerConnected has set isInit.
 */
#include "online/CloudSaveManager.h"

#include <ctime>
#include <optional>

#include "data/PersistentData.h"
#include "data/PersistentDataManager.h"
#include "platform/GameServices.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/NativeAlert.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "run/GameBoardState.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"

namespace {

platform::PreferenceStore& Preferences() {
    return platform::PreferenceStore::Get();
}

// Fills the date of the uploaded copy and the log line; which copy is ahead is decided by the play
// count, not by this text.
std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, "%c", &local);
    return text;
}

// Why a nested text cannot be read as its record; empty when it can (or is not there).
template <typename T>
std::string RecordProblem(const StoredText& text, std::string_view field) {
    if (!text || text->empty()) {
        return {};
    }
    std::string problem;
    const std::optional<nlohmann::json> json = platform::TryParseJson(*text, problem);
    if (!json) {
        return std::string(field) + ": " + problem;
    }
    // The conversion itself is the test and its value is thrown away: a text that is valid JSON
    // but has the wrong shape for T is caught here.
    try {
        (void)json->get<T>();
    } catch (const nlohmann::json::exception& error) {
        return std::string(field) + ": " + error.what();
    }
    return {};
}

}  // namespace

void CloudSaveManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    // The manager outlives scene changes, and with it isInit and the copy last read.
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

// The measure compared with the cloud copy's progress. Without a progress manager it is 0, so a
// copy with even one game played counts as ahead.
std::int32_t CloudSaveManager::GetCurrentStateProgress() const {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress ? progress->generalSaveData.totalGamesPlayed : 0;
}

std::string CloudSaveManager::GetSnapshotJSON(const platform::SavedGame& savedGame) {
    return savedGame.content;
}

// Works from the outside in: the text, its JSON, the envelope, then each nested record. An empty
// result means the copy can be loaded; otherwise the text gives the reason for the log. Nothing is
// changed, so it can be called as often as needed.
std::string CloudSaveManager::ProgressProblem(const std::string& persistenDataJSON) {
    if (persistenDataJSON.empty()) {
        return "it holds no progress";
    }
    std::string problem;
    const std::optional<nlohmann::json> envelope =
        platform::TryParseJson(persistenDataJSON, problem);
    if (!envelope) {
        return "its progress is not JSON (" + problem + ")";
    }
    if (!envelope->is_object()) {
        return "its progress is not an object";
    }
    PersistentData data;
    try {
        data = envelope->get<PersistentData>();
    } catch (const nlohmann::json::exception& error) {
        return std::string("its progress cannot be read: ") + error.what();
    }
    // The general record is the one that must be there. RecordProblem accepts missing and empty
    // texts, so its absence has to be caught separately.
    if (!data.generalSaveDataData || data.generalSaveDataData->empty()) {
        return "its progress has no general record";
    }
    // The whole list is built before the loop starts, so all the records are parsed even when the
    // first is damaged. The first problem in list order is the one returned: with unlocksData and
    // highscoresData both damaged, the text names unlocksData.
    for (const std::string& found :
         {RecordProblem<GeneralSaveData>(data.generalSaveDataData, "generalSaveDataData"),
          RecordProblem<Unlocks>(data.unlocksData, "unlocksData"),
          RecordProblem<Highscores>(data.highscoresData, "highscoresData"),
          RecordProblem<WeeklyTavernWendlData>(data.weeklyWendlDataData, "weeklyWendlDataData"),
          RecordProblem<NormalGameData>(data.normalGameDataData, "normalGameDataData"),
          RecordProblem<EndlessGameData>(data.endlessGameDataData, "endlessGameDataData"),
          RecordProblem<GameBoardState::GameMode>(data.currentGameModeData, "currentGameModeData"),
          RecordProblem<PlayerDeck>(data.currentPlayerDeckData, "currentPlayerDeckData"),
          RecordProblem<PlayerEquipment>(data.currentPlayerEquipmentData,
                                         "currentPlayerEquipmentData"),
          RecordProblem<TavernData>(data.currentTavernsDataData, "currentTavernsDataData"),
          RecordProblem<GameState>(data.currentGameStateData, "currentGameStateData")}) {
        if (!found.empty()) {
            return "its progress is damaged in " + found;
        }
    }
    return {};
}

// Replaces cloudSaveState only when the whole outer record converts; on failure the copy read
// before stays. The progress text inside is not examined here, so a true result does not yet mean
// that the copy can be loaded.
bool CloudSaveManager::ReadCloudState(const platform::SavedGame& savedGame) {
    std::string problem;
    const std::optional<nlohmann::json> json =
        platform::TryParseJson(GetSnapshotJSON(savedGame), problem);
    std::optional<CloudSaveState> state;
    if (json && json->is_object()) {
        try {
            state = json->get<CloudSaveState>();
        } catch (const nlohmann::json::exception& error) {
            problem = error.what();
        }
    } else if (json) {
        problem = "it is not an object";
    }
    if (!state) {
        platform::Log::Error("the cloud copy cannot be read ({}); it is left alone", problem);
        return false;
    }
    // Reached only with a fully converted record, so a half-read copy never gets into the shared
    // state.
    cloudSaveState = std::move(*state);
    platform::Log::Message("cloud: {}", cloudSaveState.progress);
    platform::Log::Message("local: {}", GetCurrentStateProgress());
    return true;
}

void CloudSaveManager::OnPlayerConnected() {
    isInit = true;
    platform::GameServices* services = platform::GameServices::Get();
    if (!services) {
        return;
    }
    // The answers may arrive after this manager is gone, so the callbacks hold a reference they
    // can test instead of a bare this.
    platform::ObjectRef<CloudSaveManager> self(this);
    services->ListSavedGames([self](bool success, std::string message,
                                    std::vector<std::string> names) {
        if (!self) {
            return;
        }
        if (!success) {
            platform::Log::Message("Load Snapshots Failed: {}", message);
            return;
        }
        platform::Log::Message("Load Snapshots Succeeded, count: {}", names.size());
        // With no saved game at all there is nothing to compare, and the local progress becomes
        // the first copy.
        if (names.empty()) {
            self->StartRoutine(self->CoSaveCurrentStateToCloud(false), "CoSaveCurrentStateToCloud");
            return;
        }
        platform::GameServices* current = platform::GameServices::Get();
        if (!current) {
            return;
        }
        current->OpenSavedGame(
            self->iOSCloudSave, false,
            [self](bool opened, std::string reason, std::shared_ptr<platform::SavedGame> game) {
                if (!self) {
                    return;
                }
                if (!opened || !game) {
                    platform::Log::Message("Open Snapshots Failed: {}", reason);
                    return;
                }
                if (!self->ReadCloudState(*game)) {
                    return;
                }
                const std::int32_t local = self->GetCurrentStateProgress();
                // With 12 games here and 15 in the cloud the player is asked about loading; with
                // 15 here and 12 in the cloud the local progress is uploaded; with equal counts
                // nothing happens.
                if (local < self->cloudSaveState.progress) {
                    self->StartRoutine(self->CoRequestCloudLoad(), "CoRequestCloudLoad");
                } else if (local > self->cloudSaveState.progress) {
                    self->StartRoutine(self->CoSaveCurrentStateToCloud(false),
                                       "CoSaveCurrentStateToCloud");
                }
            });
    });
}

platform::Routine CloudSaveManager::CoSaveCurrentStateToCloud(bool confirmation) {
    platform::Log::Message("Save Current State");
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        // Saving first brings the stored entry up to date, since the upload below takes its text
        // from the store and not from memory.
        progress->Save(false, false);
    }
    CloudSaveState state;
    state.progress = GetCurrentStateProgress();
    state.date = LocalTimeText();
    state.version = Preferences().GetString("internal");
    // The stored text is uploaded as it stands; LoadCloudSave later writes the same text back
    // under the same key.
    state.persistenDataJSON = Preferences().GetString(PersistentDataManager::storageKey);
    platform::Log::Message("Cloud Save - Progress: {} Date: {} Version: {}", state.progress,
                           state.date, state.version);
    platform::GameServices* services = platform::GameServices::Get();
    if (services) {
        platform::SavedGameMetadata metadata;
        metadata.description = std::string(savedGameName);
        metadata.progressValue = state.progress;
        // This field carries the play count too, not a duration: after 40 games it holds 40.
        metadata.playedTimeMillis = state.progress;
        metadata.coverImagePng = Screenshot;
        const std::string content = platform::ToJsonText(state);
        // The callback owns copies of the content and metadata and does not use the manager, so
        // the upload can finish after this routine, or the manager itself, has ended.
        services->OpenSavedGame(
            iOSCloudSave, true,
            [content, metadata](bool opened, std::string reason,
                                std::shared_ptr<platform::SavedGame> game) {
                if (!opened || !game) {
                    platform::Log::Message("Open Snapshots Failed: {}", reason);
                    return;
                }
                // The new content must be in the saved game before CommitAndClose is handed it.
                game->content = content;
                platform::GameServices* current = platform::GameServices::Get();
                if (!current) {
                    return;
                }
                current->CommitAndClose(
                    game, metadata, [](bool committed, std::string title, std::string problem) {
                        if (committed) {
                            platform::Log::Message("{} completed cloud save", title);
                        } else {
                            platform::Log::Message("CommitAndClose Snapshots Failed: {}", problem);
                        }
                    });
            });
    }
    if (confirmation) {
        platform::NativeAlert::Show(LocManager::GetText("button.cloudsave"),
                                    LocManager::GetText("cloud.save.ios.complete"),
                                    {{LocManager::GetText("button.ok"), nullptr}});
    }
    // The only coroutine keyword in this body: without it the function would not be a coroutine.
    co_await platform::NextFrame{};
}

// Reads the cloud copy again instead of relying on the one in cloudSaveState, as another device
// may have saved since. Only a strictly higher local count is uploaded. A cloud copy that is ahead
// is left as it is, and no question is asked from here.
void CloudSaveManager::SaveCurrentSaveWithProgressCheck() {
    if (!isInit) {
        return;
    }
    platform::GameServices* services = platform::GameServices::Get();
    if (!services) {
        return;
    }
    platform::ObjectRef<CloudSaveManager> self(this);
    services->OpenSavedGame(
        iOSCloudSave, false,
        [self](bool opened, std::string reason, std::shared_ptr<platform::SavedGame> game) {
            if (!self) {
                return;
            }
            if (!opened || !game) {
                platform::Log::Message("Open Snapshots Failed: {}", reason);
                return;
            }
            // An unreadable copy ends the attempt, so it is not written over.
            if (!self->ReadCloudState(*game)) {
                return;
            }
            if (self->GetCurrentStateProgress() > self->cloudSaveState.progress) {
                self->StartRoutine(self->CoSaveCurrentStateToCloud(false),
                                   "CoSaveCurrentStateToCloud");
            }
        });
}

// Looks once a second until the main scene is the current one, with no limit on the wait, and only
// then brings up the question. A LoadManager that does not exist yet counts as not there.
platform::Routine CloudSaveManager::CoRequestCloudLoad() {
    for (;;) {
        const LoadManager* loader = LoadManager::Instance();
        if (loader && loader->GetCurrentScene() == "MainScene") {
            break;
        }
        co_await platform::WaitForSeconds{1.0f};
    }
    // Tested after the wait, not before it: if two of these routines were waiting, the first to
    // get here lowers the flag and the second ends.
    if (!canRequestCloudLoad) {
        co_return;
    }
    // Lowered before the copy is checked. A damaged copy or the answer no leaves it down, so the
    // question is not repeated; a completed load or an alert that could not be shown raises it
    // again.
    canRequestCloudLoad = false;
    // A newer copy that does not read as progress is not offered, and not written over
    // either: the device that made it may still hold what it should have held.
    if (const std::string problem = ProgressProblem(cloudSaveState.persistenDataJSON);
        !problem.empty()) {
        RefuseDamagedCopy(problem);
        co_return;
    }
    // The player may answer after this routine has ended, so the yes button tests the reference
    // before it loads.
    platform::ObjectRef<CloudSaveManager> self(this);
    // A question that could not be shown was not asked: the next sign-in asks it.
    const bool shown = platform::NativeAlert::Show(LocManager::GetText("button.cloudsave"),
                                                   LocManager::GetText("cloud.load.android"),
                                                   {{LocManager::GetText("button.yes"),
                                                     [self] {
                                                         if (self) {
                                                             self->LoadCloudSave();
                                                         }
                                                     }},
                                                    {LocManager::GetText("button.no"), nullptr}});
    if (!shown) {
        canRequestCloudLoad = true;
    }
}

// Only logs and tells the player: the local entry, the cloud copy and cloudSaveState all stay as
// they were.
void CloudSaveManager::RefuseDamagedCopy(const std::string& problem) {
    platform::Log::Error(
        "the cloud copy cannot be loaded: {}; the progress on this device stays "
        "as it is",
        problem);
    platform::NativeAlert::Show(LocManager::GetText("button.cloudsave"),
                                LocManager::GetText("cloud.load.damaged"),
                                {{LocManager::GetText("button.ok"), nullptr}});
}

void CloudSaveManager::LoadCloudSave() {
    // Checked a second time because cloudSaveState may have been replaced while the question was
    // open: SaveCurrentSaveWithProgressCheck reads into the same state.
    if (const std::string problem = ProgressProblem(cloudSaveState.persistenDataJSON);
        !problem.empty()) {
        RefuseDamagedCopy(problem);
        return;
    }
    PersistentDataManager* progress = PersistentDataManager::Instance();
    platform::PreferenceStore& store = Preferences();
    // The entry on this device is set aside first, in its latest state, so that loading the
    // cloud copy can be undone by hand.
    if (progress) {
        progress->Save(false, false);
    }
    if (store.HasKey(PersistentDataManager::storageKey)) {
        // There is one backup entry, so each load writes over the backup of the load before. This
        // has to come before the next write, or the backup would hold the cloud copy instead of
        // the earlier progress.
        store.SetString(localBackupKey, store.GetString(PersistentDataManager::storageKey));
    }
    store.SetString(PersistentDataManager::storageKey, cloudSaveState.persistenDataJSON);
    store.Save();
    platform::Log::Message(
        "the cloud copy (progress {}) replaced the progress on this device; "
        "the earlier progress is kept under {}",
        cloudSaveState.progress, localBackupKey);
    if (progress) {
        // Started only once the new text is in the store, because the manager's memory still holds
        // the earlier progress.
        progress->StartRoutine(progress->CoInit(), "CoInit");
    }
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("MainScene", 350);
    }
    // Allows the question again, so a copy that gets ahead later can be offered at another
    // connection.
    canRequestCloudLoad = true;
}
