#include "data/PersistentDataManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "data/GameDataManager.h"
#include "data/ProgressTexts.h"
#include "data/RecordJsonText.h"
#include "online/GameSaveManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

using platform::Log;
using platform::PreferenceStore;
using GameMode = GameController::GameMode;

namespace {

// The class item family that a character's starting item unlocks, tier 5 excluded.
std::vector<Equipment::EquipmentItem> ClassItemFamily(Equipment::EquipmentItem item) {
    using Item = Equipment::EquipmentItem;
    switch (item) {
        case Item::Whetstone1:
            return {Item::Whetstone2, Item::Whetstone3, Item::Whetstone4};
        case Item::FireStone1:
            return {Item::FireStone2, Item::FireStone3, Item::FireStone4};
        case Item::FrostMatrix1:
            return {Item::FrostMatrix2, Item::FrostMatrix3, Item::FrostMatrix4};
        case Item::Battery1:
            return {Item::Battery2, Item::Battery3, Item::Battery4};
        case Item::CultistRobe1:
            return {Item::CultistRobe2, Item::CultistRobe3, Item::CultistRobe4};
        case Item::BoneSigil1:
            return {Item::BoneSigil2, Item::BoneSigil3, Item::BoneSigil4};
        default:
            return {};
    }
}

// The JSON of a stored text; nothing, with what was wrong, when it is not JSON.
std::optional<nlohmann::json> ParseStoredText(std::string_view text, std::string& problem) {
    return platform::TryParseJson(text, problem);
}

// The record held by stored JSON; nothing, with what was wrong, when it holds none.
template <typename T>
std::optional<T> ReadRecord(const nlohmann::json& json, std::string& problem) {
    try {
        return json.get<T>();
    } catch (const nlohmann::json::exception& error) {
        problem = error.what();
        return std::nullopt;
    }
}

}  // namespace

PersistentDataManager::PersistentDataManager()
    : platform::SceneObject("PersistentDataManager"), texts(std::make_unique<ProgressTexts>()) {
    SetReportsTimedUpdates(true);
}

PersistentDataManager::~PersistentDataManager() = default;

record_texts::Counts PersistentDataManager::textCounts() const {
    return texts->counts;
}

void PersistentDataManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    isInit = false;
    StartRoutine(CoInit(), "CoInit");
}

void PersistentDataManager::ResetRecords() {
    persistentData = PersistentData{};
    generalSaveData = GeneralSaveData{};
    highscores = Highscores{};
    unlocks = Unlocks{};
    normalGameData = NormalGameData{};
    endlessGameData = EndlessGameData{};
    weeklyTavernWendlData = WeeklyTavernWendlData{};
    currentGameMode = GameMode::normal;
    currentPlayerDeck = std::make_shared<PlayerDeck>();
    currentPlayerEquipment = std::make_shared<PlayerEquipment>();
    currentTaverns = std::make_shared<TavernData>();
    currentGameState = std::make_shared<GameState>();
}

void PersistentDataManager::BackUpDamagedText(std::string_view field, const std::string& text,
                                              std::string_view problem,
                                              std::string_view consequence) {
    auto& store = PreferenceStore::Get();
    std::string key = std::string(backupKeyPrefix) + std::string(field);
    // An older backup of a different text is kept: the new one goes under the next number.
    for (int copy = 2; store.HasKey(key) && store.GetString(key) != text; ++copy) {
        key = std::string(backupKeyPrefix) + std::string(field) + "." + std::to_string(copy);
    }
    store.SetString(key, text);
    store.Save();
    Log::Error("stored progress {} could not be read ({}); it was kept under \"{}\" and {}", field,
               problem, key, consequence);
}

template <typename T>
void PersistentDataManager::ReadField(const std::optional<std::string>& text,
                                      std::string_view field, T& record) {
    if (!text || text->empty()) {
        return;
    }
    std::string problem;
    std::optional<T> parsed;
    if (auto json = ParseStoredText(*text, problem)) {
        parsed = ReadRecord<T>(*json, problem);
    }
    if (parsed) {
        record = std::move(*parsed);
    } else {
        BackUpDamagedText(field, *text, problem);
    }
}

