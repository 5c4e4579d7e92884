/*
 * Asks the game server for a player's run details in two steps: a GET to the probe address and,
 * only if that succeeds, a form POST whose reply becomes the result. A missing transport and a
 * failed probe give the same failed reply, so a caller handles both alike. Get prefers an
 * installed fetcher to the built-in server one.
 */
#include "online/RunDetailsFetcher.h"

#include <utility>

#include "online/HttpOnlineTransport.h"

namespace {

std::unique_ptr<RunDetailsFetcher>& Installed() {
    static std::unique_ptr<RunDetailsFetcher> fetcher;
    return fetcher;
}

}  // namespace

RunDetailsFetcher& RunDetailsFetcher::Get() {
    static ServerRunDetailsFetcher server;
    return Installed() ? *Installed() : server;
}

// Destroys the fetcher installed before, so a reference from an earlier Get must not be kept
// across this call.
void RunDetailsFetcher::Install(std::unique_ptr<RunDetailsFetcher> fetcher) {
    Installed() = std::move(fetcher);
}

platform::Routine ServerRunDetailsFetcher::CoGetHighscoreData(std::string playerID,
                                                              std::string leaderboardType,
                                                              OnlineReply& reply) {
    OnlineTransport* transport = online_transport::Shared();
    if (!transport) {
        reply = OnlineReply{false, "no internet", ""};
        co_return;
    }
    // The probe gets its own reply, so its body never reaches the caller.
    OnlineReply probe;
    co_await transport->CoGet(online_settings::ProbeUrl(), probe);
    if (!probe.succeeded) {
        reply = OnlineReply{false, "no internet", ""};
        co_return;
    }
    OnlineForm form{{"action", "get"},
                    {"playerid", std::move(playerID)},
                    {"leaderboardType", std::move(leaderboardType)}};
    std::string url = online_settings::ServerBaseUrl() + getRunDetailsPath;
    co_await transport->CoPostForm(std::move(url), std::move(form), reply);
}
