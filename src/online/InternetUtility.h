#pragma once

#include <memory>
#include <string>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
struct HttpResponse;
}

// The connectivity probe a screen carries when it needs the network: the caller sets
// checkingInternetConnection, calls CheckInternetConnection, waits frame by frame while the
// flag stays up and then reads hasInternetConnection.
class InternetUtility : public platform::SceneObject {
public:
    InternetUtility() : platform::SceneObject("InternetUtility") {}

    // The preference holding the address of the public page the probe asks.
    static constexpr const char* probeAddressKey = "internetProbeAddress";
    static constexpr const char* defaultProbeAddress = "https://www.example.com/";
    // The probe gives up after this long: a page that never answers counts as offline.
    static constexpr double probeTimeoutSeconds = 10;

    bool checkingInternetConnection = false;
    bool hasInternetConnection = false;

    void CheckInternetConnection();
    // Any reply without a transport error counts as a connection, whatever its status.
    platform::Routine CheckInternetViaPing();

    static std::string ProbeAddress();
};
