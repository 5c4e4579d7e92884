/*
 * Drives the strip of characters on the main screen: its opening scroll, the zoom on a tapped
 * figure and the long scroll that starts a run. Taps enter through CharSelected, which uses
 * canSelectChar as a gate and starts CoCharSelected; that routine either shows the saved game
 * prompt or switches isSelected between strip and zoomed view. The scroll view is disabled
 * whenever a tween moves the strip, so that dragging and tween do not both set its position.
 */
#include "shell/ScrollController.h"

#include "data/PersistentDataManager.h"
#include "online/SaveGameMenuController.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/ScrollView.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/CharacterSelectionController.h"
#include "shell/CharacterSelectionItem.h"
#include "shell/LoadManager.h"
#include "view/UIUtility.h"

namespace {

using GameMode = GameBoardState::GameMode;
using AnimationType = CharacterSelectionItem::CharacterAnimationType;
constexpr float kZoomSeconds = 0.6f;

// Without a progress manager the answer is false, so the player is handled as a new one.
bool HasStartedFirstGame() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->generalSaveData.hasStartedFirstGame;
}

}  // namespace

// The time shrinks from 5 seconds for index 0 to 1 for index 5; an index outside that range gets 5
// as well.
float ScrollController::GameStartScrollSeconds(int charIndex) {
    switch (charIndex) {
        case 0:
            return 5;
        case 1:
            return 4;
        case 2:
            return 3;
        case 3:
            return 2;
        case 4:
            return 1.5f;
        case 5:
            return 1;
        default:
            return 5;
    }
}

void ScrollController::Start() {
    isSelected = false;
    gameStarted = false;
    canSelectChar = true;
    if (!UIUtility::IsTallScreen()) {
        // The shift is added to the present height, so running Start twice would raise the items
        // by 500.
        for (platform::SceneObject* item : foregroundItems) {
            item->localPosition.y += 250;
        }
    }
    auto& store = platform::PreferenceStore::Get();
    if (store.GetBool("canIntroScroll")) {
        StartRoutine(CoIntroScroll(), "CoIntroScroll");
    } else {
        const float position = store.GetFloat("lastMainScrollPos");
        platform::Log::Message("Move to: {}", position);
        if (content) {
            content->localPosition.x = position;
        }
    }
}

// The strip waits 0.5 s, moves past its goal to -600 in 1.6 s and settles at 0 in 0.6 s, so the
// player can drag it after about 2.7 s. The 5 s wait runs alongside the tweens, which puts the
// highlight at about 5.5 s.
platform::Routine ScrollController::CoIntroScroll() {
    scrollUI->StopMovement();
    scrollUI->enabled = false;
    content->localPosition = {1704, 0, 0};
    co_await platform::WaitForSeconds{0.5f};
    // Local copies let the tween callbacks capture the two objects alone and not this controller;
    // both must still exist when the callbacks run.
    platform::ScrollView* view = scrollUI;
    platform::SceneObject* strip = content;
    platform::Tween::LocalMove(strip, platform::Vector3{-600, 0, 0}, 1.6f)
        .SetEase(platform::Ease::InOutSine)
        .OnComplete([strip, view] {
            platform::Tween::LocalMove(strip, platform::Vector3{0, 0, 0}, 0.6f)
                .SetEase(platform::Ease::InSine)
                // The strip is the player's from here, before the first game too (where only
                // the first figure answers a tap).
                .OnComplete([view] { view->enabled = true; });
        });
    co_await platform::WaitForSeconds{5};
    if (!HasStartedFirstGame() && characterSelectionController &&
        characterSelectionController->charSelectionHighlight) {
        characterSelectionController->charSelectionHighlight->SetActive(true);
    }
}

void ScrollController::CharSelected(int index) {
    if (canSelectChar) {
        // Closed before the routine starts, so a second tap in the same frame cannot start it
        // twice.
        canSelectChar = false;
        StartRoutine(CoCharSelected(index), "CoCharSelected");
    } else if (!HasStartedFirstGame() && index == 0) {
        // Before the first game a tap on the first figure passes even with the gate closed,
        // because a tap on another figure closes it and CoCharSelected then returns without
        // opening it.
        StartRoutine(CoCharSelected(0), "CoCharSelected");
    }
}

