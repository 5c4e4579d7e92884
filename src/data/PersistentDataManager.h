#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Character.h"
#include "data/EndlessGameData.h"
#include "data/GeneralSaveData.h"
#include "data/Highscores.h"
#include "data/NormalGameData.h"
#include "data/PersistentData.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/RunEnumerations.h"
#include "data/TavernData.h"
#include "data/Unlocks.h"
#include "online/GameState.h"
#include "online/WeeklyTavernWendlData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

class ProgressTexts;
class SubtractiveRandom;
namespace platform {
class SegmentedText;
}
namespace record_texts {
struct Counts;
}

// All persistent progress and the working set of the current run, read from one preference
// entry at start-up and written back on Save.
//
// A nested record whose text cannot be read is replaced by a fresh one, and its text is kept
// under "persistenData.backup.<field>" before anything is saved over it, so a damaged entry
// never stops start-up and never loses the player's data for good. Each record is read on its
// own: damage in one field of the entry spoils that field alone.
class PersistentDataManager : public platform::SceneObject,
                              public platform::SingleInstance<PersistentDataManager> {
public:
    static constexpr std::string_view storageKey = "persistenData";
    static constexpr std::string_view backupKeyPrefix = "persistenData.backup.";

    PersistentDataManager();
    ~PersistentDataManager() override;
    void Awake() override;

    PersistentData persistentData;
    RunEnumerations::GameMode currentGameMode = RunEnumerations::GameMode::normal;
    // Shared with the stored record of the current mode once LoadCurrentData or Save(true, ..)
    // has linked them.
    std::shared_ptr<PlayerDeck> currentPlayerDeck = std::make_shared<PlayerDeck>();
    std::shared_ptr<PlayerEquipment> currentPlayerEquipment = std::make_shared<PlayerEquipment>();
    std::shared_ptr<TavernData> currentTaverns = std::make_shared<TavernData>();
    std::shared_ptr<GameState> currentGameState = std::make_shared<GameState>();
    Unlocks unlocks;
    Highscores highscores;
    GeneralSaveData generalSaveData;
    WeeklyTavernWendlData weeklyTavernWendlData;
    NormalGameData normalGameData;
    EndlessGameData endlessGameData;
    // The stored progress has been read.
    bool isInit = false;

    void Save(bool canSaveCurrentData, bool canSaveFirstSaveStateOfCurrentTavern);
    // Save keeps each record's text until the record changes (ProgressTexts). With this set,
    // every save also makes the whole entry afresh and counts (and logs) the saves whose entry,
    // or its escaped form in the store's file, differs from it: a kept text that outlived a
    // change of its record.
    bool comparesKeptTextsForTests = false;
    int keptTextMismatches = 0;
    // Texts made and texts kept by the saves so far.
    record_texts::Counts textCounts() const;
    // Progress that can wait for the next save point (a card seen for the first time, which a
    // deal's autosave follows): written with the next Save, or on its own once
    // deferredSaveSeconds of game time have passed without one outside a tavern's play (in a
    // tavern, the next deal's autosave always comes), or when the manager goes. A turn that
    // shows new cards then costs one durable write, not one per card.
    void SaveWithNextSavePoint();
    static constexpr double deferredSaveSeconds = 5.0;
    bool hasDeferredSave() const { return deferredSave; }
    void Update() override;
    double NextTimedUpdate() const override;
    void OnDestroy() override;
    void CreateSaveWithActiveGame(bool hasActiveGame);
    void LoadCurrentData();
    void AddScore(RunEnumerations::GameMode gameMode, bool isWin, std::int32_t totalScore);
    void AddCharacter(const Character& character);
    bool CheckIfTalismanIsActive() const;
    bool CheckIfHasWonWithCharacter(const Character& character) const;
    bool CheckIfCharacterIsInDevelopment(Character::CharacterName characterName) const;

    // Tavern sets, drawn from the game database's tables (see TavernGenerator). The seed of a
    // generator made here is logged, so that a set can be drawn again.
    // The seven taverns of a run from the caller's generator; the first draws it makes.
    TavernData GenerateTavern(SubtractiveRandom& tavernSeed) const;
    // The first endless tavern, from a clock-seeded generator.
    TavernData GenerateFirstEndlessTavern() const;
    // The endless tavern after the one in currentTaverns, stored as the endless record's set;
    // currentTaverns is left for the caller to reload. The flag is not read.
    void GenerateNextEndlessTavern(bool isFirstTavern);
    // A fresh set in the record of the mode (endless, weekly or normal; other modes: nothing),
    // from seed, or from the clock when seed is 0.
    void GenerateNewTaverns(RunEnumerations::GameMode gameMode, std::int32_t seed);

    // Fresh records, the stored entry read, isInit set; then, in the background, the unlock
    // records brought up to date with the game database and the week check. Runs again when a
    // cloud copy replaces the stored entry.
    platform::Routine CoInit();
    platform::Routine CoSetupCharacterUnlocks();

    // Steps 1 to 3 of CoInit: what happens within the creation frame. Ends with isInit set
    // whatever the stored entry holds.
    void ReadStoredProgress();

private:
    void ResetRecords();
    // ReadStoredProgress up to isInit: every record read, or fresh where it cannot be.
    void ReadRecords();
    // Takes the nested texts of the stored entry into persistentData; a field that is not a
    // text is backed up and left out.
    void ReadEnvelope(const std::string& stored);
    // Parses one nested text into its record. A damaged text is logged and backed up, and what
    // can be read of it is kept: its members one by one over the fresh record's. The members
    // that could not be read, by name ("*" when nothing of the text could be).
    template <typename T>
    std::vector<std::string> ReadField(const StoredText& text, std::string_view field, T& record);
    // A mode's run record, whose damaged snapshot is backed up and left out on its own. A run
    // whose deck, items or taverns cannot be read is left out whole.
    template <typename T>
    void ReadRunRecord(const StoredText& text, std::string_view field, T& record);
    // What a damaged general record lost and the main screen needs, taken from the records that
    // survived: the runs stored are offered again, and a player with runs or scores is not
    // treated as on a first launch.
    void RestoreGeneralFromSurvivors(const std::vector<std::string>& lost);
    // The numbers of the stored runs brought within what play reaches (logged), so that no
    // damaged or hand-written value can overflow the rules.
    void BoundStoredNumbers();
    void BackUpDamagedText(std::string_view field, const std::string& text,
                           std::string_view problem,
                           std::string_view consequence = "a fresh record is used");

    // Holds the entry made of kept texts, and its escaped form in the store's file, against the
    // ones made afresh from the records (comparesKeptTextsForTests).
    void CompareWithFreshTexts(const platform::SegmentedText& entry, bool firstStateOfTavern);

    // A deferred save waits for the deal's autosave instead of its own time.
    static bool DefersToTheNextDeal();

    std::unique_ptr<ProgressTexts> texts;
    bool deferredSave = false;
    double deferredSince = 0;
};
