/*
 * Checks the progress store from first launch to its last save: start-up order, recovery from
 * damaged entries, score ranking, and the records shared between the running game and its mode.
 * Most tests put a text into the preference store, call Boot, and advance the virtual clock past
 * the delayed part of start-up. The order matters because progress is read while the scene loads,
 * so stored data must be there first. Progress is stored in layers: one entry whose fields are
 * themselves JSON texts, so damage can touch a single field or the entry as a whole. Tests about
 * the disk open a second PreferenceStore on the same folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "run/GameBoardState.h"
#include "support/Harness.h"

namespace {

using GameMode = GameBoardState::GameMode;
using platform::PreferenceStore;
using testing_support::Harness;

// Returns right after the scene is loaded, without moving the clock, so stored progress has been
// read but the game database has not. An EXPECT is used because googletest's ASSERT macros cannot
// stand in a function that returns a value.
PersistentDataManager& Boot(Harness& h) {
    h.LoadScene("SplashScene");
    PersistentDataManager* progress = PersistentDataManager::Instance();
    EXPECT_NE(progress, nullptr);
    return *progress;
}

TEST(PersistentDataManagerStartUp, FirstLaunchGivesDefaultsAndOneUnlockRecordPerCharacter) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    EXPECT_TRUE(progress.isInit);
    EXPECT_EQ(progress.currentGameMode, GameMode::normal);
    EXPECT_EQ(progress.generalSaveData.userELO, 1500);
    EXPECT_EQ(progress.generalSaveData.userBestELO, 1500);
    EXPECT_TRUE(progress.highscores.highscoreList.empty());
    // The unlock records are made a second after creation, so 1.2 seconds leaves room for them to
    // appear.
    h.Advance(1.2);
    const GameDataManager& database = *GameDataManager::Instance();
    ASSERT_TRUE(database.dataIsLoaded);
    ASSERT_FALSE(database.characterDatabase.empty());
    EXPECT_EQ(progress.unlocks.characterUnlockData.size(), database.characterDatabase.size());
    for (const CharacterUnlockData& record : progress.unlocks.characterUnlockData) {
        EXPECT_TRUE(record.isSetup);
        ASSERT_FALSE(record.equipmentUnlockData.empty());
        EXPECT_TRUE(record.equipmentUnlockData.front().isUnlocked);
    }
}

TEST(PersistentDataManagerStartUp, OrderAcrossManagersOnTheVirtualClock) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    GameDataManager& database = *GameDataManager::Instance();
    // Within the creation frame the progress is read, the database not yet.
    EXPECT_TRUE(progress.isInit);
    EXPECT_FALSE(database.dataIsLoaded);
    // Three frames are enough for the database but come far short of the second that the unlock
    // records wait, which separates the two stages.
    h.StepFrames(3);
    EXPECT_TRUE(database.dataIsLoaded);
    // The unlock records wait for one second after creation.
    EXPECT_TRUE(progress.unlocks.characterUnlockData.empty());
    // The weekly manager checks the week as soon as the database is there; the progress store
    // checks it again once the unlock records are up to date.
    EXPECT_EQ(WeeklyWendlManager::Instance()->weekChecks, 1);
    EXPECT_TRUE(WeeklyWendlManager::Instance()->firstCheckDone);
    // Together with the three frames this passes the one-second wait. Bringing the unlock records
    // up to date sets off the second week check and comes before the main scene.
    h.Advance(1.0);
    EXPECT_EQ(progress.unlocks.characterUnlockData.size(), database.characterDatabase.size());
    EXPECT_EQ(WeeklyWendlManager::Instance()->weekChecks, 2);
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "MainScene");
}

TEST(PersistentDataManagerStartUp, KeepsStoredCharacterRecordsAndAddsOnlyNewOnes) {
    Harness h;
    Unlocks stored;
    CharacterUnlockData custom;
    // The flag marks this record as the stored one, since freshly made records have it true. If
    // start-up rebuilt the list, the comparison of the first record would fail.
    custom.isSetup = false;
    stored.characterUnlockData.push_back(custom);
    PersistentData envelope;
    // The record is turned into text first and then stored as a string field of the entry, which
    // is turned into text again.
    envelope.unlocksData = platform::ToJsonText(stored);
    PreferenceStore::Get().SetString("persistenData", platform::ToJsonText(envelope));
    PersistentDataManager& progress = Boot(h);
    h.Advance(1.2);
    const auto& records = progress.unlocks.characterUnlockData;
    ASSERT_EQ(records.size(), GameDataManager::Instance()->characterDatabase.size());
    EXPECT_EQ(records.front(), custom);
}

TEST(PersistentDataManagerStartUp, SecondInstanceRemovesItself) {
    Harness h;
    PersistentDataManager& first = Boot(h);
    auto* second = platform::SceneManager::Get().sceneRoot().CreateChild<PersistentDataManager>();
    // The duplicate marks itself for removal while it is being created, and the frame that follows
    // lets the removal run. The first instance must stay registered and still finish its delayed
    // start-up work.
    EXPECT_TRUE(second->isBeingDestroyed());
    h.StepFrames(1);
    EXPECT_EQ(PersistentDataManager::Instance(), &first);
    EXPECT_TRUE(first.isInit);
    h.Advance(1.2);
    EXPECT_FALSE(first.unlocks.characterUnlockData.empty());
}

class DamagedProgress : public testing::TestWithParam<const char*> {};

// The unlocks text is damaged; the high scores beside it are sound.
TEST_P(DamagedProgress, StartUpCompletesAndTheDamagedTextSurvivesTheNextSave) {
    Harness h;
    testing_support::LogCapture log;
    Highscores scores;
    // A sound record beside the damaged one, to show that the damage does not spread to it.
    scores.highscoreList.push_back(HighscoreData{GameMode::normal, true, 7, {}, {}, {}});
    PersistentData envelope;
    envelope.highscoresData = platform::ToJsonText(scores);
    envelope.unlocksData = GetParam();
    PreferenceStore::Get().SetString("persistenData", platform::ToJsonText(envelope));

    PersistentDataManager& progress = Boot(h);
    EXPECT_TRUE(progress.isInit);
    EXPECT_EQ(progress.highscores, scores);
    EXPECT_EQ(log.Count(platform::Log::Level::Error) > 0, true);
    EXPECT_TRUE(log.Contains("unlocksData"));
    // The backup key is the entry's key, then ".backup.", then the name of the damaged field. The
    // text is kept there exactly as it was found.
    const std::string backupKey = "persistenData.backup.unlocksData";
    EXPECT_EQ(PreferenceStore::Get().GetString(backupKey), GetParam());

    h.Advance(1.2);
    progress.Save(false, false);
    // Opens the folder afresh, so the check sees what reached the disk and not what the running
    // store has in memory.
    PreferenceStore reread(h.dataFolder());
    EXPECT_EQ(reread.GetString(backupKey), GetParam());
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "MainScene");
}

// Three kinds of damage: JSON that breaks off, sound JSON that is an array where an object is
// needed, and an object whose field has the wrong kind of value.
INSTANTIATE_TEST_SUITE_P(PersistentDataManager, DamagedProgress,
                         testing::Values("{\"characterUnlockData\": [", "[1, 2, 3]",
                                         "{\"currentTalismanValue\": \"many\"}"));

// Each damaged record is reported once, with what was wrong and where its text was kept.
TEST(PersistentDataManagerStartUp, ADamagedRecordIsLoggedOnce) {
    Harness h;
    testing_support::LogCapture log;
    PersistentData envelope;
    envelope.unlocksData = "[1, 2, 3]";
    envelope.highscoresData = "{\"highscoreList\": 5";
    PreferenceStore::Get().SetString("persistenData", platform::ToJsonText(envelope));
    Boot(h);
    // One error for each of the two damaged records. A record reported twice, or a further message
    // about the whole entry, would change the count.
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 2);
}

// A field of the envelope that is not text at all spoils that field alone; the records
// beside it are still read.
TEST(PersistentDataManagerStartUp, ANonTextEnvelopeFieldSpoilsOnlyItself) {
    Harness h;
    testing_support::LogCapture log;
    GeneralSaveData general;
    general.totalGamesPlayed = 9;
    // The entry is built by hand because PersistentData holds its fields as texts and could not
    // carry the number and the object set below.
    nlohmann::json envelope = nlohmann::json::object();
    envelope["generalSaveDataData"] = platform::ToJsonText(general);
    // The mode is stored as JSON text too, so the name needs its own quotation marks inside the
    // string.
    envelope["currentGameModeData"] = "\"endless\"";
    envelope["highscoresData"] = 42;
    envelope["unlocksData"] = {{"currentTalismanValue", 3}};
    PreferenceStore::Get().SetString("persistenData", envelope.dump());

    PersistentDataManager& progress = Boot(h);
    EXPECT_TRUE(progress.isInit);
    EXPECT_EQ(progress.generalSaveData.totalGamesPlayed, 9);
    EXPECT_EQ(progress.currentGameMode, GameMode::endless);
    EXPECT_TRUE(progress.highscores.highscoreList.empty());
    // The object holds a 3, but an object in place of a text is not read as a record, so the
    // default of 0 remains.
    EXPECT_EQ(progress.unlocks.currentTalismanValue, 0);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 2);
    auto& store = PreferenceStore::Get();
    // A value that is not text is backed up as its compact JSON, so the number 42 is kept as "42".
    // No backup of the whole entry is made, because the entry itself could be read.
    EXPECT_EQ(store.GetString("persistenData.backup.highscoresData"), "42");
    EXPECT_EQ(store.GetString("persistenData.backup.unlocksData"), "{\"currentTalismanValue\":3}");
    EXPECT_FALSE(store.HasKey("persistenData.backup.envelope"));

    h.Advance(1.2);
    PreferenceStore reread(h.dataFolder());
    EXPECT_EQ(reread.GetString("persistenData.backup.highscoresData"), "42");
    const auto saved =
        platform::FromJsonText<PersistentData>(reread.GetString("persistenData"), "saved");
    ASSERT_TRUE(saved.has_value());
    // After the save at start-up the entry is well formed again, and the general record that was
    // sound is still in it.
    EXPECT_EQ(saved->generalSaveDataData, platform::ToJsonText(progress.generalSaveData));
}

TEST(PersistentDataManagerStartUp, DamagedEnvelopeIsKeptAndFreshProgressUsed) {
    Harness h;
    testing_support::LogCapture log;
    // Here the entry itself breaks off, so none of its fields can be read and the whole text goes
    // under the "envelope" backup key.
    PreferenceStore::Get().SetString("persistenData", "{\"unlocksData\": 3");
    PersistentDataManager& progress = Boot(h);
    EXPECT_TRUE(progress.isInit);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1);
    EXPECT_EQ(PreferenceStore::Get().GetString("persistenData.backup.envelope"),
              "{\"unlocksData\": 3");
    h.Advance(1.2);
    // Checked again after start-up has gone on, as a later save must not replace the backup with
    // the fresh progress.
    EXPECT_EQ(PreferenceStore::Get().GetString("persistenData.backup.envelope"),
              "{\"unlocksData\": 3");
}

namespace {

struct StoredEntry {
    std::string label;
    // The value of "persistenData" as it stands in the preferences file.
    std::string json;
};

class NonTextProgressEntry : public testing::TestWithParam<StoredEntry> {};

}  // namespace

// An entry that is not a text is kept under the backup key, not dropped and overwritten.
TEST_P(NonTextProgressEntry, IsKeptUnderTheBackupKeyAndFreshProgressUsed) {
    Harness h;
    // Written straight into the file, because SetString stores a text and could not produce these
    // values. The temporary stream closes at the end of the statement, so the file is complete
    // before Open reads it.
    std::ofstream(h.dataFolder() / PreferenceStore::fileName)
        << "{\"persistenData\": " << GetParam().json << "}";
    PreferenceStore::Get().Open(h.dataFolder());
    testing_support::LogCapture log;
    PersistentDataManager& progress = Boot(h);
    EXPECT_TRUE(progress.isInit);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("persistenData.backup.envelope"));
    // The backup is compact JSON, so the expected text is parsed and dumped to match:
    // {"unlocksData": "{}"} loses the space after its colon.
    const std::string kept = nlohmann::json::parse(GetParam().json).dump();

    h.Advance(1.2);
    PreferenceStore reread(h.dataFolder());
    EXPECT_EQ(reread.GetString("persistenData.backup.envelope"), kept);
    EXPECT_TRUE(platform::FromJsonText<PersistentData>(reread.GetString("persistenData"), "saved"));
}

// The object and the array contain texts that would be sound by themselves, but the entry is still
// not a text and has to be treated like the number and the flag.
INSTANTIATE_TEST_SUITE_P(PersistentDataManager, NonTextProgressEntry,
                         testing::Values(StoredEntry{"Number", "12345"},
                                         StoredEntry{"Flag", "true"},
                                         StoredEntry{"Object", R"({"unlocksData": "{}"})"},
                                         StoredEntry{"Array", R"(["{}", 2])"}),
                         [](const auto& param) { return param.param.label; });

// Nesting that would exhaust the stack of any recursive walk of the entry.
TEST(PersistentDataManagerStartUp, AFieldNestedAHundredThousandDeepIsKeptAndStartUpCompletes) {
    Harness h;
    // The brackets match, so the text is well-formed JSON and only its depth is the trouble. It is
    // kept whole under the envelope key, although the nesting sits inside a single field.
    const std::string stored =
        "{\"unlocksData\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    PreferenceStore::Get().SetString("persistenData", stored);
    testing_support::LogCapture log;
    PersistentDataManager& progress = Boot(h);
    EXPECT_TRUE(progress.isInit);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1);
    EXPECT_EQ(PreferenceStore::Get().GetString("persistenData.backup.envelope"), stored);
    h.Advance(1.2);
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "MainScene");
}

TEST(PersistentDataManagerStartUp, ADifferentLaterDamageDoesNotOverwriteAnOlderBackup) {
    Harness h;
    // The usual backup key is already taken by a different text, so the new one goes under the
    // same key with ".2" added and both survive.
    PreferenceStore::Get().SetString("persistenData.backup.envelope", "older");
    PreferenceStore::Get().SetString("persistenData", "newer");
    Boot(h);
    EXPECT_EQ(PreferenceStore::Get().GetString("persistenData.backup.envelope"), "older");
    EXPECT_EQ(PreferenceStore::Get().GetString("persistenData.backup.envelope.2"), "newer");
}

std::vector<std::pair<GameMode, int>> Summary(const PersistentDataManager& progress) {
    std::vector<std::pair<GameMode, int>> summary;
    for (const HighscoreData& score : progress.highscores.highscoreList) {
        // The sign stands for the result: a win with 5 gold gives 5 and a loss with 2 gives -2.
        summary.emplace_back(score.gameMode, score.gold * (score.isWin ? 1 : -1));
    }
    return summary;
}

TEST(PersistentDataManagerScores, WinsRankFirstThenGoldAndEachModeKeepsTen) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    progress.AddScore(GameMode::normal, false, 20);
    progress.AddScore(GameMode::normal, true, 3);
    // Eleven entries in all: a loss with 20, a win with 3 and losses with 1 to 9. Ranked, they run
    // 3 (won), 20, 9, 8 and so on down to 1, and the limit of ten cuts off the last.
    for (int gold = 1; gold <= 9; ++gold) {
        progress.AddScore(GameMode::normal, false, gold);
    }
    const auto& list = progress.highscores.highscoreList;
    ASSERT_EQ(list.size(), 10u);
    EXPECT_TRUE(list[0].isWin);
    EXPECT_EQ(list[0].gold, 3);
    EXPECT_EQ(list[1].gold, 20);
    // The lowest of the eleven (lost, 1 gold) went.
    EXPECT_EQ(list.back().gold, 2);
}

TEST(PersistentDataManagerScores, GroupsByModeDropsTutorialAndKeepsTiesInOrder) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    // The deck's health marks the two equal normal scores. It also shows that a score keeps the
    // deck as it was when added, since the change to 2 further down must not reach the first
    // score.
    progress.currentPlayerDeck->playerHealth = 1;
    progress.AddScore(GameMode::endless, true, 5);
    progress.AddScore(GameMode::cursed, false, 4);
    progress.AddScore(GameMode::weekly, true, 1);
    progress.AddScore(GameMode::normal, false, 2);
    progress.AddScore(GameMode::tutorial, true, 99);
    progress.currentPlayerDeck->playerHealth = 2;
    progress.AddScore(GameMode::normal, false, 2);
    using P = std::pair<GameMode, int>;
    EXPECT_EQ(Summary(progress), (std::vector<P>{{GameMode::normal, -2},
                                                 {GameMode::normal, -2},
                                                 {GameMode::weekly, 1},
                                                 {GameMode::cursed, -4},
                                                 {GameMode::endless, 5}}));
    const auto& list = progress.highscores.highscoreList;
    EXPECT_EQ(list[0].playerDeck.playerHealth, 1);
    EXPECT_EQ(list[1].playerDeck.playerHealth, 2);
}

TEST(PersistentDataManagerRecords, CurrentRunIsSharedWithTheModeRecord) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    // A cursed run is stored in the normal record, which is why the checks below look at
    // normalGameData.
    progress.currentGameMode = GameMode::cursed;
    progress.Save(true, false);
    // Both are shared pointers, so this compares addresses: the record and the running game must
    // hold the same deck and not just equal ones.
    EXPECT_EQ(progress.normalGameData.playerDeck, progress.currentPlayerDeck);
    progress.normalGameData.playerDeck->playerHealth = 13;
    // Cuts the link with an unrelated deck. LoadCurrentData has to fetch the record's deck with
    // its health of 13, and the change to 14 then proves that the two are shared again.
    progress.currentPlayerDeck = std::make_shared<PlayerDeck>();
    progress.LoadCurrentData();
    EXPECT_EQ(progress.currentPlayerDeck->playerHealth, 13);
    progress.currentPlayerDeck->playerHealth = 14;
    EXPECT_EQ(progress.normalGameData.playerDeck->playerHealth, 14);
}

TEST(PersistentDataManagerRecords, TutorialSaveChangesNoModeRecord) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    progress.currentGameMode = GameMode::tutorial;
    // Both arguments are true, which in a normal run fills the mode record and the tavern-start
    // copy. In the tutorial both have to stay empty.
    progress.Save(true, true);
    EXPECT_EQ(progress.normalGameData.playerDeck, nullptr);
    EXPECT_FALSE(progress.persistentData.currentFirstGameStateData.has_value());
}

TEST(PersistentDataManagerRecords, FirstTavernSaveEqualsTheNormalRecordOfTheSameSave) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    progress.Save(true, true);
    ASSERT_TRUE(progress.persistentData.currentFirstGameStateData.has_value());
    // The copy of the tavern's start and the normal record come from one save, so their texts must
    // be equal.
    EXPECT_EQ(progress.persistentData.currentFirstGameStateData,
              progress.persistentData.normalGameDataData);
}

TEST(PersistentDataManagerRecords, SavedProgressReadsBackOnTheNextLaunch) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    progress.currentGameMode = GameMode::endless;
    progress.generalSaveData.totalGamesPlayed = 4;
    progress.Save(false, false);
    progress.ReadStoredProgress();
    EXPECT_EQ(progress.currentGameMode, GameMode::endless);
    EXPECT_EQ(progress.generalSaveData.totalGamesPlayed, 4);
}

// What a deferred save holds reaches the disk with the next save point, or by itself after
// a while; either way it is written once.
TEST(PersistentDataManagerRecords, ADeferredSaveWaitsForTheNextSavePointOrItsTimeOnly) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    // Lets start-up finish with its own saves first, so that none of them writes the changes made
    // below.
    h.Advance(2.0);
    // Reads through both layers of text, the entry and then the general record. It gives -1 when
    // something is missing or unreadable, which no expected count can be mistaken for.
    const auto storedGamesPlayed = [] {
        // What a fresh launch would read from the disk.
        PreferenceStore onDisk(PreferenceStore::Get().folder());
        const auto entry = platform::ParseJson(onDisk.GetString(PersistentDataManager::storageKey),
                                               "the stored entry");
        if (!entry || !entry->contains("generalSaveDataData")) {
            return -1;
        }
        const auto general = platform::ParseJson((*entry)["generalSaveDataData"].get<std::string>(),
                                                 "the general record");
        return general ? general->value("totalGamesPlayed", -1) : -1;
    };
    ASSERT_EQ(storedGamesPlayed(), 0);

    // Folded into the save point that follows.
    progress.generalSaveData.totalGamesPlayed = 1;
    progress.SaveWithNextSavePoint();
    h.Advance(1.0);
    EXPECT_EQ(storedGamesPlayed(), 0);
    progress.Save(true, false);
    EXPECT_EQ(storedGamesPlayed(), 1);
    EXPECT_FALSE(progress.hasDeferredSave());

    // Written by itself when no save point comes.
    progress.generalSaveData.totalGamesPlayed = 2;
    progress.SaveWithNextSavePoint();
    // Stops half a second before the deferred save is due, and the next step goes half a second
    // past it. The save therefore has to come at its time, neither earlier nor much later.
    h.Advance(PersistentDataManager::deferredSaveSeconds - 0.5);
    EXPECT_EQ(storedGamesPlayed(), 1);
    h.Advance(1.0);
    EXPECT_EQ(storedGamesPlayed(), 2);
    EXPECT_FALSE(progress.hasDeferredSave());

    // And when the manager goes before then.
    progress.generalSaveData.totalGamesPlayed = 3;
    progress.SaveWithNextSavePoint();
    // The object is gone after this, so neither progress nor its members may be used again. The
    // last check reads the disk alone.
    platform::DestroyImmediate(&progress);
    EXPECT_EQ(storedGamesPlayed(), 3);
}

// Notes the frame of the first Update after the deferred save went.
class SaveWatcher : public platform::SceneObject {
public:
    // Keeps a reference to the store, so the store has to outlive this object.
    explicit SaveWatcher(const PersistentDataManager& watched)
        : platform::SceneObject("SaveWatcher"), progress(watched) {}
    void Update() override {
        ++updates;
        // Takes the frame once and then leaves it alone. A savedAt of -1 means that the save has
        // not been seen to go yet.
        if (savedAt < 0 && !progress.hasDeferredSave()) {
            savedAt = platform::Time::frameCount();
        }
    }
    const PersistentDataManager& progress;
    std::int64_t savedAt = -1;
    int updates = 0;
};

// The save a deferral holds comes at its own time on the fast-forward clock too, not at the
// end of whatever stretch the clock skips.
TEST(PersistentDataManagerRecords, ADeferredSaveComesOnItsFrameOnTheFastForwardClock) {
    struct Seen {
        std::int64_t frames = 0;
        int updates = 0;
    };
    // Each run boots a game of its own on the given clock and counts frames from the moment the
    // save was asked for, so the two results can be compared directly.
    auto play = [](testing_support::Clock clock) {
        Harness h(clock);
        PersistentDataManager& progress = Boot(h);
        // At a time that no other wake-up of the booted game shares.
        h.Advance(2.1);
        // The save is asked for before the watcher exists. The other way round, an update could
        // find nothing deferred and note its frame too early.
        progress.SaveWithNextSavePoint();
        auto* watcher =
            platform::SceneManager::Get().sceneRoot().CreateChild<SaveWatcher>(progress);
        const std::int64_t asked = platform::Time::frameCount();
        // Eight seconds reach well beyond the five that the save waits, so the watcher sees it go
        // within this stretch.
        h.Advance(8.0);
        return Seen{watcher->savedAt - asked, watcher->updates};
    };
    const Seen everyFrame = play(testing_support::Clock::EveryFrame);
    const Seen fastForward = play(testing_support::Clock::FastForward);
    EXPECT_EQ(everyFrame.frames, 300) << "5 s at 60 frames a second";
    EXPECT_EQ(fastForward.frames, everyFrame.frames);
    // Guards the point of the comparison: eight seconds at 60 frames are about 480 updates, so the
    // fast-forward clock must stay under about 160. Had it run every frame, equal timing would
    // show nothing.
    EXPECT_LT(fastForward.updates * 3, everyFrame.updates) << fastForward.updates;
}

TEST(PersistentDataManagerRecords, ActiveGameEntryIsOnePerMode) {
    Harness h;
    PersistentDataManager& progress = Boot(h);
    progress.CreateSaveWithActiveGame(true);
    // The second call in the same mode must not add another entry, while the endless one does.
    // Three calls therefore leave two entries, with the normal one first.
    progress.CreateSaveWithActiveGame(true);
    progress.currentGameMode = GameMode::endless;
    progress.CreateSaveWithActiveGame(false);
    ASSERT_EQ(progress.generalSaveData.activeSaveGames.size(), 2u);
    EXPECT_EQ(progress.generalSaveData.activeSaveGames[0].activeSaveGameMode, GameMode::normal);
}

}  // namespace