template <typename T>
void PersistentDataManager::ReadRunRecord(const std::optional<std::string>& text,
                                          std::string_view field, T& record) {
    if (!text || text->empty()) {
        return;
    }
    std::string problem;
    auto json = ParseStoredText(*text, problem);
    // A damaged snapshot is refused on its own: the deck, the items and the taverns of the run
    // are read without it, and the tavern is dealt again from its seeds.
    if (json && json->is_object()) {
        auto snapshot = json->find("gameState");
        if (snapshot != json->end() && !snapshot->is_null()) {
            std::string snapshotProblem;
            if (auto state = ReadRecord<GameState>(*snapshot, snapshotProblem)) {
                snapshotProblem = GameSaveManager::SnapshotProblem(*state);
            }
            if (!snapshotProblem.empty()) {
                BackUpDamagedText(std::string(field) + ".gameState", platform::DumpJson(*snapshot),
                                  snapshotProblem, "the run goes on from the start of its tavern");
                *snapshot = nullptr;
            }
        }
    }
    std::optional<T> parsed;
    if (json) {
        parsed = ReadRecord<T>(*json, problem);
    }
    if (parsed) {
        record = std::move(*parsed);
    } else {
        BackUpDamagedText(field, *text, problem);
    }
}

void PersistentDataManager::ReadEnvelope(const std::string& stored) {
    std::string problem;
    auto envelope = ParseStoredText(stored, problem);
    if (envelope && !envelope->is_object()) {
        problem = std::string("it is ") + envelope->type_name() + ", not an object";
        envelope.reset();
    }
    if (!envelope) {
        BackUpDamagedText("envelope", stored, problem);
        return;
    }
    const nlohmann::json fields = platform::ToJson(PersistentData{});
    for (auto field = envelope->begin(); field != envelope->end();) {
        if (!fields.contains(field.key()) || field->is_string() || field->is_null()) {
            ++field;
            continue;
        }
        BackUpDamagedText(field.key(), platform::DumpJson(*field),
                          std::string("it is ") + field->type_name() + ", not a text");
        field = envelope->erase(field);
    }
    if (auto data = ReadRecord<PersistentData>(*envelope, problem)) {
        persistentData = std::move(*data);
    } else {
        BackUpDamagedText("envelope", stored, problem);
    }
}

void PersistentDataManager::ReadStoredProgress() {
    try {
        ReadRecords();
    } catch (const std::exception& error) {
        // Whatever went wrong, start-up goes on with fresh records, and the stored entry is
        // kept before anything is saved over it.
        ResetRecords();
        BackUpDamagedText("envelope",
                          PreferenceStore::Get().GetJsonText(storageKey).value_or(std::string{}),
                          error.what());
    }
    isInit = true;
}

void PersistentDataManager::ReadRecords() {
    ResetRecords();
    const auto& store = PreferenceStore::Get();
    const std::string stored = store.GetString(storageKey);
    if (!stored.empty()) {
        ReadEnvelope(stored);
    } else if (auto other = store.GetJsonText(storageKey); other && !other->starts_with('"')) {
        BackUpDamagedText("envelope", *other, "it is not a text");
    }
    const PersistentData& data = persistentData;
    ReadField(data.generalSaveDataData, "generalSaveDataData", generalSaveData);
    ReadField(data.highscoresData, "highscoresData", highscores);
    ReadField(data.unlocksData, "unlocksData", unlocks);
    ReadRunRecord(data.weeklyWendlDataData, "weeklyWendlDataData", weeklyTavernWendlData);
    ReadRunRecord(data.normalGameDataData, "normalGameDataData", normalGameData);
    ReadRunRecord(data.endlessGameDataData, "endlessGameDataData", endlessGameData);
    ReadField(data.currentGameModeData, "currentGameModeData", currentGameMode);
    ReadField(data.currentPlayerDeckData, "currentPlayerDeckData", *currentPlayerDeck);
    ReadField(data.currentPlayerEquipmentData, "currentPlayerEquipmentData",
              *currentPlayerEquipment);
    ReadField(data.currentTavernsDataData, "currentTavernsDataData", *currentTaverns);
    ReadField(data.currentGameStateData, "currentGameStateData", *currentGameState);
}

