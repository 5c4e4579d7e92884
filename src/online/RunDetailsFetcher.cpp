#include "online/RunDetailsFetcher.h"

namespace {

std::unique_ptr<RunDetailsFetcher>& Installed() {
    static std::unique_ptr<RunDetailsFetcher> fetcher;
    return fetcher;
}

}  // namespace

RunDetailsFetcher& RunDetailsFetcher::Get() {
    static NoRunDetailsFetcher none;
    return Installed() ? *Installed() : none;
}

void RunDetailsFetcher::Install(std::unique_ptr<RunDetailsFetcher> fetcher) {
    Installed() = std::move(fetcher);
}

platform::Routine NoRunDetailsFetcher::CoGetHighscoreData(std::string, std::string,
                                                          OnlineReply& reply) {
    reply = OnlineReply{false, "no internet", ""};
    co_return;
}
