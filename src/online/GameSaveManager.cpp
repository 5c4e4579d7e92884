#include "online/GameSaveManager.h"

#include "board/BoardController.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "progression/TavernRewardMenuController.h"
#include "run/GameController.h"
#include "run/TavernQuestController.h"
#include "view/StandInMenu.h"

namespace {

using GameMode = GameController::GameMode;

// The snapshot slot of the current mode's record; null for the tutorial, which stores no run.
std::shared_ptr<GameState>* ModeSnapshot(PersistentDataManager& progress) {
    switch (progress.currentGameMode) {
        case GameMode::weekly:
            return &progress.weeklyTavernWendlData.gameState;
        case GameMode::endless:
            return &progress.endlessGameData.gameState;
        case GameMode::normal:
        case GameMode::cursed:
            return &progress.normalGameData.gameState;
        case GameMode::tutorial:
            break;
    }
    return nullptr;
}

}  // namespace

void GameSaveManager::Awake() {
    ClaimInstance(this);
}

void GameSaveManager::SaveGameWithActiveGame(bool canSaveActiveGame,
                                             GameState::ResultState resultState,
                                             BountyReward::BountyRewardType bountyRewardType) {
    GameController* game = GameController::Instance();
    if (game && game->isTutorial) {
        return;
    }
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        platform::Log::Error("run snapshot not saved: the progress store is missing");
        return;
    }
    if (!progress->currentGameState) {
        progress->currentGameState = std::make_shared<GameState>();
    }
    if (canSaveActiveGame) {
        if (game && game->boardController) {
            const BoardController& board = *game->boardController;
            GameState& state = *progress->currentGameState;
            state.id = board.id;
            state.dealCounter = board.dealCounter;
            state.dealPerCycleCounter = board.dealPerCycleCounter;
            state.barkeeperSpawned = board.barkeeperSpawned;
        }
        progress->currentGameState->currentResultState = resultState;
        progress->currentGameState->currentBountyReward = bountyRewardType;
        if (game) {
            GameState& state = *progress->currentGameState;
            state.cycle = game->cycle;
            state.turnCounter = game->turnCounter;
            state.tavernBossIsSpawned = game->tavernBossIsSpawned;
            state.bossWasKilled = game->bossWasKilled;
            state.treasureEventCompleted = game->treasureEventCompleted;
            state.requiredTavernScore = game->requiredTavernScore;
            state.currentTavernScore = game->currentTavernScore;
            state.playerHealthOnTurnStart = game->playerHealthOnTurnStart;
            state.playerHealthLost = game->playerHealthLost;
            state.merchantSeedCalledAmount = game->merchantSeedCalledAmount;
            state.bonfireRewardSeedCalledAmount = game->bonfireRewardCalledAmount;
            state.tavernRewardSeedCalledAmount = game->tavernRewardSeedCalledAmount;
            state.bountyRewardSeedCalledAmount = game->bountyRewardSeedCalledAmount;
            state.treasureSeedCalledAmount = game->treasureSeedCalledAmount;
            state.monsterGenerationSeedCalledAmount = game->monsterGenerationSeedCalledAmount;
            if (game->tavernQuestController) {
                game->tavernQuestController->WriteToGameState(state);
            }
        }
        // The cursed mode shares the normal record and tells itself apart by the record's mode.
        if (progress->currentGameMode == GameMode::endless) {
            progress->endlessGameData.gameMode = progress->currentGameMode;
        } else if (progress->currentGameMode == GameMode::normal ||
                   progress->currentGameMode == GameMode::cursed) {
            progress->normalGameData.gameMode = progress->currentGameMode;
        }
    } else {
        *progress->currentGameState = GameState{};
    }
    currentGameState = progress->currentGameState;
    // The progress save writes the mode's record, so the snapshot must hang from it.
    if (std::shared_ptr<GameState>* stored = ModeSnapshot(*progress)) {
        *stored = progress->currentGameState;
    }
    progress->CreateSaveWithActiveGame(canSaveActiveGame);
    const bool firstStateOfTavern =
        progress->currentGameMode == GameMode::normal && game && game->turnCounter == 0;
    progress->Save(true, firstStateOfTavern);
}

