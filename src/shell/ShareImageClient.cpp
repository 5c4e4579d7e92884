/*
 * Holds the one client through which a run's picture is fetched, starting with a default that
 * reports no connection and fails every request, so callers never need a null check.
 */
#include "shell/ShareImageClient.h"

#include <utility>

namespace {

// No HTTP client is built into the game yet: the probe always finds no connection.
class OfflineShareImageClient : public ShareImageClient {
public:
    void CheckInternetConnection() override {}
    bool checkingInternetConnection() const override { return false; }
    bool hasInternetConnection() const override { return false; }
    void RequestImage(const std::string&) override {}
    RequestState requestState() const override { return RequestState::Failed; }
    std::vector<std::uint8_t> TakeImage() override { return {}; }
    std::string requestError() const override { return "no HTTP client"; }
};

// A function-local static is created on first use, so Get and Install work in whichever order they
// are called.
std::unique_ptr<ShareImageClient>& Installed() {
    static std::unique_ptr<ShareImageClient> client = std::make_unique<OfflineShareImageClient>();
    return client;
}

}  // namespace

ShareImageClient& ShareImageClient::Get() {
    return *Installed();
}

// The previous client is destroyed here, so references obtained earlier from Get become invalid.
void ShareImageClient::Install(std::unique_ptr<ShareImageClient> client) {
    Installed() = client ? std::move(client) : std::make_unique<OfflineShareImageClient>();
}
