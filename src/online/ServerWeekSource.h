#pragma once

#include <optional>
#include <string>

#include "online/InternetUtility.h"
#include "online/OnlineTransport.h"
#include "online/WeeklyWendlManager.h"

// The week check's questions put to the game server: the time through the manager's online
// utility, the version with a plain GET of its own (no probe first).
class ServerWeekSource : public WeeklyWeekSource {
public:
    // Neither is owned; both must outlive the source.
    ServerWeekSource(InternetUtility& onlineUtility, OnlineTransport& network)
        : utility(onlineUtility), transport(network) {}

    platform::Routine CoRequestLocalDate(std::optional<CalendarTime>& localDate) override;
    // True only when the server's reply is exactly this build's version (the preference
    // "version").
    platform::Routine CoCheckCurrentVersion(bool& hasLatestVersion) override;

    static constexpr const char* versionPath = "/Tarnwick/WeeklyTavernWendl/GetGameVersion.php";

private:
    InternetUtility& utility;
    OnlineTransport& transport;
};
