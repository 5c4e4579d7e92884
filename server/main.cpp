// The weekly mode's local game server: serves the game's weekly requests on 127.0.0.1 from an
// SQLite file, for trying the mode by hand.
//
//   tarnwick_weekly_server --port 8088 --db /tmp/weekly.sqlite --version 152
//   tarnwick --weekly-server http://127.0.0.1:8088

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "WeeklyServer.h"

namespace {

// A signal handler gets no argument that could carry the server, so it reaches it through this
// pointer, which stays null until main has built one.
weekly_server::WeeklyServer* running = nullptr;

void StopOnSignal(int) {
    if (running) {
        running->Stop();
    }
}

}  // namespace

int main(int argc, char** argv) {
    weekly_server::Options options;
    options.databasePath = "weekly.sqlite";
    int port = 8088;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option given last, without its value, matches no branch below and ends in the usage
        // message, just as an unknown word does.
        const bool hasValue = i + 1 < argc;
        if (argument == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (argument == "--db" && hasValue) {
            options.databasePath = argv[++i];
        } else if (argument == "--version" && hasValue) {
            options.version = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: tarnwick_weekly_server [--port N] [--db FILE] [--version V]\n");
            return 2;
        }
    }
    // atoi gives 0 for text that does not start with a number, so "--port abc" is refused here
    // too.
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "tarnwick_weekly_server: the port must be 1 to 65535\n");
        return 2;
    }
    weekly_server::WeeklyServer server(options);
    // Set before the handlers are installed, so that an early signal already finds the server.
    running = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    std::printf("weekly server on http://127.0.0.1:%d (database %s)\n", port,
                options.databasePath.c_str());
    // Redirected output is usually buffered; without the flush the line could stay unseen while
    // Run works.
    std::fflush(stdout);
    std::string problem;
    if (!server.Run(port, problem)) {
        std::fprintf(stderr, "tarnwick_weekly_server: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
