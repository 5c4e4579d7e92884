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

// The page's switch flips the talisman for the run to start: the label and the icon follow at
// once, nothing is saved (the run start writes it) and nothing warns.
TEST_F(TalismanSelection, TheSwitchFlipsTheTalismanWithoutSavingOrWarning) {
    EXPECT_NE(page->talismanText->text.find("+3"), std::string::npos)
        << "the level a run would start with: " << page->talismanText->text;
    EXPECT_EQ(page->talismanText->text.find("#amount"), std::string::npos);
    struct Step {
        bool active;
        const char* label;
        float alpha;
    };
    for (const Step& step : {Step{true, "character.selection.talisman.button.unequip", 1.0f},
                             Step{false, "character.selection.talisman.button.equip", 0.2f}}) {
        Click(h, page->talismanButton);
        EXPECT_EQ(progress->unlocks.talismanIsActive, step.active);
        EXPECT_EQ(page->talismanButtonText->text, LocManager::GetText(step.label));
        h.Advance(0.3);
        EXPECT_NEAR(page->talismanIcon->color().a, step.alpha, 0.02f) << step.label;
        EXPECT_FALSE(scene->talismanWarningMenu) << "the page's switch does not warn";
        EXPECT_FALSE(Find<TalismanSelectionMenuController>()) << "and asks nothing";
        EXPECT_FALSE(StoredTalismanIsActive()) << "nor saves";
        progress->unlocks.talismanIsActive = step.active;
    }
}

}  // namespace