platform::Routine GameSaveManager::CoCreateGameState() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    GameController* game = GameController::Instance();
    if (!progress || !game) {
        platform::Log::Error("saved run not restored: the progress store or the game is missing");
        co_return;
    }
    if (!progress->currentGameState) {
        platform::Log::Warning("saved run of mode {} has no snapshot; resuming from an empty one",
                               platform::EnumName(progress->currentGameMode));
        progress->currentGameState = std::make_shared<GameState>();
    }
    currentGameState = progress->currentGameState;
    if (game->boardController) {
        BoardController& board = *game->boardController;
        board.id = currentGameState->id;
        board.dealCounter = currentGameState->dealCounter;
        board.dealPerCycleCounter = currentGameState->dealPerCycleCounter;
        board.barkeeperSpawned = currentGameState->barkeeperSpawned;
    }
    // Each stream starts again from the tavern's seed and is advanced by the draws it had
    // given, so the resumed run draws what the interrupted one would have drawn next.
    const TavernData& taverns = *progress->currentTaverns;
    const GameState& saved = *currentGameState;
    game->cycle = saved.cycle;
    game->turnCounter = saved.turnCounter;
    game->tavernBossIsSpawned = saved.tavernBossIsSpawned;
    game->bossWasKilled = saved.bossWasKilled;
    game->treasureEventCompleted = saved.treasureEventCompleted;
    game->requiredTavernScore = saved.requiredTavernScore;
    game->currentTavernScore = saved.currentTavernScore;
    game->playerHealthOnTurnStart = saved.playerHealthOnTurnStart;
    game->playerHealthLost = saved.playerHealthLost;
    using RandomSeedType = GameController::RandomSeedType;
    game->seededTurnRandom = std::make_unique<SubtractiveRandom>(game->turnCounter);
    game->RestoreRandomStream(RandomSeedType::MerchantSeed, taverns.tavernMerchantSeed,
                              saved.merchantSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::BonfireSeed, taverns.tavernBonfireRewardSeed,
                              saved.bonfireRewardSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::TavernRewardSeed, taverns.tavernTavernRewardSeed,
                              saved.tavernRewardSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::BountyRewardSeed, taverns.tavernBountyRewardSeed,
                              saved.bountyRewardSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::TreasureSeed, taverns.tavernTreasureSeed,
                              saved.treasureSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::MonsterGenerationSeed, taverns.monsterGenerationSeed,
                              saved.monsterGenerationSeedCalledAmount);
    if (game->tavernQuestController) {
        game->tavernQuestController->ReadFromGameState(saved);
    }
    game->canTap = false;
    ReenterScreenChain(*game, *progress);
}

void GameSaveManager::ReenterScreenChain(GameController& game, PersistentDataManager& progress) {
    using ResultState = GameState::ResultState;
    const bool endless = progress.currentGameMode == GameMode::endless;
    switch (currentGameState->currentResultState) {
        case ResultState::TavernCompleted:
            game.StartRoutine(game.CoShowTavernResult(), "CoShowTavernResult");
            break;
        case ResultState::TavernResult:
        case ResultState::TavernRewardEquipment:
        case ResultState::TavernRewardCharm:
        case ResultState::TavernRewardForge:
            if (endless) {
                game.StartRoutine(game.CoShowTavernResult(), "CoShowTavernResult");
            } else {
                game.StartRoutine(game.CoShowTavernReward(), "CoShowTavernReward");
            }
            break;
        case ResultState::TavernReward:
            game.StartRoutine(game.CoShowBountyReward(), "CoShowBountyReward");
            break;
        case ResultState::BountyReward:
            game.StartRoutine(game.CoEndRun(), "CoEndRun");
            break;
        case ResultState::BountyRewardFirstPickDone:
            game.StartRoutine(game.CoShowBountyRewardEndless(true), "CoShowBountyRewardEndless");
            break;
        case ResultState::EndlessChestRewardEquipment:
        case ResultState::EndlessChestRewardCharm:
        case ResultState::EndlessChestRewardUpgrade:
            StartRoutine(CoReopenEndlessChestReward(), "CoReopenEndlessChestReward");
            break;
        case ResultState::None:
        case ResultState::EndlessChestReward:
            break;
    }
}

platform::Routine GameSaveManager::CoReopenEndlessChestReward() {
    // Without its screen the reward was never shown, so the treasure is not marked collected.
    if (!platform::ObjectPool::Get("Game").HasTemplate("TavernRewardMenu")) {
        platform::Log::Error("the endless chest reward cannot reopen: its menu is missing");
        co_return;
    }
    GameController* game = GameController::Instance();
    co_await CoShowMenu<TavernRewardMenuController>("TavernRewardMenu",
                                                    game ? game->GameAnchor : nullptr, true);
    game = GameController::Instance();
    if (!game) {
        co_return;
    }
    game->treasureEventCompleted = true;
    if (Tavern* tavern = TavernQuestController::GetCurrentTavern()) {
        tavern->tavernTreasureCollected = true;
    }
    if (game->playerEquipmentInventoryUIController) {
        game->playerEquipmentInventoryUIController->UpdateItems(false);
    }
}

bool GameSaveManager::ResumeOpensBoard() const {
    using ResultState = GameState::ResultState;
    if (!currentGameState) {
        return true;
    }
    const ResultState state = currentGameState->currentResultState;
    if (state == ResultState::None) {
        return true;
    }
    // A reward sub-menu of an endless tavern reopens over the board.
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const bool endless = progress && progress->currentGameMode == GameMode::endless;
    return endless &&
           (state == ResultState::TavernRewardEquipment ||
            state == ResultState::TavernRewardCharm || state == ResultState::TavernRewardForge);
}
