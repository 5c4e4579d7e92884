/*
 * Puts a normal-mode run into the progress store and then opens the game scene on it, without the
 * menus. Start launches one coroutine that waits for the store, the database and the scene loader,
 * then either keeps a run already stored or has PrepareNormalRun write a new one. Both ways leave
 * normal as the current mode, by which the game scene finds its active save. The scene learns of
 * the developer start through the static skipsFirstGameInfo.
 */
#include "run/DevRun.h"

#include <algorithm>
#include <memory>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "platform/EngineRandom.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "run/GameBoardState.h"
#include "shell/LoadManager.h"

std::optional<Character::CharacterName> DevRun::ParseCharacter(std::string_view name) {
    return platform::EnumFromName<Character::CharacterName>(name);
}

// Both lookups are checked before the first write, so a false return leaves the progress
// untouched. Whether a run is already stored is not asked here; CoStartRun does that first.
bool DevRun::PrepareNormalRun(Character::CharacterName characterName,
                              PersistentDataManager& progress, const GameDataManager& database,
                              std::optional<std::int32_t> tavernSeed) {
    const auto character = std::find_if(
        database.characterDatabase.begin(), database.characterDatabase.end(),
        [characterName](const Character& c) { return c.characterName == characterName; });
    if (character == database.characterDatabase.end() || database.playerDecks.empty()) {
        platform::Log::Error("dev run: the game database has no character {} or no starting deck",
                             platform::EnumName(characterName));
        return false;
    }
    // A copy, so the character and cards added below stay out of the database's own deck.
    auto deck = std::make_shared<PlayerDeck>(database.playerDecks.front());
    deck->character = *character;
    for (const CardData& card : character->cards) {
        deck->AddNewCard(card);
    }
    auto equipment = std::make_shared<PlayerEquipment>();
    const auto classItem = std::find_if(
        database.equipmentDatabase.begin(), database.equipmentDatabase.end(),
        [&](const Equipment& item) { return item.equipmentItem == character->equipmentItem; });
    // Unlike the character and the deck, the class item may be missing: the run then starts with
    // no equipment.
    if (classItem != database.equipmentDatabase.end()) {
        equipment->equipment.push_back(*classItem);
    }
    // The bounds of a run set up from the character selection.
    const std::int32_t seed = tavernSeed.value_or(platform::EngineRandom::Range(0, 1000000));
    // Logged even when drawn at random, so the same number can be given again as tavernSeed.
    platform::Log::Message("tavern set drawn from seed {}", seed);
    SubtractiveRandom generator(seed);
    auto taverns = std::make_shared<TavernData>(progress.GenerateTavern(generator));
    taverns->currentTavernLevel = 1;

    NormalGameData& record = progress.normalGameData;
    record.gameMode = GameBoardState::GameMode::normal;
    record.playerDeck = deck;
    record.playerEquipment = equipment;
    record.taverns = taverns;
    // A snapshot left by an earlier run must not stay beside the new deck and taverns.
    record.gameState = nullptr;

    progress.currentGameMode = GameBoardState::GameMode::normal;
    progress.CreateSaveWithActiveGame(false);
    // A developer run goes straight to the table.
    progress.generalSaveData.hasShownTutorialIntroduction = true;
    // Saved after the flag is set: CoStart tests it first and would open the tutorial, whatever
    // run is stored.
    progress.Save(false, false);
    return true;
}

bool DevRun::HasSavedTavernOf(const PersistentDataManager& progress,
                              Character::CharacterName characterName) {
    const NormalGameData& record = progress.normalGameData;
    if (record.gameMode != GameBoardState::GameMode::normal || !record.playerDeck ||
        record.playerDeck->character.characterName != characterName) {
        return false;
    }
    const auto& saves = progress.generalSaveData.activeSaveGames;
    // Mode and flag must match on one and the same entry; an empty list gives false.
    return std::any_of(saves.begin(), saves.end(), [](const ActiveSaveGame& save) {
        return save.activeSaveGameMode == GameBoardState::GameMode::normal && save.hasActiveGame;
    });
}

bool DevRun::HasRunInProgress(const PersistentDataManager& progress) {
    const NormalGameData& record = progress.normalGameData;
    if (record.gameMode != GameBoardState::GameMode::normal || !record.playerDeck ||
        !record.taverns) {
        return false;
    }
    const auto& saves = progress.generalSaveData.activeSaveGames;
    return std::any_of(saves.begin(), saves.end(), [](const ActiveSaveGame& save) {
        return save.activeSaveGameMode == GameBoardState::GameMode::normal && save.hasActiveGame;
    });
}

void DevRun::Start() {
    StartRoutine(CoStartRun(), "CoStartRun");
}

platform::Routine DevRun::CoStartRun() {
    // Each pointer is tested before its flag is read, since the managers may not exist yet. No
    // further wait follows, so the code below uses the instances without testing them again.
    co_await platform::WaitUntil{[] {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        const GameDataManager* database = GameDataManager::Instance();
        const LoadManager* loader = LoadManager::Instance();
        return progress && progress->isInit && database && database->dataIsLoaded && loader &&
               !loader->isLoading();
    }};
    PersistentDataManager& progress = *PersistentDataManager::Instance();
    // A given seed asks for new taverns, so it rules out this quiet resume. If a run is in
    // progress, the next branch still keeps it and the seed goes unused.
    if (!tavernSeed && HasSavedTavernOf(progress, characterName)) {
        // Closed mid-tavern, the developer comes back to the same board.
        platform::Log::Message("dev run: the saved tavern of {} goes on",
                               platform::EnumName(characterName));
        progress.currentGameMode = GameBoardState::GameMode::normal;
    } else if (HasRunInProgress(progress)) {
        // A run that was never abandoned is never written over, not even by a developer.
        platform::Log::Warning(
            "dev run: the data folder holds a normal run in progress, which goes on instead "
            "(abandon it from the main screen, or use another --data-dir, for a new dev run)");
        progress.currentGameMode = GameBoardState::GameMode::normal;
    } else if (!PrepareNormalRun(characterName, progress, *GameDataManager::Instance(),
                                 tavernSeed)) {
        co_return;
    }
    // Set before the load, because the new scene's CoStart takes it. The 350 equals the overlay
    // layer that CoStart fades out.
    skipsFirstGameInfo = true;
    LoadManager::Instance()->LoadScene("GameScene", 350);
}
