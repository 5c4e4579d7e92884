/*
 * Runs the game engine headless inside a test, on a data folder that belongs to one harness alone,
 * and can capture its log. StartApp builds the App and then sets up state that lives outside it,
 * such as the frame rate and the language, which would otherwise carry over from an earlier App.
 * Restart and Kill reuse the folder and the previous App's options; they differ in whether files
 * written during the teardown survive.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Localisation.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "shell/GameScenes.h"
#include "support/TestPaths.h"
#include "view/UIUtility.h"

namespace testing_support {

TemporaryFolder::TemporaryFolder() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string label = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : label) {
        // Names of parameterised tests contain slashes, which would split the folder name into
        // nested folders: "Languages/Suite.Name/German" becomes "Languages_Suite.Name_German".
        if (c == '/') {
            c = '_';
        }
    }
    // The counter separates folders within one process, the random number those of test processes
    // running at once.
    std::random_device entropy;
    folder =
        std::filesystem::temp_directory_path() /
        ("tarnwick-" + label + "-" + std::to_string(entropy()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
}

TemporaryFolder::~TemporaryFolder() {
    // This overload reports file system errors instead of throwing, which in a destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

LogCapture::LogCapture() {
    // The listener holds this, so the destructor has to clear it and the class cannot be copied.
    platform::Log::SetListener([this](platform::Log::Level level, std::string_view text) {
        captured.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    platform::Log::SetListener(nullptr);
}

int LogCapture::Count(platform::Log::Level level) const {
    int count = 0;
    for (const auto& line : captured) {
        count += line.level == level ? 1 : 0;
    }
    return count;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : captured) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

Harness::Harness(int targetFrameRate, int windowWidth, int windowHeight, Clock clock) {
    StartApp(targetFrameRate, windowWidth, windowHeight, clock);
}

void Harness::StartApp(int targetFrameRate, int windowWidth, int windowHeight, Clock clock) {
    platform::AppOptions options;
    options.width = windowWidth;
    options.height = windowHeight;
    options.headless = true;
    options.fastForward = clock == Clock::FastForward;
    options.dataFolder = folder.path().string();
    options.renderEveryFrame = false;
    application = std::make_unique<platform::App>(options);
    platform::Time::SetTargetFrameRate(targetFrameRate);
    RegisterGameScenes();
    // A new App is a new run of the program: the tall-screen offset is fixed anew.
    UIUtility::ResetForTests();
    // Every test starts in English, whatever an earlier one switched to.
    platform::Localisation::Get().SetLanguage(platform::Localisation::fallbackLanguage);
    // An empty scene for tests of the engine itself, which need none of the game's managers.
    platform::SceneManager::Get().Register(kEmptyScene, [](platform::SceneObject&) {});
}

void Harness::Restart() {
    const int targetFrameRate = platform::Time::targetFrameRate();
    // A copy, because the App that holds the options is about to go.
    const platform::AppOptions options = application->options();
    // The old App has to be gone before StartApp: the assignment there would build the new one
    // first, and two would overlap on one folder.
    application.reset();
    StartApp(targetFrameRate, options.width, options.height,
             options.fastForward ? Clock::FastForward : Clock::EveryFrame);
}

Harness::~Harness() {
    // The App goes while its data folder still exists. The frame rate outlives it, so it returns
    // to the constructor's default for the next test.
    application.reset();
    platform::Time::SetTargetFrameRate(60);
}

void Harness::LoadScene(const std::string& sceneName) {
    auto load = platform::SceneManager::Get().LoadSceneAsync(sceneName);
    // At most ten frames, so a load that never finishes fails the test rather than hanging it.
    for (int frame = 0; frame < 10 && !load->isDone; ++frame) {
        StepFrames(1);
    }
    // A failed ASSERT returns from this function only; the calling test carries on unless it
    // checks for a fatal failure.
    ASSERT_TRUE(load->isDone && !load->failed) << "scene " << sceneName << " did not load";
}

void Harness::Kill() {
    namespace fs = std::filesystem;
    // The snapshot is taken before the teardown, so whatever the teardown writes, changes or
    // deletes is undone below. Only regular files are kept: an empty folder does not come back.
    std::vector<std::pair<fs::path, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(entry.path(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    const int targetFrameRate = platform::Time::targetFrameRate();
    const platform::AppOptions options = application->options();
    application.reset();
    // Writing the old contents back would leave files the teardown created, so the folder is
    // emptied first.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        fs::remove_all(entry.path());
    }
    for (const auto& [path, content] : files) {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // StartApp runs. Binary mode keeps the bytes unchanged.
        std::ofstream(path, std::ios::binary) << content;
    }
    StartApp(targetFrameRate, options.width, options.height,
             options.fastForward ? Clock::FastForward : Clock::EveryFrame);
}

std::filesystem::path Harness::OutputFolder() {
    std::filesystem::path output = TestOutputDirectory();
    std::filesystem::create_directories(output);
    return output;
}

}  // namespace testing_support
