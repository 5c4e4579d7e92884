/*
 * Runs what follows when a tavern is won or lost, as coroutines that show a menu, save, note the
 * ResultState reached and start the next one. CoCheckTavernComplete opens the chain: outside the
 * endless mode it runs through result, tavern reward and bounty to CoEndRun, while the endless
 * mode may skip the menus or offer up to two bounty picks. CoEndRun raises the level and seeds,
 * saves, then loads a scene or starts the next endless tavern. Level 5 outside the endless mode,
 * the tutorial and CoGameOver leave the chain early. The steps share the progress data,
 * bossWasKilled and the quest flag.
 */
#include <algorithm>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "online/CloudSaveManager.h"
#include "online/GameSaveManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "progression/BountyRewardMenuController.h"
#include "progression/EndlessModeMenuController.h"
#include "progression/TavernCharacterAnimationController.h"
#include "progression/TavernResultMenuController.h"
#include "progression/TavernRewardMenuController.h"
#include "run/GameController.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "shell/GameResultMenuController.h"
#include "shell/LoadManager.h"
#include "shell/TavernRestartWarningMenu.h"
#include "tutorial/TutorialController.h"
#include "view/CardUI.h"
#include "view/GameOverOverlayController.h"
#include "view/PathUIController.h"
#include "view/StandInMenu.h"
#include "view/UIController.h"

namespace {

using ResultState = GameState::ResultState;
using MusicEvent = AudioManager::MusicEvent;
using SoundEvent = AudioManager::SoundEvent;
using QuestType = TavernQuest::TavernQuestType;

constexpr int kLoadLayer = 350;
// The last level of a run outside the endless mode.
constexpr std::int32_t kFinalTavernLevel = 5;
// From this endless level on no result or bounty screen is shown and leaving without the
// boss costs base health.
constexpr std::int32_t kEndlessHardLevel = 6;

// False also when there is no current tavern or it carries no quest, so callers need no null
// checks of their own.
bool CurrentQuestCompleted() {
    const Tavern* tavern = TavernQuestController::GetCurrentTavern();
    return tavern && tavern->tavernQuest && tavern->tavernQuest->questCompleted;
}

void PlayMusic(MusicEvent music) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMusicEvent(music, true);
    }
}

// The weekly hub hears of the day's tavern and its score; the reports run on their own.
void ReportWeeklyTavern(bool isWin, bool withScore) {
    WeeklyWendlManager* weekly = WeeklyWendlManager::Instance();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!weekly || !progress) {
        return;
    }
    // Read into a local before the reports start, so CoEndRun's later raise of currentTavernLevel
    // does not reach them. Without weekly tavern data the level reported is 0.
    const std::int32_t weeklyLevel =
        progress->weeklyTavernWendlData.taverns
            ? progress->weeklyTavernWendlData.taverns->currentTavernLevel
            : 0;
    weekly->StartRoutine(weekly->CoUpdateWeeklyTavernWithIndex(weeklyLevel, isWin));
    if (withScore) {
        weekly->StartRoutine(weekly->CoUpdateWeeklyWendlDailyLeaderboard(
            progress->currentPlayerDeck->gold, weeklyLevel));
    }
}

void UpdateInventoryItems(GameController& game) {
    if (game.playerEquipmentInventoryUIController) {
        game.playerEquipmentInventoryUIController->UpdateItems(false);
    }
}

}  // namespace

// Notes in the active save how far the chain has come. The calls here come after progress->Save,
// so the progress data is written before the step that builds on it.
void GameController::SaveChainStep(ResultState resultState) {
    if (GameSaveManager* saves = GameSaveManager::Instance()) {
        saves->SaveGameWithActiveGame(true, resultState, BountyReward::BountyRewardType::None);
    }
}

// Drops the saves of this one mode and leaves those of the other modes alone. The progress is
// saved even when no entry matched.
void GameController::RemoveActiveSave(GameMode mode) {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    std::erase_if(progress->generalSaveData.activeSaveGames,
                  [mode](const ActiveSaveGame& save) { return save.activeSaveGameMode == mode; });
    progress->Save(false, false);
}

// Sets the volume of GameTheme1 to 0 in the weekly mode and that of GameTheme otherwise; picking
// the wrong one would leave the theme sounding under the result music. In the tutorial the volume
// is left as it is.
void GameController::MuteGameTheme() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    AudioManager* audio = AudioManager::Instance();
    if (!progress || !audio || isTutorial) {
        return;
    }
    const bool weekly = progress->currentGameMode == GameMode::weekly;
    audio->ChangeVolumeForMusicEvent(weekly ? MusicEvent::GameTheme1 : MusicEvent::GameTheme, 0);
}

