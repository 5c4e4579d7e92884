#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Routine.h"

// One answered request to the network.
struct OnlineReply {
    // No transport error and a 2xx status.
    bool succeeded = false;
    // What went wrong when it did not succeed; empty otherwise.
    std::string error;
    std::string body;
};

// The fields of an ordinary form, in the order they are sent.
using OnlineForm = std::vector<std::pair<std::string, std::string>>;

// How the online code reaches the network: the game's HTTP client behind it, a fake in tests.
// A request routine ends, on the main thread, once its reply is in or it has failed.
class OnlineTransport {
public:
    virtual ~OnlineTransport() = default;
    // A GET of the whole address, without parameters or extra headers.
    virtual platform::Routine CoGet(std::string url, OnlineReply& reply) = 0;
    // A POST of an ordinary URL-encoded form with the game server's "User-Agent" header. A
    // transport that cannot post fails every form.
    virtual platform::Routine CoPostForm(std::string url, OnlineForm form, OnlineReply& reply) {
        (void)url;
        (void)form;
        reply = OnlineReply{false, "this transport sends no forms", ""};
        co_return;
    }
};
