#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A web server on 127.0.0.1 at a free port, run on a thread of its own for one test: it
// answers every path with what Reply set (404 otherwise) and keeps every request it got.
class LocalHttpServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string body;
        std::string contentType;
        std::string userAgent;
        // The fields of a form body, decoded.
        std::map<std::string, std::string> form;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:PORT".
    std::string base() const;
    void Reply(const std::string& path, int status, const std::string& body);
    // Requests to the path wait unanswered until Release (or the server stops).
    void Hold(const std::string& path);
    void Release();
    std::vector<Received> received() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace testing_support
