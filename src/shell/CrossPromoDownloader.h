#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// How the other-games panel fetches its list and icons. The game's HTTP client plugs in
// through SetFactory; until one is set the panel reports that it cannot fetch and stays empty.
// Replies are handed over on the main thread, polled once per frame by the client.
class CrossPromoDownloader {
public:
    struct Response {
        // No transport error and a 2xx status.
        bool ok = false;
        int status = 0;
        std::string body;
        // What went wrong, for the log.
        std::string error;
    };
    using Done = std::function<void(Response)>;

    virtual ~CrossPromoDownloader() = default;
    // A plain GET. The reply is cut off and failed when its body grows beyond maxBytes.
    // done is not called once the downloader is gone.
    virtual void Get(const std::string& address, std::size_t maxBytes, Done done) = 0;

    // The downloader a newly opened panel uses; nullptr without an HTTP client.
    static std::unique_ptr<CrossPromoDownloader> Make();
    // Hook for the HTTP client: makes the downloader of each opened panel.
    static void SetFactory(std::function<std::unique_ptr<CrossPromoDownloader>()> factory);

    // The game server's address, which the list path is appended to, and the two links.
    static std::string ServerAddress();
    static std::string NewsletterAddress();
    static std::string CommunityAddress();
};
