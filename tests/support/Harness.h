#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/App.h"
#include "platform/Log.h"

namespace testing_support {

// A folder of its own for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

// Everything the log said while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        platform::Log::Level level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return captured; }
    int Count(platform::Log::Level level) const;
    bool Contains(std::string_view fragment) const;

private:
    std::vector<Line> captured;
};

// The name of an empty scene that engine tests can load.
inline constexpr const char* kEmptyScene = "EmptyTestScene";

// How the harness's clock moves: every fixed step as a frame, or fast-forward (the App skips
// the steps in which nothing would happen; for tests that play whole taverns).
enum class Clock { EveryFrame, FastForward };

// The game engine without a window, on a virtual clock, with a temporary data folder.
class Harness {
public:
    // The headless frame has the window's size in pixels.
    explicit Harness(int targetFrameRate = 60, int windowWidth = 720, int windowHeight = 1280,
                     Clock clock = Clock::EveryFrame);
    explicit Harness(Clock clock) : Harness(60, 720, 1280, clock) {}
    ~Harness();

    platform::App& app() { return *application; }
    const std::filesystem::path& dataFolder() const { return folder.path(); }

    void StepFrames(int frames) { application->StepFrames(frames); }
    // Tears the App down and starts a fresh one on the same data folder, as when the player
    // closes the game and opens it again.
    void Restart();
    // As Restart, but the data folder comes back exactly as it stood before the teardown: the
    // program was killed, and nothing it would have written on the way out reached the disk.
    void Kill();
    void Advance(double seconds) { application->Advance(seconds); }
    // Loads a scene and steps until it is active.
    void LoadScene(const std::string& sceneName);

    // Where tests leave files worth a look (screenshots).
    static std::filesystem::path OutputFolder();

private:
    void StartApp(int targetFrameRate, int windowWidth, int windowHeight, Clock clock);

    TemporaryFolder folder;
    std::unique_ptr<platform::App> application;
};

}  // namespace testing_support
