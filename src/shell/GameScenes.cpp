#include "shell/GameScenes.h"

#include <algorithm>

#include "board/BoardController.h"
#include "board/CardSlotController.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SplashController.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/InventoryItemManager.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "online/CharacterAchievementManager.h"
#include "online/CloudSaveManager.h"
#include "online/GameSaveManager.h"
#include "online/HighscoreAchievementManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "progression/TavernCharacterAnimationController.h"
#include "progression/TavernQuestMenuController.h"
#include "progression/TreasureEventController.h"
#include "run/CurseController.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/TavernQuestController.h"
#include "run/TavernTraitController.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonController.h"
#include "shell/CameraResizeController.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/CharacterPortraitAnimationController.h"
#include "shell/DesktopHelper.h"
#include "shell/GameTemplates.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/SaveProblemNotice.h"
#include "shell/ShellScenes.h"
#include "shell/StandInScenes.h"
#include "tutorial/TutorialController.h"
#include "view/AtlasManager.h"
#include "view/CardImageManager.h"
#include "view/GameOverOverlayController.h"
#include "view/LayerManager.h"
#include "view/PathUIController.h"
#include "view/TextTooltip.h"
#include "view/TextUtility.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {

// The board's cells, in world units (a card is 140 by 190).
constexpr float kCellWidth = 175;
constexpr float kCellHeight = 235;
constexpr float kBoardCentreHeight = 10;
constexpr platform::Vector3 kDrawPilePosition{-380, -300, 0};
constexpr platform::Vector3 kDiscardPilePosition{380, -300, 0};
// The portrait stands below the board, cut off by the bottom of the view. Its placements are
// given in units of the reference picture, which the anchor's scale brings to the view's.
constexpr platform::Vector3 kPortraitAnchorPosition{0, -382, 0};
// How far below the tavern the board waits before the table move, on a window of the least
// view's shape; a taller window adds its extra height.
constexpr float kBoardWaitsBelow = 1080;

}  // namespace

