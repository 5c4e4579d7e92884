/*
 * Loads the game scene over music that is already playing and checks which pieces survive the
 * change. Three pieces from outside the tavern are started first, so that their absence afterwards
 * shows they were stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/PersistentDataManager.h"
#include "run/GameBoardState.h"
#include "run/StoredRun.h"
#include "shell/AudioManager.h"
#include "support/Harness.h"

namespace {

using Music = AudioManager::MusicEvent;
using testing_support::Harness;

// A piece counts as playing once its event is a key in the list; the value stored with it is not
// looked at.
bool Playing(const AudioManager& audio, Music music) {
    return std::any_of(audio.playingMusic.begin(), audio.playingMusic.end(),
                       [music](const auto& piece) { return piece.first == music; });
}

// Coming from the character selection's loops, the tavern brings its own ambience and the game
// theme, and the loops of the other scenes stop.
TEST(GameSceneMusic, TheTavernPlaysItsAmbienceAndTheGameTheme) {
    Harness h;
    ASSERT_NE(stored_run::PrepareStoredNormalRun(h), nullptr);
    AudioManager& audio = *AudioManager::Instance();
    audio.PlayMusicEvent(Music::TorchLoop, true);
    audio.PlayMusicEvent(Music::BarAmbience, true);
    audio.StartRoutine(audio.CoToggleTheme(false));
    h.StepFrames(2);
    // Without this check the later absence of the title theme would prove nothing.
    ASSERT_TRUE(Playing(audio, Music::TitleTheme));
    h.LoadScene("GameScene");
    h.StepFrames(2);
    ASSERT_NE(GameBoardState::Instance(), nullptr);
    EXPECT_TRUE(Playing(audio, Music::TavernAmbience));
    EXPECT_TRUE(Playing(audio, Music::GameTheme));
    EXPECT_FALSE(Playing(audio, Music::TitleTheme));
    EXPECT_FALSE(Playing(audio, Music::TorchLoop));
    EXPECT_FALSE(Playing(audio, Music::BarAmbience));
}

}  // namespace
