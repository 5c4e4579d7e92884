/*
 * Brings the game scene from its opening to the first deal of a tavern, and clears the table
 * between taverns. Start runs CoStart, which hands over to the tutorial, resumes a snapshot, or
 * starts CoStartRun; that resets the counters, seeds the random streams, builds the deck, slides
 * the table in and deals. Both coroutines close input early and look up the progress store again
 * at points after a wait. They share the board and counters inherited from GameBoardState, and the
 * store's current records, which CoStart fills in before CoStartRun reads them.
 */
#include "run/GameController.h"

#include <algorithm>
#include <utility>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "online/CharacterAchievementManager.h"
#include "online/GameSaveManager.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "progression/TavernCharacterAnimationController.h"
#include "progression/TavernQuestMenuController.h"
#include "run/DevRun.h"
#include "run/RunReport.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "shell/CharacterPortraitAnimationController.h"
#include "shell/LoadManager.h"
#include "tutorial/TutorialController.h"
#include "view/TableMarkerAnimationController.h"
#include "view/UIController.h"

namespace {

// Null both when the scene has no UI controller and when its marker is missing or of another type.
// Callers ask again each time, as the marker may appear later.
TableMarkerAnimationController* TableMarker(const GameController& game) {
    return game.uiController ? dynamic_cast<TableMarkerAnimationController*>(
                                   game.uiController->tableMarkerAnimationController)
                             : nullptr;
}

// The table's mark burns in as a tavern is laid, or shows at once on a resumed one. The table
// may still be being laid out when the scene's start asks: the request waits a moment for it.
void ShowTableMarker(GameController& game, bool burnIn) {
    // The lambda takes its values as parameters and captures nothing: parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    game.StartRoutine(
        [](GameController* owner, bool animate) -> platform::Routine {
            // Counted in summed frame time, not in frames: at 0.016 s a frame the loop gives up
            // after 63 frames, and the missing mark is only logged.
            constexpr float kLongestWait = 1;
            float waited = 0;
            while (!TableMarker(*owner) && waited < kLongestWait) {
                co_await platform::NextFrame{};
                waited += platform::Time::deltaTime();
            }
            if (TableMarkerAnimationController* marker = TableMarker(*owner)) {
                marker->StartRoutine(marker->CoDisplay(animate), "CoDisplay");
            } else {
                platform::Log::Warning("the table has no mark to show");
            }
        }(&game, burnIn),
        "ShowTableMarker");
}

// The sorting order of the load overlay that the scene start fades out.
constexpr int kLoadOverlayLayer = 350;
// Shared by the layer slide, the camera moves and the wait in CoStartRun, so the first deal begins
// only when the table has come to rest. Change them together.
constexpr float kTableMoveSeconds = 2.0f;

// The mode's active-save entry says a snapshot of a tavern in progress exists.
bool HasActiveGameOfCurrentMode(const PersistentDataManager& progress) {
    // The first entry of the current mode decides, even if a later one differs; a mode without an
    // entry has no active game.
    for (const ActiveSaveGame& save : progress.generalSaveData.activeSaveGames) {
        if (save.activeSaveGameMode == progress.currentGameMode) {
            return save.hasActiveGame;
        }
    }
    return false;
}

void HideLoadOverlay() {
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->StartRoutine(loader->CoHideLoadOverlay(kLoadOverlayLayer, true));
    }
}

}  // namespace

void GameController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
}

void GameController::Start() {
    StartRoutine(CoStart(false), "CoStart");
}

