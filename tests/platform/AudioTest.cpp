#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/AssetPaths.h"
#include "platform/Audio.h"
#include "platform/SdlMixerOutput.h"
#include "support/Harness.h"

namespace {

using platform::Audio;
using testing_support::Harness;
using testing_support::LogCapture;

// SDL's environment for one test, restored afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        saved = old ? old : "";
        hadOne = old != nullptr;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (hadOne) {
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::string saved;
    bool hadOne = false;
};

TEST(AudioDevice, WithoutADeviceTheGamePlaysSilentlyWithOneLogLine) {
    Harness h;
    AudioDriver none("no-such-driver");
    LogCapture log;
    Audio::Get().OpenDevice();
    EXPECT_NE(Audio::Get().recording(), nullptr) << "the recording output stays";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("no sound device"), std::string::npos);
}

// The real output on SDL's dummy device: the generated files decode and play, music from a
// position part-way in, and stop with a fade.
TEST(AudioDevice, TheMixerDecodesTheGeneratedFilesAndPlaysThemFromAPosition) {
    Harness h;
    AudioDriver dummy("dummy");
    std::string problem;
    auto output = platform::SdlMixerOutput::Open(problem);
    ASSERT_NE(output, nullptr) << problem;
    int length = 0;
    const int theme = output->Load(AudioDirectory() / "Music" / "TitleTheme.ogg", length);
    ASSERT_GE(theme, 0);
    EXPECT_GT(length, 10000) << "a theme of some length";
    int clickLength = 0;
    const int click = output->Load(AudioDirectory() / "Sound" / "ButtonClick.ogg", clickLength);
    ASSERT_GE(click, 0);
    EXPECT_LT(clickLength, 300);
    const int music = output->Play(theme, true, true, length / 2, 0.5f);
    EXPECT_GE(music, 0);
    const int second = output->Play(theme, true, false, 0, 0.5f);
    EXPECT_GE(second, 0);
    EXPECT_NE(second, music) << "several pieces at once, each on a channel of its own";
    EXPECT_GE(output->Play(click, false, false, 0, 1), 0);
    output->SetVolume(music, 0.2f);
    output->Stop(music, 200);
    output->Stop(second, 0);
    int broken = 0;
    EXPECT_EQ(output->Load(AudioDirectory() / "Master.manifest.json", broken), -1);
}

}  // namespace
