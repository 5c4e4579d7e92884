#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/BoardController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "online/SaveGameMenuController.h"
#include "platform/EngineRandom.h"
#include "platform/PreferenceStore.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameBoardState.h"
#include "shell/CharacterSelectionController.h"
#include "shell/CharacterSelectionItem.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/FrontDoor.h"
#include "shell/MainController.h"
#include "shell/ModeMenuController.h"
#include "shell/PlaytestingMenuConroller.h"
#include "shell/ScrollController.h"
#include "shell/StandInPopup.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialPlayer.h"
#include "view/StandInMenu.h"

namespace {

using namespace front_door;
using CharacterName = Character::CharacterName;
// The lesson's pictures are kept under their plain names for this draw of the board.
constexpr std::uint32_t kPicturedSeed = 3;

// Clicks the stand-in that stands open in the scene (a tutorial or tavern popup) away.
void ClickAwayStandIn(Harness& h) {
    platform::Input::Get().InjectMouseDown({360, 640});
    h.StepFrames(1);
    platform::Input::Get().InjectMouseUp({360, 640});
    h.StepFrames(1);
}

// A stand-in screen of the scene stands open.
bool StandInIsOpen(platform::SceneObject& root = platform::SceneManager::Get().sceneRoot()) {
    for (const auto& child : root.children()) {
        const auto* standIn = dynamic_cast<const StandInMenu*>(child.get());
        if ((standIn && standIn->isOpen) || StandInIsOpen(*child)) {
            return true;
        }
    }
    return false;
}

// The first deal is over and the board takes clicks.
bool TavernIsDealt() {
    const GameBoardState* game = GameBoardState::Instance();
    return SceneIsUp("GameScene") && game && game->canTap && game->boardController &&
           game->boardController->dealCounter >= 1 && game->cards.size() == 9 && !StandInIsOpen();
}

// Plays from the character selection scene to the first dealt tavern of the character at
// the index, by clicks alone; pictures of each screen are left under the prefix.
void ClickFromSelectionToTavern(Harness& h, int index, const std::string& prefix) {
    auto* scene = Find<CharacterSelectionController>();
    ASSERT_NE(scene, nullptr);
    // The intro sweep ends before the strip is used.
    h.Advance(3);
    while (scene->characterIndex != index) {
        const int before = scene->characterIndex;
        Click(h, scene->nextButton);
        h.Advance(0.6);
        ASSERT_NE(scene->characterIndex, before) << "the step button did not move on";
    }
    Screenshot(h, prefix + "-2-character-selection");
    Click(h, scene->characterSelectionItems[static_cast<std::size_t>(index)]->detailButton);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return scene->scrollController->isSelected; }, 2));
    h.Advance(2.5);
    Screenshot(h, prefix + "-3-character-detail");
    Click(h, scene->selectButton);
    ASSERT_TRUE(AdvanceUntil(h, [&] { return scene->characterSelectionMenu.Get() != nullptr; }));
    CharacterSelectionMenuController* menu = scene->characterSelectionMenu.Get();
    h.Advance(1.6);
    Screenshot(h, prefix + "-4-run-setup-character");
    Click(h, menu->playButton);
    h.Advance(1);
    Screenshot(h, prefix + "-5-run-setup-mode");
    Click(h, menu->ModeMenu->adventureButton);
    h.Advance(1);
    Screenshot(h, prefix + "-6-run-setup-equipment");
    Click(h, menu->EquipmentMenu->FindChild("equipmentPlayButton"));
    h.Advance(2);
    Screenshot(h, prefix + "-7-run-start-scroll");
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return SceneIsUp("GameScene"); }, 15));
    // The first-game hint and the tavern's popup each take a click.
    for (int second = 0; second < 30 && !TavernIsDealt(); ++second) {
        h.Advance(1);
        const GameBoardState* game = GameBoardState::Instance();
        if (game && game->tavernQuestMenu && game->tavernQuestMenu->isOpen) {
            Screenshot(h, prefix + "-8-tavern-popup");
            Click(h, game->tavernQuestMenu->okButton);
        } else if (StandInIsOpen() || (game && game->tutorialController &&
                                       game->tutorialController->firstGameInfoOpen)) {
            if (game && game->tutorialController && game->tutorialController->firstGameInfoOpen) {
                Screenshot(h, prefix + "-8-first-game-reminder");
            }
            ClickAwayStandIn(h);
        }
    }
    ASSERT_TRUE(TavernIsDealt()) << "no dealt tavern";
    h.Advance(2);
    Screenshot(h, prefix + "-8-dealt-tavern");
}

