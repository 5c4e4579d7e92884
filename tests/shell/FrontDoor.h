#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "shell/CharacterSelectionController.h"
#include "shell/LoadManager.h"
#include "support/Harness.h"

namespace front_door {

using testing_support::Harness;

// Steps the virtual clock frame by frame until the condition holds, for at most the given
// game seconds.
inline bool AdvanceUntil(Harness& h, const std::function<bool()>& condition, double seconds = 30) {
    const int frames = static_cast<int>(seconds * 60);
    for (int frame = 0; frame < frames && !condition(); ++frame) {
        h.StepFrames(1);
    }
    return condition();
}

// A click of the left mouse button on an object, as the player makes it.
inline void Click(Harness& h, const platform::SceneObject* object) {
    ASSERT_NE(object, nullptr);
    const platform::Vector2 at = h.app().camera().WorldToScreen(object->position());
    platform::Input::Get().InjectMouseDown(at);
    h.StepFrames(1);
    platform::Input::Get().InjectMouseUp(at);
    h.StepFrames(1);
}

inline void PressKey(Harness& h, platform::Input::Key key) {
    platform::Input::Get().InjectKeyDown(key);
    h.StepFrames(1);
    platform::Input::Get().InjectKeyUp(key);
    h.StepFrames(1);
}

// The scene is active and its load overlay gone.
inline bool SceneIsUp(const std::string& scene) {
    const LoadManager* loader = LoadManager::Instance();
    return platform::SceneManager::Get().activeSceneName() == scene && loader &&
           !loader->isLoading();
}

// The first object of the type in the scene.
template <typename T>
T* Find(platform::SceneObject& root = platform::SceneManager::Get().sceneRoot()) {
    for (const auto& child : root.children()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            return found;
        }
        if (T* found = Find<T>(*child)) {
            return found;
        }
    }
    return nullptr;
}

// Starts the game and steps until the main screen stands, with the progress store read.
inline void LaunchToMainScreen(Harness& h) {
    h.LoadScene("SplashScene");
    ASSERT_TRUE(AdvanceUntil(h, [] {
        const GameDataManager* database = GameDataManager::Instance();
        return SceneIsUp("MainScene") && database && database->dataIsLoaded;
    })) << "the main screen did not open";
}

// A player who has seen the introduction and finished a first game.
inline void PastTheFirstGame(PersistentDataManager& progress) {
    progress.generalSaveData.hasShownTutorialIntroduction = true;
    progress.generalSaveData.hasStartedFirstGame = true;
    progress.generalSaveData.hasCompletedFirstGame = true;
}

// Starts the game and, once the progress store and the database are read, lets prepare set the
// player's progress; then enters the character selection from the main screen, with the intro
// scroll when asked. Returns the scene's controller (nullptr, with a failure, when it did not
// open).
inline CharacterSelectionController* EnterCharacterSelection(
    Harness& h, const std::function<void(PersistentDataManager&)>& prepare,
    bool introScroll = false) {
    h.LoadScene("SplashScene");
    const bool read = AdvanceUntil(h, [] {
        const GameDataManager* database = GameDataManager::Instance();
        const PersistentDataManager* p = PersistentDataManager::Instance();
        return p && p->isInit && database && database->dataIsLoaded &&
               p->unlocks.characterUnlockData.size() == database->characterDatabase.size();
    });
    if (!read) {
        ADD_FAILURE() << "the progress store and the database were not read";
        return nullptr;
    }
    prepare(*PersistentDataManager::Instance());
    if (!AdvanceUntil(h, [] { return SceneIsUp("MainScene"); })) {
        ADD_FAILURE() << "the main screen did not open";
        return nullptr;
    }
    if (introScroll) {
        platform::PreferenceStore::Get().SetBool("canIntroScroll", true);
    }
    LoadManager::Instance()->LoadScene("CharacterSelectionScene", 350);
    if (!AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); })) {
        ADD_FAILURE() << "the character selection did not open";
        return nullptr;
    }
    return Find<CharacterSelectionController>();
}

// Writes the frame to the test output folder under the name.
inline void Screenshot(Harness& h, const std::string& name) {
    h.app().RenderNow();
    const std::filesystem::path file = Harness::OutputFolder() / (name + ".png");
    EXPECT_TRUE(h.app().SaveScreenshot(file.string())) << file;
}

}  // namespace front_door
