#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "shell/CrossPromoDownloader.h"

namespace platform {
class HttpClient;
}

// The other-games panel's downloader on the game's HTTP client. Each request is moved on by a
// routine of its own; a reply is handed over on the main thread, and never once the
// downloader is gone (the panel that owns it closed).
class HttpCrossPromoDownloader : public CrossPromoDownloader {
public:
    explicit HttpCrossPromoDownloader(platform::HttpClient& client);
    ~HttpCrossPromoDownloader() override;

    void Get(const std::string& address, std::size_t maxBytes, Done done) override;

    // Makes every panel opened from now on fetch through the shared HTTP client.
    static void Install();

private:
    platform::HttpClient& client;
    // Cleared when the downloader goes, so that a reply still on its way is dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
