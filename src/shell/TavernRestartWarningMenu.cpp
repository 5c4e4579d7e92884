/*
 * Offers to restart the tavern after a defeat and carries the restart out. Setup tests whether the
 * stored start of the tavern can be read and picks the text and buttons from that. Continue reads
 * the copy again at the click, so the earlier result is not relied on. isOpen gates both buttons:
 * Setup raises it, Close and a successful Continue lower it. Close reports through isDone, while
 * Continue replaces the run, saves and asks for the scene to be loaded.
 */
#include "shell/TavernRestartWarningMenu.h"

#include "data/NormalGameData.h"
#include "data/PersistentDataManager.h"
#include "data/TavernData.h"
#include "platform/Button.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {

// Setup passes 220 to MoveToLayer, which adds the 1 back: the panel stands at 221, its text and
// buttons at 222.
constexpr int kCanvasOrder = 221;
constexpr int kSceneLoadLayer = 350;
constexpr float kPanelWidth = 500;
constexpr float kPanelHeight = 420;

}  // namespace

TavernRestartWarningMenu::TavernRestartWarningMenu() : StandInMenu("TavernRestartWarningMenu") {
    using namespace menu_widgets;
    panel = menu_widgets::MakePanel(*this, "panel", {}, {kPanelWidth, kPanelHeight}, 1);
    descText = CreateChild<platform::RichText>("descText");
    descText->localPosition = {0, 60, 0};
    descText->fontSize = 22;
    descText->wrapWidth = kPanelWidth - 60;
    descText->SetColor(kTextColor);
    // The labels are left empty here because Setup fills them in the current language at every
    // opening. The two buttons stand 115 either side of the middle.
    quitButton = MakeButton(
        *this, "quitButton", {-115, -140, 0}, {200, 62}, {}, 24, 3, [this] { Close(); }, buttonTag);
    restartButton = MakeButton(
        *this, "restartButton", {115, -140, 0}, {200, 62}, {}, 24, 3, [this] { Continue(); },
        buttonTag);
    restartButton->SetColors(kAccentButtonColor, kTextColor);
    quitButtonText = quitButton->label();
    restartButtonText = restartButton->label();
}

std::optional<NormalGameData> TavernRestartWarningMenu::ReadTavernStart(const StoredText& copy) {
    // A missing and an empty copy are sorted out before parsing, so the log can tell "none stored"
    // from "damaged".
    if (!copy || copy->empty()) {
        platform::Log::Warning("the tavern cannot be restarted: no copy of its start is stored");
        return std::nullopt;
    }
    std::optional<NormalGameData> start =
        platform::FromJsonText<NormalGameData>(*copy, "the copy of the tavern's start");
    if (!start) {
        platform::Log::Warning("the tavern cannot be restarted: the copy of its start is damaged");
        return std::nullopt;
    }
    // Text that parses can still lack parts. Continue dereferences taverns without a further
    // check, so this test is its precondition.
    if (!start->taverns || !start->playerDeck || !start->playerEquipment || !start->gameState) {
        platform::Log::Warning(
            "the tavern cannot be restarted: the copy of its start lacks a part "
            "of the run");
        return std::nullopt;
    }
    return start;
}

void TavernRestartWarningMenu::MoveToLayer(int layer) {
    canvasOrder = layer + 1;
    panel->sortingOrder = canvasOrder;
    // The panel's body is a sprite with an order of its own and would stay at its old depth if
    // only the panel moved. The cast relies on the child named "body" being a Sprite.
    if (platform::SceneObject* body = panel->FindChild("body")) {
        static_cast<platform::Sprite*>(body)->sortingOrder = canvasOrder;
    }
    descText->sortingOrder = canvasOrder + 1;
    quitButton->SetOrder(canvasOrder + 1);
    restartButton->SetOrder(canvasOrder + 1);
}

void TavernRestartWarningMenu::Setup() {
    name = "TavernRestartWarningMenu";
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // Without a progress store the result is false as well, which leaves quitting as the offer.
    canRestart =
        progress && ReadTavernStart(progress->persistentData.currentFirstGameStateData).has_value();
    descText->text = LocManager::GetText(canRestart ? "tavernrestartwarning.desc"
                                                    : "tavernrestartwarning.unavailable");
    quitButtonText->text = LocManager::GetText("button.quit");
    restartButtonText->text = LocManager::GetText("button.restart");
    // Without a start to go back to, quitting is the only way on.
    restartButton->SetActive(canRestart);
    // Set in both cases, because an earlier opening may have left the button in the middle.
    quitButton->localPosition.x = canRestart ? -115 : 0;
    MoveToLayer(kCanvasOrder - 1);
    isOpen = true;
    isDone = false;
    ++setupCount;
    platform::Log::Message("TavernRestartWarningMenu opens");
    StartRoutine(UIUtility::CoToggleDisplay(this, true, true, true));
}

void TavernRestartWarningMenu::Close() {
    // A second call does nothing, so the sound and the button toggle happen once per opening.
    if (!isOpen) {
        return;
    }
    isOpen = false;
    // The run flow takes the warning back once it sees isDone; the buttons beneath come back
    // as the closing would give them.
    isDone = true;
    AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    UIUtility::ToggleButtons(true, "button");
}

bool TavernRestartWarningMenu::Continue() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // This check and the reading below come before any change to the run, so a false result leaves
    // the stored progress and the music as they were.
    if (!isOpen || !progress) {
        return false;
    }
    std::optional<NormalGameData> start =
        ReadTavernStart(progress->persistentData.currentFirstGameStateData);
    if (!start) {
        // The copy went bad while the warning was open: offer quitting only.
        canRestart = false;
        restartButton->SetActive(false);
        quitButton->localPosition.x = 0;
        descText->text = LocManager::GetText("tavernrestartwarning.unavailable");
        return false;
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::GameFailed);
        // The weekly mode has a theme of its own; the volume is raised on the one that belongs to
        // the current mode.
        audio->ChangeVolumeForMusicEvent(
            progress->currentGameMode == GameBoardState::GameMode::weekly
                ? AudioManager::MusicEvent::GameTheme1
                : AudioManager::MusicEvent::GameTheme,
            1);
    }
    progress->normalGameData = std::move(*start);
    // Set after the move, which overwrites the whole run and would wipe a flag set earlier.
    progress->normalGameData.taverns->adventureWasRestarted = true;
    // The live records follow the restored run, which the reloaded scene resumes.
    progress->LoadCurrentData();
    // Saved before the scene load is asked for, with the restart flag already in the run.
    progress->Save(false, false);
    // isDone stays false here, unlike in Close, so that a restart is not taken for an accepted
    // defeat.
    isOpen = false;
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("GameScene", kSceneLoadLayer);
    }
    return true;
}

void TavernRestartWarningMenu::Update() {
    // The menu answers its own buttons only.
}
