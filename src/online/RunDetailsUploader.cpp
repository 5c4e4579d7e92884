/*
 * Keeps one replaceable uploader slot and falls back to a built-in uploader that only logs, so
 * callers can upload without a null check.
 */
#include "online/RunDetailsUploader.h"

#include "platform/Log.h"

namespace {

std::unique_ptr<RunDetailsUploader>& Installed() {
    static std::unique_ptr<RunDetailsUploader> uploader;
    return uploader;
}

}  // namespace

RunDetailsUploader& RunDetailsUploader::Get() {
    static NoRunDetailsUploader none;
    return Installed() ? *Installed() : none;
}

// Null empties the slot, which puts the logging uploader back in use; the one installed before is
// destroyed.
void RunDetailsUploader::Install(std::unique_ptr<RunDetailsUploader> uploader) {
    Installed() = std::move(uploader);
}

void NoRunDetailsUploader::UploadHighscoreData(const std::string&,
                                               const std::string& leaderboardType,
                                               std::int32_t totalScore, const std::string&) {
    platform::Log::Message("run details of {} ({}) not sent: no game server connection",
                           leaderboardType, totalScore);
}
