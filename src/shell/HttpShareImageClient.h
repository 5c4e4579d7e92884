#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/ShareImageClient.h"

namespace platform {
class HttpClient;
struct HttpResponse;
}  // namespace platform

// Sharing a run's picture over the game's HTTP client: the probe asks the same public page as
// the online screens' probe, the picture is a plain GET. Both are polled by the share routine.
class HttpShareImageClient : public ShareImageClient {
public:
    explicit HttpShareImageClient(platform::HttpClient& client);

    void CheckInternetConnection() override;
    bool checkingInternetConnection() const override;
    bool hasInternetConnection() const override;

    void RequestImage(const std::string& url) override;
    RequestState requestState() const override;
    std::vector<std::uint8_t> TakeImage() override;
    std::string requestError() const override;

    // Makes the share of every result screen from now on go through the shared HTTP client.
    static void Install();

private:
    platform::HttpClient& client;
    std::shared_ptr<const platform::HttpResponse> probe;
    std::shared_ptr<const platform::HttpResponse> image;
    bool imageTaken = false;
};
