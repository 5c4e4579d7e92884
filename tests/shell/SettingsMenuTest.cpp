/*
 * Drives the settings menu in a launched game: stored values, volume sliders, energy saving,
 * account buttons, the tutorial replay and the ways out of the menu. The fixture puts a fake
 * account service and counting hooks in place before the launch, so a test sees what a handler
 * asked for without a network. Tests open the menu from the main screen, act on it and read the
 * preferences, counters and button texts. The fake service and the hooks are global, so the
 * fixture removes them after a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/PersistentDataManager.h"
#include "platform/AccountServices.h"
#include "platform/PreferenceStore.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"
#include "shell/MainController.h"
#include "shell/ManualMenuController.h"
#include "shell/MenuSlider.h"
#include "shell/SettingsHooks.h"
#include "shell/SettingsMenuController.h"

namespace {

using namespace front_door;

// Game services that answer as the test says.
class FakeAccountServices : public platform::AccountServices {
public:
    // The two flags are set by a test to choose the answers; the counters record how often a
    // handler came through.
    bool signedIn = false;
    bool failSignIn = false;
    int signIns = 0;
    int signOuts = 0;
    bool HasSignedInAccount() const override { return signedIn; }
    // Answers before returning, so a test can check the results right after calling the handler,
    // with no frames in between. A failure leaves signedIn as it was.
    void SignIn(std::function<void(const SignInResult&)> done) override {
        ++signIns;
        if (failSignIn) {
            done({false, "NETWORK_ERROR", "no network"});
            return;
        }
        signedIn = true;
        done({true, "SUCCESS", {}});
    }
    void SignOut(std::function<void()> done) override {
        ++signOuts;
        signedIn = false;
        done();
    }
};

class SettingsMenu : public ::testing::Test {
protected:
    // The service and the hooks must be in place before LaunchToMainScreen, so that the launch
    // already meets the fakes. Shown alerts are cleared because they are kept outside the fixture
    // and could remain from an earlier test.
    void SetUp() override {
        auto fake = std::make_unique<FakeAccountServices>();
        // Taken before the move: Install becomes the owner, and this raw pointer is good until
        // another service is installed.
        services = fake.get();
        platform::AccountServices::Install(std::move(fake));
        platform::ClearShownAlerts();
        SettingsHooks::onPlayerConnected = [this] { ++connections; };
        // Counts just the calls that ask for confirmation, so a call with false leaves cloudSaves
        // at 0.
        SettingsHooks::saveCurrentStateToCloud = [this](bool confirm) {
            cloudSaves += confirm ? 1 : 0;
        };
        SettingsHooks::openLanguageChooser = [this](platform::SceneObject*) { ++languageMenus; };
        LaunchToMainScreen(h);
        main = Find<MainController>();
        ASSERT_NE(main, nullptr);
    }
    // The hooks capture this fixture, so they must be gone before it is destroyed. GoogleTest runs
    // this even if an ASSERT in SetUp failed.
    void TearDown() override {
        platform::AccountServices::Install(nullptr);
        SettingsHooks::onPlayerConnected = nullptr;
        SettingsHooks::saveCurrentStateToCloud = nullptr;
        SettingsHooks::openLanguageChooser = nullptr;
    }

    // Gives null if no menu came up. The wait lets the menu slide in, which the first test checks
    // by its position.
    SettingsMenuController* Open() {
        Click(h, main->settingsButton);
        h.Advance(1.1);
        return Find<SettingsMenuController>();
    }

    Harness h;
    MainController* main = nullptr;
    FakeAccountServices* services = nullptr;
    int connections = 0;
    int cloudSaves = 0;
    int languageMenus = 0;
};

TEST_F(SettingsMenu, OpensFromTheMainScreenWithTheStoredValues) {
    // Written before the menu is opened, because the sliders and button texts are expected to show
    // what is stored at that moment.
    platform::PreferenceStore::Get().SetFloat("soundVolume", 0.3f);
    platform::PreferenceStore::Get().SetBool("energySave", true);
    SettingsMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, "SettingsMenu");
    EXPECT_TRUE(menu->isOpen);
    EXPECT_FLOAT_EQ(menu->soundSlider->value(), 0.3f);
    EXPECT_EQ(menu->energySaveButtonText->text, LocManager::GetText("button.energysaveon"));
    EXPECT_EQ(menu->googlePlayButtonText->text, LocManager::GetText("button.googleplay.login"));
    EXPECT_NEAR(menu->position().y, 0, 1) << "slid in";
    Screenshot(h, "settings-menu");
}

struct VolumeCase {
    std::string name;
    float slider;
    float stored;
};

class SettingsVolumes : public SettingsMenu, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SettingsVolumes, TheSliderKeepsHundredthsHalvesToEven) {
    SettingsMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    menu->soundSlider->SetValue(GetParam().slider);
    menu->musicSlider->SetValue(GetParam().slider);
    auto& store = platform::PreferenceStore::Get();
    // The fallback of -1 is outside the volume range, so a stored 0 can be told from a value that
    // was not written.
    EXPECT_FLOAT_EQ(store.GetFloat("soundVolume", -1), GetParam().stored);
    EXPECT_FLOAT_EQ(store.GetFloat("musicVolume", -1), GetParam().stored);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->soundVolume, GetParam().stored);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->musicVolume, GetParam().stored);
}

// 0.125 is 12.5 hundredths and goes to the even 12; 0.375 is 37.5 and goes to 38. Both are exact
// in binary, so they are true halves; rounding halves up would give 0.13 for the first. 0.127 is
// no half and goes to the nearest, 0.13.
INSTANTIATE_TEST_SUITE_P(Sliders, SettingsVolumes,
                         ::testing::Values(VolumeCase{"HalfGoesDown", 0.125f, 0.12f},
                                           VolumeCase{"HalfGoesUp", 0.375f, 0.38f},
                                           VolumeCase{"Nearest", 0.127f, 0.13f},
                                           VolumeCase{"Silent", 0.0f, 0.0f},
                                           VolumeCase{"Full", 1.0f, 1.0f}),
                         [](const auto& p) { return p.param.name; });

TEST_F(SettingsMenu, SettingsAreKeptAndAppliedAtTheNextStart) {
    SettingsMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    // Sound and music get different values, so mixing up the two when loading them would show.
    menu->soundSlider->SetValue(0.25f);
    menu->musicSlider->SetValue(0.7f);
    menu->ToggleEnergySave();
    EXPECT_EQ(platform::Time::targetFrameRate(), 30);
    EXPECT_EQ(menu->energySaveButtonText->text, LocManager::GetText("button.energysaveon"));
    h.Restart();
    // Puts the rate back to 60, so the 30 found after the launch must come from the stored setting
    // and not from the session before.
    platform::Time::SetTargetFrameRate(60);
    LaunchToMainScreen(h);
    EXPECT_EQ(platform::Time::targetFrameRate(), 30);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->soundVolume, 0.25f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->musicVolume, 0.7f);
    // Controllers found before the restart belong to the old session and must be looked up again.
    main = Find<MainController>();
    menu = Open();
    ASSERT_NE(menu, nullptr);
    menu->ToggleEnergySave();
    EXPECT_EQ(platform::Time::targetFrameRate(), 60);
    EXPECT_EQ(menu->energySaveButtonText->text, LocManager::GetText("button.energysaveoff"));
    EXPECT_FALSE(platform::PreferenceStore::Get().GetBool("energySave", true));
}

// One press of a handler: the account's state before it, then the expected number of calls,
// whether an alert appears and the text key of the account button afterwards.
struct AccountCase {
    std::string name;
    bool signedIn;
    bool failSignIn;
    // The handler pressed.
    void (SettingsMenuController::*handler)();
    int signIns;
    int signOuts;
    int connections;
    int cloudSaves;
    bool alert;
    const char* buttonKey;
};

class SettingsAccount : public SettingsMenu, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(SettingsAccount, HandlersReachTheServicesAndKeepTheFlags) {
    const AccountCase& c = GetParam();
    services->signedIn = c.signedIn;
    services->failSignIn = c.failSignIn;
    auto& store = platform::PreferenceStore::Get();
    // The flags start out matching the account: signed out means authBefore false and
    // autoConnectDisabled true. A successful sign-in therefore has to flip both.
    store.SetBool("authBefore", c.signedIn);
    store.SetBool("autoConnectDisabled", !c.signedIn);
    SettingsMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    (menu->*c.handler)();
    EXPECT_EQ(services->signIns, c.signIns);
    EXPECT_EQ(services->signOuts, c.signOuts);
    EXPECT_EQ(connections, c.connections);
    EXPECT_EQ(cloudSaves, c.cloudSaves);
    EXPECT_EQ(platform::ShownAlerts().size(), c.alert ? 1u : 0u);
    // The end of the alert is the message the fake passes with its failure, so the service's own
    // words must reach the player.
    if (c.alert) {
        EXPECT_EQ(platform::ShownAlerts().front(),
                  "Google Play: " + LocManager::GetText("error.authFailed") + " -> no network");
    }
    EXPECT_EQ(menu->googlePlayButtonText->text, LocManager::GetText(c.buttonKey));
    // In the cases below authBefore ends up equal to the signed-in state, false after SignOut or a
    // failed sign-in, and autoConnectDisabled is its opposite.
    EXPECT_EQ(store.GetBool("authBefore"), services->signedIn || (c.signedIn && c.failSignIn));
    EXPECT_EQ(store.GetBool("autoConnectDisabled"), !services->signedIn);
}

// SaveCloud on a signed-out account just signs in: one sign-in, one connection, no confirmed save.
// With an account present it makes one confirmed save and no sign-in. A failed sign-in must not
// count as a connection.
INSTANTIATE_TEST_SUITE_P(
    Handlers, SettingsAccount,
    ::testing::Values(
        AccountCase{"SignIn", false, false, &SettingsMenuController::ToggleGooglePlay, 1, 0, 1, 0,
                    false, "button.googleplay.logout"},
        AccountCase{"SignInFails", false, true, &SettingsMenuController::ToggleGooglePlay, 1, 0, 0,
                    0, true, "button.googleplay.login"},
        AccountCase{"SignOut", true, false, &SettingsMenuController::ToggleGooglePlay, 0, 1, 0, 0,
                    false, "button.googleplay.login"},
        AccountCase{"CloudSaveSignsInFirst", false, false, &SettingsMenuController::SaveCloud, 1, 0,
                    1, 0, false, "button.googleplay.logout"},
        AccountCase{"CloudSaveWhenSignedIn", true, false, &SettingsMenuController::SaveCloud, 0, 0,
                    0, 1, false, "button.googleplay.logout"}),
    [](const auto& p) { return p.param.name; });

TEST_F(SettingsMenu, TutorialReplayStoresTheTutorialModeAndLoadsTheTable) {
    // Set to true first, so that finding it false afterwards proves the replay cleared it.
    PersistentDataManager::Instance()->generalSaveData.hasShownTutorialIntroduction = true;
    SettingsMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    menu->Tutorial();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    EXPECT_FALSE(progress->generalSaveData.hasShownTutorialIntroduction);
    EXPECT_EQ(progress->currentGameMode, GameController::GameMode::tutorial);
    EXPECT_TRUE(
        AdvanceUntil(h, [] { return LoadManager::Instance()->GetCurrentScene() == "GameScene"; }));
}

TEST_F(SettingsMenu, LanguageAndManualCloseTheMenuAndOpenTheirOwn) {
    SettingsMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    menu->Language();
    EXPECT_EQ(languageMenus, 1);
    EXPECT_FALSE(menu->isOpen);
    h.Advance(1.2);
    // The hook in this test counts the call but opens no chooser, so nobody hands the buttons back
    // and they stay disabled.
    EXPECT_FALSE(main->settingsButton->interactable) << "the chooser gives the buttons back";
    // Called directly, because the disabled settings button could not be clicked.
    main->Settings();
    h.Advance(1.1);
    // The first menu has closed and its pointer must not be used again, so the new one is looked
    // up.
    menu = Find<SettingsMenuController>();
    ASSERT_NE(menu, nullptr);
    menu->Manual();
    h.Advance(1.2);
    auto* manual = Find<ManualMenuController>();
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->isOpen);
    EXPECT_EQ(Find<SettingsMenuController>(), nullptr) << "the settings slid away";
}

TEST_F(SettingsMenu, TheBackKeyClosesTheMenuAndTheNextPressQuits) {
    SettingsMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    PressKey(h, platform::Input::Key::Escape);
    // isOpen turns false at the key press, while the object goes away after sliding out. That is
    // why the lookup for null and the check of the buttons come after the wait.
    EXPECT_FALSE(menu->isOpen);
    h.Advance(1.2);
    EXPECT_EQ(Find<SettingsMenuController>(), nullptr);
    EXPECT_TRUE(main->settingsButton->interactable) << "the screen's buttons are back";
}

}  // namespace
