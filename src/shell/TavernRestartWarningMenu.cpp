#include "shell/TavernRestartWarningMenu.h"

#include "data/NormalGameData.h"
#include "data/PersistentDataManager.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "shell/LoadManager.h"

void TavernRestartWarningMenu::Setup() {
    Open();
}

void TavernRestartWarningMenu::Update() {
    // R restarts the tavern; a click or Return gives up.
    if (isOpen && platform::Input::Get().GetKeyDown(platform::Input::Key::R) && Restart()) {
        return;
    }
    StandInMenu::Update();
}

bool TavernRestartWarningMenu::Restart() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return false;
    }
    const std::optional<std::string>& start = progress->persistentData.currentFirstGameStateData;
    std::optional<NormalGameData> restored;
    if (start) {
        restored = platform::FromJsonText<NormalGameData>(*start, "the tavern's start state");
    }
    if (!restored) {
        platform::Log::Warning("the tavern cannot be restarted: its start state is missing");
        return false;
    }
    progress->normalGameData = std::move(*restored);
    progress->LoadCurrentData();
    progress->currentTaverns->adventureWasRestarted = true;
    progress->Save(true, false);
    isOpen = false;
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("GameScene", 350);
    }
    return true;
}
