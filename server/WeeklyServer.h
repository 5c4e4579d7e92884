#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A stand-in for the weekly mode's game server, for tests and for trying the mode by hand: it
// answers the game's requests on 127.0.0.1 and keeps players, weekday rows and leaderboards
// in an SQLite file. It is not part of the game.
namespace weekly_server {

struct Options {
    // The SQLite file; ":memory:" keeps nothing.
    std::string databasePath = ":memory:";
    // What the version question is answered with.
    std::string version;
    // The server's time in seconds since 1970 (UTC); the system clock when empty.
    std::function<std::int64_t()> utcNow;
};

// One request as it arrived, its form fields in the order they were sent.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string userAgent;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> fields;
};

class WeeklyServer {
public:
    explicit WeeklyServer(Options options);
    ~WeeklyServer();
    WeeklyServer(const WeeklyServer&) = delete;
    WeeklyServer& operator=(const WeeklyServer&) = delete;

    // Opens the database and listens on 127.0.0.1 at the port (0: a free one) on a thread of
    // its own; false (with the reason in problem) when either fails.
    bool Start(int port, std::string& problem);
    // As Start, but answers on this thread until Stop is called from another (or a signal).
    bool Run(int port, std::string& problem);
    void Stop();
    int port() const;
    // "http://127.0.0.1:PORT".
    std::string base() const;

    std::vector<ReceivedRequest> received() const;
    void ClearReceived();
    // Makes every later request fail with a 503 (true) or be answered again (false).
    void SetRefusing(bool refusing);

    // The reply of the time question for a moment: "ddMMyyyyHHmmss" in UTC.
    static std::string TimeText(std::int64_t utcSeconds);
    // The form body's fields in their order, decoded.
    static std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace weekly_server
