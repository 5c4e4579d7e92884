#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The network side of sharing a run: the connectivity probe and the download of the run's
// picture, both started by the caller and polled once per frame. The game's HTTP client plugs
// in with Install; until then there is no connection and the text is shared alone.
class ShareImageClient {
public:
    // A picture larger than this is refused: the share goes on with the text alone.
    static constexpr std::size_t maxImageBytes = 2 * 1024 * 1024;

    enum class RequestState { Idle, Running, Succeeded, Failed };

    virtual ~ShareImageClient() = default;

    virtual void CheckInternetConnection() = 0;
    virtual bool checkingInternetConnection() const = 0;
    virtual bool hasInternetConnection() const = 0;

    // An HTTP GET of url; the caller has checked that it is an https address.
    virtual void RequestImage(const std::string& url) = 0;
    virtual RequestState requestState() const = 0;
    // The body of a request that succeeded (handed over once).
    virtual std::vector<std::uint8_t> TakeImage() = 0;
    // What went wrong with a failed request.
    virtual std::string requestError() const = 0;

    static ShareImageClient& Get();
    // Replaces the client (null puts the default without a connection back).
    static void Install(std::unique_ptr<ShareImageClient> client);
};
