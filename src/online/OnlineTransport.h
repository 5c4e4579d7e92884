#pragma once

#include <string>

#include "platform/Routine.h"

// One answered request to the network.
struct OnlineReply {
    // No transport error and a 2xx status.
    bool succeeded = false;
    // What went wrong when it did not succeed; empty otherwise.
    std::string error;
    std::string body;
};

// How the online code reaches the network: the game's HTTP client behind it, a fake in tests.
// A request routine ends, on the main thread, once its reply is in or it has failed.
class OnlineTransport {
public:
    virtual ~OnlineTransport() = default;
    // A GET of the whole address, without parameters or extra headers.
    virtual platform::Routine CoGet(std::string url, OnlineReply& reply) = 0;
};
