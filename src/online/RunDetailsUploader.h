#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Sends the summary of a submitted run to the game server as the details of that score. The
// game server's client plugs in here; until it does, the details are not sent.
class RunDetailsUploader {
public:
    virtual ~RunDetailsUploader() = default;

    // The uploader in use: the one installed, else one that sends nothing.
    static RunDetailsUploader& Get();
    static void Install(std::unique_ptr<RunDetailsUploader> uploader);

    virtual void UploadHighscoreData(const std::string& playerID,
                                     const std::string& leaderboardType, std::int32_t totalScore,
                                     const std::string& highscoreData) = 0;
};

// Sends nothing; says so in the log.
class NoRunDetailsUploader : public RunDetailsUploader {
public:
    void UploadHighscoreData(const std::string& playerID, const std::string& leaderboardType,
                             std::int32_t totalScore, const std::string& highscoreData) override;
};
