/*
 * Prompts the player about a stored run and carries out the answer. Awake builds the widgets and
 * must come before Setup, which fills in the texts and opens the prompt. While isOpen is false,
 * Continue, Cancle and Close do nothing. In the main scene there is only the continue button, and
 * closing loads the character selection; elsewhere closing just hides the prompt. Abandoning
 * changes and saves the progress, while continuing and closing leave the stored run as it is.
 */
#include "online/SaveGameMenuController.h"

#include <algorithm>

#include "data/PersistentDataManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/LoadManager.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {

using GameMode = GameBoardState::GameMode;
constexpr int kSceneLayer = 350;
constexpr int kPromptOrder = 201;
constexpr platform::Vector2 kPromptSize{1000, 560};
// The buttons are 400 wide and centred at -230 and 230, which leaves a gap of 60 between them and
// 70 to each edge of the panel.
constexpr float kButtonX = 230;

// Also false when there is no load manager.
bool InMainScene() {
    const LoadManager* loader = LoadManager::Instance();
    return loader && loader->GetCurrentScene() == "MainScene";
}

void LoadScene(const std::string& scene) {
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene(scene, kSceneLayer);
    }
}

}  // namespace

void SaveGameMenuController::Awake() {
    using namespace menu_widgets;
    // The blocker lies one order below the panel, 200 against 201, and the text and buttons two
    // above it at 203.
    shadow = MakeBlocker(*this, {0, 0, 0, 0.55f}, kPromptOrder - 1);
    canvas = MakePanel(*this, "canvas", {}, kPromptSize, kPromptOrder);
    descText = MakeText(*canvas, "descText", {0, 120, 0}, 56, kPromptOrder + 2);
    descText->wrapWidth = kPromptSize.x - 80;
    continueButton = MakeButton(
        *canvas, "continueButton", {-kButtonX, -130, 0}, {400, 130}, "", 50, kPromptOrder + 2,
        [this] { Continue(); }, "menuButton");
    continueButton->SetColors(kAccentButtonColor, kTextColor);
    cancleButton = MakeButton(
        *canvas, "cancleButton", {kButtonX, -130, 0}, {400, 130}, "", 50, kPromptOrder + 2,
        [this] { Cancle(); }, "menuButton");
    continueButtonText = continueButton->label();
    cancleButtonText = cancleButton->label();
}

void SaveGameMenuController::Setup() {
    name = "SaveGameMenu";
    isDone = false;
    isOpen = true;
    openedFrame = platform::Time::frameCount();
    SetPosition({0, 0, 0});
    localPosition = {0, UIUtility::hiddenMenuHeight, 0};
    // MoveToLayer adds one, so this puts the panel back at kPromptOrder.
    MoveToLayer(kPromptOrder - 1);
    descText->text = MenuText("savegamemenu.header");
    if (InMainScene()) {
        shadow->SetActive(false);
        descText->text = MenuText("savegamemenu.main.header");
    }
    continueButtonText->text = MenuText("button.continue");
    cancleButtonText->text = MenuText("button.abandon");
    if (InMainScene()) {
        cancleButton->SetActive(false);
        continueButton->localPosition.x = 0;
    }
    StartRoutine(UIUtility::CoToggleDisplay(this, true, true, true), "CoToggleDisplay");
}

void SaveGameMenuController::MoveToLayer(int layer) {
    const int order = layer + 1;
    shadow->sortingOrder = order - 1;
    canvas->sortingOrder = order;
    // All children first take the panel's order, then the text and buttons are raised above it.
    // The other way round, the loop would pull them back down to the panel.
    for (const auto& child : canvas->children()) {
        child->sortingOrder = order;
    }
    descText->sortingOrder = order + 2;
    continueButton->SetOrder(order + 2);
    cancleButton->SetOrder(order + 2);
}

// Stops both pieces without asking which of them is playing.
void SaveGameMenuController::StopIntroMusic() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::IntroDay);
        audio->StopMusicEvent(AudioManager::MusicEvent::IntroNight);
    }
}

// A snapshot equal to a default GameState counts as none, so a run can be emptied without setting
// the pointer to null.
bool SaveGameMenuController::HoldsRunSnapshot(const std::shared_ptr<GameState>& snapshot) {
    return snapshot && *snapshot != GameState{};
}

