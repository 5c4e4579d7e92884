/*
 * Serves canned replies on the loopback address from a background thread and records the requests,
 * so a test can drive real HTTP client code. Handle runs on the server's threads while the test
 * calls Reply, Hold, Release and received, so State's mutex guards what they share. The
 * constructor returns once the server is running, and the destructor releases held requests before
 * it stops and joins.
 */
#include "support/LocalHttpServer.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace testing_support {

struct LocalHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    // Never cleared once set: after Release no path waits any more, not even one held later.
    bool isReleased = false;
    std::set<std::string> held;
    std::map<std::string, std::pair<int, std::string>> replies;
    std::vector<Received> received;

    void Handle(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex);
        Received got;
        got.method = request.method;
        got.path = request.path;
        got.body = request.body;
        got.contentType = request.get_header_value("Content-Type");
        got.userAgent = request.get_header_value("User-Agent");
        for (const auto& [key, value] : request.params) {
            // A key sent more than once keeps its last value.
            got.form[key] = value;
        }
        // Recorded before the wait, so a test can see that a held request has arrived.
        received.push_back(std::move(got));
        if (held.contains(request.path)) {
            // The wait gives up the mutex, so Reply and received keep working meanwhile. The reply
            // is looked up afterwards, so one set during the hold is used.
            released.wait(lock, [this] { return isReleased; });
        }
        const auto reply = replies.find(request.path);
        if (reply == replies.end()) {
            response.status = 404;
            return;
        }
        response.status = reply->second.first;
        response.set_content(reply->second.second, "text/plain");
    }
};

LocalHttpServer::LocalHttpServer() : state(std::make_unique<State>()) {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        state->Handle(request, response);
    };
    state->server.Get(".*", handler);
    state->server.Post(".*", handler);
    // One request per connection: a client that keeps its connection open would hold the
    // server's stop up for the keep-alive time.
    state->server.set_keep_alive_max_count(1);
    // The system picks a free port, so several servers can run side by side.
    state->port = state->server.bind_to_any_port("127.0.0.1");
    state->thread = std::thread([this] { state->server.listen_after_bind(); });
    // A stop asked for before the thread listens would be missed: the server is up first.
    while (!state->server.is_running()) {
        std::this_thread::yield();
    }
}

LocalHttpServer::~LocalHttpServer() {
    // A handler still waiting on a held path would keep the server from finishing, and the join
    // below would block.
    Release();
    state->server.stop();
    if (state->thread.joinable()) {
        state->thread.join();
    }
}

std::string LocalHttpServer::base() const {
    return "http://127.0.0.1:" + std::to_string(state->port);
}

void LocalHttpServer::Reply(const std::string& path, int status, const std::string& body) {
    std::lock_guard lock(state->mutex);
    state->replies[path] = {status, body};
}

void LocalHttpServer::Hold(const std::string& path) {
    std::lock_guard lock(state->mutex);
    state->held.insert(path);
}

void LocalHttpServer::Release() {
    {
        std::lock_guard lock(state->mutex);
        state->isReleased = true;
    }
    state->released.notify_all();
}

std::vector<LocalHttpServer::Received> LocalHttpServer::received() const {
    std::lock_guard lock(state->mutex);
    return state->received;
}

}  // namespace testing_support
