#include "shell/HttpShareImageClient.h"

#include <utility>

#include "online/InternetUtility.h"
#include "platform/HttpClient.h"

HttpShareImageClient::HttpShareImageClient(platform::HttpClient& http) : client(http) {}

void HttpShareImageClient::CheckInternetConnection() {
    platform::HttpRequest request;
    request.url = InternetUtility::ProbeAddress();
    request.timeoutSeconds = InternetUtility::probeTimeoutSeconds;
    probe = client.Send(std::move(request));
}

bool HttpShareImageClient::checkingInternetConnection() const {
    return probe && !client.IsDone(probe);
}

bool HttpShareImageClient::hasInternetConnection() const {
    // Any answer at all means the way out is open; a refusal or time-out means it is not.
    return probe && probe->done && probe->error.empty();
}

void HttpShareImageClient::RequestImage(const std::string& url) {
    platform::HttpRequest request;
    request.url = url;
    image = client.Send(std::move(request));
    imageTaken = false;
}

ShareImageClient::RequestState HttpShareImageClient::requestState() const {
    if (!image) {
        return RequestState::Idle;
    }
    if (!client.IsDone(image)) {
        return RequestState::Running;
    }
    if (!image->succeeded() || image->body.size() > maxImageBytes) {
        return RequestState::Failed;
    }
    return RequestState::Succeeded;
}

std::vector<std::uint8_t> HttpShareImageClient::TakeImage() {
    if (imageTaken || requestState() != RequestState::Succeeded) {
        return {};
    }
    imageTaken = true;
    return {image->body.begin(), image->body.end()};
}

std::string HttpShareImageClient::requestError() const {
    if (!image) {
        return "no picture was asked for";
    }
    if (!image->error.empty()) {
        return image->error;
    }
    if (image->body.size() > maxImageBytes) {
        return "the picture is larger than " + std::to_string(maxImageBytes) + " bytes";
    }
    return "the server answered with status " + std::to_string(image->status);
}

void HttpShareImageClient::Install() {
    ShareImageClient::Install(std::make_unique<HttpShareImageClient>(platform::HttpClient::Get()));
}