// Starts the removals 0.1 seconds apart without awaiting them: ten cards with a view take about
// one second, and the last removal may still be running on return. Cards without a view are
// skipped with no pause. The cards list is not emptied here; callers do that after their
// animations.
platform::Routine GameController::CoClearBoard() {
    // A copy: a removal may take its card out of the list before the next one starts.
    const std::vector<Card*> board = cards;
    for (Card* card : board) {
        platform::ObjectRef<Card> ref(card);
        if (!ref || !card->cardUI) {
            continue;
        }
        card->cardUI->StartRoutine(card->cardUI->CoToggleSelection(true, 0.2f, false));
        card->cardUI->StartRoutine(card->cardUI->CoRemoveCard(0, false, false));
        co_await platform::WaitForSeconds{0.1f};
    }
}

// Marks the tavern completed, settles its quest, then takes the endless, the final-level or the
// ordinary way. The endless test has to come first: otherwise endless level 5 would be taken for
// the end of the run.
platform::Routine GameController::CoCheckTavernComplete() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    TavernData& taverns = *progress->currentTaverns;
    if (Tavern* tavern = TavernQuestController::GetCurrentTavern()) {
        tavern->tavernCompleted = true;
    }
    taverns.tavernCompletionOrder.push_back(taverns.currentTavernName);

    if (TavernQuestController* quests = tavernQuestController) {
        // The turn, healing and energy quests are judged now that the tavern is over. For the two
        // health-limit quests the completed flag is merely read, and notificationWasShown keeps a
        // notification already shown from appearing again.
        switch (quests->GetCurrentTavernQuestType()) {
            case QuestType::CompleteATavernInLessThan15Turns:
            case QuestType::CompleteATavernInLessThan20Turns:
            case QuestType::Heal10HealthInOneTavern:
            case QuestType::Lose7HealthFromEnergyInOneTavern:
                quests->CheckIfQuestComplete();
                break;
            case QuestType::StayAbove1HealthInOneTavern:
            case QuestType::StayAbove3HealthInOneTavern:
                if (CurrentQuestCompleted() && !quests->notificationWasShown) {
                    quests->StartRoutine(quests->CoDisplayQuestNotification(
                        TavernQuestController::QuestNotificationType::isCompleted));
                }
                break;
            default:
                break;
        }
    }
    // Set before the first wait below, so that it holds during the pauses and animations that
    // follow.
    canTap = false;

    const GameMode mode = progress->currentGameMode;
    const std::int32_t level = taverns.currentTavernLevel;
    TavernCharacterAnimationController* characters = tavernCharacterAnimationController;

    if (mode == GameMode::endless) {
        co_await platform::WaitForSeconds{1.0f};
        progress->Save(true, false);
        SaveChainStep(ResultState::TavernCompleted);
        AudioManager::Play(SoundEvent::TavernExit);
        co_await CoClearBoard();
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->ChangeVolumeForMusicEvent(MusicEvent::GameTheme, 0);
        }
        if (characters) {
            co_await characters->CoToggleCameraPan(false);
        }
        PlayMusic(MusicEvent::TavernCompleted);
        if (characters) {
            co_await characters->CoGameOverAnimation(true);
        }
        cards.clear();
        if (level < kEndlessHardLevel) {
            StartRoutine(CoShowTavernResult(), "CoShowTavernResult");
        } else if (bossWasKilled) {
            StartRoutine(CoEndRun(), "CoEndRun");
        } else {
            // Leaving a hard endless tavern with its boss alive costs a point of base health.
            progress = PersistentDataManager::Instance();
            // A reference into the deck, so the loss lands in the progress data itself: health 2
            // falls to 1 and the run goes on, health 1 falls to 0 and CoGameOver follows. The save
            // above came before this change; on the surviving path CoEndRun's save writes it.
            std::int32_t& health = progress->currentPlayerDeck->playerHealth;
            health -= 1;
            if (uiController) {
                uiController->UpdateUI();
            }
            if (health < 1) {
                StartRoutine(CoGameOver(false), "CoGameOver");
            } else {
                StartRoutine(CoEndRun(), "CoEndRun");
            }
        }
        co_return;
    }

    // This way does not pass through CoEndRun, so the weekly report and the removal of the active
    // save are done here, and the level is not raised.
    if (level == kFinalTavernLevel) {
        TrackGameData(true, false);
        AudioManager::Play(SoundEvent::TavernExit);
        co_await platform::WaitForSeconds{2.0f};
        co_await CoShowMenu<TavernResultMenuController>("TavernResultMenu", GameAnchor);
        if (mode == GameMode::weekly) {
            ReportWeeklyTavern(true, true);
        }
        RemoveActiveSave(mode);
        PlayMusic(MusicEvent::GameCompleted);
        co_await CoClearBoard();
        MuteGameTheme();
        if (characters) {
            co_await characters->CoToggleCameraPan(false);
            co_await characters->CoGameOverAnimation(true);
        }
        co_await platform::WaitForSeconds{1.0f};
        cards.clear();
        if (auto* result = platform::ObjectPool::Get("Game").Spawn<GameResultMenuController>(
                "GameResultMenu", GameAnchor)) {
            result->Setup(true);
        }
        co_return;
    }

    co_await platform::WaitForSeconds{1.0f};
    progress = PersistentDataManager::Instance();
    progress->Save(true, false);
    SaveChainStep(ResultState::TavernCompleted);
    AudioManager::Play(SoundEvent::TavernExit);
    co_await CoClearBoard();
    MuteGameTheme();
    if (characters) {
        co_await characters->CoToggleCameraPan(false);
    }
    PlayMusic(MusicEvent::TavernCompleted);
    if (characters) {
        co_await characters->CoGameOverAnimation(true);
    }
    cards.clear();
    // The tutorial shows no result or reward menus: its controller is set to the end part at step
    // 5 and takes over from here.
    if (isTutorial) {
        if (TutorialController* tutorial = tutorialController) {
            tutorial->currentTutorialType = TutorialController::TutorialType::end;
            tutorial->currentTutorialStep = 5;
            tutorial->StartRoutine(tutorial->CoNextTutorialStep());
        }
        co_return;
    }
    StartRoutine(CoShowTavernResult(), "CoShowTavernResult");
}

