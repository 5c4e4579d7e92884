#pragma once

#include <memory>
#include <string>

#include "online/OnlineTransport.h"
#include "platform/Routine.h"

// Fetches the run details the game server keeps for a player's score on a platform board: the
// reply is the JSON text of the run summary, or "RESULT_FAIL". Unless another is installed,
// the game server is asked over the game's transport (offline without one).
class RunDetailsFetcher {
public:
    virtual ~RunDetailsFetcher() = default;

    static RunDetailsFetcher& Get();
    static void Install(std::unique_ptr<RunDetailsFetcher> fetcher);

    virtual platform::Routine CoGetHighscoreData(std::string playerID, std::string leaderboardType,
                                                 OnlineReply& reply) = 0;
};

// Asks the game server, after the connectivity probe finds a connection.
class ServerRunDetailsFetcher : public RunDetailsFetcher {
public:
    static constexpr const char* getRunDetailsPath =
        "/Tarnwick/Highscore/GetHighscoreDataForPlayer.php";
    platform::Routine CoGetHighscoreData(std::string playerID, std::string leaderboardType,
                                         OnlineReply& reply) override;
};
