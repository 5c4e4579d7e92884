/*
 * Runs the connectivity probe, the server time request and the player id request as routines that
 * report through the object's flags. The time and id requests both raise
 * checkingInternetConnection, start the probe and wait until it lowers that flag. They go on to
 * the server only if the probe succeeded and a transport is set. Each writes its results before a
 * waiting caller gets to run again.
 */
#include "online/InternetUtility.h"

#include <optional>

#include "data/PersistentDataManager.h"
#include "online/PlayerNames.h"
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
    if (transport) {
        OnlineReply reply;
        if (!probeUrl.empty()) {
            co_await transport->CoGet(probeUrl, reply);
        }
        // Through a transport the probe needs a 2xx answer. With an empty probeUrl nothing is
        // sent, and the untouched reply counts as offline.
        hasInternetConnection = reply.succeeded;
    } else {
        // Any answer of the probe's page tells that the way out is open.
        platform::HttpRequest request;
        request.url = probeUrl.empty() ? ProbeAddress() : probeUrl;
        request.timeoutSeconds = probeTimeoutSeconds;
        auto& client = platform::HttpClient::Get();
        const auto response = client.Send(std::move(request));
        co_await platform::WaitUntil{[&] { return client.IsDone(response); }};
        // Only a transport error counts as offline here, so a 404 page still proves the
        // connection.
        hasInternetConnection = response->error.empty();
        if (!hasInternetConnection) {
            platform::Log::Warning("connectivity probe failed: {}", response->error);
        }
    }
    // Lowered last, because the waiting routines read hasInternetConnection as soon as this flag
    // is down.
    checkingInternetConnection = false;
}

platform::Routine InternetUtility::CoRequestDate() {
    isRequestingDate = true;
    requestingDatehasSucceeded = false;
    checkingInternetConnection = true;
    CheckInternetConnection();
    co_await platform::WaitUntil{[this] { return !checkingInternetConnection; }};
    // Without a transport the request ends here even if the probe got through the HTTP client
    // directly.
    if (!hasInternetConnection || !transport) {
        platform::Log::Warning("internet error");
        isRequestingDate = false;
        requestingDatehasSucceeded = false;
        co_await platform::NextFrame{};
        co_return;
    }
    OnlineReply reply;
    co_await transport->CoGet(serverBaseUrl + "/time.php", reply);
    bool success = false;
    if (!reply.succeeded) {
        platform::Log::Warning("server request error");
    } else if (const std::optional<CalendarTime> utc = week_calendar::ParseServerTime(reply.body);
               !utc) {
        platform::Log::Warning("server time text error");
    } else {
        platform::Log::Message("UTC: {}", week_calendar::ToStoredText(*utc));
        currentDate = week_calendar::UtcToLocal(*utc, zone);
        platform::Log::Message("LOCAL: {}", week_calendar::ToStoredText(currentDate));
        success = true;
    }
    isRequestingDate = false;
    requestingDatehasSucceeded = success;
    co_await platform::NextFrame{};
}

void InternetUtility::RequestUserID() {
    // Raised before the routine starts, so a caller can begin waiting on the flag right after this
    // call, and an earlier success is not mistaken for this one.
    requestingUserID = true;
    requestingUserIDhasSucceeded = false;
    StartRoutine(CoRequestUserID(), "CoRequestUserID");
}

platform::Routine InternetUtility::CoRequestUserID() {
    checkingInternetConnection = true;
    CheckInternetConnection();
    co_await platform::WaitUntil{[this] { return !checkingInternetConnection; }};
    if (!hasInternetConnection || !transport) {
        platform::Log::Warning("internet error");
        requestingUserID = false;
        requestingUserIDhasSucceeded = false;
        co_return;
    }
    OnlineReply reply;
    co_await transport->CoGet(serverBaseUrl + "/id/getID.php", reply);
    bool success = false;
    if (!reply.succeeded) {
        platform::Log::Warning("user ID request error");
    } else if (const std::optional<std::string> id = player_names::UserIDFromReply(reply.body);
               !id) {
        // The reply itself stays out of the log: it may be someone's id.
        platform::Log::Warning("user ID request error: the reply is no player id");
    } else if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        // Success means the id is placed in the save data and a save was requested; without a
        // progress store even a valid id counts as a failure.
        progress->generalSaveData.userID = *id;
        progress->Save(false, false);
        success = true;
    } else {
        platform::Log::Warning("user ID request error: there is no progress store");
    }
    requestingUserID = false;
    requestingUserIDhasSucceeded = success;
}