void RegisterGameScenes() {
    auto& scenes = platform::SceneManager::Get();
    // The long-lived managers live here; the progress store comes first so that the stored
    // progress is read within the creation of the scene.
    scenes.Register("SplashScene", [](platform::SceneObject& root) {
        UIUtility::FitCamera();
        root.CreateChild<PersistentDataManager>();
        auto* database = root.CreateChild<GameDataManager>();
        if (database->isBeingDestroyed()) {
            database = nullptr;
        }
        if (database) {
            database->gameDataJson =
                GameDataManager::ReadGameDataFile(GameDataManager::DefaultGameDataPath())
                    .value_or(std::string{});
            database->progressStoreIsInit = [] {
                PersistentDataManager* progress = PersistentDataManager::Instance();
                return progress && progress->isInit;
            };
        }
        root.CreateChild<WeeklyWendlManager>();
        root.CreateChild<CloudSaveManager>();
        root.CreateChild<CharacterAchievementManager>();
        root.CreateChild<HighscoreAchievementManager>();
        root.CreateChild<LoadManager>();
        root.CreateChild<CharacterAnimationManager>();
        root.CreateChild<LocManager>();
        root.CreateChild<AtlasManager>();
        root.CreateChild<CardImageManager>();
        root.CreateChild<InventoryItemManager>();
        root.CreateChild<TextTooltipManager>();
        TextUtility::InstallTextLayer();
        root.CreateChild<AudioManager>();
        root.CreateChild<BackButtonController>();
        root.CreateChild<DesktopHelper>();
        root.CreateChild<SaveProblemNotice>();
        // Fits the picture to the screen and fixes the tall-screen offset for the program run.
        root.CreateChild<CameraResizeController>();
        root.CreateChild<SplashController>();
    });
    // The tavern table. The controller comes last so that everything it refers to exists
    // when it starts.
    scenes.Register("GameScene", [](platform::SceneObject& root) {
        RegisterGameTemplates(platform::ObjectPool::Get("Game"));
        // The sprite services, when the scene is opened without the start-up (a second one
        // removes itself).
        root.CreateChild<AtlasManager>();
        root.CreateChild<CardImageManager>();
        root.CreateChild<InventoryItemManager>();
        root.CreateChild<TextTooltipManager>();
        TextUtility::InstallTextLayer();
        root.CreateChild<GameSaveManager>();
        auto* board = root.CreateChild<BoardController>();
        auto* tutorial = root.CreateChild<TutorialController>();
        // The camera's anchor: the zoom between the tavern and the board scales it.
        auto* zoomAnchor = root.CreateChild<platform::SceneObject>("zoomAnchor");
        auto* tavernUI = zoomAnchor->CreateChild<platform::SceneObject>("TavernUI");
        auto* gameUI = zoomAnchor->CreateChild<platform::SceneObject>("GameUI");
        // Before the table move the view shows the tavern, as a pan to it does, and the board
        // waits below it, out of sight: a tall window shows more below the least view, and the
        // display's top band would peek in at its foot while the quest popup is up.
        tavernUI->localPosition = platform::Vector3{0, -UIUtility::viewHeight / 4, 0};
        float boardWaits = kBoardWaitsBelow;
        if (platform::App* app = platform::App::Instance()) {
            boardWaits = std::max(boardWaits, 2 * app->camera().orthographicSize +
                                                  kBoardWaitsBelow - UIUtility::viewHeight);
        }
        gameUI->localPosition = platform::Vector3{0, -boardWaits, 0};
        auto* gameAnchor = gameUI->CreateChild<platform::SceneObject>("GameAnchor");
        auto* boardAnchor = gameAnchor->CreateChild<platform::SceneObject>("BoardAnchor");
        auto* questMenu = gameAnchor->CreateChild<TavernQuestMenuController>();

        auto* game = root.CreateChild<GameController>();
        game->boardController = board;
        game->tutorialController = tutorial;
        game->TavernUI = tavernUI;
        game->GameUI = gameUI;
        game->GameAnchor = gameAnchor;
        game->BoardAnchor = boardAnchor;
        game->CardAnchor = boardAnchor->CreateChild<platform::SceneObject>("CardAnchor");
        game->PlayerPortraitAnchor =
            gameAnchor->CreateChild<platform::SceneObject>("PlayerPortraitAnchor");
        game->DrawPileAnchor = gameAnchor->CreateChild<platform::SceneObject>("DrawPileAnchor");
        game->DiscardPileAnchor =
            gameAnchor->CreateChild<platform::SceneObject>("DiscardPileAnchor");
        // The piles wait just outside the view, left and right, so dealt cards fly in from
        // the sides and played ones fly out; the display shows their counts.
        game->DrawPileAnchor->localPosition = kDrawPilePosition;
        game->DiscardPileAnchor->localPosition = kDiscardPilePosition;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                auto* slot = boardAnchor->CreateChild<CardSlotController>();
                slot->x = x;
                slot->y = y;
                slot->localPosition = platform::Vector3{
                    static_cast<float>(x - 1) * kCellWidth,
                    static_cast<float>(1 - y) * kCellHeight + kBoardCentreHeight, 0};
                game->cardSlots.push_back(slot);
            }
        }
        game->tavernQuestMenu = questMenu;
        game->playerEquipmentInventoryUIController =
            gameAnchor->CreateChild<PlayerEquipmentInventoryUIController>();
        // ---- equipment effects and unlock-task counters ----
        game->equipmentAbilityController = root.CreateChild<EquipmentAbilityController>();
        game->equipmentTaskController = root.CreateChild<EquipmentTaskController>();
        // ---- deck generator ----
        board->deckController = board->CreateChild<DeckController>();
        game->treasureEventController = root.CreateChild<TreasureEventController>();
        // ---- card view ----
        auto* hud = gameUI->CreateChild<UIController>();
        hud->TavernUI = tavernUI;
        hud->GameUI = gameUI;
        hud->zoomAnchor = zoomAnchor;
        game->uiController = hud;
        // ---- input and hold to confirm ----
        game->layerManager = root.CreateChild<LayerManager>();
        game->pathUIController = boardAnchor->CreateChild<PathUIController>();
        game->gameOverOverlayController = gameAnchor->CreateChild<GameOverOverlayController>();
        game->interactionController = root.CreateChild<InteractionController>();
        game->interactionController->gameController = game;
        // ---- selection preview ----
        // ---- turn resolution ----
        // ---- traits, curses and quests ----
        game->tavernTraitController = root.CreateChild<TavernTraitController>();
        game->curseController = root.CreateChild<CurseController>();
        game->tavernQuestController = root.CreateChild<TavernQuestController>();
        // ---- tavern completion ----
        game->tavernCharacterAnimationController =
            tavernUI->CreateChild<TavernCharacterAnimationController>();
        // ---- the player's portrait, below the board ----
        auto* portrait = gameAnchor->CreateChild<CharacterPortraitAnimationController>();
        portrait->portaitAnchor = portrait->CreateChild<platform::SceneObject>("portaitAnchor");
        portrait->portaitAnchor->localPosition = kPortraitAnchorPosition;
        const float referenceToView = UIUtility::viewHeight / UIUtility::referenceHeight;
        portrait->portaitAnchor->localScale = {referenceToView, referenceToView, 1};
        game->characterPortraitAnimationController = portrait;
    });
    RegisterShellScenes();
    RegisterStandInScenes();
}
