#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One request to a web server.
struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    // The fields of an ordinary form (application/x-www-form-urlencoded), in order; only for
    // a POST.
    std::vector<std::pair<std::string, std::string>> form;
    // Extra request headers (name, value).
    std::vector<std::pair<std::string, std::string>> headers;
    // Every request ends by this time at the latest, answered or not.
    double timeoutSeconds = 15;
};

// What became of a request. The client fills it in while it is polled; done is set once, last.
struct HttpResponse {
    bool done = false;
    // The HTTP status of the reply; 0 when none came.
    long status = 0;
    std::string body;
    // The transport error (unreachable host, time-out, refused address...); empty when none.
    std::string error;
    // No transport error and a 2xx status.
    bool succeeded() const { return done && error.empty() && status >= 200 && status < 300; }
};

// The game's HTTP client, on libcurl's multi interface: requests run side by side without
// threads of their own, moved on by Poll on the main thread once per frame. Only https
// addresses are accepted, apart from plain http to this machine (local test servers), and
// redirects are not followed, so a reply cannot send a request elsewhere.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the game shares.
    static HttpClient& Get();

    // Starts a request. A refused address comes back done at once with its error.
    std::shared_ptr<const HttpResponse> Send(HttpRequest request);
    // Moves the running requests on and finishes those that ended. A second call within the
    // same frame does nothing, so every waiter may call it.
    void Poll();
    // Polls, then tells whether the request has finished: the test of a routine's wait.
    bool IsDone(const std::shared_ptr<const HttpResponse>& response);
    // Requests started and not yet finished.
    std::size_t running() const;

    // Whether the address may be asked: https, or http to 127.0.0.1, localhost or [::1].
    static bool IsAllowedUrl(std::string_view url);
    // The fields as the body of an ordinary form: name=value pairs joined by "&", both
    // percent-encoded.
    static std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);
    // Replies are cut off at this size: a server's answer is never trusted to be small.
    static constexpr std::size_t maxReplyBytes = 1 << 20;

private:
    struct Transfer;
    void Finish(Transfer& transfer, int curlCode);

    void* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::int64_t lastPolledFrame = -1;
};

}  // namespace platform
