/*
 * Answers the week check with two server requests, each writing its result to the caller's
 * variable when it ends; a failed request gives no date, or false for the version.
 */
#include "online/ServerWeekSource.h"

#include "platform/PreferenceStore.h"

platform::Routine ServerWeekSource::CoRequestLocalDate(std::optional<CalendarTime>& localDate) {
    // Other users of the utility share its date flags: whichever request ends first answers
    // every waiter.
    utility.isRequestingDate = true;
    // The flag goes up before this start: raised afterwards, it could cover up a request that had
    // already ended, and the wait would never finish.
    utility.StartRoutine(utility.CoRequestDate(), "CoRequestDate");
    co_await platform::WaitUntil{[this] { return !utility.isRequestingDate; }};
    localDate =
        utility.requestingDatehasSucceeded ? std::optional(utility.currentDate) : std::nullopt;
}

platform::Routine ServerWeekSource::CoCheckCurrentVersion(bool& hasLatestVersion) {
    OnlineReply reply;
    co_await transport.CoGet(utility.serverBaseUrl + versionPath, reply);
    const std::string version = platform::PreferenceStore::Get().GetString("version");
    hasLatestVersion = reply.succeeded && reply.body == version;
}
