#pragma once

#include <string>

#include "online/OnlineTransport.h"
#include "online/WeekCalendar.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

// The network services the online screens and managers share: a connectivity probe, the
// server's time and a new player id. A caller starts one and waits, frame by frame, while its
// running flag is up, then reads its success flag (and, for the time, currentDate). Callers
// of one instance share its flags: the first request of a kind to end releases them all.
class InternetUtility : public platform::SceneObject {
public:
    InternetUtility() : platform::SceneObject("InternetUtility") {}

    // Not owned. Without one every request fails as when offline.
    // Where the connectivity probe asks, a preference with this default.
    static constexpr const char* probeAddressKey = "internetProbeAddress";
    static constexpr const char* defaultProbeAddress = "https://www.example.com/";
    static constexpr double probeTimeoutSeconds = 10;
    static std::string ProbeAddress();

    // The requests' way out: the game's HTTP client unless a test gives another.
    OnlineTransport* transport = nullptr;
    // The game server (scheme and host) and the public page the probe asks.
    std::string serverBaseUrl;
    std::string probeUrl;
    // The device's time zone, which the server time is given in.
    week_calendar::ZoneOffset zone = week_calendar::DeviceZoneOffset;

    bool checkingInternetConnection = false;
    bool hasInternetConnection = false;
    bool requestingUserID = false;
    bool requestingUserIDhasSucceeded = false;
    bool isRequestingDate = false;
    bool requestingDatehasSucceeded = false;
    // The server time of the last successful request, in the device's time zone.
    CalendarTime currentDate;

    // Starts a probe; the caller has set checkingInternetConnection.
    void CheckInternetConnection();
    platform::Routine CheckInternetViaPing();
    // The server time: probes first; a reply that is not exactly the server's 14-digit time
    // fails and leaves currentDate as it was.
    platform::Routine CoRequestDate();
    // A new player id, stored (whitespace taken out) in the progress store and saved. A reply
    // that is no safe id (see player_names::UserIDFromReply) fails and keeps the old id.
    void RequestUserID();
    platform::Routine CoRequestUserID();
};