// The order of the checks matters: the tutorial flag comes before any stored data is loaded, then
// a snapshot that can be resumed, and a new tavern is what remains. Each way ends the coroutine
// itself, so exactly one of them runs.
platform::Routine GameController::CoStart(bool endlessWasContinued) {
    // The tavern's sound: its ambience and the game theme, the other scenes' loops stopped.
    if (AudioManager* audio = AudioManager::Instance()) {
        using Music = AudioManager::MusicEvent;
        audio->PlayMusicEvent(Music::TavernAmbience, true);
        audio->StartRoutine(audio->CoToggleTheme(true), "CoToggleTheme");
        for (Music music : {Music::TravelScreenDay, Music::TravelScreenNight, Music::MainScreenDay,
                            Music::MainScreenNight, Music::TorchLoop, Music::BarAmbience}) {
            audio->StopMusicEvent(music);
        }
    }
    // A dev run's wish holds for the tavern this start deals, not for a resumed one.
    const bool devRun = std::exchange(DevRun::skipsFirstGameInfo, false);
    // Input stays closed through the waits below; in this coroutine it opens again only on a
    // resumed board.
    canTap = false;
    isTutorial = false;
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        platform::Log::Error("the game scene started without the progress store");
        co_return;
    }
    GeneralSaveData& general = progress->generalSaveData;
    if (!general.hasShownTutorialIntroduction) {
        // The tutorial builds its own tavern and drives the scene from here on.
        SetupCharacters(true, Character::CharacterName::Rogue);
        isTutorial = true;
        if (uiController) {
            co_await uiController->CoUpdateLayout(true);
        }
        ShowTableMarker(*this, true);
        if (tutorialController) {
            tutorialController->StartRoutine(tutorialController->CoStartTutorial(),
                                             "CoStartTutorial");
        }
        co_return;
    }
    general.hasStartedFirstGame = true;
    // Must come before the checks below, which read the store's current records.
    progress->LoadCurrentData();
    // A mode without a stored run has no records to point at: play on fresh ones.
    if (!progress->currentTaverns || !progress->currentPlayerDeck ||
        !progress->currentPlayerEquipment || !progress->currentGameState) {
        platform::Log::Warning("mode {} has no stored run; starting from fresh records",
                               platform::EnumName(progress->currentGameMode));
        // Each record is replaced on its own, so those that exist are kept: with only the game
        // state missing, the deck, equipment and taverns stay. CoStartRun reads currentTaverns
        // without a null check and relies on this.
        if (!progress->currentTaverns) {
            progress->currentTaverns = std::make_shared<TavernData>();
        }
        if (!progress->currentPlayerDeck) {
            progress->currentPlayerDeck = std::make_shared<PlayerDeck>();
        }
        if (!progress->currentPlayerEquipment) {
            progress->currentPlayerEquipment = std::make_shared<PlayerEquipment>();
        }
        if (!progress->currentGameState) {
            progress->currentGameState = std::make_shared<GameState>();
        }
    }

    // A saved tavern that cannot come back (refused as damaged, or written without its board)
    // is dealt again from its seeds.
    if (HasActiveGameOfCurrentMode(*progress) && GameSaveManager::CanResume(*progress)) {
        co_await platform::WaitForSeconds{0.1f};
        GameSaveManager* saves = GameSaveManager::Instance();
        // Stops here instead of dealing a new tavern, which leaves the saved run as it is.
        if (!saves) {
            platform::Log::Error("saved run not resumed: the game scene has no save manager");
            co_return;
        }
        co_await saves->CoCreateGameState();
        ShowTableMarker(*this, false);
        // The store is fetched again because the pointer dates from before the coroutine was
        // suspended; it may have become null.
        if ((progress = PersistentDataManager::Instance()) && progress->currentPlayerDeck) {
            SetupCharacters(false, progress->currentPlayerDeck->character.characterName);
        }
        HideLoadOverlay();
        progress = PersistentDataManager::Instance();
        // Only a normal run that stands at turn 0 after the restore is saved again here. At turn
        // 3, or in another mode, the step is passed over.
        if (progress && progress->currentGameMode == GameMode::normal && turnCounter == 0) {
            saves->SaveGameWithActiveGame(true);
        }
        // At a result screen the screen chain carries on and opens input itself.
        if (saves->ResumeOpensBoard()) {
            // The slide is started but not waited for, as no deal follows it here.
            MoveToTable();
            canTap = true;
        }
        co_return;
    }

    if (tavernCharacterAnimationController) {
        tavernCharacterAnimationController->Setup(false);
    }
    // Put back for CoStartRun, which takes it with an exchange of its own. The resume branch has
    // returned by now, so a resumed tavern never passes the wish on.
    DevRun::skipsFirstGameInfo = devRun;
    // Endless goes on in a scene that is already open, so the portrait, the overlay fade and the
    // burning-in of the mark are skipped.
    if (endlessWasContinued) {
        StartRoutine(CoStartRun(false), "CoStartRun");
        co_return;
    }
    if (characterPortraitAnimationController && progress->currentPlayerDeck) {
        characterPortraitAnimationController->Setup(
            progress->currentPlayerDeck->character.characterName);
    }
    HideLoadOverlay();
    ShowTableMarker(*this, true);
    StartRoutine(CoStartRun(true), "CoStartRun");
}

