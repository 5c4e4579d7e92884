// The Monday reminder as the player meets it on the main screen.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "data/PersistentDataManager.h"
#include "online/WeekCalendar.h"
#include "online/WeeklyWendlManager.h"
#include "online/WeeklyWendlReminderMenu.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "shell/BackButtonController.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"
#include "support/FixedWeekSource.h"
#include "support/Harness.h"

namespace {

using namespace front_door;

int OpenReminders(const WeeklyWendlManager& manager) {
    int open = 0;
    for (const auto& child : manager.children()) {
        if (dynamic_cast<const WeeklyWendlReminderMenu*>(child.get()) &&
            !child->isBeingDestroyed()) {
            ++open;
        }
    }
    return open;
}

bool AnyMenuButtonInteractable() {
    for (const platform::Button* button : platform::Button::FindWithTag("button")) {
        if (button->interactable) {
            return true;
        }
    }
    return false;
}

class WeeklyReminderMenu : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchToMainScreen(h);
        progress = PersistentDataManager::Instance();
        manager = WeeklyWendlManager::Instance();
        ASSERT_TRUE(progress && manager);
        source.localDate = CalendarTime{2024, 1, 15, 9, 0, 0};
        manager->weekSource = &source;
        manager->StartRoutine(manager->CoGenerateWeeklyWendl(*source.localDate));
        h.StepFrames(5);
        ASSERT_TRUE(progress->weeklyTavernWendlData.wasGenerated);
        progress->generalSaveData.hasStartedFirstGame = true;
    }
    void TearDown() override {
        if (WeeklyWendlManager* weekly = WeeklyWendlManager::Instance()) {
            weekly->weekSource = nullptr;
        }
    }

    // The Monday check, asking its date of a server that holds the answer.
    void StartTheCheckWith(testing_support::FixedWeekSource& held) {
        held.localDate = source.localDate;
        manager->weekSource = &held;
        manager->StartRoutine(manager->CoCheckWeeklyReminder());
    }

    Harness h;
    testing_support::FixedWeekSource source;
    PersistentDataManager* progress = nullptr;
    WeeklyWendlManager* manager = nullptr;
};

TEST_F(WeeklyReminderMenu, OpensOverTheMainScreenAndGivesItsButtonsBackWhenClosed) {
    ASSERT_TRUE(AnyMenuButtonInteractable()) << "the main screen has buttons to turn off";
    manager->StartRoutine(manager->CoCheckWeeklyReminder());
    h.Advance(1.5);

    ASSERT_EQ(OpenReminders(*manager), 1);
    auto* reminder = Find<WeeklyWendlReminderMenu>(*manager);
    EXPECT_EQ(reminder->descText->text, LocManager::GetText("weekly.reminder"));
    EXPECT_NE(reminder->descText->text, "weekly.reminder") << "the text is translated";
    EXPECT_EQ(reminder->buttonText->text, LocManager::GetText("button.ok"));
    EXPECT_NEAR(reminder->position().y, 0, 1) << "slid into the middle of the view";
    EXPECT_FALSE(AnyMenuButtonInteractable()) << "the screen under it is off";
    EXPECT_TRUE(reminder->okButton->interactable);
    Screenshot(h, "weekly-reminder");

    Click(h, reminder->okButton);
    h.Advance(1.5);
    EXPECT_EQ(OpenReminders(*manager), 0);
    EXPECT_TRUE(AnyMenuButtonInteractable());
}

TEST_F(WeeklyReminderMenu, StaysAcrossASceneChangeAndOpensOnlyOnceAtATime) {
    manager->StartRoutine(manager->CoCheckWeeklyReminder());
    h.Advance(1.5);
    ASSERT_EQ(OpenReminders(*manager), 1);

    // A second check while it is open adds none.
    manager->StartRoutine(manager->CoCheckWeeklyReminder());
    h.Advance(1.5);
    EXPECT_EQ(OpenReminders(*manager), 1);

    LoadManager::Instance()->LoadScene("CharacterSelectionScene", 350);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));
    EXPECT_EQ(OpenReminders(*manager), 1) << "it belongs to the weekly manager, not the scene";
}

// The back key takes the reminder away as it does any popup, and leaves the game only from
// the bare main screen.
TEST_F(WeeklyReminderMenu, TheBackKeyClosesItInsteadOfLeavingTheGame) {
    int leaves = 0;
    BackButtonController::SetFallback("MainScene", [&leaves] { ++leaves; });
    manager->StartRoutine(manager->CoCheckWeeklyReminder());
    h.Advance(1.5);
    ASSERT_EQ(OpenReminders(*manager), 1);

    PressKey(h, platform::Input::Key::Escape);
    EXPECT_EQ(leaves, 0) << "the game would have quit under the popup";
    h.Advance(1.5);
    EXPECT_EQ(OpenReminders(*manager), 0);
    EXPECT_TRUE(AnyMenuButtonInteractable()) << "the main screen is usable again";

    PressKey(h, platform::Input::Key::Escape);
    EXPECT_EQ(leaves, 1) << "with nothing open the key leaves";
    BackButtonController::SetFallback("MainScene", {});
}

// A game server that answers the date only when the test lets it.
class HeldWeekSource : public testing_support::FixedWeekSource {
public:
    bool answers = false;
    platform::Routine CoRequestLocalDate(std::optional<CalendarTime>& date) override {
        co_await platform::WaitUntil{[this] { return answers; }};
        date = localDate;
    }
};

// The player leaves the main screen while the date is still being asked: the answer that
// comes later opens no reminder, there or back on the main screen.
TEST_F(WeeklyReminderMenu, DoesNotOpenOnceTheMainScreenWasLeftBeforeTheDateCame) {
    HeldWeekSource held;
    StartTheCheckWith(held);
    h.Advance(0.5);

    LoadManager::Instance()->LoadScene("CharacterSelectionScene", 350);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));
    held.answers = true;
    h.Advance(1.5);
    EXPECT_EQ(OpenReminders(*manager), 0) << "not over the character selection";

    LoadManager::Instance()->LoadScene("MainScene", 350);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("MainScene"); }));
    h.Advance(1.5);
    EXPECT_EQ(OpenReminders(*manager), 0) << "nor later on the main screen";
}

// The same answer while the player stays on the main screen opens it there.
TEST_F(WeeklyReminderMenu, OpensWhenTheDateComesWhileTheMainScreenStaysUp) {
    HeldWeekSource held;
    StartTheCheckWith(held);
    h.Advance(3);
    EXPECT_EQ(OpenReminders(*manager), 0);
    held.answers = true;
    h.Advance(1.5);
    EXPECT_EQ(OpenReminders(*manager), 1);
}

}  // namespace
