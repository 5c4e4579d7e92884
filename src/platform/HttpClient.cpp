#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Url.h"

namespace platform {

namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kHttp = "http://";

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The host of an http address: what stands between the scheme and the port, path or query.
std::string HostOf(std::string_view rest) {
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        return close == std::string_view::npos ? std::string{}
                                               : std::string(rest.substr(0, close + 1));
    }
    const auto end = rest.find_first_of(":/?#");
    return std::string(rest.substr(0, end));
}

void InitialiseCurlOnce() {
    static const bool initialised = [] {
        return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }();
    if (!initialised) {
        Log::Error("the HTTP library could not be initialised");
    }
}

}  // namespace

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::shared_ptr<HttpResponse> response;
    bool tooLarge = false;

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        if (transfer->response->body.size() + bytes > maxReplyBytes) {
            transfer->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        transfer->response->body.append(data, bytes);
        return bytes;
    }
};

HttpClient::HttpClient() {
    InitialiseCurlOnce();
    multi = curl_multi_init();
    if (!multi) {
        Log::Error("the HTTP client could not be made; requests will fail");
    }
}

HttpClient::~HttpClient() {
    for (auto& transfer : transfers) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        curl_slist_free_all(transfer->headers);
    }
    if (multi) {
        curl_multi_cleanup(static_cast<CURLM*>(multi));
    }
}

HttpClient& HttpClient::Get() {
    static HttpClient client;
    return client;
}

bool HttpClient::IsAllowedUrl(std::string_view url) {
    const std::string lower = Lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    if (lower.starts_with(kHttps)) {
        return url.size() > kHttps.size();
    }
    if (!lower.starts_with(kHttp)) {
        return false;
    }
    const std::string host = Lower(HostOf(url.substr(kHttp.size())));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::string HttpClient::FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) {
            body += '&';
        }
        body += UrlEncode(name);
        body += '=';
        body += UrlEncode(value);
    }
    return body;
}

std::shared_ptr<const HttpResponse> HttpClient::Send(HttpRequest request) {
    auto response = std::make_shared<HttpResponse>();
    const auto refuse = [&](std::string error) {
        Log::Warning("HTTP request refused: {}", error);
        response->error = std::move(error);
        response->done = true;
        return response;
    };
    if (!IsAllowedUrl(request.url)) {
        return refuse("only https addresses are asked");
    }
    CURL* easy = multi ? curl_easy_init() : nullptr;
    if (!easy) {
        return refuse("the HTTP client is not available");
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->response = response;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    const auto timeoutMs = static_cast<long>(std::max(0.001, request.timeoutSeconds) * 1000);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Certificates are checked (libcurl's default); stated so that it stays so.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (request.method == HttpRequest::Method::Post) {
        transfer->body = FormBody(request.form);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
        // A large body is sent at once rather than after a wait for the server's go-ahead.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    }
    for (const auto& [name, value] : request.headers) {
        const std::string line = name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (transfer->headers) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(transfer->headers);
        return refuse("the request could not be started");
    }
    transfers.push_back(std::move(transfer));
    return response;
}

void HttpClient::Finish(Transfer& transfer, int curlCode) {
    HttpResponse& response = *transfer.response;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (transfer.tooLarge) {
        response.error = "the reply is larger than the client accepts";
        response.body.clear();
    } else if (curlCode != CURLE_OK) {
        response.error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
    }
    response.done = true;
}

void HttpClient::Poll() {
    if (!multi || transfers.empty()) {
        return;
    }
    const std::int64_t frame = Time::frameCount();
    if (frame == lastPolledFrame) {
        return;
    }
    lastPolledFrame = frame;
    auto* handle = static_cast<CURLM*>(multi);
    int stillRunning = 0;
    curl_multi_perform(handle, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(handle, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        const auto found = std::find_if(transfers.begin(), transfers.end(), [&](const auto& t) {
            return t->easy == message->easy_handle;
        });
        if (found == transfers.end()) {
            continue;
        }
        Finish(**found, message->data.result);
        curl_multi_remove_handle(handle, (*found)->easy);
        curl_easy_cleanup((*found)->easy);
        curl_slist_free_all((*found)->headers);
        transfers.erase(found);
    }
}

bool HttpClient::IsDone(const std::shared_ptr<const HttpResponse>& response) {
    Poll();
    return !response || response->done;
}

std::size_t HttpClient::running() const {
    return transfers.size();
}

}  // namespace platform