// Needs currentTaverns to be set. The order is fixed by what later steps read: the player card
// before its health is noted, the counters before the turn stream, the seeds before the deck, and
// the table at rest before the deal.
platform::Routine GameController::CoStartRun(bool wasLoadedFromEndless) {
    const bool devRun = std::exchange(DevRun::skipsFirstGameInfo, false);
    canTap = false;
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        platform::Log::Error("no tavern started: the progress store is missing");
        co_return;
    }
    if (boardController && boardController->deckController) {
        boardController->deckController->GetDungeonBoss();
    }
    // Counted and saved at the start, so a tavern that is closed halfway still counts. Since this
    // runs for each new tavern, three taverns in a row add 3, not 1.
    ++progress->generalSaveData.totalGamesPlayed;
    progress->Save(true, false);
    if (CharacterAchievementManager* achievements = CharacterAchievementManager::Instance()) {
        achievements->ResetTrackingValues();
    }

    if (boardController) {
        co_await boardController->CoCreatePlayerCard();
    }
    // Restart leaves most counters alone, so they are reset here. playerHealthLost is left out on
    // purpose of its span: it sums over the whole run.
    bossWasKilled = false;
    exitWasActivated = false;
    cycle = 1;
    turnCounter = 0;
    if (boardController) {
        boardController->barkeeperSpawned = false;
    }
    requiredTavernScore = SetTavernScore();
    currentTavernScore = 0;
    tavernBossIsSpawned = false;
    treasureEventCompleted = false;
    if (tavernQuestController) {
        tavernQuestController->SetupQuestTracker();
    }
    if (equipmentTaskController) {
        equipmentTaskController->SetupTaskTracker();
    }
    RefreshDisplay();
    // Effects still active from the tavern before would otherwise carry over into the new one.
    if (equipmentAbilityController) {
        equipmentAbilityController->activeEquipmentEffects.clear();
    }

    // turnCounter was set to 0 above, so the turn stream begins from seed 0 in every new tavern.
    // Moved above that reset, it would take the last tavern's final turn instead.
    seededTurnRandom = std::make_unique<SubtractiveRandom>(turnCounter);
    {
        // The block ends the reference before the next co_await, after which the store is looked
        // up afresh. The six seeds go in by position, so their order must match the parameters.
        const TavernData& taverns = *progress->currentTaverns;
        SeedRandomStreams(taverns.tavernMerchantSeed, taverns.tavernBonfireRewardSeed,
                          taverns.tavernTavernRewardSeed, taverns.tavernBountyRewardSeed,
                          taverns.tavernTreasureSeed, taverns.monsterGenerationSeed);
    }
    playerHealthOnTurnStart = playerCard ? playerCard->currentHealth() : 0;

    if (boardController) {
        co_await boardController->CoCreateDeck();
    }
    RefreshDisplay();

    progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    const std::int32_t level = progress->currentTaverns->currentTavernLevel;
    const bool isEndless = progress->currentGameMode == GameMode::endless;
    if (!progress->generalSaveData.hasCompletedFirstGame && level == 1 && tutorialController &&
        !devRun) {
        TutorialController* tutorial = tutorialController;
        // Raised before the reminder is shown, because the wait below ends as soon as the flag is
        // false. Raised afterwards, it could overwrite a close that had already happened and wait
        // forever.
        tutorial->firstGameInfoOpen = true;
        co_await tutorial->CoShowFirstGameInfo();
        co_await platform::WaitUntil{[tutorial] { return !tutorial->firstGameInfoOpen; }};
    }
    // Outside the endless mode the popup shows at the first tavern only; endless shows it at
    // every tavern.
    if (isEndless || (!isTutorial && level == 1)) {
        co_await CoShowTavernQuestMenu();
    }
    (void)wasLoadedFromEndless;

    co_await platform::WaitForSeconds{1.0f};
    MoveToTable();
    co_await platform::WaitForSeconds{kTableMoveSeconds};
    if (boardController) {
        // Runs on the board controller and is not awaited, so this coroutine does not wait for the
        // dealing to end.
        boardController->StartRoutine(boardController->CoDeal(true), "CoDeal");
    }
    RefreshDisplay();
}

void GameController::SetupCharacters(bool isTutorialTavern,
                                     Character::CharacterName characterName) {
    if (tavernCharacterAnimationController) {
        tavernCharacterAnimationController->Setup(isTutorialTavern);
    }
    if (characterPortraitAnimationController) {
        characterPortraitAnimationController->Setup(characterName);
    }
}

void GameController::RefreshDisplay() {
    if (uiController) {
        uiController->UpdateUI();
    }
}

platform::Routine GameController::CoShowTavernQuestMenu() {
    TavernQuestMenuController* menu = tavernQuestMenu;
    if (!menu) {
        platform::Log::Warning("the game scene has no tavern quest popup; skipping it");
        co_return;
    }
    // The flag may still be true from the popup's last showing; without clearing it first, the
    // wait could end at once. A scene without the popup returns above, so the tavern start is not
    // held up.
    menu->isDone = false;
    menu->Setup(true, true);
    co_await platform::WaitUntil{[menu] { return menu->isDone; }};
}

