/*
 * Signs the player in to the platform's game services and fills the popup's score list through the
 * hooks in menu. Init tries a silent sign-in, then an interactive one; success on either path ends
 * in OnSignedIn, which stores the outcome and asks the popup for the overall board.
 * RequestHighscores loads a board's rows into currentScores and then has the popup draw them. The
 * answers come through callbacks, so each one tests its ObjectRef before it touches the manager.
 */
#include "online/AndroidHighscoreManager.h"

#include "online/HighscoreAchievementManager.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

void AndroidHighscoreManager::Init() {
    platform::GameServices* services = platform::GameServices::Get();
    if (!services) {
        if (menu.DisplayErrorText) {
            menu.DisplayErrorText("authFailed");
        }
        return;
    }
    platform::ObjectRef<AndroidHighscoreManager> self(this);
    services->SignInSilently([self](bool success, std::string message) {
        if (!self) {
            return;
        }
        if (success) {
            self->OnSignedIn();
            return;
        }
        // A failed silent attempt is only logged: the popup shows an error only once the
        // interactive attempt has failed too.
        platform::Log::Message("SilentSignIn Failed with code: {}", message);
        platform::GameServices* again = platform::GameServices::Get();
        if (!again) {
            return;
        }
        again->SignInInteractively([self](bool signedIn, std::string reason) {
            if (!self) {
                return;
            }
            if (signedIn) {
                self->OnSignedIn();
                return;
            }
            platform::Log::Message("SignIn failed: {}", reason);
            if (self->menu.DisplayErrorText) {
                self->menu.DisplayErrorText("authFailed");
            }
        });
    });
}

void AndroidHighscoreManager::OnSignedIn() {
    platform::PreferenceStore& store = platform::PreferenceStore::Get();
    // Both settings are stored and saved before the popup is asked for a board, so they hold even
    // if that request fails.
    store.SetBool(HighscoreAchievementManager::authBeforeKey, true);
    store.SetBool(HighscoreAchievementManager::autoConnectDisabledKey, false);
    store.Save();
    if (menu.RequestHighscore) {
        menu.RequestHighscore("highscoreOverall");
    }
}

void AndroidHighscoreManager::RequestHighscores(const std::string& selectedleaderBoardID,
                                                LeaderBoardReach reach) {
    platform::GameServices* services = platform::GameServices::Get();
    if (!services) {
        return;
    }
    platform::ObjectRef<AndroidHighscoreManager> self(this);
    services->LoadTopScores(
        selectedleaderBoardID,
        reach == LeaderBoardReach::global ? platform::LeaderboardCollection::Public
                                          : platform::LeaderboardCollection::Friends,
        maxEntries,
        [self](bool success, std::string message, std::vector<platform::LeaderboardEntry> rows) {
            if (!self) {
                return;
            }
            HighscoreMenuHooks& popup = self->menu;
            if (!success) {
                platform::Log::Message("leaderboard load failed: {}", message);
                // After a failed load the popup may ask again.
                if (popup.canRequestHighscores) {
                    *popup.canRequestHighscores = true;
                }
                if (popup.DisplayErrorText) {
                    popup.DisplayErrorText("leaderboardLoadFail");
                }
                return;
            }
            // The rows must be in place before DisplayHighscore runs, because that hook takes no
            // arguments and shows what currentScores holds.
            if (popup.currentScores) {
                *popup.currentScores = std::move(rows);
            }
            if (popup.DisplayHighscore) {
                popup.DisplayHighscore();
            }
        });
}
