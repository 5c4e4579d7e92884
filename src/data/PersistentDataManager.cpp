#include "data/PersistentDataManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "data/GameDataManager.h"
#include "data/ProgressTexts.h"
#include "data/RecordJsonText.h"
#include "data/StoredBounds.h"
#include "online/GameSaveManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "platform/JsonMembers.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "run/GameBoardState.h"

using platform::Log;
using platform::PreferenceStore;
using GameMode = GameBoardState::GameMode;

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

// What can be read of a stored record that cannot be read whole: each member of its object (as
// parsed, or as found in a text that does not parse) laid over the fresh record, kept when the
// record still reads with it. The names of the members left out go to lost.
template <typename T>
std::optional<T> SalvageRecord(std::string_view text, const std::optional<nlohmann::json>& parsed,
                               std::vector<std::string>& lost) {
    std::vector<std::pair<std::string, nlohmann::json>> members;
    if (parsed && parsed->is_object()) {
        for (const auto& [key, value] : parsed->items()) {
            members.emplace_back(key, value);
        }
    } else if (auto readable = platform::ReadableMembers(text, lost)) {
        for (auto& [key, value] : readable->items()) {
            members.emplace_back(key, std::move(value));
        }
    } else {
        return std::nullopt;
    }
    nlohmann::json record = platform::ToJson(T{});
    bool keptAny = false;
    for (auto& [key, value] : members) {
        if (!record.contains(key)) {
            continue;
        }
        nlohmann::json trial = record;
        trial[key] = std::move(value);
        std::string problem;
        if (ReadRecord<T>(trial, problem)) {
            record = std::move(trial);
            keptAny = true;
        } else {
            lost.push_back(key);
        }
    }
    if (!keptAny) {
        return std::nullopt;
    }
    std::string problem;
    return ReadRecord<T>(record, problem);
}

// The field takes the record's kept text, unless it holds that text already.
void Hand(StoredText& field, const record_texts::SharedText& text) {
    if (field.segments() != text) {
        field = StoredText(text);
    }
}

std::string Listed(const std::vector<std::string>& names) {
    std::string listed;
    for (const std::string& name : names) {
        listed += (listed.empty() ? "" : ", ") + name;
    }
    return listed;
}

// Whether the mode's stored record holds a run that can be played on.
template <typename T>
bool HoldsARun(const T& record) {
    return record.playerDeck && record.playerEquipment && record.taverns &&
           !record.taverns->taverns.empty();
}

// The number within [low, high]; a change is noted for the log.
void Bound(std::int32_t& number, std::int32_t low, std::int32_t high, const char* name,
           std::vector<std::string>& changes) {
    const std::int32_t bounded = std::clamp(number, low, high);
    if (bounded != number) {
        changes.push_back(fmt::format("{} {} became {}", name, number, bounded));
        number = bounded;
    }
}

// A stored deck's numbers within what play reaches, and every card with an id of its own.
void BoundDeck(PlayerDeck& deck, std::vector<std::string>& changes) {
    using namespace stored_bounds;
    Bound(deck.gold, 0, kMaxGold, "gold", changes);
    Bound(deck.playerHealth, 1, kMaxHealth, "playerHealth", changes);
    Bound(deck.playerEnergy, 0, kMaxHealth, "playerEnergy", changes);
    Bound(deck.torchAmount, 0, kMaxHealth, "torchAmount", changes);
    Bound(deck.talismanLevel, 0, kMaxHealth, "talismanLevel", changes);
    Bound(deck.playerDeckCardID, 0, kMaxCount, "playerDeckCardID", changes);
    std::int32_t highest = deck.playerDeckCardID;
    for (const auto& card : deck.cards) {
        if (card.playerDeckCardID > 0 && card.playerDeckCardID <= kMaxCount) {
            highest = std::max(highest, card.playerDeckCardID);
        }
    }
    std::vector<std::int32_t> seen;
    for (auto& card : deck.cards) {
        // Ids are given from 1 on; a card without one (0) is left as it was written.
        if (card.playerDeckCardID == 0) {
            continue;
        }
        const bool unusable = card.playerDeckCardID < 0 || card.playerDeckCardID > kMaxCount;
        if (unusable || std::find(seen.begin(), seen.end(), card.playerDeckCardID) != seen.end()) {
            changes.push_back(
                fmt::format("deck card id {} became {}", card.playerDeckCardID, highest + 1));
            card.playerDeckCardID = ++highest;
        }
        seen.push_back(card.playerDeckCardID);
    }
    deck.playerDeckCardID = highest;
}

