#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "run/DevRun.h"
#include "shell/GameScenes.h"

namespace {

struct CommandLine {
    bool headless = false;
    int frames = -1;
    std::string screenshot;
    std::string dataFolder;
    bool keepLog = false;
    // --dev-run CHARACTER: a normal run of that character, straight to the table.
    std::optional<Character::CharacterName> devRunCharacter;
    // --tavern-seed N: the dev run's taverns drawn from the seed a log named.
    std::optional<std::int32_t> tavernSeed;
    bool ok = true;
};

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: tarnwick [--headless] [--frames N] [--screenshot FILE.png] "
                 "[--data-dir DIR] [--log] [--dev-run CHARACTER [--tavern-seed N]]\n");
}

CommandLine Parse(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--frames") {
            const char* frames = value();
            line.frames = frames ? std::atoi(frames) : -1;
            line.ok = line.ok && frames && line.frames >= 0;
        } else if (argument == "--screenshot") {
            const char* file = value();
            line.screenshot = file ? file : "";
            line.ok = line.ok && file;
        } else if (argument == "--log") {
            line.keepLog = true;
        } else if (argument == "--data-dir") {
            const char* folder = value();
            line.dataFolder = folder ? folder : "";
            line.ok = line.ok && folder;
        } else if (argument == "--dev-run") {
            const char* character = value();
            line.devRunCharacter = character ? DevRun::ParseCharacter(character) : std::nullopt;
            if (character && !line.devRunCharacter) {
                std::fprintf(stderr, "tarnwick: unknown character %s\n", character);
            }
            line.ok = line.ok && line.devRunCharacter.has_value();
        } else if (argument == "--tavern-seed") {
            const char* seed = value();
            std::int32_t number = 0;
            const std::string_view text = seed ? seed : "";
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), number);
            line.ok = line.ok && seed && error == std::errc{} && end == text.data() + text.size() &&
                      !text.empty();
            line.tavernSeed = number;
        } else {
            line.ok = false;
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line = Parse(argc, argv);
    if (!line.ok) {
        PrintUsage();
        return 2;
    }
    if (!line.headless && !platform::App::HasDisplay()) {
        std::fprintf(stderr, "tarnwick: no display to open a window on (run with --headless)\n");
        return 1;
    }

    // The game switches its log off at start-up; --log or TARNWICK_LOG=1 keeps it for developers.
    const char* logSetting = std::getenv("TARNWICK_LOG");
    platform::Log::KeepOn(line.keepLog || (logSetting && std::string_view(logSetting) == "1"));

    platform::AppOptions options;
    options.headless = line.headless;
    // Headless, only the frame asked for as a picture is drawn (SaveScreenshot draws it).
    options.renderEveryFrame = !line.headless;
    options.dataFolder = line.dataFolder;
    platform::App app(options);
    // The disk's waits of a save stay out of the frame; the App waits for them at the end.
    platform::PreferenceStore::Get().SetWriteBehind(true);
    if (!app.ok()) {
        return 1;
    }
    // A headless run plays into the recording output; a window plays on the sound device,
    // or silently when the machine has none. The device closes before the App shuts SDL down.
    struct CloseAudio {
        ~CloseAudio() { platform::Audio::Get().CloseDevice(); }
    } closeAudio;
    if (!line.headless) {
        platform::Audio::Get().OpenDevice();
    }
    RegisterGameScenes();
    DevRun::requestedCharacter = line.devRunCharacter;
    DevRun::requestedTavernSeed = line.tavernSeed;
    platform::SceneManager::Get().LoadSceneAsync("SplashScene");

    int status = 0;
    if (line.headless || line.frames >= 0) {
        app.StepFrames(line.frames >= 0 ? line.frames : 1);
    } else {
        status = app.Run();
    }
    if (!line.screenshot.empty() && !app.SaveScreenshot(line.screenshot)) {
        std::fprintf(stderr, "tarnwick: could not write %s\n", line.screenshot.c_str());
        status = 1;
    }
    return status;
}
