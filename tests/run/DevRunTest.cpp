/*
 * Checks the shortcut that goes from start-up straight into a normal run of a requested character.
 * The request has to be set before the splash scene is loaded; start-up uses it up, prepares deck,
 * equipment and taverns, and moves on to the tavern. The tests advance simulated time until the
 * quest popup opens, then close it to have the board dealt, and make sure that no reminder gets in
 * the way. The last test calls the preparation directly to show that the logged seed alone decides
 * the taverns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "online/WeeklyWendlManager.h"
#include "online/WeeklyWendlReminderMenu.h"
#include "platform/SceneManager.h"
#include "progression/TavernQuestMenuController.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "run/GameRandomStreams.h"
#include "support/FixedWeekSource.h"
#include "support/Harness.h"
#include "tutorial/TutorialController.h"

namespace {

using CharacterName = Character::CharacterName;

// Plays on until the tavern's quest popup is up; the tavern's controller, or null.
GameController* UntilTheQuestPopup(testing_support::Harness& h) {
    // The controller is looked up again in each round because it does not exist until the tavern
    // has loaded. After 20 simulated seconds the wait gives up and returns null, which callers
    // must check.
    for (int second = 0; second < 20; ++second) {
        GameController* game = GameController::Instance();
        if (game && game->tavernQuestMenu && game->tavernQuestMenu->isOpen) {
            return game;
        }
        h.Advance(1);
    }
    return nullptr;
}

// Closes the quest popup, which starts the deal, and plays on until the board is dealt.
void CloseTheQuestAndDeal(testing_support::Harness& h, GameController& game) {
    game.tavernQuestMenu->Close();
    // Stops as soon as nine cards lie on the board. The loop can also end on its time limit, so
    // the count is checked once more after it.
    for (int second = 0; second < 20 && game.cards.size() < 9; ++second) {
        h.Advance(1);
    }
    EXPECT_EQ(game.cards.size(), 9u) << "the board was never dealt";
}

TEST(DevRun, ParsesCharacterNamesOnly) {
    EXPECT_EQ(DevRun::ParseCharacter("Mechanica"), CharacterName::Mechanica);
    EXPECT_EQ(DevRun::ParseCharacter("Rogue"), CharacterName::Rogue);
    // An unknown or empty name gives no value instead of falling back to some default character.
    EXPECT_FALSE(DevRun::ParseCharacter("Nobody").has_value());
    EXPECT_FALSE(DevRun::ParseCharacter("").has_value());
}

TEST(DevRun, GoesFromStartUpStraightIntoANormalRunOfTheCharacter) {
    testing_support::Harness h;
    DevRun::requestedCharacter = CharacterName::Mechanica;
    h.LoadScene("SplashScene");
    // The random streams serve as the sign that the run has begun; the wait ends when they exist
    // or after 10 simulated seconds.
    for (int second = 0; second < 10 && !GameRandomStreams::Instance(); ++second) {
        h.Advance(1);
    }
    // The request must be used up, or a later start-up would begin another dev run.
    EXPECT_FALSE(DevRun::requestedCharacter.has_value());
    ASSERT_NE(GameRandomStreams::Instance(), nullptr);
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "GameScene");
    PersistentDataManager& progress = *PersistentDataManager::Instance();
    const GameDataManager& database = *GameDataManager::Instance();
    EXPECT_EQ(progress.currentGameMode, GameRandomStreams::GameMode::normal);
    EXPECT_EQ(progress.currentPlayerDeck, progress.normalGameData.playerDeck);
    EXPECT_EQ(progress.currentPlayerDeck->character.characterName, CharacterName::Mechanica);
    const auto& character = progress.currentPlayerDeck->character;
    // The deck is the database's first player deck plus the character's own cards, with nothing
    // left over from an earlier deck.
    EXPECT_EQ(progress.currentPlayerDeck->cards.size(),
              database.playerDecks.front().cards.size() + character.cards.size());
    ASSERT_EQ(progress.currentPlayerEquipment->equipment.size(), 1u);
    EXPECT_EQ(progress.currentPlayerEquipment->equipment.front().equipmentItem,
              character.equipmentItem);
    EXPECT_EQ(progress.currentTaverns->currentTavernLevel, 1);
    EXPECT_FALSE(GameRandomStreams::Instance()->isTutorial);
    EXPECT_TRUE(GameRandomStreams::Instance()->HasRandomStream(
        GameRandomStreams::RandomSeedType::MonsterGenerationSeed));
}

// On a data folder that has never seen a game, the dev run goes to the tavern as on any other:
// no first game's reminder waits for a tap; the tavern's quest popup, closed, starts the deal.
TEST(DevRun, OnAFreshDataFolderItGoesToTheTavernWithoutTheReminder) {
    testing_support::Harness h;
    DevRun::requestedCharacter = CharacterName::Rogue;
    h.LoadScene("SplashScene");
    GameController* game = UntilTheQuestPopup(h);
    ASSERT_NE(game, nullptr) << "the tavern's popup never opened";
    // Without a tutorial controller the closed reminder below would prove nothing.
    ASSERT_NE(game->tutorialController, nullptr);
    EXPECT_FALSE(game->tutorialController->firstGameInfoOpen);
    EXPECT_FALSE(PersistentDataManager::Instance()->generalSaveData.hasCompletedFirstGame)
        << "the folder's progress is left as it was";
    CloseTheQuestAndDeal(h, *game);
}

// On a Monday still to be played, the reminder that the main screen would show stays shut: the
// dev run skips the main screen, and nothing of it may carry into the tavern.
TEST(DevRun, OnAMondayToPlayItGoesToTheTavernWithoutTheWeeklyReminder) {
    testing_support::Harness h;
    testing_support::FixedWeekSource source;
    // The chosen day is a Monday, fed through the fixed source so that the test does not depend on
    // the real calendar.
    source.localDate = CalendarTime{2024, 1, 15, 9, 0, 0};
    DevRun::requestedCharacter = CharacterName::Rogue;
    h.LoadScene("SplashScene");
    WeeklyWendlManager* weekly = nullptr;
    // Each call fetches the manager again and stores it in weekly, so the pointer is set once the
    // wait below succeeds.
    auto loaded = [&] {
        weekly = WeeklyWendlManager::Instance();
        const GameDataManager* database = GameDataManager::Instance();
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        return weekly && database && database->dataIsLoaded && progress && progress->isInit;
    };
    // Steps single frames to stop at the first moment everything is loaded. A whole second at a
    // time could run past the splash scene, and the weekly data has to be in place before the
    // tavern opens.
    for (int frame = 0; frame < 600 && !loaded(); ++frame) {
        h.StepFrames(1);
    }
    ASSERT_TRUE(loaded());
    ASSERT_EQ(platform::SceneManager::Get().activeSceneName(), "SplashScene");
    weekly->weekSource = &source;
    // Generated before the reminder check starts, so that there is a weekly run to remind of and a
    // shut reminder means something.
    weekly->StartRoutine(weekly->CoGenerateWeeklyWendl(*source.localDate));
    h.StepFrames(5);
    PersistentDataManager& progress = *PersistentDataManager::Instance();
    ASSERT_TRUE(progress.weeklyTavernWendlData.wasGenerated);
    progress.generalSaveData.hasStartedFirstGame = true;
    // The check waits for the main screen, as the one of the start-up does.
    weekly->StartRoutine(weekly->CoCheckWeeklyReminder());

    GameController* game = UntilTheQuestPopup(h);
    ASSERT_NE(game, nullptr) << "the tavern's popup never opened";
    auto reminderOpen = [&] {
        // Looks among the manager's children by name and passes over one that is already being
        // destroyed, which no longer counts as open.
        const auto& children = weekly->children();
        return std::any_of(children.begin(), children.end(), [](const auto& child) {
            return child->name == WeeklyWendlReminderMenu::menuName && !child->isBeingDestroyed();
        });
    };
    EXPECT_FALSE(reminderOpen()) << "no reminder over the tavern";
    CloseTheQuestAndDeal(h, *game);
    // Asked again after the deal, in case the waiting check opens the reminder only later.
    EXPECT_FALSE(reminderOpen());
    // The source is declared after the harness and so is destroyed before it; the manager must not
    // keep a pointer to it.
    weekly->weekSource = nullptr;
}

TEST(DevRun, TheSeedInTheLogDrawsTheSameTavernsAgain) {
    testing_support::Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    PersistentDataManager& progress = *PersistentDataManager::Instance();
    const GameDataManager& database = *GameDataManager::Instance();
    ASSERT_TRUE(database.dataIsLoaded);

    std::optional<std::int32_t> logged;
    {
        // The capture lives only in this block, so the seed found is the one of this single
        // preparation.
        testing_support::LogCapture log;
        ASSERT_TRUE(DevRun::PrepareNormalRun(CharacterName::Rogue, progress, database));
        const std::string prefix = "tavern set drawn from seed ";
        for (const auto& line : log.lines()) {
            // Matches only lines that begin with the prefix; what follows it is read as the seed.
            if (line.text.rfind(prefix, 0) == 0) {
                logged = std::stoi(line.text.substr(prefix.size()));
            }
        }
    }
    ASSERT_TRUE(logged.has_value()) << "the seed is not in the log";
    // A copy, because the preparations below replace the taverns it is compared with.
    const TavernData first = *progress.normalGameData.taverns;
    EXPECT_EQ(first.taverns.size(), 7u);
    EXPECT_EQ(first.currentTavernLevel, 1);

    // A different character with the same seed must get the same taverns, so the choice of
    // character has no part in the draw.
    ASSERT_TRUE(DevRun::PrepareNormalRun(CharacterName::Mechanica, progress, database, *logged));
    EXPECT_EQ(*progress.normalGameData.taverns, first);
    // The next seed has to give another set; otherwise the equality above would also hold for a
    // draw that ignores its seed.
    ASSERT_TRUE(DevRun::PrepareNormalRun(CharacterName::Rogue, progress, database, *logged + 1));
    EXPECT_NE(*progress.normalGameData.taverns, first);
}

}  // namespace
