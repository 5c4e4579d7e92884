/*
 * Checks the menu in which a player picks a character's equipment and mode, from its pages and
 * locks to the run it stores. The fixture enters the character selection scene and keeps pointers
 * to the scene and the player's progress. Tests edit the unlocks first, then open the menu, act on
 * it through its methods or clicks, and compare the stored records with the game data. The last
 * suite needs none of that: it builds the task panel alone and checks the arithmetic of its bar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/CursedModeLockedMenuController.h"
#include "progression/CursedModeMenuController.h"
#include "run/GameBoardState.h"
#include "shell/CharacterItemUIController.h"
#include "shell/CharacterSelectionController.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/CharacterSelectionMenuEquipmentUIController.h"
#include "shell/CharacterSelectionMenuLockedStateUIController.h"
#include "shell/EquipmentWarningMenu.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"
#include "shell/ModeMenuController.h"

namespace {

using namespace front_door;
using GameMode = GameBoardState::GameMode;
using Item = Equipment::EquipmentItem;

// The run setup menu of a character, opened in the character selection scene of a player past
// the first game.
class RunSetupMenuTest : public ::testing::Test {
protected:
    // The progress pointer is fetched after the scene has been entered with the prepared profile.
    // Neither pointer is owned by the fixture.
    void SetUp() override {
        scene = EnterCharacterSelection(h, PastTheFirstGame);
        progress = PersistentDataManager::Instance();
    }

    // The details have to be set for the character before they are displayed. The wait lets the
    // menu finish opening, and the result can be null, so callers assert on it.
    CharacterSelectionMenuController* Open(int characterIndex) {
        scene->UpdateCharacterDetails(characterIndex, false);
        scene->DisplayCharacterDetail();
        h.Advance(1.6);
        return scene->characterSelectionMenu.Get();
    }

    // Returns the live list, so writing to it changes the player's progress. Row r of the
    // equipment page stands for entry r + 1: row 0 shows entry 1 and row 1 shows entry 2. The
    // index is not checked.
    std::vector<EquipmentUnlockData>& Unlocks(int characterIndex) {
        return progress->unlocks.characterUnlockData[static_cast<std::size_t>(characterIndex)]
            .equipmentUnlockData;
    }

    // Plays the menu to its run start; true when the run was stored.
    bool Play(CharacterSelectionMenuController& menu) {
        // Relies on the list of saves being empty beforehand; with an older save in it the wait
        // would succeed at once.
        menu.EquipEquipment();
        return AdvanceUntil(
            h, [&] { return !progress->generalSaveData.activeSaveGames.empty(); }, 2);
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    CharacterSelectionController* scene = nullptr;
};

TEST_F(RunSetupMenuTest, TheCharacterPageShowsTheDifficultyMarks) {
    const auto& characters = GameDataManager::Instance()->characterDatabase;
    for (int index : {0, 2, 4}) {
        CharacterSelectionMenuController* menu = Open(index);
        ASSERT_NE(menu, nullptr);
        const int difficulty = characters[static_cast<std::size_t>(index)].characterDifficulty;
        for (int mark = 0; mark < 3; ++mark) {
            // Marks below the difficulty are fully opaque and the rest are faded: a difficulty of
            // 2 gives 1.0, 1.0 and 0.3.
            EXPECT_FLOAT_EQ(menu->difficultyIcons[static_cast<std::size_t>(mark)]->alpha(),
                            mark < difficulty ? 1.0f : 0.3f)
                << "character " << index << " mark " << mark;
        }
        EXPECT_EQ(menu->playButtonText->text, LocManager::GetText("button.continue"));
        EXPECT_FALSE(menu->cursedModeButton->activeSelf());
        Screenshot(h, "run-setup-character-" + std::to_string(index));
        // Pages are switched by name, and each toggle touches one page, so the old one has to be
        // hidden before the next is shown.
        menu->ToggleMenu("CharacterMenu", false);
        menu->ToggleMenu("EquipmentMenu", true);
        h.Advance(1);
        Screenshot(h, "run-setup-equipment-" + std::to_string(index));
        menu->ToggleMenu("EquipmentMenu", false);
        menu->ToggleMenu("ModeMenu", true);
        h.Advance(1);
        Screenshot(h, "run-setup-mode-" + std::to_string(index));
        // Closed and given time to go, so that the next character opens from the plain selection
        // scene.
        menu->Close(false);
        h.Advance(1);
    }
}

// The harness's window is the game's own 720×1280: the menu's frame shows whole, with a margin
// on both sides.
TEST_F(RunSetupMenuTest, TheFrameFitsInsideTheWindow) {
    CharacterSelectionMenuController* menu = Open(0);
    ASSERT_NE(menu, nullptr);
    const platform::Camera& camera = h.app().camera();
    // Only x is used, so the top corners are enough to find the window's left and right edges in
    // world units.
    const float left = camera.ScreenToWorld({0, 0}).x;
    const float right = camera.ScreenToWorld({720, 0}).x;
    // The canvas size is in its own units; the accumulated scale turns it into world units. Half
    // of it on either side of the position gives the frame's edges.
    const float halfWidth = menu->canvas->size.x * menu->canvas->lossyScale().x / 2;
    const float centre = menu->canvas->position().x;
    // The 5 is a margin in world units, so a frame that merely touches the window's edge fails.
    EXPECT_GT(centre - halfWidth, left + 5) << "left edge";
    EXPECT_LT(centre + halfWidth, right - 5) << "right edge";
}

// What the player has and picks, and the columns where the added items should land. The class item
// is always in the run and is left out of expectedGridX, hence the + 1 in the checks below.
struct StartCase {
    std::string name;
    bool variantUnlocked;
    int chosenRow;  // -1: none
    bool talisman;
    // The items of the run and where the variant and the talisman stand.
    std::vector<int> expectedGridX;
};

class RunStart : public RunSetupMenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RunStart, StoresTheDeckAndTheEquipmentThePlayerChose) {
    const StartCase& c = GetParam();
    // Entry 1 is the variant shown in row 0, the row that the cases with a variant click.
    Unlocks(0)[1].isUnlocked = c.variantUnlocked;
    progress->unlocks.talismanIsActive = c.talisman;
    // Set in every case. The run's deck should get talisman level 3 from this 2 when the talisman
    // is on, and keep the base deck's level when it is off.
    progress->unlocks.currentTalismanValue = 2;
    CharacterSelectionMenuController* menu = Open(0);
    ASSERT_NE(menu, nullptr);
    // Choosing the normal mode and then the adventure leads to the equipment page, whose buttons
    // are clicked below once it has settled.
    menu->NormalMode();
    menu->ModeMenu->Adventure();
    h.Advance(1);
    if (c.chosenRow >= 0) {
        Click(h, menu->characterSelectionMenuEquipmentUIController
                     ->characterItemUIControllers[static_cast<std::size_t>(c.chosenRow)]
                     ->equipButton);
        EXPECT_EQ(menu->activeButtonIndex, c.chosenRow);
    }
    ASSERT_TRUE(Play(*menu));
    const NormalGameData& record = progress->normalGameData;
    const Character& rogue = GameDataManager::Instance()->characterDatabase[0];
    const PlayerDeck& base = GameDataManager::Instance()->playerDecks[0];
    EXPECT_EQ(progress->currentGameMode, GameMode::normal);
    EXPECT_EQ(record.playerDeck->character.characterName, rogue.characterName);
    // The run's deck is the shared base deck with the character's own cards added, so the sizes
    // add up.
    EXPECT_EQ(record.playerDeck->cards.size(), base.cards.size() + rogue.cards.size());
    EXPECT_EQ(record.playerDeck->playerEnergy, base.playerEnergy + (c.talisman ? 3 : 0));
    EXPECT_EQ(record.playerDeck->talismanLevel, c.talisman ? 3 : base.talismanLevel);
    ASSERT_EQ(record.playerEquipment->equipment.size(), c.expectedGridX.size() + 1);
    // The class item comes first, which is why the loop below reads from i + 1.
    EXPECT_EQ(record.playerEquipment->equipment[0].equipmentItem, rogue.equipmentItem);
    for (std::size_t i = 0; i < c.expectedGridX.size(); ++i) {
        const Equipment& item = record.playerEquipment->equipment[i + 1];
        // In the case {3, 6} the variant stands at column 3 and the talisman at column 6, both in
        // row 0.
        EXPECT_EQ(item.gridItemXPos, c.expectedGridX[i]);
        EXPECT_EQ(item.gridItemYPos, 0);
        const bool isTalisman = item.equipmentItem == Item::Talisman;
        // The talisman is held by its cell (1, 1), while a variant is held by its corner cell (0,
        // 0).
        EXPECT_EQ(item.draggedCellXPos, isTalisman ? 1 : 0);
        EXPECT_EQ(item.draggedCellYPos, isTalisman ? 1 : 0);
        EXPECT_TRUE(item.equipmentGridItemSize.has_value());
    }
    EXPECT_EQ(record.taverns->currentTavernLevel, 1);
    ASSERT_EQ(progress->generalSaveData.activeSaveGames.size(), 1u);
    EXPECT_EQ(progress->generalSaveData.activeSaveGames[0].activeSaveGameMode, GameMode::normal);
    // The save entry exists as soon as the run is stored, but no game is under way in it yet.
    EXPECT_FALSE(progress->generalSaveData.activeSaveGames[0].hasActiveGame);
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return SceneIsUp("GameScene"); }, 12))
        << "the carousel runs into the tavern";
}

// The talisman has no fixed column: without a variant it takes column 3, and with one it moves on
// to column 6.
INSTANTIATE_TEST_SUITE_P(RunSetupMenu, RunStart,
                         ::testing::Values(StartCase{"ClassItemAlone", false, -1, false, {}},
                                           StartCase{"ClassItemAndTalisman", false, -1, true, {3}},
                                           StartCase{
                                               "VariantBesideTheClassItem", true, 0, false, {3}},
                                           StartCase{"VariantThenTalisman", true, 0, true, {3, 6}}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(RunSetupMenuTest, AnUnlockedVariantLeftUnchosenAsksFirst) {
    Unlocks(0)[1].isUnlocked = true;
    CharacterSelectionMenuController* menu = Open(0);
    ASSERT_NE(menu, nullptr);
    menu->EquipEquipment();
    // One frame is enough for the warning to be there, so the test does not wait for its
    // animation.
    h.StepFrames(1);
    EquipmentWarningMenu* warning = menu->equipmentWarningMenu.Get();
    ASSERT_NE(warning, nullptr);
    warning->Close();
    h.Advance(1);
    EXPECT_TRUE(progress->generalSaveData.activeSaveGames.empty()) << "cancel changes nothing";
    EXPECT_TRUE(menu->isOpen);

    menu->EquipEquipment();
    h.StepFrames(1);
    warning = menu->equipmentWarningMenu.Get();
    ASSERT_NE(warning, nullptr);
    warning->StartAdventure();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !progress->generalSaveData.activeSaveGames.empty(); }, 2));
    // Going on without the variant leaves the class item as the run's only equipment.
    EXPECT_EQ(progress->normalGameData.playerEquipment->equipment.size(), 1u);
}

TEST_F(RunSetupMenuTest, CursedAndEndlessWaitForAWonRunWithTheCharacter) {
    // Character 1 gets no entry in the list of wins here, unlike in the endless test below, so
    // both modes should be locked.
    CharacterSelectionMenuController* menu = Open(1);
    ASSERT_NE(menu, nullptr);
    menu->DisplayModeMenu();
    menu->ChallengeMode();
    // A refused choice must leave the selected mode and the shown page as they were; only the
    // popup is added.
    EXPECT_EQ(menu->currentSelectedGameMode, GameMode::normal);
    EXPECT_EQ(menu->shownPage, "ModeMenu");
    ASSERT_TRUE(menu->modeLockMenu);
    EXPECT_TRUE(menu->modeLockMenu->isOpen);
    EXPECT_EQ(menu->modeLockMenu->descText->text, LocManager::GetText("modeunlock.desc"));
    menu->modeLockMenu->Continue();
    // The popup is marked done at once but stays in the scene until its slide is over. The handle
    // then tests as false.
    EXPECT_TRUE(menu->modeLockMenu->isDone);
    h.Advance(1);
    EXPECT_FALSE(menu->modeLockMenu) << "the popup is gone once it has slid away";
    menu->CursedMode();
    EXPECT_TRUE(menu->isOpen) << "a locked cursed mode leaves the menu open";
    EXPECT_FALSE(menu->cursedModeMenu);
}

TEST_F(RunSetupMenuTest, AnEndlessRunReplacesOnlyTheEndlessRecordAndTakesTheTalismanOff) {
    const Character& mage = GameDataManager::Instance()->characterDatabase[1];
    // Wins are kept by character name, and this one entry is what opens the endless mode for the
    // character.
    progress->unlocks.listOfWinsWithCharacters.push_back(mage.characterName);
    progress->unlocks.talismanIsActive = true;
    // A deck of its own, recognised by its pointer: the last check compares the pointers, so even
    // an equal copy in the normal record would fail.
    auto normalDeck = std::make_shared<PlayerDeck>();
    progress->normalGameData.playerDeck = normalDeck;
    CharacterSelectionMenuController* menu = Open(1);
    ASSERT_NE(menu, nullptr);
    menu->DisplayModeMenu();
    menu->ChallengeMode();
    EXPECT_EQ(menu->shownPage, "EquipmentMenu");
    // The talisman goes off when the mode is picked, before the run starts, so the equipment
    // stored below holds the class item alone.
    EXPECT_FALSE(progress->unlocks.talismanIsActive);
    ASSERT_TRUE(Play(*menu));
    EXPECT_EQ(progress->currentGameMode, GameMode::endless);
    EXPECT_EQ(progress->endlessGameData.playerDeck->character.characterName, mage.characterName);
    EXPECT_EQ(progress->endlessGameData.playerEquipment->equipment.size(), 1u);
    EXPECT_EQ(progress->normalGameData.playerDeck, normalDeck);
}

TEST_F(RunSetupMenuTest, TheVariantRowsShowLocksAndTheChosenMark) {
    auto& unlocks = Unlocks(0);
    unlocks[1].isUnlocked = true;
    unlocks[2].isUnlocked = true;
    unlocks[3].isUnlocked = false;
    CharacterSelectionMenuController* menu = Open(0);
    ASSERT_NE(menu, nullptr);
    auto& rows = menu->characterSelectionMenuEquipmentUIController->characterItemUIControllers;
    // Row 2 stands for entry 3, the locked one, so it shows the lock in place of an equip button.
    EXPECT_FALSE(rows[2]->equipButton->activeSelf());
    EXPECT_TRUE(rows[2]->lockIconImage->activeSelf());
    // Two choices in a row, so that the redraw also has to take the mark off the row chosen first.
    menu->ChangeStartingEquipment(0);
    menu->ChangeStartingEquipment(1);
    h.Advance(0.3);
    EXPECT_TRUE(rows[0]->equipButton->activeSelf());
    // An unlocked row that is not chosen is drawn at half opacity and keeps its button; the chosen
    // one is opaque and has the mark instead.
    EXPECT_FLOAT_EQ(rows[0]->itemImage->alpha(), 0.5f);
    EXPECT_FALSE(rows[1]->equipButton->activeSelf());
    EXPECT_TRUE(rows[1]->selectedIconImage->activeSelf());
    EXPECT_FLOAT_EQ(rows[1]->itemImage->alpha(), 1.0f);
    EXPECT_EQ(menu->currentSelectedCharacter.characterEquipment->equipmentItem,
              unlocks[2].equipmentItem);
    // -1 means no row. It also empties the optional equipment, so a run started now would count as
    // having no variant chosen.
    menu->ChangeStartingEquipment(-1);
    EXPECT_EQ(menu->activeButtonIndex, -1);
    EXPECT_FALSE(menu->currentSelectedCharacter.characterEquipment.has_value());
    EXPECT_TRUE(rows[1]->selectedIconImage->activeSelf()) << "clearing does not redraw the rows";
}

// A tap on a locked row shows its task's progress over the row, the experience drawn as its
// icon; a task already done is struck through; a second tap puts the row's text back.
TEST_F(RunSetupMenuTest, ALockedRowShowsItsTaskProgressOnATap) {
    auto& unlocks = Unlocks(0);
    unlocks[1].isUnlocked = true;
    // Both locked rows get the same numbers, so any difference between their panels comes from the
    // completed flag set below.
    for (std::size_t i : {2u, 3u}) {
        unlocks[i].isUnlocked = false;
        unlocks[i].currentXP = 150;
        unlocks[i].requiredXP = 300;
        unlocks[i].xpReward = 40;
    }
    // Set although only 150 of 300 is reached: striking the text through follows this flag, not
    // the numbers.
    unlocks[3].taksCompleted = true;
    CharacterSelectionMenuController* menu = Open(0);
    ASSERT_NE(menu, nullptr);
    menu->NormalMode();
    menu->ModeMenu->Adventure();
    h.Advance(1);
    CharacterSelectionMenuEquipmentUIController& equipment =
        *menu->characterSelectionMenuEquipmentUIController;
    auto& rows = equipment.characterItemUIControllers;
    CharacterSelectionMenuLockedStateUIController& panel =
        *equipment.characterSelectionMenuLockedStateUI;
    EXPECT_FALSE(rows[0]->taskButton->activeSelf()) << "an unlocked row has its equip button";
    ASSERT_TRUE(rows[1]->taskButton->activeSelf());
    EXPECT_FALSE(panel.activeSelf());

    Click(h, rows[1]->taskButton);
    ASSERT_TRUE(panel.activeSelf());
    EXPECT_EQ(panel.shownItem, unlocks[2].equipmentItem);
    EXPECT_FALSE(rows[1]->descText->activeSelf()) << "the progress takes the row text's place";
    // A full bar is 380 wide, so 150 of 300 gives 380 * 0.5 = 190.
    EXPECT_FLOAT_EQ(panel.progressBar->size.x, 190);
    // Both texts start from a placeholder for the experience icon, which must have been replaced
    // by a sprite tag.
    for (const std::string& text : {panel.progressText->text, panel.taskRewardText->text}) {
        EXPECT_EQ(text.find("#XPIcon"), std::string::npos) << text;
        EXPECT_NE(text.find("<sprite"), std::string::npos) << text;
    }
    EXPECT_NE(panel.progressText->text.find("150/300"), std::string::npos);
    EXPECT_NE(panel.taskRewardText->text.find("40"), std::string::npos);
    // With start position 0, rfind can match only at the very beginning, so this asks whether the
    // text starts with the tag. A sprite tag does not match, because the closing bracket is part
    // of the search.
    EXPECT_EQ(panel.taskText->text.rfind("<s>", 0), std::string::npos);

    // Tapping another row while the panel is open moves the panel there instead of closing it, and
    // row 1 gets its text back.
    Click(h, rows[2]->taskButton);
    ASSERT_TRUE(panel.activeSelf());
    EXPECT_EQ(panel.shownItem, unlocks[3].equipmentItem);
    EXPECT_TRUE(rows[1]->descText->activeSelf());
    EXPECT_EQ(panel.taskText->text.rfind("<s>", 0), 0u) << "a done task is struck through";

    Click(h, rows[2]->taskButton);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(rows[2]->descText->activeSelf());
}

// A task's numbers with the bar's expected width and horizontal position.
struct TaskCase {
    std::string name;
    int currentXP;
    int requiredXP;
    float width;
    float x;
};

class UnlockTaskBar : public ::testing::TestWithParam<TaskCase> {};

TEST_P(UnlockTaskBar, DrawsTheShareOfTheTaskDone) {
    // Created before the panel, which is made under the scene root that the harness provides.
    Harness h;
    auto* panel = platform::SceneManager::Get()
                      .sceneRoot()
                      .CreateChild<CharacterSelectionMenuLockedStateUIController>();
    EquipmentUnlockData entry;
    entry.equipmentItem = Item::Whetstone2;
    entry.currentXP = GetParam().currentXP;
    entry.requiredXP = GetParam().requiredXP;
    // The last operand counts as false when the threshold is 0, so 3 of 0 is not a finished task
    // even though 3 >= 0.
    entry.taksCompleted = GetParam().currentXP >= GetParam().requiredXP && GetParam().requiredXP;
    panel->Setup(entry);
    EXPECT_FLOAT_EQ(panel->progressBar->size.x, GetParam().width);
    // The position is the bar's middle, so it moves as the bar grows from a fixed left edge at
    // -11: x is -11 + width / 2. A width of 190 gives 84, and 380 gives 179.
    EXPECT_FLOAT_EQ(panel->progressBar->localPosition.x, GetParam().x);
    EXPECT_EQ(panel->taskStruckThrough, entry.taksCompleted);
}

// Covers a half, an empty and a full bar. A threshold of 0 has no share to work out, so it must
// give the empty bar and not a division by zero.
INSTANTIATE_TEST_SUITE_P(RunSetupMenu, UnlockTaskBar,
                         ::testing::Values(TaskCase{"Half", 150, 300, 190, 84},
                                           TaskCase{"Nothing", 0, 300, 0, -11},
                                           TaskCase{"Done", 5, 5, 380, 179},
                                           TaskCase{"NoThresholdDrawsNoBar", 3, 0, 0, -11}),
                         [](const auto& testCase) { return testCase.param.name; });

}  // namespace
