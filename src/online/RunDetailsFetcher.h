#pragma once

#include <memory>
#include <string>

#include "online/OnlineTransport.h"
#include "platform/Routine.h"

// Fetches the run details the game server keeps for a player's score on a platform board: the
// reply is the JSON text of the run summary, or "RESULT_FAIL". The game server's client plugs
// in with Install; until one does, every fetch fails as when offline.
class RunDetailsFetcher {
public:
    virtual ~RunDetailsFetcher() = default;

    static RunDetailsFetcher& Get();
    static void Install(std::unique_ptr<RunDetailsFetcher> fetcher);

    virtual platform::Routine CoGetHighscoreData(std::string playerID, std::string leaderboardType,
                                                 OnlineReply& reply) = 0;
};

// Fetches nothing: every answer is "no internet".
class NoRunDetailsFetcher : public RunDetailsFetcher {
public:
    platform::Routine CoGetHighscoreData(std::string playerID, std::string leaderboardType,
                                         OnlineReply& reply) override;
};