platform::Routine PersistentDataManager::CoInit() {
    ReadStoredProgress();
    co_await platform::WaitForSeconds{1.0f};
    co_await platform::WaitUntil{[] {
        GameDataManager* database = GameDataManager::Instance();
        return database && database->dataIsLoaded;
    }};
    co_await CoSetupCharacterUnlocks();
    if (WeeklyWendlManager* weekly = WeeklyWendlManager::Instance()) {
        co_await weekly->CoCheckWeeklyWendlGeneration(false);
    }
}

platform::Routine PersistentDataManager::CoSetupCharacterUnlocks() {
    if (GameDataManager* database = GameDataManager::Instance()) {
        const auto& characters = database->characterDatabase;
        for (std::size_t i = unlocks.characterUnlockData.size(); i < characters.size(); ++i) {
            AddCharacter(characters[i]);
        }
    }
    Save(false, false);
    co_await platform::NextFrame{};
}

void PersistentDataManager::AddCharacter(const Character& character) {
    CharacterUnlockData record;
    record.isSetup = true;
    EquipmentUnlockData classItem;
    classItem.equipmentItem = character.equipmentItem;
    classItem.isUnlocked = true;
    record.equipmentUnlockData.push_back(classItem);
    if (GameDataManager* database = GameDataManager::Instance()) {
        for (Equipment::EquipmentItem item : ClassItemFamily(character.equipmentItem)) {
            const auto& rows = database->equipmentUnlockDatabase;
            auto row = std::find_if(rows.begin(), rows.end(), [item](const auto& candidate) {
                return candidate.equipmentItem == item;
            });
            if (row != rows.end()) {
                record.equipmentUnlockData.push_back(platform::JsonClone(*row));
            }
        }
    }
    unlocks.characterUnlockData.push_back(std::move(record));
    Save(false, false);
}

void PersistentDataManager::SaveWithNextSavePoint() {
    if (!deferredSave) {
        deferredSave = true;
        deferredSince = platform::Time::time();
    }
}

bool PersistentDataManager::DefersToTheNextDeal() {
    // In a tavern the turn's deal ends with an autosave however long the player thinks: the
    // turn's progress then reaches the disk with one sync, not one more of its own.
    const GameController* game = GameController::Instance();
    return game && !game->isTutorial;
}

void PersistentDataManager::Update() {
    if (!deferredSave || !platform::Time::Reached(deferredSince + deferredSaveSeconds) ||
        DefersToTheNextDeal()) {
        return;
    }
    Save(false, false);
}

double PersistentDataManager::NextTimedUpdate() const {
    if (!deferredSave || DefersToTheNextDeal()) {
        return std::numeric_limits<double>::infinity();
    }
    return deferredSince + deferredSaveSeconds;
}

void PersistentDataManager::OnDestroy() {
    if (deferredSave && Instance() == this) {
        Save(false, false);
    }
}

void PersistentDataManager::Save(bool canSaveCurrentData,
                                 bool canSaveFirstSaveStateOfCurrentTavern) {
    deferredSave = false;
    persistentData.generalSaveDataData = texts->Of(generalSaveData);
    persistentData.highscoresData = texts->Of(highscores);
    persistentData.unlocksData = texts->Of(unlocks);
    bool firstStateOfTavern = false;
    if (canSaveCurrentData && currentGameMode != GameMode::tutorial) {
        auto link = [this](auto& record) {
            record.taverns = currentTaverns;
            record.playerDeck = currentPlayerDeck;
            record.playerEquipment = currentPlayerEquipment;
        };
        switch (currentGameMode) {
            case GameMode::weekly:
                link(weeklyTavernWendlData);
                break;
            case GameMode::endless:
                link(endlessGameData);
                break;
            default:
                link(normalGameData);
                firstStateOfTavern = canSaveFirstSaveStateOfCurrentTavern;
                break;
        }
    }
    persistentData.normalGameDataData = texts->Of(normalGameData);
    // The tavern-start copy is the normal record as this save writes it.
    if (firstStateOfTavern) {
        persistentData.currentFirstGameStateData = persistentData.normalGameDataData;
    }
    persistentData.endlessGameDataData = texts->Of(endlessGameData);
    persistentData.weeklyWendlDataData = texts->Of(weeklyTavernWendlData);
    persistentData.currentGameModeData = record_json::JsonText(currentGameMode);
    platform::SegmentedText entry = texts->Of(persistentData);
    if (comparesKeptTextsForTests) {
        CompareWithFreshTexts(entry, firstStateOfTavern);
    }
    auto& store = PreferenceStore::Get();
    store.SetString(storageKey, std::move(entry));
    store.Save();
}