// The lesson thins its board at random: the walk is played on several draws, each of which
// must lead through the whole lesson.
class FrontDoorWalkFirstLaunch : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FrontDoorWalkFirstLaunch, AFirstTimePlayerClicksFromLaunchThroughTheTutorialToADealtTavern) {
    Harness h;
    const std::uint32_t seed = GetParam();
    const std::string tag = seed == kPicturedSeed ? "" : "-seed" + std::to_string(seed);
    platform::EngineRandom::SetSeed(seed);
    LaunchToMainScreen(h);
    auto* main = Find<MainController>();
    ASSERT_NE(main, nullptr);
    h.Advance(1);
    Screenshot(h, "walk-first" + tag + "-1-main-screen-intro");
    // Before the tutorial the start waits for the intro's end; then it starts the tutorial.
    Click(h, main->startButton);
    h.StepFrames(2);
    EXPECT_FALSE(main->introScrollDone);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return main->startButton->interactable; }, 4));
    Click(h, main->startButton);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("GameScene"); }));
    EXPECT_TRUE(PersistentDataManager::Instance()->generalSaveData.hasShownTutorialIntroduction);
    h.Advance(1);
    // The lesson, played by the clicks its bubbles ask for, ends on the main screen.
    tutorial_player::Player player(h, "tutorial" + tag + "-chapter");
    ASSERT_TRUE(player.PlayToTheEnd());
    EXPECT_EQ(player.pictures.size(), 8u) << "a picture of every chapter";
    ASSERT_TRUE(player.slimeLessonWinnable.has_value()) << "the slime lesson was never handed over";
    EXPECT_TRUE(*player.slimeLessonWinnable)
        << "the sword is not next to the slime with its energy";
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("MainScene"); }));

    // Back on the main screen: the privacy notice once, then the start leads on.
    main = Find<MainController>();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return main->privacyMenu != nullptr; }, 2));
    h.Advance(1.2);
    Screenshot(h, "walk-first" + tag + "-1-privacy-notice");
    Click(h, main->privacyMenu->FindChild("continueButton"));
    h.Advance(1);
    EXPECT_TRUE(platform::PreferenceStore::Get().GetBool("hasShownPrivacy"));
    Click(h, main->adventureButton);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));

    ClickFromSelectionToTavern(h, 0, "walk-first" + tag);
    const PersistentDataManager& progress = *PersistentDataManager::Instance();
    EXPECT_EQ(progress.currentGameMode, GameBoardState::GameMode::normal);
    EXPECT_EQ(progress.currentPlayerDeck->character.characterName, CharacterName::Rogue);
    EXPECT_FALSE(GameBoardState::Instance()->isTutorial);
}

INSTANTIATE_TEST_SUITE_P(LessonDraws, FrontDoorWalkFirstLaunch,
                         ::testing::Values(1u, 3u, 4u, 5u, 7u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& draw) {
                             return "Seed" + std::to_string(draw.param);
                         });

TEST(FrontDoorWalk, AReturningPlayerPicksAnotherCharacterAndIsOfferedTheStoredRunNextTime) {
    Harness h;
    h.LoadScene("SplashScene");
    ASSERT_TRUE(AdvanceUntil(h, [] {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        return progress && progress->isInit;
    }));
    GeneralSaveData& general = PersistentDataManager::Instance()->generalSaveData;
    general.hasShownTutorialIntroduction = true;
    general.hasStartedFirstGame = true;
    general.hasCompletedFirstGame = true;
    platform::PreferenceStore::Get().SetBool("hasShownPrivacy", true);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("MainScene"); }));
    auto* main = Find<MainController>();
    h.Advance(6.5);
    Screenshot(h, "walk-returning-1-main-screen");
    Click(h, main->adventureButton);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));
    ClickFromSelectionToTavern(h, 3, "walk-returning");
    EXPECT_EQ(PersistentDataManager::Instance()->currentPlayerDeck->character.characterName,
              CharacterName::Mechanica);

    // Back to the main screen: the start now offers the run that stands stored.
    LoadManager::Instance()->LoadScene("MainScene", 350);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("MainScene"); }));
    main = Find<MainController>();
    Click(h, main->adventureButton);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return main->saveGameMenu != nullptr; }, 2));
    h.Advance(1.2);
    Screenshot(h, "walk-returning-9-continue-prompt");
    Click(h, main->saveGameMenu->continueButton);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("GameScene"); }));
}

}  // namespace
