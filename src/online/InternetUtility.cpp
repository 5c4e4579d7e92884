#include "online/InternetUtility.h"

#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

std::string InternetUtility::ProbeAddress() {
    return platform::PreferenceStore::Get().GetString(probeAddressKey, defaultProbeAddress);
}

void InternetUtility::CheckInternetConnection() {
    hasInternetConnection = false;
    StartRoutine(CheckInternetViaPing(), "CheckInternetViaPing");
}

platform::Routine InternetUtility::CheckInternetViaPing() {
    platform::HttpRequest request;
    request.url = ProbeAddress();
    request.timeoutSeconds = probeTimeoutSeconds;
    auto& client = platform::HttpClient::Get();
    const auto response = client.Send(std::move(request));
    co_await platform::WaitUntil{[&] { return client.IsDone(response); }};
    hasInternetConnection = response->error.empty();
    if (!hasInternetConnection) {
        platform::Log::Warning("connectivity probe failed: {}", response->error);
    }
    checkingInternetConnection = false;
}
