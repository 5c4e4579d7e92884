/*
 * Drives AudioManager against a temporary sound bank and reads the results from two places: the
 * log of the recording audio output, which holds one text line per play or stop, and the manager's
 * own lists of instances. Each test needs the same order: write the bank, point the shared Audio
 * at its folder, create the manager under the scene root, then step three frames so that loading
 * can finish. Because Audio is reached through one shared accessor, the tests that redirect it set
 * its folder back to AudioDirectory() when they end. Later tests cover the stored slider volumes
 * and the manifest in AudioDirectory() itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "data/AssetPaths.h"
#include "data/PersistentDataManager.h"
#include "platform/Audio.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/AudioSettingsController.h"
#include "support/Harness.h"

namespace {

using platform::Audio;
using testing_support::Harness;
using testing_support::LogCapture;
using testing_support::TemporaryFolder;
using Music = AudioManager::MusicEvent;
using Sound = AudioManager::SoundEvent;

// One manifest entry before it is written; the two times are in milliseconds and are copied
// unchanged into the JSON.
struct BankEvent {
    std::string path;
    bool loop;
    int lengthMs;
    int fadeOutMs;
};

// A small bank: a one-minute title theme, two game themes, a pooled ambience, a stinger and
// two sounds, with empty files standing for the samples (the recording output reads none).
void WriteBank(const std::filesystem::path& folder, const std::vector<BankEvent>& events) {
    // The events value starts as an explicit object, so an empty list of events would still be
    // written as {} and not as null.
    nlohmann::json manifest{{"bank", "Master"}, {"events", nlohmann::json::object()}};
    for (const BankEvent& event : events) {
        // The folder and file name are both derived from the event path: "event:/Music/TitleTheme"
        // gives kind "Music" and file "Music/TitleTheme.ogg". The expected log lines below spell
        // the file in this form, so changing the scheme here breaks their exact comparison.
        const std::string kind = event.path.starts_with("event:/Music/") ? "Music" : "Sound";
        const std::string file = kind + "/" + event.path.substr(event.path.rfind('/') + 1) + ".ogg";
        std::filesystem::create_directories(folder / kind);
        // The temporary stream creates the file and closes it at the end of the statement.
        std::ofstream(folder / file) << "";
        manifest["events"][event.path] = {{"file", file},
                                          {"loop", event.loop},
                                          {"lengthMs", event.lengthMs},
                                          {"fadeOutMs", event.fadeOutMs}};
    }
    std::ofstream(folder / "Master.manifest.json") << manifest.dump();
}

// The lengths matter to the tests. TitleTheme lasts 60 s, so a position of 40 s is reached before
// it loops; GameCompleted lasts 4 s, so it is still running when it is asked for again after 1 s;
// both sounds end within 300 ms, well before the three-second pruning. The fade-out times reappear
// in the expected stop lines.
const std::vector<BankEvent> kBank{
    {"event:/Music/TitleTheme", true, 60000, 1200},
    {"event:/Music/GameTheme", true, 30000, 1200},
    {"event:/Music/GameTheme1", true, 30000, 1200},
    {"event:/Music/TavernAmbience", true, 12000, 1200},
    {"event:/Music/GameCompleted", false, 4000, 400},
    {"event:/Sound/TooltipBook", false, 300, 0},
    {"event:/Sound/ButtonClick", false, 50, 0},
};

class AudioManagerTest : public ::testing::Test {
protected:
    // The bank has to be on disk before SetFolder names it, and the log is emptied before the
    // manager exists so that it holds only what this test causes.
    AudioManagerTest() {
        WriteBank(bank.path(), kBank);
        Audio::Get().SetFolder(bank.path());
        Audio::Get().recording()->log.clear();
        audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
        // The bank loads over the first frames; the stored volumes follow.
        h.StepFrames(3);
    }
    // A destructor body runs before the members are destroyed, so Audio has left the temporary
    // folder by the time that folder goes away.
    ~AudioManagerTest() override { Audio::Get().SetFolder(AudioDirectory()); }

    const std::vector<std::string>& Played() { return Audio::Get().recording()->log; }
    // Compares whole lines, so file, start position, loop mark and volume must all match; a piece
    // started at another position or volume is not counted.
    int Count(const std::string& line) {
        return static_cast<int>(std::count(Played().begin(), Played().end(), line));
    }
    // Finds the first listed instance whose event name equals the path of the given piece. It
    // returns 0 when none is listed, which the tests use as "no instance".
    AudioManager::EventInstance Instance(Music music) {
        for (AudioManager::EventInstance instance : audio->musicInstances) {
            if (audio->GetInstantiatedEventName(instance) == AudioManager::MusicPath(music)) {
                return instance;
            }
        }
        return 0;
    }
    // Starts the theme switch as a coroutine, so each caller steps or advances the harness before
    // it looks at the outcome.
    void Toggle(bool isGame) { audio->StartRoutine(audio->CoToggleTheme(isGame)); }

    // Declared first and therefore destroyed last, after the temporary folder. The manager is
    // created under the scene root and held here as a plain pointer that the fixture does not
    // delete.
    Harness h;
    TemporaryFolder bank;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, APooledPieceIsStartedOnceAndAOneOffStartsAgain) {
    audio->PlayMusicEvent(Music::TavernAmbience, true);
    audio->PlayMusicEvent(Music::TavernAmbience, true);
    // Two requests leave one play line: the second call finds the pooled ambience already running.
    EXPECT_EQ(Count("play Music/TavernAmbience.ogg from 0 looped volume 0.00"), 1)
        << "the stored music volume (0 until set) scales the piece";
    // With false as the second argument the piece is a one-off. One second into its four it is
    // asked for again, and a second play line from position 0 shows the restart.
    audio->PlayMusicEvent(Music::GameCompleted, false);
    h.Advance(1);
    audio->PlayMusicEvent(Music::GameCompleted, false);
    EXPECT_EQ(Count("play Music/GameCompleted.ogg from 0 volume 0.00"), 2);
    // Two instances are listed after four calls, one for each piece. The list of currently playing
    // music holds just one of them, so a one-off and a pooled piece are not recorded alike.
    EXPECT_EQ(audio->musicInstances.size(), 2u) << "a restart keeps its one instance";
    EXPECT_EQ(audio->currentPlayingMusicInstances.size(), 1u);
}

TEST_F(AudioManagerTest, StopThenPlayMakesANewInstanceThatStarts) {
    audio->PlayMusicEvent(Music::TavernAmbience, true);
    const AudioManager::EventInstance first = Instance(Music::TavernAmbience);
    audio->StopMusicEvent(Music::TavernAmbience);
    // The 1200 comes from the fadeOutMs of TavernAmbience in the bank, not from an argument of the
    // stop call.
    EXPECT_EQ(Count("stop Music/TavernAmbience.ogg fade 1200"), 1) << "stopped with its fade-out";
    EXPECT_TRUE(audio->currentPlayingMusicInstances.empty());
    audio->PlayMusicEvent(Music::TavernAmbience, true);
    const AudioManager::EventInstance second = Instance(Music::TavernAmbience);
    // Instance() gives 0 for a missing piece, and 0 also differs from the first handle, so the
    // next check alone would pass with nothing playing.
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(Count("play Music/TavernAmbience.ogg from 0 looped volume 0.00"), 2);
}

TEST_F(AudioManagerTest, TheTitleThemeResumesWhereTheGameThemeTookOver) {
    Toggle(false);
    // The title theme plays 40 s of its 60 s, so its position is near 40000 ms with no loop in
    // between. Switching to the game stores that value in timeLineTitlePosition.
    h.Advance(40);
    Toggle(true);
    h.StepFrames(1);
    EXPECT_NEAR(audio->timeLineTitlePosition, 40000, 20);
    EXPECT_EQ(audio->GetInstantiatedEventName(audio->currentTheme), "event:/Music/GameTheme");
    // These ten seconds belong to the game theme. If the title kept counting while it was away,
    // the position below would be near 50000 instead of 40000; the tolerance of 50 ms leaves room
    // for the frame stepped after the switch.
    h.Advance(10);
    Toggle(false);
    h.StepFrames(1);
    const AudioManager::EventInstance title = Instance(Music::TitleTheme);
    EXPECT_EQ(audio->currentTheme, title);
    EXPECT_NEAR(Audio::Get().GetTimelinePosition(title), 40000, 50);
    // Instance() can still find the game theme because fading out does not remove it from
    // musicInstances, unlike an explicit StopMusicEvent.
    EXPECT_EQ(Audio::Get().GetPlaybackState(Instance(Music::GameTheme)),
              Audio::PlaybackState::Stopping)
        << "the game theme fades out and stays listed";
}

TEST_F(AudioManagerTest, ANewTitleThemeAfterAStopStartsAtTheLastStoredPosition) {
    Toggle(false);
    h.Advance(20);
    // Leaving the title after 20 s is what stores its position, about 20000 ms. The two stops that
    // follow discard the instances but not the stored value, so the new title instance begins
    // there and not at 0.
    Toggle(true);
    h.StepFrames(1);
    audio->StopMusicEvent(Music::TitleTheme);
    audio->StopMusicEvent(Music::GameTheme);
    Toggle(false);
    h.StepFrames(1);
    EXPECT_NE(audio->currentTheme, 0u) << "a theme stopped by another caller is made anew";
    EXPECT_NEAR(Audio::Get().GetTimelinePosition(audio->currentTheme), 20000, 50);
}

TEST_F(AudioManagerTest, ASecondSwitchToTheGameRestartsItsThemeAtFullVolume) {
    Toggle(true);
    h.StepFrames(1);
    const AudioManager::EventInstance theme = audio->currentTheme;
    // Lowers the instance itself, not the music bus, to make the reset to 1.0 visible. The value
    // is above 0 on purpose: a theme that had been faded to silence comes back gradually, as a
    // later test shows.
    Audio::Get().SetVolume(theme, 0.3f);
    // The mode is not looked at again: the weekly theme does not replace the running one.
    PersistentDataManager* progress =
        platform::SceneManager::Get().sceneRoot().CreateChild<PersistentDataManager>();
    progress->currentGameMode = GameBoardState::GameMode::weekly;
    h.Advance(5);
    Toggle(true);
    h.StepFrames(1);
    // The same handle with two play lines means that the running instance was started again from
    // 0, not replaced. The lines still say volume 0.00 although the instance is at 1.0, because
    // the logged volume is scaled by the music volume, which is 0 here.
    EXPECT_EQ(audio->currentTheme, theme);
    EXPECT_FLOAT_EQ(Audio::Get().GetVolume(theme), 1.0f);
    EXPECT_EQ(Count("play Music/GameTheme.ogg from 0 looped volume 0.00"), 2);
    // Zero means that no instance of the weekly theme was made, although the mode had changed
    // before the second switch.
    EXPECT_EQ(Instance(Music::GameTheme1), 0u);
}

TEST_F(AudioManagerTest, TheWeeklyModeHasItsOwnGameTheme) {
    PersistentDataManager* progress =
        platform::SceneManager::Get().sceneRoot().CreateChild<PersistentDataManager>();
    // The mode is set before the first switch to the game, because the theme is chosen when its
    // instance is made; setting it later would keep the theme already running.
    progress->currentGameMode = GameBoardState::GameMode::weekly;
    Toggle(true);
    h.StepFrames(1);
    EXPECT_EQ(audio->GetInstantiatedEventName(audio->currentTheme), "event:/Music/GameTheme1");
}

TEST_F(AudioManagerTest, AGameThemeFadedOutFadesBackUpOverASecond) {
    Toggle(true);
    h.StepFrames(1);
    // The change to 0 is gradual, so the test advances 1.1 s before it expects exact silence.
    audio->ChangeVolumeForMusicEvent(Music::GameTheme, 0);
    h.Advance(1.1);
    EXPECT_FLOAT_EQ(audio->GetVolumeForMusicEvent(Music::GameTheme), 0.0f);
    // The switch to the title and back makes the game theme start again from volume 0. In that
    // case the volume climbs over one second instead of jumping to full.
    Toggle(false);
    h.StepFrames(1);
    Toggle(true);
    h.StepFrames(1);
    h.Advance(0.5);
    // An out-sine ease gives sin(0.5 * pi / 2), about 0.71, at half time, while a linear fade
    // would give about 0.5. The range from 0.5 to 1.0 leaves room for the extra frame.
    const float halfway = audio->GetVolumeForMusicEvent(Music::GameTheme);
    EXPECT_GT(halfway, 0.5f) << "an out-sine ease is past half at half time";
    EXPECT_LT(halfway, 1.0f);
    // Together with the first 0.5 s this makes at least 1.1 s, past the end of the one-second
    // fade, so the volume must be exactly 1.
    h.Advance(0.6);
    EXPECT_FLOAT_EQ(audio->GetVolumeForMusicEvent(Music::GameTheme), 1.0f);
}

TEST_F(AudioManagerTest, OperationsOnPiecesThatDoNotPlayDoNothing) {
    // None of these three events is in the small bank or has been started, so each call has to
    // cope with finding no instance. Reading the volume of such a piece gives 0.
    audio->StopMusicEvent(Music::BossCueImp);
    audio->ChangeVolumeForMusicEvent(Music::TraderMusic, 0.5f);
    audio->StopSoundEvent(Sound::TooltipSword);
    EXPECT_FLOAT_EQ(audio->GetVolumeForMusicEvent(Music::TraderMusic), 0.0f);
    // An event the bank lacks plays nothing and says nothing.
    LogCapture log;
    audio->PlaySoundEvent(Sound::MothFly);
    // No instance is listed, yet playedSounds still gains the entry: it records the sounds asked
    // for, not those that were heard.
    EXPECT_TRUE(audio->soundInstances.empty());
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0);
    EXPECT_EQ(audio->playedSounds, std::vector{Sound::MothFly});
}

TEST_F(AudioManagerTest, FinishedSoundsArePrunedEveryThreeSeconds) {
    audio->PlaySoundEvent(Sound::ButtonClick);
    audio->PlaySoundEvent(Sound::TooltipBook);
    ASSERT_EQ(audio->soundInstances.size(), 2u);
    // Both sounds, 50 ms and 300 ms long, have ended by now, but a finished sound stays listed
    // until the periodic pruning.
    h.Advance(1);
    EXPECT_EQ(audio->soundInstances.size(), 2u) << "listed until the next pruning";
    // Brings the total to 3.1 s, beyond the three-second interval, so one pruning has taken place.
    h.Advance(2.1);
    EXPECT_TRUE(audio->soundInstances.empty());
}

TEST_F(AudioManagerTest, AClosingTooltipStopsItsSoundAtOnce) {
    audio->PlaySoundEvent(Sound::TooltipBook);
    h.StepFrames(2);
    // An explicit stop takes the sound off the list straight away, without waiting for the
    // pruning. The fade of 0 in the log is the bank's value for this event, so the sound is cut
    // and not faded.
    audio->StopSoundEvent(Sound::TooltipBook);
    EXPECT_EQ(Count("stop Sound/TooltipBook.ogg fade 0"), 1);
    EXPECT_TRUE(audio->soundInstances.empty());
}

// Written without the fixture because the preferences must be stored before the manager is
// created, and the fixture creates it in its constructor.
TEST(AudioManagerStartUp, TheStoredVolumesApplyOnceTheBankHasLoaded) {
    Harness h;
    TemporaryFolder bank;
    WriteBank(bank.path(), kBank);
    Audio::Get().SetFolder(bank.path());
    Audio::Get().recording()->log.clear();
    platform::PreferenceStore::Get().SetFloat("soundVolume", 0.4f);
    platform::PreferenceStore::Get().SetFloat("musicVolume", 0.7f);
    // Bus volumes live in the shared Audio object. Setting 1 here gives a known start that differs
    // from the stored 0.4, so the moment of application can be seen.
    Audio::Get().SetBusVolume(AudioManager::SoundVolume, 1);
    LogCapture log;
    auto* manager = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
    // One frame is too early and three are enough: the stored volumes arrive when the load
    // completes, not when the manager is created.
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(Audio::Get().GetBusVolume(AudioManager::SoundVolume), 1.0f)
        << "nothing is applied before the bank has loaded";
    h.StepFrames(2);
    EXPECT_TRUE(log.Contains("Bank Loaded: True"));
    EXPECT_FLOAT_EQ(Audio::Get().GetBusVolume(AudioManager::SoundVolume), 0.4f);
    EXPECT_FLOAT_EQ(Audio::Get().GetBusVolume(AudioManager::MusicVolume), 0.7f);
    // No master volume was stored, and the bus stands at 1, so it does not scale the other two.
    EXPECT_FLOAT_EQ(Audio::Get().GetBusVolume(AudioManager::MasterVolume), 1.0f);
    manager->PlayMusicEvent(Music::TitleTheme, true);
    manager->PlaySoundEvent(Sound::ButtonClick);
    const auto& played = Audio::Get().recording()->log;
    // The logged volume is that of the instance times that of its bus: 1 times 0.7 gives "0.70"
    // for music, and 1 times 0.4 gives "0.40" for the click below.
    EXPECT_NE(std::find(played.begin(), played.end(),
                        "play Music/TitleTheme.ogg from 0 looped volume 0.70"),
              played.end());
    EXPECT_NE(
        std::find(played.begin(), played.end(), "play Sound/ButtonClick.ogg from 0 volume 0.40"),
        played.end());
    Audio::Get().SetFolder(AudioDirectory());
}

TEST(AudioManagerStartUp, AMissingSoundFileIsAnErrorAndItsEventStaysSilent) {
    Harness h;
    TemporaryFolder bank;
    WriteBank(bank.path(), kBank);
    // The file goes while its manifest entry stays, so the loader meets an event that points to
    // nothing. This happens before SetFolder so that the load sees it.
    std::filesystem::remove(bank.path() / "Sound" / "ButtonClick.ogg");
    Audio::Get().SetFolder(bank.path());
    LogCapture log;
    auto* manager = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
    h.StepFrames(3);
    EXPECT_TRUE(log.Contains("the file of event:/Sound/ButtonClick is missing"));
    EXPECT_TRUE(log.Contains("Bank Loaded: True")) << "the rest of the bank still loads";
    manager->PlaySoundEvent(Sound::ButtonClick);
    manager->PlaySoundEvent(Sound::TooltipBook);
    // Of the two sounds asked for, just TooltipBook gets an instance; the event without a file is
    // treated like one the bank lacks.
    EXPECT_EQ(manager->soundInstances.size(), 1u);
    Audio::Get().SetFolder(AudioDirectory());
}

TEST(AudioManagerStartUp, WithoutAManifestTheGamePlaysSilently) {
    Harness h;
    TemporaryFolder empty;
    // An existing but empty folder: the load ends with a log message, and later play calls make no
    // instances.
    Audio::Get().SetFolder(empty.path());
    LogCapture log;
    auto* manager = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
    h.StepFrames(3);
    EXPECT_TRUE(log.Contains("no manifest of events"));
    manager->PlayMusicEvent(Music::TitleTheme, true);
    manager->PlaySoundEvent(Sound::ButtonClick);
    EXPECT_TRUE(manager->musicInstances.empty());
    EXPECT_TRUE(manager->soundInstances.empty());
    Audio::Get().SetFolder(AudioDirectory());
}

// One slider position and the preference value it should leave behind; the name becomes part of
// the test's name.
struct SliderCase {
    std::string name;
    float amount;
    float stored;
};

class VolumeSlider : public ::testing::TestWithParam<SliderCase> {};

TEST_P(VolumeSlider, StoresHundredthsWithHalvesToTheEvenNeighbour) {
    Harness h;
    auto* settings =
        platform::SceneManager::Get().sceneRoot().CreateChild<AudioSettingsController>();
    // Both sliders get the same amount, so one case checks that each writes its own key by the
    // same rounding.
    settings->OnSoundSliderScrolled(GetParam().amount);
    settings->OnMusicSliderScrolled(GetParam().amount);
    // Stored and flushed at once: a fresh read of the file sees it.
    platform::PreferenceStore reread(h.dataFolder());
    EXPECT_FLOAT_EQ(reread.GetFloat("soundVolume"), GetParam().stored);
    EXPECT_FLOAT_EQ(reread.GetFloat("musicVolume"), GetParam().stored);
    // The static helper must agree with what was written to disk, so the rounding can be relied on
    // without a controller.
    EXPECT_FLOAT_EQ(AudioManager::StoredSliderVolume(GetParam().amount), GetParam().stored);
    // The bus follows the slider itself.
    EXPECT_FLOAT_EQ(Audio::Get().GetBusVolume(AudioManager::SoundVolume), GetParam().amount);
}

// The eighths are exact in binary, so they are true ties at two decimals: 0.125 is 12.5 hundredths
// and goes to the even 12, 0.375 is 37.5 and goes to 38, 0.625 is 62.5 and goes to 62. Rounding
// halves up would store 0.13 and 0.63 instead. 0.127 is no tie and simply goes to 13 hundredths.
INSTANTIATE_TEST_SUITE_P(AudioSettings, VolumeSlider,
                         ::testing::Values(SliderCase{"AnEighthRoundsDown", 0.125f, 0.12f},
                                           SliderCase{"ThreeEighthsRoundUp", 0.375f, 0.38f},
                                           SliderCase{"FiveEighthsRoundDown", 0.625f, 0.62f},
                                           SliderCase{"NotAHalfRoundsToNearest", 0.127f, 0.13f},
                                           SliderCase{"Silent", 0.0f, 0.0f},
                                           SliderCase{"Full", 1.0f, 1.0f}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST(AudioSettings, TheMasterTypeStoresNothing) {
    Harness h;
    AudioManager::OnVolumeSliderScrolled(AudioManager::VolumeType::Master, 0.3f);
    // Checks that the keys are absent, not that they hold some value, since even writing a default
    // would count as storing.
    EXPECT_FALSE(platform::PreferenceStore::Get().HasKey("soundVolume"));
    EXPECT_FALSE(platform::PreferenceStore::Get().HasKey("musicVolume"));
}

// The bank the build synthesises holds a playable file for every sound and music event the
// game names, under the event's own path.
TEST(ShippedSoundBank, HasEveryEventOfTheGame) {
    const std::optional<nlohmann::json> manifest =
        platform::ReadJsonFile(AudioDirectory() / "Master.manifest.json");
    ASSERT_TRUE(manifest.has_value());
    const nlohmann::json& events = (*manifest)["events"];
    std::vector<std::string> paths;
    // The expected paths are built from the enumerations themselves, so a new sound or music value
    // is checked without touching this test.
    for (const auto& entry : platform::EnumEntries<Sound>()) {
        paths.push_back(AudioManager::SoundPath(entry.value));
    }
    for (const auto& entry : platform::EnumEntries<Music>()) {
        paths.push_back(AudioManager::MusicPath(entry.value));
    }
    // Equal counts, together with the check below that each path is present, rule out leftover
    // events in the manifest that no value names.
    EXPECT_EQ(events.size(), paths.size()) << "one event per value, no more";
    for (const std::string& path : paths) {
        // Stops the test on a missing path, because indexing a const json object with an absent
        // key is undefined behaviour.
        ASSERT_TRUE(events.contains(path)) << path;
        const nlohmann::json& event = events[path];
        // The manifest gives file names relative to its own folder, so the folder is put in front.
        EXPECT_TRUE(
            std::filesystem::is_regular_file(AudioDirectory() / event["file"].get<std::string>()))
            << path;
        EXPECT_GT(event["lengthMs"].get<int>(), 0) << path;
    }
    EXPECT_TRUE(events["event:/Sound/CardDissapear"].is_object())
        << "names as the game spells them";
    EXPECT_LT(events["event:/Sound/ButtonClick"]["lengthMs"].get<int>(), 300) << "a click is short";
    EXPECT_TRUE(events["event:/Music/TitleTheme"]["loop"].get<bool>());
    EXPECT_FALSE(events["event:/Music/BossCueImp"]["loop"].get<bool>());
}

}  // namespace

namespace {

// Flows that play music as soon as they make the manager, before its first frame.
TEST(AudioManagerStartUp, MusicAskedForBeforeTheFirstFrameStillPlays) {
    Harness h;
    auto* manager = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
    manager->PlayMusicEvent(Music::TavernAmbience, true);
    // No frame has been stepped, so the request is looked for in playingMusic, which pairs each
    // entry with its event, and not in the output's log.
    ASSERT_EQ(manager->playingMusic.size(), 1u);
    EXPECT_EQ(manager->playingMusic[0].first, Music::TavernAmbience);
}

}  // namespace