platform::Routine ScrollController::CoCharSelected(int index) {
    platform::Log::Message("Char Selected");
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !characterSelectionController) {
        co_return;
    }
    const ActiveSaveGame* stored = nullptr;
    for (const ActiveSaveGame& save : progress->generalSaveData.activeSaveGames) {
        if (save.activeSaveGameMode != GameMode::weekly) {
            platform::Log::Message("Saves: {}", platform::EnumName(save.activeSaveGameMode));
            // Keeps the first save that is not weekly; the loop runs on only to log the others.
            stored = stored ? stored : &save;
        }
    }
    if (stored) {
        // The pointer leads into the save list, so it is read here, before the wait below during
        // which the prompt could change that list.
        progress->currentGameMode = stored->activeSaveGameMode;
        platform::Log::Message("Load save games for: {}",
                               platform::EnumName(progress->currentGameMode));
        SaveGameMenuController* prompt = CreateChild<SaveGameMenuController>();
        saveGameMenu = prompt;
        prompt->Setup();
        // Holds the routine, with the gate closed, until the player has dealt with the prompt; no
        // zoom follows, and the next tap starts over.
        co_await platform::WaitUntil{[prompt] { return prompt->isDone; }};
        canSelectChar = true;
        co_return;
    }
    std::vector<float> positions;
    for (const CharacterSelectionItem* item :
         characterSelectionController->characterSelectionItems) {
        positions.push_back(item->localPosition.x);
    }
    if (!HasStartedFirstGame() && index != 0) {
        co_return;
    }
    CharacterSelectionController& scene = *characterSelectionController;
    // An index outside the list gives no figure; the sign is tested before the cast, as a negative
    // index would turn into a huge one.
    CharacterSelectionItem* figure =
        index >= 0 && static_cast<std::size_t>(index) < scene.characterSelectionItems.size()
            ? scene.characterSelectionItems[static_cast<std::size_t>(index)]
            : nullptr;
    const bool tall = UIUtility::IsTallScreen();
    float barScale = 1;
    float barHeight = 0;
    // With a figure zoomed, any accepted tap zooms out, whichever index it carries.
    if (isSelected) {
        for (CharacterSelectionItem* item : scene.characterSelectionItems) {
            item->ToggleDetailView(false);
        }
        // Index 2 is the exception: its detail view closes, but no inactive animation is started
        // for it.
        if (figure && index != 2) {
            figure->StartRoutine(
                figure->CoPlayAnimation(AnimationType::inactive, figure->characterName),
                "CoPlayAnimation");
        }
        scene.StartRoutine(scene.CoToggleUI(false), "CoToggleUI");
        scrollUI->enabled = true;
        // Back on the strip, a new player is shown again where to tap.
        if (scene.charSelectionHighlight && !HasStartedFirstGame()) {
            scene.charSelectionHighlight->SetActive(true);
        }
        isSelected = false;
    } else {
        scene.UpdateCharacterDetails(index, false);
        scene.StartRoutine(scene.CoToggleUI(true), "CoToggleUI");
        scene.currentSelectedCharacterIndex = index;
        if (figure) {
            figure->StartRoutine(
                figure->CoPlayAnimation(AnimationType::active, figure->characterName),
                "CoPlayAnimation");
        }
        scrollUI->enabled = false;
        scrollUI->StopMovement();
        const float x = figure ? positions[static_cast<std::size_t>(index)] : 0;
        // The sum comes to 1.05 times x, so a figure at 400 moves the strip to -420. Zooming out
        // does not move the strip back sideways.
        platform::Tween::LocalMoveX(content, -(x + x * -0.95f + x), kZoomSeconds)
            .SetEase(platform::Ease::InOutQuad);
        // The buttons of all figures go first, and only then is the detail view of the chosen one
        // switched on.
        for (CharacterSelectionItem* item : scene.characterSelectionItems) {
            item->normalButton->SetActive(false);
            item->detailButton->SetActive(false);
        }
        if (figure) {
            figure->ToggleDetailView(true);
        }
        // The pointer would sit on the zoomed figure's body.
        if (scene.charSelectionHighlight) {
            scene.charSelectionHighlight->SetActive(false);
        }
        barScale = tall ? 1.7f : 1.5f;
        barHeight = tall ? 1000.0f : 900.0f;
        isSelected = true;
    }
    // Shared by both directions: zooming out keeps the starting values, scale 1 and height 0, and
    // so returns the bar to rest.
    platform::Tween::Scale(barScaler, barScale, kZoomSeconds).SetEase(platform::Ease::InOutQuad);
    platform::Tween::LocalMoveY(barScaler, barHeight, kZoomSeconds)
        .SetEase(platform::Ease::InOutQuad);
    // Longer than the 0.6 s zoom, so the gate opens only after the tweens have ended.
    co_await platform::WaitForSeconds{1};
    canSelectChar = true;
}

void ScrollController::GameStarted() {
    if (!characterSelectionController) {
        return;
    }
    for (CharacterSelectionItem* item : characterSelectionController->characterSelectionItems) {
        item->normalButton->SetActive(false);
        item->detailButton->SetActive(false);
    }
    if (characterSelectionController->charSelectionHighlight) {
        characterSelectionController->charSelectionHighlight->SetActive(false);
    }
}

// Ends only when the scroll has, so a caller that awaits it can go on from there: index 2 takes
// 0.5 + 3 = 3.5 s.
platform::Routine ScrollController::CoGameStartScroll(int charIndex) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMusicEvent(AudioManager::MusicEvent::AdventureStart, false);
        audio->StopMusicEvent(AudioManager::MusicEvent::TitleTheme);
    }
    gameStarted = true;
    // Hides the figures' buttons and the highlight before the first wait, so they are gone before
    // the strip starts to move.
    GameStarted();
    scrollUI->StopMovement();
    scrollUI->enabled = false;
    co_await platform::WaitForSeconds{0.5f};
    const float seconds = GameStartScrollSeconds(charIndex);
    platform::Tween::LocalMove(content, platform::Vector3{tavernPosition, 0, 0}, seconds)
        .SetEase(platform::Ease::InOutSine);
    co_await platform::WaitForSeconds{seconds};
}

platform::Routine ScrollController::CoHandleTouch(bool fingerLifted) {
    // Only a lifted finger acts: it stops the start music and loads the game scene without waiting
    // for CoGameStartScroll to finish.
    if (fingerLifted) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->StopMusicEvent(AudioManager::MusicEvent::AdventureStart);
        }
        if (LoadManager* loader = LoadManager::Instance()) {
            loader->LoadScene("GameScene", 350);
        }
    }
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

void ScrollController::Update() {
    // The run start scroll is skipped by a finger on a touch screen; a desktop's mouse does not
    // skip it, and this platform reports no touches apart from the mouse.
}