// Normal and cursed runs share normalGameData, and weekly runs have their own. With a snapshot the
// run resumes in GameScene; without one it resumes on that mode's map or hub. Endless has no such
// place between taverns and goes to GameScene either way.
std::string SaveGameMenuController::ContinueScene(const PersistentDataManager& progress) {
    switch (progress.currentGameMode) {
        case GameMode::normal:
        case GameMode::cursed:
            return HoldsRunSnapshot(progress.normalGameData.gameState) ? "GameScene"
                                                                       : "WorldMapScene";
        case GameMode::weekly:
            return HoldsRunSnapshot(progress.weeklyTavernWendlData.gameState) ? "GameScene"
                                                                              : "WeeklyWendlScene";
        case GameMode::endless:
            return "GameScene";
        case GameMode::tutorial:
            break;
    }
    return {};
}

void SaveGameMenuController::Continue() {
    if (!isOpen) {
        return;
    }
    StopIntroMusic();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        platform::Log::Error("stored run not continued: the progress store is missing");
        return;
    }
    const std::string scene = ContinueScene(*progress);
    // No scene to resume in, as in tutorial mode: the prompt stays open.
    if (scene.empty()) {
        return;
    }
    platform::Log::Message("continue the stored {} run in {}",
                           platform::EnumName(progress->currentGameMode), scene);
    LoadScene(scene);
}

// isOpen drops before the routine starts, so presses while the prompt is going away are ignored.
void SaveGameMenuController::Hide() {
    isOpen = false;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true), "CoToggleDisplay");
}

void SaveGameMenuController::Cancle() {
    if (!isOpen) {
        return;
    }
    isDone = true;
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        platform::Log::Error("stored run not abandoned: the progress store is missing");
        return;
    }
    const GameMode mode = progress->currentGameMode;
    // Removes every entry of this mode and leaves the other modes' saves alone; having none to
    // remove is fine.
    std::erase_if(progress->generalSaveData.activeSaveGames,
                  [mode](const ActiveSaveGame& save) { return save.activeSaveGameMode == mode; });
    // Abandoning ends the win streak and also counts as having completed the first game, which
    // RunEndServices asks for before a win can reach the normal, weekly or cursed boards. The save
    // follows all these changes so that it includes them.
    progress->generalSaveData.winStreakAmount = 0;
    progress->generalSaveData.hasCompletedFirstGame = true;
    progress->Save(false, false);
    // Tested before the scene is, because an abandoned weekly run goes to the weekly hub from the
    // main scene too.
    if (mode == GameMode::weekly) {
        // Weekly mode stand-in: the lost weekday is reported through the weekly manager's
        // queue, and the hub is a stand-in scene.
        WeeklyWendlManager* weekly = WeeklyWendlManager::Instance();
        const auto& taverns = progress->weeklyTavernWendlData.taverns;
        if (weekly && taverns) {
            // Started on the weekly manager and not on this prompt, whose scene is left by the
            // load just below.
            weekly->StartRoutine(
                weekly->CoUpdateWeeklyTavernWithIndex(taverns->currentTavernLevel, false),
                "CoUpdateWeeklyTavernWithIndex");
        }
        isOpen = false;
        LoadScene("WeeklyWendlScene");
        return;
    }
    // Outside the main scene no load is needed: the prompt hides, and a caller watching isDone
    // goes on.
    if (!InMainScene()) {
        Hide();
        return;
    }
    isOpen = false;
    StopIntroMusic();
    LoadScene("CharacterSelectionScene");
}

// Unlike Cancle, this touches no progress data, so the stored run can be offered again.
void SaveGameMenuController::Close() {
    if (!isOpen) {
        return;
    }
    isDone = true;
    if (!InMainScene()) {
        Hide();
        return;
    }
    isOpen = false;
    // Written before the load is requested, so whatever the load starts already finds it set.
    platform::PreferenceStore::Get().SetBool("canIntroScroll", true);
    LoadScene("CharacterSelectionScene");
    StopIntroMusic();
}

// A prompt opened in frame 120 takes Return from frame 121 on; otherwise the key press that opened
// it could also answer it.
void SaveGameMenuController::Update() {
    // Return answers the prompt's first button; the back key is the game's back key handler's.
    if (isOpen && openedFrame != platform::Time::frameCount() &&
        platform::Input::Get().GetKeyDown(platform::Input::Key::Return)) {
        Continue();
    }
}