// Only starts the movements and returns at once; a caller that needs the table at rest has to wait
// kTableMoveSeconds itself. A missing layer is skipped.
void GameController::MoveToTable() {
    for (platform::SceneObject* layer : {TavernUI, GameUI}) {
        if (layer) {
            platform::Tween::LocalMove(layer, platform::Vector3{}, kTableMoveSeconds)
                .SetEase(platform::Ease::InOutSine);
        }
    }
    // The tavern's layers and the camera settle on the board with it.
    if (uiController) {
        uiController->StartRoutine(uiController->CoParallax(true, kTableMoveSeconds));
        uiController->StartRoutine(uiController->CoCameraZoom(true, kTableMoveSeconds));
    }
}

// Only computes the number; storing it in requiredTavernScore is up to the caller. Without a store
// or taverns the level counts as 0, which the default case turns into 8.
std::int32_t GameController::SetTavernScore() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    const std::int32_t level =
        progress && progress->currentTaverns ? progress->currentTaverns->currentTavernLevel : 0;
    switch (level) {
        case 1:
            return 3;
        case 2:
            return 5;
        case 3:
            return 7;
        case 4:
            return 10;
        case 5:
            return 12;
        default:
            // From level 6 on the score grows by one per level: 14 at level 6, 15 at level 7.
            return level + 8;
    }
}

// The cards are handed back while the lists still name them, and the lists are emptied afterwards,
// so the grid and piles do not keep pointers to cards that have left the table.
void GameController::Restart() {
    canTap = false;
    // The last tavern's cards leave the table; one the pool did not hand out cannot wait in it.
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    auto takeBack = [&pool](Card* card) {
        // Empty slots and cards already on their way out are left alone, so no card is destroyed a
        // second time while its destruction is pending.
        if (!card || card->isBeingDestroyed()) {
            return;
        }
        if (pool.IsSpawned(card)) {
            pool.Despawn(card);
        } else {
            platform::Destroy(card);
        }
    };
    for (Card* card : cards) {
        takeBack(card);
    }
    if (boardController) {
        for (Card* back : boardController->drawPileCards) {
            takeBack(back);
        }
        boardController->drawPileCards.clear();
        for (Card* back : boardController->discardPileCards) {
            takeBack(back);
        }
        boardController->discardPileCards.clear();
    }
    // The player's card lies off the grid, so it is taken back separately from the board cards.
    takeBack(playerCard);
    cardGrid = {};
    discard.clear();
    deck.clear();
    selectedCards.clear();
    cards.clear();
    playerCard = nullptr;
    bossWasKilled = false;
}

void GameController::CreatePlayerDeck() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    GameDataManager* database = GameDataManager::Instance();
    if (!progress || !database) {
        platform::Log::Error("no player deck created: the progress store or database is missing");
        return;
    }
    const std::int32_t id = progress->generalSaveData.currentPlayerDeckID;
    // The sign is tested before the cast to an unsigned type. With 4 starting decks, ids 0 to 3
    // pass; -1 and 4 are refused.
    if (id < 0 || static_cast<std::size_t>(id) >= database->playerDecks.size()) {
        platform::Log::Error("starting deck {} does not exist; the current deck is kept", id);
        return;
    }
    // A copy, so changes during the run do not reach the database. Only this pointer moves on;
    // whoever else shares the old deck keeps it.
    progress->currentPlayerDeck = std::make_shared<PlayerDeck>(database->playerDecks[id]);
}

void GameController::TrackGameData(bool isWin, bool wasQuit) {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // With any of the three records missing nothing is reported, and no message is logged.
    if (!progress || !progress->currentPlayerDeck || !progress->currentPlayerEquipment ||
        !progress->currentTaverns) {
        return;
    }
    for (const RunReport::DesignEvent& event :
         RunReport::GameDataEvents(isWin, wasQuit, *progress->currentPlayerDeck,
                                   *progress->currentPlayerEquipment, *progress->currentTaverns)) {
        platform::Analytics::DesignEvent(event.id, event.value);
    }
}

platform::Routine GameController::CoShare() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // The query is built from the same three records that TrackGameData needs; without them the
    // request is dropped silently.
    if (!progress || !progress->currentPlayerDeck || !progress->currentPlayerEquipment ||
        !progress->currentTaverns) {
        co_return;
    }
    const std::string request =
        std::string(RunReport::sharePath) + RunReport::ShareQuery(*progress->currentPlayerDeck,
                                                                  *progress->currentPlayerEquipment,
                                                                  *progress->currentTaverns);
    // The game has no connection to its server yet, so the share request goes nowhere.
    platform::Log::Error("no internet: share request {} not sent", request);
}

// Defined here, as are the two below, because converting to a base class needs the full
// GameController type. A null controller stays null through the conversion.
GameBoardState* GameBoardState::Instance() {
    return GameController::Instance();
}

GameRandomStreams* GameRandomStreams::Instance() {
    return GameController::Instance();
}

GameFeedbackHooks* GameFeedbackHooks::Instance() {
    return GameController::Instance();
}
