/*
 * Sends the online code's GETs and form POSTs through the shared HTTP client and turns each
 * response into an OnlineReply. CoGet and CoPostForm only build the request; Run sends it and
 * waits for the end. The rest holds the installed transport, a plain pointer that must stay valid
 * while it is installed, and the server addresses read from and written to the preferences.
 */
#include "online/HttpOnlineTransport.h"

#include <memory>

#include "online/InternetUtility.h"
#include "platform/HttpClient.h"
#include "platform/PreferenceStore.h"

namespace {

// Polls the client until the response is done. The reply is written through a reference after that
// wait, so it must outlive the routine.
platform::Routine Run(platform::HttpRequest request, OnlineReply& reply) {
    auto& client = platform::HttpClient::Get();
    const std::shared_ptr<const platform::HttpResponse> response = client.Send(std::move(request));
    co_await platform::WaitUntil{[&] { return client.IsDone(response); }};
    reply.succeeded = response->succeeded();
    reply.body = response->body;
    // The client's own error text wins; a bare bad status gives, for example, "HTTP 404". Success
    // clears the error, since the caller may pass a reply used before.
    if (!response->error.empty()) {
        reply.error = response->error;
    } else if (!reply.succeeded) {
        reply.error = "HTTP " + std::to_string(response->status);
    } else {
        reply.error.clear();
    }
}

}  // namespace

platform::Routine HttpOnlineTransport::CoGet(std::string url, OnlineReply& reply) {
    platform::HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = requestTimeoutSeconds;
    co_await Run(std::move(request), reply);
}

platform::Routine HttpOnlineTransport::CoPostForm(std::string url, OnlineForm form,
                                                  OnlineReply& reply) {
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Post;
    request.url = std::move(url);
    request.form = std::move(form);
    request.headers.emplace_back("User-Agent", userAgent);
    request.timeoutSeconds = requestTimeoutSeconds;
    co_await Run(std::move(request), reply);
}

HttpOnlineTransport& HttpOnlineTransport::Get() {
    static HttpOnlineTransport transport;
    return transport;
}

namespace online_transport {

namespace {
OnlineTransport* installed = nullptr;
}

OnlineTransport* Shared() {
    return installed;
}

void Install(OnlineTransport* transport) {
    installed = transport;
}

}  // namespace online_transport

namespace online_settings {

std::string ServerBaseUrl() {
    std::string base =
        platform::PreferenceStore::Get().GetString(serverAddressKey, defaultServerAddress);
    // Strips every trailing slash, so "host//" becomes "host" and a path that begins with a slash
    // can be appended directly.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

std::string ProbeUrl() {
    return InternetUtility::ProbeAddress();
}

void UseServer(const std::string& baseUrl) {
    auto& preferences = platform::PreferenceStore::Get();
    preferences.SetString(serverAddressKey, baseUrl);
    preferences.SetString(InternetUtility::probeAddressKey, baseUrl + "/");
    preferences.Save();
}

}  // namespace online_settings
