// The username popup: the name cleaned to letters and digits, the player id asked in setup
// mode, "Player_" and the id for an empty name, nothing stored offline or on the back key.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/PersistentDataManager.h"
#include "online/InternetUtility.h"
#include "online/UsernameMenuController.h"
#include "platform/SceneManager.h"
#include "platform/TextField.h"
#include "shell/BackButtonController.h"
#include "support/Harness.h"
#include "support/ScriptedNetwork.h"
#include "view/UIUtility.h"

namespace {

using Type = UsernameMenuController::UserNameMenuType;

constexpr const char* kProbe = "https://probe.example/";
constexpr const char* kServer = "https://server.example";

// typed goes into the text field and storedName into the save before the popup opens. The two
// fields at the end are the save expected once the popup is done.
struct NameCase {
    const char* name;
    Type type;
    const char* typed;
    const char* storedName;
    // False leaves the probe address without an answer. The id address is answered either way, so
    // the offline case shows that an id ready on the server is still not stored.
    bool online;
    // What is stored afterwards.
    const char* userName;
    const char* userID;
};

class UsernameMenu : public ::testing::TestWithParam<NameCase> {
protected:
    void SetUp() override {
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
        ASSERT_NE(progress, nullptr);
        // Starting from an empty id means that a later "abc123" can only have come from the
        // server's reply, and a later empty id means that nothing was stored.
        progress->generalSaveData.userID = "";
        // The reply ends in a line break but the cases expect plain "abc123", so the break must be
        // gone before the id is stored or joined to "Player_".
        network.Answer(std::string(kServer) + "/id/getID.php", "abc123\n");
    }

    // Transport and addresses are set before Display, so whatever the popup asks goes to the
    // scripted network from the start.
    UsernameMenuController* Open(Type type, bool online) {
        // Laid out, like every menu, under a holder scaled to the screen.
        auto* holder = platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>(
            "UsernameHolder");
        holder->localScale =
            platform::Vector3::One() * (UIUtility::viewHeight / UIUtility::GetScreenHeight());
        auto* popup = holder->CreateChild<UsernameMenuController>();
        popup->internetUtility->transport = &network;
        popup->internetUtility->probeUrl = kProbe;
        popup->internetUtility->serverBaseUrl = kServer;
        if (online) {
            network.Answer(kProbe, "ok");
        }
        // Cleared before Display, so a true value seen later was set after this point and is not
        // left over from creation.
        popup->isDone = false;
        popup->Display(type);
        h.Advance(1.1);
        return popup;
    }

    // Gives the popup at most 60 frames, so one that never finishes fails the test instead of
    // hanging it. A failed ASSERT here leaves only this helper; the calling test still runs its
    // own checks.
    void WaitDone(UsernameMenuController* popup) {
        for (int frame = 0; frame < 60 && !popup->isDone; ++frame) {
            h.StepFrames(1);
        }
        ASSERT_TRUE(popup->isDone);
    }

    testing_support::Harness h;
    // The popup's utility holds a plain pointer to this network, so it is a member of the fixture
    // and not a local of Open, which returns while the popup is still in use.
    testing_support::ScriptedNetwork network;
    PersistentDataManager* progress = nullptr;
};

TEST_P(UsernameMenu, StoresTheCleanedNameAndTheNewId) {
    const NameCase& c = GetParam();
    // Has to come before Open, because the placeholder checked below is expected to show the name
    // stored at that time.
    progress->generalSaveData.userName = c.storedName;
    if (c.type == Type::change) {
        // Differs from the id the server would give, so replacing it by mistake would show.
        progress->generalSaveData.userID = "old7";
    }
    UsernameMenuController* popup = Open(c.type, c.online);
    EXPECT_EQ(popup->name, "UsernameMenu");
    EXPECT_EQ(popup->textInput->placeholder, c.storedName);
    popup->textInput->text = c.typed;
    popup->Confirm();
    WaitDone(popup);
    EXPECT_EQ(progress->generalSaveData.userName, c.userName);
    EXPECT_EQ(progress->generalSaveData.userID, c.userID);
    // A change asks the server nothing.
    if (c.type == Type::change) {
        EXPECT_TRUE(network.requested.empty());
    }
}

// "Red Fox-2 x!" loses two spaces, a hyphen and an exclamation mark and leaves "RedFox2x". The two
// bytes after "Zo" are one accented letter in UTF-8, and both go. Text that cleans to nothing is
// treated like an empty field.
INSTANTIATE_TEST_SUITE_P(
    Names, UsernameMenu,
    ::testing::Values(
        NameCase{"SpacesAndPunctuationGo", Type::setup, "Red Fox-2 x!", "", true, "RedFox2x",
                 "abc123"},
        NameCase{"EmptyBecomesPlayerAndId", Type::setup, "", "", true, "Player_abc123", "abc123"},
        NameCase{"PunctuationOnlyBecomesPlayerAndId", Type::setup, "?!-.", "", true,
                 "Player_abc123", "abc123"},
        NameCase{"TheStoredNameTypedAgainIsKept", Type::setup, "Zed", "Zed", true, "Zed", "abc123"},
        NameCase{"LettersOfOtherAlphabetsGo", Type::setup, "Zo\xC3\xAB", "", true, "Zo", "abc123"},
        NameCase{"OfflineStoresNothing", Type::setup, "Anna", "Old", false, "Old", ""},
        NameCase{"ChangeKeepsTheIdAndAsksNothing", Type::change, "New Name", "Old", true, "NewName",
                 "old7"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(UsernameMenu, TheBackKeyClosesItWithoutStoringAnything) {
    progress->generalSaveData.userName = "Old";
    // Opened online, so an unchanged save can't be put down to a missing connection.
    UsernameMenuController* popup = Open(Type::setup, true);
    popup->textInput->text = "Someone";
    h.StepFrames(1);
    EXPECT_TRUE(h.app().SaveScreenshot(
        (testing_support::Harness::OutputFolder() / "username-popup.png").string()));
    BackButtonController::PressIn("WeeklyWendlScene");
    // No frame runs between the key and this check, so the popup must be done by the time PressIn
    // returns.
    EXPECT_TRUE(popup->isDone);
    // A second passes before the save is read, so a store that came late would be caught too.
    h.Advance(1.0);
    EXPECT_EQ(progress->generalSaveData.userName, "Old");
    EXPECT_TRUE(progress->generalSaveData.userID.empty());
    EXPECT_TRUE(network.requested.empty());
}

}  // namespace