void PersistentDataManager::CompareWithFreshTexts(const platform::SegmentedText& entry,
                                                  bool firstStateOfTavern) {
    PersistentData fresh = persistentData;
    fresh.generalSaveDataData = platform::ToJsonText(generalSaveData);
    fresh.highscoresData = platform::ToJsonText(highscores);
    fresh.unlocksData = platform::ToJsonText(unlocks);
    fresh.normalGameDataData = platform::ToJsonText(normalGameData);
    if (firstStateOfTavern) {
        fresh.currentFirstGameStateData = fresh.normalGameDataData;
    }
    fresh.endlessGameDataData = platform::ToJsonText(endlessGameData);
    fresh.weeklyWendlDataData = platform::ToJsonText(weeklyTavernWendlData);
    // The entry, and the entry as the store's file holds it, made of its kept segments.
    const std::string freshEntry = platform::ToJsonText(fresh);
    std::string freshInTheFile;
    platform::AppendEscapedText(freshInTheFile, freshEntry, 1);
    if (entry.Text() == freshEntry && entry.Text(1) == freshInTheFile) {
        return;
    }
    ++keptTextMismatches;
    const nlohmann::json kept = platform::ToJson(persistentData);
    bool fieldDiffers = false;
    // Held: items() refers to the object it walks, which must outlive the loop.
    const nlohmann::json made = platform::ToJson(fresh);
    for (const auto& [field, text] : made.items()) {
        if (kept[field] != text) {
            fieldDiffers = true;
            Log::Error("a kept text of the progress entry differs from its record: {}", field);
        }
    }
    if (!fieldDiffers) {
        Log::Error("the progress entry made of kept texts differs from the one made afresh");
    }
}

void PersistentDataManager::CreateSaveWithActiveGame(bool hasActiveGame) {
    auto& saves = generalSaveData.activeSaveGames;
    std::erase_if(saves, [this](const ActiveSaveGame& save) {
        return save.activeSaveGameMode == currentGameMode;
    });
    saves.push_back(ActiveSaveGame{hasActiveGame, currentGameMode});
}

void PersistentDataManager::LoadCurrentData() {
    auto take = [this](auto& record) {
        currentTaverns = record.taverns;
        currentPlayerDeck = record.playerDeck;
        currentPlayerEquipment = record.playerEquipment;
        currentGameState = record.gameState;
    };
    switch (currentGameMode) {
        case GameMode::weekly:
            take(weeklyTavernWendlData);
            break;
        case GameMode::endless:
            take(endlessGameData);
            break;
        case GameMode::normal:
        case GameMode::cursed:
            take(normalGameData);
            break;
        default:
            break;
    }
}

void PersistentDataManager::AddScore(GameMode gameMode, bool isWin, std::int32_t totalScore) {
    highscores.Add(HighscoreData::Build(
        gameMode, isWin, totalScore, currentPlayerDeck ? *currentPlayerDeck : PlayerDeck{},
        currentPlayerEquipment ? *currentPlayerEquipment : PlayerEquipment{},
        currentTaverns ? *currentTaverns : TavernData{}));
    Save(false, false);
}

bool PersistentDataManager::CheckIfTalismanIsActive() const {
    if (!unlocks.talismanIsActive || !currentPlayerEquipment) {
        return false;
    }
    const auto& items = currentPlayerEquipment->equipment;
    return std::any_of(items.begin(), items.end(), [](const Equipment& item) {
        return item.equipmentItem == Equipment::EquipmentItem::Talisman;
    });
}

bool PersistentDataManager::CheckIfHasWonWithCharacter(const Character& character) const {
    const auto& wins = unlocks.listOfWinsWithCharacters;
    return std::find(wins.begin(), wins.end(), character.characterName) != wins.end();
}

bool PersistentDataManager::CheckIfCharacterIsInDevelopment(Character::CharacterName) const {
    return false;
}
