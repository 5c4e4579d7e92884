#pragma once

#include <functional>

namespace platform {
class SceneObject;
}

// Where the settings hand over to screens and services that are wired in separately: the
// language chooser and the cloud copy of the progress. Unset, each only logs that it was
// asked for.
struct SettingsHooks {
    // Opens the language chooser under the given parent.
    static inline std::function<void(platform::SceneObject* parent)> openLanguageChooser;
    // A sign-in from the settings succeeded: the cloud copy compares itself with the progress.
    static inline std::function<void()> onPlayerConnected;
    // The cloud button while signed in; the flag asks for the confirmation message.
    static inline std::function<void(bool confirm)> saveCurrentStateToCloud;

    static void OpenLanguageChooser(platform::SceneObject* parent);
    static void OnPlayerConnected();
    static void SaveCurrentStateToCloud(bool confirm);
};
