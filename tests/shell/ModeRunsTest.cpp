/*
 * Plays cursed and endless runs through the real screens, from the run setup page into the first
 * tavern and out of it again. The fixture brings the player to the setup page; each test picks its
 * mode by clicks, waits for the dealt table and ends the tavern through the game's own completion
 * routine. Two free functions are polled while time passes: one tells when the table is ready, the
 * other closes the screens that would hold up the run but leaves the endless interlude to the
 * test. A small table at the end checks the interlude's description text alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/GridCellController.h"
#include "equipment/GridItemController.h"
#include "equipment/InventoryGridController.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "progression/CursedModeInfoMenuController.h"
#include "progression/CursedModeMenuController.h"
#include "progression/EndlessModeMenuController.h"
#include "run/GameController.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"
#include "shell/ModeMenuController.h"
#include "view/StandInMenu.h"

namespace {

using namespace front_door;
using GameMode = GameController::GameMode;

// The board is dealt and takes taps; the screens that open on the way are answered.
bool TavernIsDealt() {
    // The scene is checked first and the controller for null, since this is polled from before the
    // game scene exists. Nine cards make a full table.
    const GameController* game = GameController::Instance();
    return SceneIsUp("GameScene") && game && game->canTap && game->boardController &&
           game->cards.size() == 9;
}

// Answers every open stand-in screen but the endless interlude; the interlude, when it is open.
EndlessModeMenuController* AnswerScreensUpToTheInterlude() {
    // The open menus are gathered before one is closed, because closing may change the list behind
    // All() or destroy other menus. The references notice such a loss, and isOpen is asked again
    // in case an earlier Close has already shut this one. The interlude ends the loop at once,
    // leaving the menus after it for the next call.
    std::vector<platform::ObjectRef<StandInMenu>> open;
    for (StandInMenu* menu : StandInMenu::All()) {
        if (menu->isOpen) {
            open.emplace_back(menu);
        }
    }
    for (const auto& ref : open) {
        if (auto* interlude = dynamic_cast<EndlessModeMenuController*>(ref.Get())) {
            return interlude;
        }
        if (ref && ref->isOpen) {
            ref->Close();
        }
    }
    return nullptr;
}

// A player who has won with the Rogue starts a cursed or an endless run from the run setup page
// by clicks, plays into the tavern and ends it.
class ModeRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback edits the progress on the way to the selection scene, so the win with the
        // Rogue is in place when the setup page opens its modes.
        scene = EnterCharacterSelection(h, [](PersistentDataManager& p) {
            PastTheFirstGame(p);
            p.unlocks.listOfWinsWithCharacters.push_back(Character::CharacterName::Rogue);
        });
        ASSERT_NE(scene, nullptr);
        progress = PersistentDataManager::Instance();
        scene->UpdateCharacterDetails(0, false);
        scene->DisplayCharacterDetail();
        h.Advance(1.6);
        setup = scene->characterSelectionMenu.Get();
        ASSERT_NE(setup, nullptr);
        Click(h, setup->playButton);
        h.Advance(1);
    }

    void WaitForTheTable() {
        // The answering sits inside the condition so that it happens again at each poll: a screen
        // may open only after an earlier one has closed. ASSERT_TRUE needs a void function, so a
        // failure ends this helper but not the calling test.
        ASSERT_TRUE(AdvanceUntil(
            h,
            [] {
                AnswerScreensUpToTheInterlude();
                return TavernIsDealt();
            },
            60))
            << "no dealt tavern";
    }

    // Ends the tavern as the exit does and answers the screens after it until the condition.
    bool EndTavernUntil(const std::function<bool()>& condition) {
        GameController* game = GameController::Instance();
        game->StartRoutine(game->CoCheckTavernComplete(), "CoCheckTavernComplete");
        return AdvanceUntil(
            h,
            [&] {
                // The condition is asked before anything is closed, so a caller waiting for a
                // screen sees it first.
                if (condition()) {
                    return true;
                }
                // The screens of the tavern's end, not those of the scene it leads to.
                if (platform::SceneManager::Get().activeSceneName() == "GameScene") {
                    AnswerScreensUpToTheInterlude();
                }
                return false;
            },
            90);
    }

    // Starts an endless run from the mode page and ends its first tavern; the interlude.
    EndlessModeMenuController* PlayEndlessToTheInterlude() {
        Click(h, setup->ModeMenu->challengeButton);
        h.Advance(1);
        EXPECT_EQ(setup->currentSelectedGameMode, GameMode::endless);
        Click(h, setup->EquipmentMenu->FindChild("equipmentPlayButton"));
        WaitForTheTable();
        EXPECT_EQ(progress->currentGameMode, GameMode::endless);
        EndlessModeMenuController* interlude = nullptr;
        // The condition itself answers the screens and keeps the interlude it finds, so the
        // pointer is set exactly when the wait succeeds. On a timeout it stays null, which callers
        // have to check.
        EXPECT_TRUE(EndTavernUntil([&] {
            interlude = AnswerScreensUpToTheInterlude();
            return interlude != nullptr;
        })) << "no interlude";
        h.Advance(1);
        return interlude;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    // Filled by SetUp. The tests go on reading progress after the scene changes, but use scene and
    // setup only while the selection screen is up.
    CharacterSelectionController* scene = nullptr;
    CharacterSelectionMenuController* setup = nullptr;
};

TEST_F(ModeRunsTest, ACursedRunStartsWithTheChosenCursedItemAndGoesOnToTheWorldMap) {
    Click(h, setup->ModeMenu->cursedButton);
    h.Advance(2);
    auto* menu = Find<CursedModeMenuController>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->infoMenu.Get(), nullptr);
    Click(h, menu->infoMenu->canvas->FindChild("okButton"));
    h.Advance(1.2);
    const Equipment::EquipmentItem chosen = menu->possibleEquipmentItems[0].equipmentItem;
    GridItemController* offered = menu->cursedItemInventory->items.front();
    platform::Input& input = platform::Input::Get();
    const auto a = h.app().camera().WorldToScreen(offered->currentActiveCells.front()->position());
    const auto b =
        h.app().camera().WorldToScreen(menu->equipmentInventory->CellAt(5, 1)->position());
    input.InjectMouseMove(a);
    h.StepFrames(1);
    input.InjectMouseDown(a);
    h.StepFrames(2);
    for (int step = 1; step <= 6; ++step) {
        // The drag goes in six equal steps with frames between them, so the grid sees the pointer
        // travel: at step 3 it is halfway, and at step 6 exactly on b. The frames after the loop
        // let the item settle over cell (5, 1) before the button is released.
        input.InjectMouseMove(a + (b - a) * (static_cast<float>(step) / 6));
        h.StepFrames(2);
    }
    h.StepFrames(12);
    input.InjectMouseUp(b);
    h.Advance(0.5);
    // A drop that missed the grid stops the test here instead of showing up later as a missing
    // item in the tavern.
    ASSERT_EQ(menu->equipmentInventory->items.size(), 2u);
    Screenshot(h, "mode-runs-cursed-1-menu");
    Click(h, menu->playButton);
    h.Advance(2);
    Screenshot(h, "mode-runs-cursed-2-start");
    WaitForTheTable();
    Screenshot(h, "mode-runs-cursed-3-tavern");
    EXPECT_EQ(progress->currentGameMode, GameMode::cursed);
    const auto& worn = progress->currentPlayerEquipment->equipment;
    EXPECT_TRUE(std::any_of(worn.begin(), worn.end(), [&](const Equipment& e) {
        return e.equipmentItem == chosen;
    })) << "the cursed item is worn";
    ASSERT_TRUE(EndTavernUntil([] { return SceneIsUp("WorldMapScene"); }))
        << "the cursed run did not go on to the world map";
    EXPECT_EQ(progress->currentGameMode, GameMode::cursed);
    EXPECT_EQ(progress->normalGameData.taverns->currentTavernLevel, 2);
}

TEST_F(ModeRunsTest, AnEndlessRunContinuesFromTheInterludeIntoItsNextTavern) {
    EndlessModeMenuController* interlude = PlayEndlessToTheInterlude();
    ASSERT_NE(interlude, nullptr);
    // The level already names the next tavern while the description counts the cleared ones, hence
    // 2 here and 1 in the text.
    EXPECT_EQ(progress->endlessGameData.taverns->currentTavernLevel, 2);
    EXPECT_EQ(interlude->headlineText, LocManager::GetText("endlessmenu.headline"));
    EXPECT_EQ(interlude->descText, EndlessModeMenuController::DescriptionFor(
                                       LocManager::GetText("endlessmenu.desc"), 1));
    EXPECT_EQ(interlude->quitButtonText, LocManager::GetText("button.saveandquit"));
    EXPECT_EQ(interlude->continueButtonText, LocManager::GetText("button.continue"));
    EXPECT_FALSE(GameController::Instance()->canTap);
    Screenshot(h, "mode-runs-endless-interlude");
    Click(h, interlude->continueButton());
    WaitForTheTable();
    EXPECT_TRUE(SceneIsUp("GameScene"));
    EXPECT_EQ(progress->currentGameMode, GameMode::endless);
    EXPECT_EQ(progress->currentTaverns->currentTavernLevel, 2);
    Screenshot(h, "mode-runs-endless-second-tavern");
}

TEST_F(ModeRunsTest, QuittingAtTheInterludeSavesWithoutASnapshotAndGoesToTheMainScreen) {
    EndlessModeMenuController* interlude = PlayEndlessToTheInterlude();
    ASSERT_NE(interlude, nullptr);
    Click(h, interlude->quitButton());
    // isDone must stay false after quitting; the run would otherwise carry on beneath the change
    // of scene.
    EXPECT_FALSE(interlude->isDone) << "the run flow never starts the next tavern here";
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return SceneIsUp("MainScene"); }, 10));
    EXPECT_EQ(progress->endlessGameData.taverns->currentTavernLevel, 2);
    const auto& saves = progress->generalSaveData.activeSaveGames;
    const auto entry = std::find_if(saves.begin(), saves.end(), [](const ActiveSaveGame& save) {
        return save.activeSaveGameMode == GameMode::endless;
    });
    // The save has to exist, or the run could not be taken up again, but it holds no board,
    // because the last tavern is over and the next has not been dealt.
    ASSERT_NE(entry, saves.end());
    EXPECT_FALSE(entry->hasActiveGame) << "no board snapshot";
}

struct ClearedCase {
    std::string name;
    std::string text;
    int cleared;
    std::string shown;
};

class InterludeText : public ::testing::TestWithParam<ClearedCase> {};

TEST_P(InterludeText, CountsTheClearedTaverns) {
    EXPECT_EQ(EndlessModeMenuController::DescriptionFor(GetParam().text, GetParam().cleared),
              GetParam().shown);
}

// The # is replaced by the number wherever it stands, so text around it survives: "Taverns: #!"
// with 5 gives "Taverns: 5!". A text without it is shown unchanged.
INSTANTIATE_TEST_SUITE_P(
    EndlessModeMenu, InterludeText,
    ::testing::Values(ClearedCase{"AfterTheFirst", "# cleared", 1, "1 cleared"},
                      ClearedCase{"AfterTheFifth", "Taverns: #!", 5, "Taverns: 5!"},
                      ClearedCase{"ATranslationWithoutThePlaceholder", "Well done.", 3,
                                  "Well done."}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
