#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "online/OnlineTransport.h"
#include "platform/Routine.h"

namespace testing_support {

// Answers by address after a few frames; an address without an answer fails like an
// unreachable host.
class ScriptedNetwork : public OnlineTransport {
public:
    std::map<std::string, OnlineReply> replies;
    std::vector<std::string> requested;
    // Every form posted, with its address, in the order sent.
    struct Post {
        std::string url;
        OnlineForm form;
    };
    std::vector<Post> posts;
    int framesPerRequest = 2;

    void Answer(const std::string& url, std::string body) {
        replies[url] = OnlineReply{true, "", std::move(body)};
    }

    platform::Routine CoGet(std::string url, OnlineReply& reply) override {
        requested.push_back(url);
        for (int frame = 0; frame < framesPerRequest; ++frame) {
            co_await platform::NextFrame{};
        }
        const auto found = replies.find(url);
        reply = found != replies.end() ? found->second
                                       : OnlineReply{false, "could not resolve host", ""};
    }

    platform::Routine CoPostForm(std::string url, OnlineForm form, OnlineReply& reply) override {
        requested.push_back(url);
        posts.push_back(Post{url, std::move(form)});
        for (int frame = 0; frame < framesPerRequest; ++frame) {
            co_await platform::NextFrame{};
        }
        const auto found = replies.find(url);
        reply = found != replies.end() ? found->second
                                       : OnlineReply{false, "could not resolve host", ""};
    }
};

}  // namespace testing_support
