#include "shell/HttpCrossPromoDownloader.h"

#include <utility>

#include "platform/HttpClient.h"
#include "platform/Routine.h"

namespace {

platform::Routine CoAwaitReply(platform::HttpClient& client,
                               std::shared_ptr<const platform::HttpResponse> response,
                               std::size_t maxBytes, std::shared_ptr<bool> alive,
                               CrossPromoDownloader::Done done) {
    co_await platform::WaitUntil{[&] { return !*alive || client.IsDone(response); }};
    if (!*alive) {
        co_return;
    }
    CrossPromoDownloader::Response reply;
    reply.status = static_cast<int>(response->status);
    reply.error = response->error;
    if (response->body.size() > maxBytes) {
        reply.error = "the reply is larger than " + std::to_string(maxBytes) + " bytes";
    } else if (reply.error.empty() && !response->succeeded()) {
        reply.error = "the server answered with status " + std::to_string(response->status);
    }
    reply.ok = reply.error.empty() && response->succeeded();
    if (reply.ok) {
        reply.body = response->body;
    }
    done(std::move(reply));
}

}  // namespace

HttpCrossPromoDownloader::HttpCrossPromoDownloader(platform::HttpClient& http) : client(http) {}

HttpCrossPromoDownloader::~HttpCrossPromoDownloader() {
    *alive = false;
}

void HttpCrossPromoDownloader::Get(const std::string& address, std::size_t maxBytes, Done done) {
    platform::HttpRequest request;
    request.url = address;
    auto response = client.Send(std::move(request));
    platform::RoutineRunner::Get().Start(
        CoAwaitReply(client, std::move(response), maxBytes, alive, std::move(done)), nullptr,
        "cross promo download");
}

void HttpCrossPromoDownloader::Install() {
    SetFactory(
        [] { return std::make_unique<HttpCrossPromoDownloader>(platform::HttpClient::Get()); });
}