// Shows the result and picks the next step. Outside the endless mode that is the tavern reward. In
// the endless mode a killed boss or a completed quest earns a bounty; with neither, or from level
// 6 on, the run step ends at once.
platform::Routine GameController::CoShowTavernResult() {
    co_await CoShowMenu<TavernResultMenuController>("TavernResultMenu", GameAnchor);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    progress->Save(true, false);
    SaveChainStep(ResultState::TavernResult);
    if (progress->currentGameMode != GameMode::endless) {
        StartRoutine(CoShowTavernReward(), "CoShowTavernReward");
    } else if (progress->currentTaverns->currentTavernLevel >= kEndlessHardLevel) {
        StartRoutine(CoEndRun(), "CoEndRun");
    } else if (bossWasKilled || CurrentQuestCompleted()) {
        StartRoutine(CoShowBountyRewardEndless(false), "CoShowBountyRewardEndless");
    } else {
        StartRoutine(CoEndRun(), "CoEndRun");
    }
}

// The state is noted after the menu's routine has ended, and the inventory is redrawn before the
// bounty step starts.
platform::Routine GameController::CoShowTavernReward() {
    co_await CoShowMenu<TavernRewardMenuController>("TavernRewardMenu", GameAnchor, false);
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->Save(true, false);
    }
    SaveChainStep(ResultState::TavernReward);
    UpdateInventoryItems(*this);
    StartRoutine(CoShowBountyReward(), "CoShowBountyReward");
}

platform::Routine GameController::CoShowBountyReward() {
    co_await CoShowMenu<BountyRewardMenuController>("BountyRewardMenu", GameAnchor);
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->Save(true, false);
    }
    SaveChainStep(ResultState::BountyReward);
    UpdateInventoryItems(*this);
    StartRoutine(CoEndRun(), "CoEndRun");
}

// canEnd is false for the first pick and true for the second, which is the last. The extra state
// BountyRewardFirstPickDone is noted after the first pick alone, so a save made between the two
// picks can be told from one made before them.
platform::Routine GameController::CoShowBountyRewardEndless(bool canEnd) {
    co_await CoShowMenu<BountyRewardMenuController>("BountyRewardMenu", GameAnchor);
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->Save(true, false);
    }
    if (!canEnd) {
        SaveChainStep(ResultState::BountyRewardFirstPickDone);
    }
    UpdateInventoryItems(*this);
    // Boss killed and quest completed give two picks, one of the two gives one. On the second pass
    // canEnd is true, which stops the routine from starting itself again.
    if (!canEnd && bossWasKilled && CurrentQuestCompleted()) {
        StartRoutine(CoShowBountyRewardEndless(true), "CoShowBountyRewardEndless");
    } else {
        StartRoutine(CoEndRun(), "CoEndRun");
    }
}

