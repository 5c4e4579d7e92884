#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/StoredRecord.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

namespace platform {
struct SavedGame;
}

// The content of the cloud copy of the progress entry.
struct CloudSaveState {
    // When the copy was made, in the device's own date and time format (informational).
    std::string date;
    // The progress count: taverns started over the life of the progress entry.
    std::int32_t progress = 0;
    // The build that made it (informational).
    std::string version;
    // The progress entry's JSON text.
    std::string persistenDataJSON;

    bool operator==(const CloudSaveState&) const = default;
    TW_RECORD_JSON_DECLARE(CloudSaveState, date, progress, version, persistenDataJSON)
};

// Keeps one copy of the whole progress entry in the platform's saved games. The side with the
// higher progress count is the newer one: a newer local entry is uploaded, a newer cloud copy
// is offered once on the main screen. A cloud copy replaces the local entry only when it reads
// as progress, and the local entry is kept aside first.
class CloudSaveManager : public platform::SceneObject,
                         public platform::SingleInstance<CloudSaveManager> {
public:
    static constexpr std::string_view savedGameName = "TarnwickCloudSave";
    // Where the local progress entry is kept when a cloud copy replaces it.
    static constexpr std::string_view localBackupKey = "cloudLoadBackup.persistenData";

    CloudSaveManager() : platform::SceneObject("CloudSaveManager") {}
    void Awake() override;

    // The cloud copy last read.
    CloudSaveState cloudSaveState;
    std::string iOSCloudSave{savedGameName};
    // The cover picture sent with every upload (PNG bytes; none on a desktop).
    std::string Screenshot;
    // False until the first sign-in of this program run.
    bool isInit = false;
    // The load question is asked at most once per program run, again only after a load.
    bool canRequestCloudLoad = true;

    // A player has signed in: compare with the cloud copy, upload or offer it.
    void OnPlayerConnected();
    // Uploads the local progress entry; confirmation shows a dialog saying so.
    platform::Routine CoSaveCurrentStateToCloud(bool confirmation);
    // At a run's end: uploads when the local entry is newer; never loads or asks.
    void SaveCurrentSaveWithProgressCheck();
    // Waits for the main screen, then asks (once) whether to load the cloud copy.
    platform::Routine CoRequestCloudLoad();
    // Replaces the local progress entry with the cloud copy and reloads the main screen; a copy
    // that does not read as progress is refused (the player is told) and nothing changes.
    void LoadCloudSave();
    std::int32_t GetCurrentStateProgress() const;
    static std::string GetSnapshotJSON(const platform::SavedGame& savedGame);

    // Why a progress entry's text cannot stand as the player's progress; empty when it can.
    static std::string ProgressProblem(const std::string& persistenDataJSON);

private:
    // Reads an opened cloud copy into cloudSaveState; false (logged) when it cannot stand.
    bool ReadCloudState(const platform::SavedGame& savedGame);
    // Tells the player the cloud copy cannot be loaded and why (logged).
    static void RefuseDamagedCopy(const std::string& problem);
};
