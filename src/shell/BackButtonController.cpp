/*
 * Turns a release of Escape into at most one action in the current scene. Update calls Press,
 * which asks the LoadManager for the scene, and PressIn walks that scene's menu names, looks for
 * an open object of each name and closes the first one found. If none is open, a registered
 * fallback runs, or else the built-in one. Registered closes and fallbacks live in maps shared by
 * the whole program, so they can be set before a controller exists and remain after a scene is
 * gone.
 */
#include "shell/BackButtonController.h"

#include <map>

#include "equipment/EquipmentLibraryMenuController.h"
#include "equipment/EquipmentMenuController.h"
#include "online/SaveGameMenuController.h"
#include "online/WeeklyWendlReminderMenu.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "progression/CursedModeInfoMenuController.h"
#include "progression/CursedModeLockedMenuController.h"
#include "progression/CursedModeMenuController.h"
#include "progression/TavernMapDetailMenuController.h"
#include "shell/CardLibraryMenuController.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/CrossPromoUIController.h"
#include "shell/EquipmentWarningMenu.h"
#include "shell/GameHistoryMenuController.h"
#include "shell/GameResultMenuController.h"
#include "shell/LanguageMenuController.h"
#include "shell/LoadManager.h"
#include "shell/PauseMenuController.h"
#include "shell/PlayerDeckMenuController.h"
#include "shell/SettingsMenuController.h"
#include "shell/TalismanSelectionMenuController.h"
#include "shell/TalismanWarningMenuController.h"
#include "view/StandInMenu.h"