// Closes a won tavern. The weekly report goes out before the level is raised, and the saves come
// after it, so that they hold the next level.
platform::Routine GameController::CoEndRun() {
    canTap = false;
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    const GameMode mode = progress->currentGameMode;
    if (mode == GameMode::weekly) {
        ReportWeeklyTavern(true, true);
    }
    TavernData& taverns = *progress->currentTaverns;
    // From level 4 this gives 5, the final level outside the endless mode. The seeds move on
    // together with the level, so the next tavern does not start from the numbers this one used.
    taverns.currentTavernLevel += 1;
    taverns.canDiscoverNewTavern = true;
    taverns.tavernDiscoverCounter = 0;
    taverns.tavernMerchantSeed += 1;
    taverns.tavernBonfireRewardSeed += 1;
    taverns.tavernTavernRewardSeed += 1;
    taverns.tavernBountyRewardSeed += 1;
    taverns.tavernTreasureSeed += 1;
    taverns.monsterGenerationSeed += 1;
    progress->Save(true, false);
    // The active game is saved after the progress data, and the cloud copy last, once both local
    // saves have been made.
    if (GameSaveManager* saves = GameSaveManager::Instance()) {
        saves->SaveGameWithActiveGame(false);
    }
    if (CloudSaveManager* cloud = CloudSaveManager::Instance()) {
        cloud->SaveCurrentSaveWithProgressCheck();
    }

    LoadManager* loader = LoadManager::Instance();
    switch (mode) {
        case GameMode::weekly:
            // The weekly run does not go on to another tavern from here, so its active save is
            // dropped after the saves above and before the scene changes.
            RemoveActiveSave(GameMode::weekly);
            if (loader) {
                loader->LoadScene("WeeklyWendlScene", kLoadLayer);
            }
            co_return;
        case GameMode::endless:
            break;
        default:
            if (loader) {
                loader->LoadScene("WorldMapScene", kLoadLayer);
            }
            co_return;
    }

    // The endless mode goes on in this scene with a newly generated tavern.
    progress->GenerateNextEndlessTavern(false);
    // The order matters: the new tavern is generated first, then loaded as the current data, and
    // Restart follows once the old characters are gone. CoStart is started last, after the menu's
    // routine has ended.
    progress->LoadCurrentData();
    if (tavernCharacterAnimationController) {
        co_await tavernCharacterAnimationController->CoClearCharacters();
    }
    Restart();
    co_await CoShowMenu<EndlessModeMenuController>("EndlessModeMenu", GameAnchor);
    StartRoutine(CoStart(true), "CoStart");
}

// Ends a lost or abandoned run. wasQuit goes to the tracking and skips the camera pan. The weekly
// tavern is reported as lost, without a score, and the level and seeds stay as they are.
platform::Routine GameController::CoGameOver(bool wasQuit) {
    if (gameOverOverlayController) {
        gameOverOverlayController->StartRoutine(gameOverOverlayController->CoToggleOverlay(false));
    }
    TrackGameData(false, wasQuit);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    const GameMode mode = progress->currentGameMode;
    if (mode == GameMode::weekly) {
        ReportWeeklyTavern(false, false);
    }
    MuteGameTheme();
    PlayMusic(MusicEvent::GameFailed);
    if (pathUIController) {
        pathUIController->ResetPath();
    }
    co_await CoClearBoard();
    if (TavernCharacterAnimationController* characters = tavernCharacterAnimationController) {
        if (!wasQuit) {
            co_await characters->CoToggleCameraPan(false);
        }
        co_await characters->CoGameOverAnimation(false);
    }
    co_await platform::WaitForSeconds{1.0f};
    cards.clear();

    // The warning menu belongs to the normal mode. It is awaited before the active save is
    // removed, so that save is still there while the menu is up.
    if (mode == GameMode::normal) {
        co_await CoShowMenu<TavernRestartWarningMenu>("TavernRestartWarningMenu", GameAnchor);
    }
    RemoveActiveSave(mode);
    if (auto* result = platform::ObjectPool::Get("Game").Spawn<GameResultMenuController>(
            "GameResultMenu", GameAnchor)) {
        result->Setup(false);
    }
}
