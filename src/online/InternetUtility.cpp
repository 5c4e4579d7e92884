#include "online/InternetUtility.h"

#include <optional>

#include "data/PersistentDataManager.h"
#include "online/PlayerNames.h"
#include "platform/Log.h"

void InternetUtility::CheckInternetConnection() {
    hasInternetConnection = false;
    StartRoutine(CheckInternetViaPing(), "CheckInternetViaPing");
}

platform::Routine InternetUtility::CheckInternetViaPing() {
    OnlineReply reply;
    if (transport && !probeUrl.empty()) {
        co_await transport->CoGet(probeUrl, reply);
    }
    hasInternetConnection = reply.succeeded;
    checkingInternetConnection = false;
}

platform::Routine InternetUtility::CoRequestDate() {
    isRequestingDate = true;
    requestingDatehasSucceeded = false;
    checkingInternetConnection = true;
    CheckInternetConnection();
    co_await platform::WaitUntil{[this] { return !checkingInternetConnection; }};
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
        progress->generalSaveData.userID = *id;
        progress->Save(false, false);
        success = true;
    } else {
        platform::Log::Warning("user ID request error: there is no progress store");
    }
    requestingUserID = false;
    requestingUserIDhasSucceeded = success;
}