namespace {

constexpr int kSceneLayer = 350;

// Created on first use, so a registration made during static initialisation works in any order.
// Entries stay until replaced, so whatever a stored function captures must live as long.
std::map<std::string, BackButtonController::CloseOperation>& CloseOperations() {
    static std::map<std::string, BackButtonController::CloseOperation> operations;
    return operations;
}

std::map<std::string, std::function<void()>>& Fallbacks() {
    static std::map<std::string, std::function<void()>> fallbacks;
    return fallbacks;
}

// Asks the menu types that can stay active in the scene after closing for their own state.
bool IsOpen(const platform::SceneObject& menu) {
    if (const auto* standIn = dynamic_cast<const StandInMenu*>(&menu)) {
        return standIn->isOpen;
    }
    if (const auto* settings = dynamic_cast<const SettingsMenuController*>(&menu)) {
        return settings->isOpen;
    }
    if (const auto* pause = dynamic_cast<const PauseMenuController*>(&menu)) {
        return pause->isOpen;
    }
    if (const auto* deck = dynamic_cast<const PlayerDeckMenuController*>(&menu)) {
        return deck->isOpen;
    }
    if (const auto* cardLibrary = dynamic_cast<const CardLibraryMenuController*>(&menu)) {
        return cardLibrary->isOpen;
    }
    if (const auto* reminder = dynamic_cast<const WeeklyWendlReminderMenu*>(&menu)) {
        return !reminder->isClosing();
    }
    // Any other type counts as open for as long as its object is active. A new menu type that
    // stays active after its close needs a case above, or the key would find it on every press and
    // never reach the menus and fallback behind it.
    return true;
}

// An active object of the scene with exactly this name that is open as a menu.
platform::SceneObject* FindOpenMenu(platform::SceneObject& object, const std::string& name) {
    // Searches depth first, testing a child before its descendants. An inactive or dying object is
    // skipped with its whole subtree, whereas one that has the right name but is closed is still
    // searched below. The pointer returned is not owned by the caller.
    for (const auto& child : object.children()) {
        if (!child->activeSelf() || child->isBeingDestroyed()) {
            continue;
        }
        if (child->name == name) {
            // A stand-in that was closed stays in the scene, hidden; a menu that slides away
            // after its close is no longer open.
            if (IsOpen(*child)) {
                return child.get();
            }
        }
        if (platform::SceneObject* found = FindOpenMenu(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Calls the menu's own close.
void CloseMenu(platform::SceneObject* menu) {
    const auto registered = CloseOperations().find(menu->name);
    // A registered close wins over the built-in ones. An empty function counts as not registered,
    // since calling it would throw.
    if (registered != CloseOperations().end() && registered->second) {
        registered->second(*menu);
        return;
    }
    // The built-in close is chosen by type, not by name. A menu that matches no type here and has
    // no registered close is left as it is, yet PressIn still treats the press as used up.
    if (auto* prompt = dynamic_cast<SaveGameMenuController*>(menu)) {
        prompt->Close();
    } else if (auto* setup = dynamic_cast<CharacterSelectionMenuController*>(menu)) {
        setup->Close(true);
    } else if (auto* chooser = dynamic_cast<LanguageMenuController*>(menu)) {
        chooser->Close();
    } else if (auto* warning = dynamic_cast<EquipmentWarningMenu*>(menu)) {
        warning->Close();
    } else if (auto* talisman = dynamic_cast<TalismanWarningMenuController*>(menu)) {
        talisman->Close();
    } else if (auto* choice = dynamic_cast<TalismanSelectionMenuController*>(menu)) {
        choice->Close();
    } else if (auto* cardLibrary = dynamic_cast<CardLibraryMenuController*>(menu)) {
        cardLibrary->Close();
    } else if (auto* library = dynamic_cast<EquipmentLibraryMenuController*>(menu)) {
        library->Close();
    } else if (auto* equipment = dynamic_cast<EquipmentMenuController*>(menu)) {
        equipment->Close();
    } else if (auto* cursed = dynamic_cast<CursedModeMenuController*>(menu)) {
        cursed->Close();
    } else if (auto* info = dynamic_cast<CursedModeInfoMenuController*>(menu)) {
        info->Close();
    } else if (auto* locked = dynamic_cast<CursedModeLockedMenuController*>(menu)) {
        locked->Close();
    } else if (auto* tavernCard = dynamic_cast<TavernMapDetailMenuController*>(menu)) {
        tavernCard->Close();
    } else if (auto* result = dynamic_cast<GameResultMenuController*>(menu)) {
        result->Close();
    } else if (auto* history = dynamic_cast<GameHistoryMenuController*>(menu)) {
        history->Close();
    } else if (auto* settings = dynamic_cast<SettingsMenuController*>(menu)) {
        settings->Close();
    } else if (auto* pause = dynamic_cast<PauseMenuController*>(menu)) {
        pause->Close();
    } else if (auto* deck = dynamic_cast<PlayerDeckMenuController*>(menu)) {
        deck->Close();
    } else if (auto* otherGames = dynamic_cast<CrossPromoUIController*>(menu)) {
        otherGames->Close();
    } else if (auto* reminder = dynamic_cast<WeeklyWendlReminderMenu*>(menu)) {
        reminder->Close();
    } else if (auto* standIn = dynamic_cast<StandInMenu*>(menu)) {
        standIn->Close();
    }
}

// Does nothing when there is no LoadManager.
void LoadScene(const std::string& scene) {
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene(scene, kSceneLayer);
    }
}

}  // namespace

void BackButtonController::Awake() {
    // The controller has to outlast scene changes, as one object serves the key in all scenes.
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

// The position in a row is the priority: in GameScene an open PauseMenu is closed before an open
// PlayerDeckMenu. A scene without a row gives an empty list, which leaves only the fallback.
std::vector<std::string> BackButtonController::MenuOrder(const std::string& scene) {
    static const std::map<std::string, std::vector<std::string>> orders{
        // The weekly reminder covers the whole screen and turns its buttons off: it goes
        // first, and the key never quits the game from under it.
        {"MainScene",
         {"WeeklyWendlReminderMenu", "LanguageMenu", "SettingsMenu", "CrossPromoUI",
          "GameHistoryMenu", "SaveGameMenu"}},
        // The prompts are answered before the run setup menu under them is closed.
        {"CharacterSelectionScene",
         {"EquipmentWarningMenu", "TalismanSelectionMenu", "TalismanWarningMenu",
          "CharacterSelectionMenu", "PlayerEquipmentMenuWithInventory", "HighscoreMenu",
          "CursedModeMenu", "CurseModeInfoMenu", "CursedModeLockedMenu", "GameHistoryMenu",
          "SaveGameMenu"}},
        {"LibraryScene", {"CardLibraryMenu", "EquipmentLibraryMenu"}},
        {"WeeklyWendlScene",
         {"UsernameMenu", "PlayerEquipmentMenuWithInventory", "WeeklyWendlDailyResultMenu",
          "WeeklyWendlResultMenu", "WeeklyVersionMenu", "TavernMapDetailMenu"}},
        {"WorldMapScene", {"TavernMapDetailMenu"}},
        {"GameScene",
         {"PauseMenu", "PlayerDeckMenu", "TavernQuestMenu", "PlayerEquipmentMenuWithInventory",
          "TavernResultMenu", "GameResultMenu"}},
    };
    const auto found = orders.find(scene);
    return found == orders.end() ? std::vector<std::string>{} : found->second;
}

// The last registration for a name wins; passing an empty function brings back the built-in close.
void BackButtonController::SetCloseOperation(const std::string& menuName, CloseOperation close) {
    CloseOperations()[menuName] = std::move(close);
}

void BackButtonController::SetFallback(const std::string& scene, std::function<void()> fallback) {
    if (fallback) {
        Fallbacks()[scene] = std::move(fallback);
    } else {
        // The entry must be erased rather than stored empty, because PressIn calls whatever it
        // finds without testing it.
        Fallbacks().erase(scene);
    }
}

// Without a LoadManager the current scene is unknown, so the press is dropped and no fallback runs
// either.
void BackButtonController::Press() {
    const LoadManager* loader = LoadManager::Instance();
    if (!loader) {
        return;
    }
    PressIn(loader->GetCurrentScene());
}

void BackButtonController::PressIn(const std::string& scene) {
    if (scene.empty()) {
        return;
    }
    platform::SceneManager& scenes = platform::SceneManager::Get();
    // Both roots are searched for one name before the next name is tried, so the row's order
    // counts for more than where a menu hangs. In MainScene a reminder under the persistent root
    // is closed before a SettingsMenu in the scene.
    for (const std::string& menuName : MenuOrder(scene)) {
        // A popup that outlives its scene (the weekly reminder) hangs under the long-lived
        // objects.
        platform::SceneObject* menu = FindOpenMenu(scenes.sceneRoot(), menuName);
        if (!menu) {
            menu = FindOpenMenu(scenes.persistentRoot(), menuName);
        }
        if (menu) {
            CloseMenu(menu);
            // One press closes one menu. With EquipmentWarningMenu over CharacterSelectionMenu,
            // the first press closes the warning, the second the setup menu, and a third, with
            // nothing else open, goes back to MainScene.
            return;
        }
    }
    // A registered fallback replaces the built-in one entirely; the two never run together.
    const auto fallback = Fallbacks().find(scene);
    if (fallback != Fallbacks().end()) {
        fallback->second();
        return;
    }
    // Scenes not named below, such as WorldMapScene, have no built-in fallback, so a press there
    // with no menu open does nothing.
    if (scene == "GameScene") {
        PauseMenuController::ShowOverTheTable();
    } else if (scene == "MainScene") {
        if (platform::App* app = platform::App::Instance()) {
            app->Quit();
        }
    } else if (scene == "CharacterSelectionScene") {
        LoadScene("MainScene");
    } else if (scene == "LibraryScene" || scene == "WeeklyWendlScene") {
        LoadScene("CharacterSelectionScene");
    }
}

void BackButtonController::Update() {
    // Acting on the release gives one action per key press, however long the key is held.
    if (platform::Input::Get().GetKeyUp(platform::Input::Key::Escape)) {
        Press();
    }
}
