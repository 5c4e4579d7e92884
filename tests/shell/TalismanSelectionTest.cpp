#include <gtest/gtest.h>

#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/RichText.h"
#include "platform/Text.h"
#include "shell/CharacterSelectionController.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"
#include "shell/ModeMenuController.h"
#include "shell/TalismanSelectionMenuController.h"
#include "shell/TalismanWarningMenuController.h"

namespace {

using namespace front_door;

// The equipment page of the Rogue's run setup, in the character selection of a player past the
// first game.
class TalismanSelection : public ::testing::Test {
protected:
    void SetUp() override {
        scene = EnterCharacterSelection(h, [](PersistentDataManager& p) {
            PastTheFirstGame(p);
            p.unlocks.talismanIsActive = false;
            p.unlocks.currentTalismanValue = 2;
        });
        ASSERT_NE(scene, nullptr);
        progress = PersistentDataManager::Instance();
        scene->UpdateCharacterDetails(0, false);
        scene->DisplayCharacterDetail();
        h.Advance(1.6);
        page = scene->characterSelectionMenu.Get();
        ASSERT_NE(page, nullptr);
        page->DisplayModeMenu();
        page->ModeMenu->Adventure();
        h.Advance(1);
        ASSERT_EQ(page->shownPage, "EquipmentMenu");
    }

    // Presses the page's talisman button and waits for the question.
    TalismanSelectionMenuController* Ask() {
        Click(h, page->talismanButton);
        h.Advance(1.2);
        return page->talismanSelectionMenu.Get();
    }

    // The talisman switch as the program reads it when it starts again.
    bool StoredTalismanIsActive() {
        progress->ReadStoredProgress();
        return progress->unlocks.talismanIsActive;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    CharacterSelectionController* scene = nullptr;
    CharacterSelectionMenuController* page = nullptr;
};

TEST_F(TalismanSelection, EquipSwitchesTheTalismanOnSavesItAndWarns) {
    TalismanSelectionMenuController* menu = Ask();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isOpen);
    EXPECT_EQ(menu->name, "TalismanSelectionMenu");
    EXPECT_EQ(menu->headlineText->text, LocManager::GetText("Talisman.name"));
    EXPECT_NE(menu->descText->text.find("+3"), std::string::npos)
        << "the level a run would start with: " << menu->descText->text;
    EXPECT_EQ(menu->equipButtonText->text,
              LocManager::GetText("character.selection.talisman.button.equip"));
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "talisman-menu.png").string()));

    Click(h, menu->equipButton);
    EXPECT_TRUE(menu->isDone);
    EXPECT_TRUE(progress->unlocks.talismanIsActive);
    h.Advance(0.2);
    ASSERT_TRUE(scene->talismanWarningMenu) << "switching it on warns of its cost";
    EXPECT_TRUE(scene->talismanWarningMenu->isOpen);
    EXPECT_EQ(page->talismanButtonText->text,
              LocManager::GetText("character.selection.talisman.button.unequip"));
    h.Advance(1.2);
    EXPECT_FALSE(page->talismanSelectionMenu) << "the question slides out and goes";
    EXPECT_TRUE(StoredTalismanIsActive());
}

TEST_F(TalismanSelection, CloseSwitchesTheTalismanOffSavesItAndDoesNotWarn) {
    progress->unlocks.talismanIsActive = true;
    TalismanSelectionMenuController* menu = Ask();
    ASSERT_NE(menu, nullptr);
    Click(h, menu->closeButton);
    EXPECT_TRUE(menu->isDone);
    EXPECT_FALSE(progress->unlocks.talismanIsActive);
    h.Advance(1.4);
    EXPECT_FALSE(scene->talismanWarningMenu);
    EXPECT_FALSE(StoredTalismanIsActive());
}

TEST_F(TalismanSelection, WhileItAsksThePageBeneathStartsNoRunAndTheBackKeyAnswersNo) {
    progress->unlocks.talismanIsActive = true;
    TalismanSelectionMenuController* menu = Ask();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(page->talismanButton->interactable) << "the run setup's buttons wait";
    PressKey(h, platform::Input::Key::Return);
    h.Advance(0.5);
    EXPECT_TRUE(progress->generalSaveData.activeSaveGames.empty() ||
                !progress->generalSaveData.activeSaveGames.front().hasActiveGame)
        << "Return went to the page beneath";
    PressKey(h, platform::Input::Key::Escape);
    h.StepFrames(2);
    EXPECT_TRUE(menu->isDone);
    EXPECT_FALSE(progress->unlocks.talismanIsActive);
    EXPECT_TRUE(page->isOpen) << "the back key answered the question, not the page";
    h.Advance(1.2);
    EXPECT_TRUE(page->talismanButton->interactable);
}

}  // namespace
