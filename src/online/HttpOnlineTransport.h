#pragma once

#include <string>

#include "online/OnlineTransport.h"

// The online code's way out over the game's HTTP client. Every request ends within its
// time-out: a server that never answers must not hold the weekly screens for ever.
class HttpOnlineTransport : public OnlineTransport {
public:
    static constexpr double requestTimeoutSeconds = 15;
    // The header the game server expects on every form.
    static constexpr const char* userAgent =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:69.0) Gecko/20100101 Firefox/69.0";

    platform::Routine CoGet(std::string url, OnlineReply& reply) override;
    platform::Routine CoPostForm(std::string url, OnlineForm form, OnlineReply& reply) override;

    // The transport the game shares.
    static HttpOnlineTransport& Get();
};

// The transport the game's online code uses: the game installs the HTTP client's at start-up;
// without one (tests that install none) everything online behaves as offline.
namespace online_transport {

OnlineTransport* Shared();
// Not owned; null puts back none.
void Install(OnlineTransport* transport);

}  // namespace online_transport

// Where the game server and the connectivity probe are, kept as preferences.
namespace online_settings {

inline constexpr const char* serverAddressKey = "weeklyServerAddress";
inline constexpr const char* defaultServerAddress = "https://weekly.tarnwick.example";

// The game server's base address (scheme and host, no slash at the end).
std::string ServerBaseUrl();
// The page the probe asks.
std::string ProbeUrl();
// Points the game at another server, and the probe at that server's front page, so a server
// on this machine can be tried without the public internet.
void UseServer(const std::string& baseUrl);

}  // namespace online_settings
