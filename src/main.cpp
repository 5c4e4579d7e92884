#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "online/HttpOnlineTransport.h"
#include "online/WeeklyManagerQueries.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "run/DevRun.h"
#include "shell/CommandLine.h"
#include "shell/EndScreenController.h"
#include "shell/GameScenes.h"
#include "shell/HttpCrossPromoDownloader.h"
#include "shell/HttpShareImageClient.h"

int main(int argc, char** argv) {
    const CommandLine line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.ok()) {
        for (const std::string& problem : line.problems) {
            std::fprintf(stderr, "tarnwick: %s\n", problem.c_str());
        }
        std::fprintf(stderr, "%s\n", CommandLine::Usage());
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
    if (app.dataFolderInUse()) {
        const std::string message = "Tarnwick cannot start: the data folder " + app.dataFolder() +
                                    " cannot be used (" + app.dataFolderProblem() +
                                    "). Close the other copy of the game and start it again.";
        std::fprintf(stderr, "tarnwick: %s\n", message.c_str());
        if (!line.headless) {
            platform::App::ShowAlert("Tarnwick", message);
        }
        return 3;
    }
    // The disk's waits of a save stay out of the frame; the App waits for them at the end.
    platform::PreferenceStore::Get().SetWriteBehind(true);
    if (!app.ok()) {
        return 1;
    }
    online_transport::Install(&HttpOnlineTransport::Get());
    if (!line.weeklyServer.empty()) {
        online_settings::UseServer(line.weeklyServer);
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
    // The screens that reach the network use the shared HTTP client; tests put fakes in.
    HttpCrossPromoDownloader::Install();
    HttpShareImageClient::Install();
    WeeklyManagerQueries::Install();
    DevRun::requestedCharacter = line.devRunCharacter;
    DevRun::requestedTavernSeed = line.tavernSeed;
    if (line.devEndScreenGold) {
        EndScreenController::RequestPreview(*line.devEndScreenGold);
    }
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