// The level of the tavern set within its taverns (an endless set grows as it is played).
void BoundTaverns(TavernData& taverns, bool growsAsPlayed, std::vector<std::string>& changes) {
    const auto count = static_cast<std::int32_t>(
        std::min<std::size_t>(taverns.taverns.size(), stored_bounds::kMaxCount));
    Bound(taverns.currentTavernLevel, 0, growsAsPlayed ? stored_bounds::kMaxCount : count + 1,
          "currentTavernLevel", changes);
    Bound(taverns.tavernDiscoverCounter, 0, stored_bounds::kMaxCount, "tavernDiscoverCounter",
          changes);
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
std::vector<std::string> PersistentDataManager::ReadField(const StoredText& text,
                                                          std::string_view field, T& record) {
    if (!text || text->empty()) {
        return {};
    }
    std::string problem;
    std::optional<T> parsed;
    const auto json = ParseStoredText(*text, problem);
    if (json) {
        parsed = ReadRecord<T>(*json, problem);
    }
    if (parsed) {
        record = std::move(*parsed);
        return {};
    }
    std::vector<std::string> lost;
    if (auto salvaged = SalvageRecord<T>(*text, json, lost)) {
        record = std::move(*salvaged);
        BackUpDamagedText(field, *text, problem,
                          lost.empty() ? std::string("the rest of it is used")
                                       : "the rest of it is used without " + Listed(lost));
        return lost;
    }
    BackUpDamagedText(field, *text, problem);
    return {"*"};
}

template <typename T>
void PersistentDataManager::ReadRunRecord(const StoredText& text, std::string_view field,
                                          T& record) {
    if (!text || text->empty()) {
        return;
    }
    std::string problem;
    auto json = ParseStoredText(*text, problem);
    // A text that does not parse whole gives what can be read of it, snapshot checks included.
    std::vector<std::string> lost;
    const bool parsedWhole = json.has_value();
    if (!json) {
        json = platform::ReadableMembers(*text, lost);
    }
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
    if (json && parsedWhole) {
        parsed = ReadRecord<T>(*json, problem);
    }
    if (parsed) {
        record = std::move(*parsed);
        return;
    }
    // What survives of a damaged run is kept when the run can still be played on; a run
    // without its deck, items or taverns cannot, and goes whole (its text kept aside).
    auto salvaged = SalvageRecord<T>(*text, json, lost);
    if (salvaged && HoldsARun(*salvaged)) {
        record = std::move(*salvaged);
        BackUpDamagedText(field, *text, problem,
                          lost.empty() ? std::string("the rest of the run is used")
                                       : "the run goes on without " + Listed(lost));
        return;
    }
    BackUpDamagedText(field, *text, problem);
}

void PersistentDataManager::ReadEnvelope(const std::string& stored) {
    std::string problem;
    auto envelope = ParseStoredText(stored, problem);
    if (envelope && !envelope->is_object()) {
        problem = std::string("it is ") + envelope->type_name() + ", not an object";
        envelope.reset();
    }
    if (!envelope) {
        // A damaged field costs that field: the ones that can be read are kept.
        std::vector<std::string> lost;
        nlohmann::json readable =
            platform::ReadableMembers(stored, lost, 0).value_or(nlohmann::json::object());
        if (readable.empty()) {
            BackUpDamagedText("envelope", stored, problem);
            return;
        }
        BackUpDamagedText("envelope", stored, problem,
                          "the rest of it is used without " + Listed(lost));
        envelope = std::move(readable);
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
    const std::vector<std::string> generalLost =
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
    if (!generalLost.empty()) {
        RestoreGeneralFromSurvivors(generalLost);
    }
    BoundStoredNumbers();
}

void PersistentDataManager::BoundStoredNumbers() {
    const auto bound = [](std::string_view where, PlayerDeck* deck, TavernData* taverns,
                          bool growsAsPlayed) {
        std::vector<std::string> changes;
        if (deck) {
            BoundDeck(*deck, changes);
        }
        if (taverns) {
            BoundTaverns(*taverns, growsAsPlayed, changes);
        }
        if (!changes.empty()) {
            Log::Warning("stored {} held numbers that play does not reach: {}", where,
                         Listed(changes));
        }
    };
    bound("normal run", normalGameData.playerDeck.get(), normalGameData.taverns.get(), false);
    bound("endless run", endlessGameData.playerDeck.get(), endlessGameData.taverns.get(), true);
    bound("weekly run", weeklyTavernWendlData.playerDeck.get(), weeklyTavernWendlData.taverns.get(),
          false);
    bound("current run", currentPlayerDeck.get(), currentTaverns.get(),
          currentGameMode == GameMode::endless);
}

void PersistentDataManager::RestoreGeneralFromSurvivors(const std::vector<std::string>& lost) {
    const auto wasLost = [&lost](std::string_view member) {
        return std::find(lost.begin(), lost.end(), "*") != lost.end() ||
               std::find(lost.begin(), lost.end(), member) != lost.end();
    };
    GeneralSaveData& general = generalSaveData;
    // Whether a stored run was abandoned cannot be told any more: it is offered to go on,
    // and the player may still abandon it. Nothing then starts a new run over it unasked.
    std::vector<GameMode> restored;
    if (wasLost("activeSaveGames")) {
        const auto offer = [&](GameMode mode, bool holdsARun) {
            const bool listed = std::any_of(
                general.activeSaveGames.begin(), general.activeSaveGames.end(),
                [mode](const ActiveSaveGame& save) { return save.activeSaveGameMode == mode; });
            if (holdsARun && !listed) {
                general.activeSaveGames.push_back(ActiveSaveGame{true, mode});
                restored.push_back(mode);
            }
        };
        const GameMode normalMode =
            normalGameData.gameMode == GameMode::cursed ? GameMode::cursed : GameMode::normal;
        offer(normalMode, HoldsARun(normalGameData));
        offer(GameMode::endless, HoldsARun(endlessGameData));
    }
    const bool hasPlayed = !restored.empty() || HoldsARun(normalGameData) ||
                           HoldsARun(endlessGameData) || !highscores.highscoreList.empty();
    if (hasPlayed) {
        if (wasLost("hasShownTutorialIntroduction")) {
            general.hasShownTutorialIntroduction = true;
        }
        if (wasLost("hasStartedFirstGame")) {
            general.hasStartedFirstGame = true;
        }
    }
    if (!highscores.highscoreList.empty() && wasLost("hasCompletedFirstGame")) {
        general.hasCompletedFirstGame = true;
    }
    if (!restored.empty()) {
        std::string modes;
        for (GameMode mode : restored) {
            modes += (modes.empty() ? "" : ", ") + std::string(platform::EnumName(mode));
        }
        Log::Warning(
            "the general progress lost its list of runs in progress; the stored runs "
            "are offered again: {}",
            modes);
    }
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
    const GameBoardState* game = GameBoardState::Instance();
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
    Hand(persistentData.generalSaveDataData, texts->Of(generalSaveData));
    Hand(persistentData.highscoresData, texts->Of(highscores));
    Hand(persistentData.unlocksData, texts->Of(unlocks));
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
    Hand(persistentData.normalGameDataData, texts->Of(normalGameData));
    // The tavern-start copy is the normal record as this save writes it.
    if (firstStateOfTavern) {
        persistentData.currentFirstGameStateData = persistentData.normalGameDataData;
    }
    Hand(persistentData.endlessGameDataData, texts->Of(endlessGameData));
    Hand(persistentData.weeklyWendlDataData, texts->Of(weeklyTavernWendlData));
    std::string mode = record_json::JsonText(currentGameMode);
    if (!persistentData.currentGameModeData || *persistentData.currentGameModeData != mode) {
        persistentData.currentGameModeData = std::move(mode);
    }
    const record_texts::SharedText& entry = texts->Of(persistentData);
    if (comparesKeptTextsForTests) {
        CompareWithFreshTexts(*entry, firstStateOfTavern);
    }
    platform::SegmentedText stored;
    stored.Append(entry, 0);
    auto& store = PreferenceStore::Get();
    store.SetString(storageKey, std::move(stored));
    store.Save();
}

void PersistentDataManager::CompareWithFreshTexts(const platform::SegmentedText& entry,
                                                  bool firstStateOfTavern) {
    PersistentData fresh = persistentData;
    fresh.generalSaveDataData = record_json::JsonText(generalSaveData);
    fresh.highscoresData = record_json::JsonText(highscores);
    fresh.unlocksData = record_json::JsonText(unlocks);
    fresh.normalGameDataData = record_json::JsonText(normalGameData);
    if (firstStateOfTavern) {
        fresh.currentFirstGameStateData = fresh.normalGameDataData;
    }
    fresh.endlessGameDataData = record_json::JsonText(endlessGameData);
    fresh.weeklyWendlDataData = record_json::JsonText(weeklyTavernWendlData);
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
