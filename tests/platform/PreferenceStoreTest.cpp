#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/PreferenceStore.h"
#include "support/Harness.h"

using platform::Log;
using platform::PreferenceStore;
using testing_support::LogCapture;
using testing_support::TemporaryFolder;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("preferences.json.corrupt-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class PreferenceStoreFolder : public ::testing::Test {
protected:
    TemporaryFolder folder;
    fs::path file() const { return folder.path() / "preferences.json"; }
    fs::path temporary() const { return folder.path() / "preferences.json.tmp"; }
    fs::path backup() const { return folder.path() / "preferences.json.bak"; }

    // Saves the "old" state twice, so that both the file and its backup hold it.
    void SaveOldState() {
        PreferenceStore store(folder.path());
        store.SetString("language", "German");
        store.SetInt("coins", 10);
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(store.Save());
    }

    static void ExpectOldState(const PreferenceStore& store) {
        EXPECT_EQ(store.GetString("language"), "German");
        EXPECT_EQ(store.GetInt("coins"), 10);
        EXPECT_FALSE(store.HasKey("setup"));
    }
};

}  // namespace

TEST_F(PreferenceStoreFolder, EveryTypeRoundTripsAcrossAReopen) {
    {
        PreferenceStore store(folder.path());
        store.SetString("text", "152");
        store.SetString("empty", "");
        store.SetInt("zero", 0);
        store.SetInt("lowest", INT_MIN);
        store.SetInt("highest", INT_MAX);
        store.SetFloat("half", 0.5f);
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("whole", 2.0f);
        store.SetFloat("huge", std::numeric_limits<float>::max());
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetBool("yes", true);
        store.SetBool("no", false);
        ASSERT_TRUE(store.Save());
    }
    const PreferenceStore store(folder.path());
    EXPECT_EQ(store.GetString("text"), "152");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "fallback"), "");
    EXPECT_EQ(store.GetInt("zero", 5), 0);
    EXPECT_EQ(store.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(store.GetInt("highest"), INT_MAX);
    EXPECT_EQ(store.GetFloat("half"), 0.5f);
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store.GetFloat("whole"), 2.0f);
    EXPECT_EQ(store.GetFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(store.GetBool("yes"));
    EXPECT_FALSE(store.GetBool("no", true));
    // The type survives the file too: a whole float is not read back as an integer.
    EXPECT_EQ(store.GetInt("whole", -1), -1);
}

TEST_F(PreferenceStoreFolder, AbsentKeysGiveTheirDefaults) {
    const PreferenceStore store(folder.path());
    EXPECT_EQ(store.GetString("language"), "");
    EXPECT_EQ(store.GetString("language", "English"), "English");
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    EXPECT_EQ(store.GetFloat("soundVolume"), 0.0f);
    EXPECT_EQ(store.GetFloat("soundVolume", 0.5f), 0.5f);
    EXPECT_FALSE(store.GetBool("setup"));
    EXPECT_TRUE(store.GetBool("setup", true));
}

TEST_F(PreferenceStoreFolder, AValueOfAnotherTypeReadsAsTheDefault) {
    PreferenceStore store(folder.path());
    store.SetString("text", "12");
    store.SetInt("integer", 12);
    store.SetFloat("float", 12.5f);
    store.SetBool("flag", true);
    ASSERT_TRUE(store.Save());

    for (const PreferenceStore& reading : {store, PreferenceStore(folder.path())}) {
        EXPECT_EQ(reading.GetString("integer", "d"), "d");
        EXPECT_EQ(reading.GetString("float", "d"), "d");
        EXPECT_EQ(reading.GetString("flag", "d"), "d");
        EXPECT_EQ(reading.GetInt("text", -1), -1);
        EXPECT_EQ(reading.GetInt("float", -1), -1);
        EXPECT_EQ(reading.GetInt("flag", -1), -1);
        EXPECT_EQ(reading.GetFloat("text", -1.0f), -1.0f);
        EXPECT_EQ(reading.GetFloat("flag", -1.0f), -1.0f);
        EXPECT_EQ(reading.GetBool("text", false), false);
        EXPECT_EQ(reading.GetBool("integer", false), false);
        EXPECT_EQ(reading.GetBool("float", false), false);
        // The one conversion allowed: an integer read as a float.
        EXPECT_EQ(reading.GetFloat("integer", -1.0f), 12.0f);
    }
}

TEST_F(PreferenceStoreFolder, ASetterReplacesTheValueAndItsType) {
    PreferenceStore store(folder.path());
    store.SetInt("volume", 1);
    store.SetFloat("volume", 0.25f);
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
}

TEST_F(PreferenceStoreFolder, KeysAreDeletedOneOrAllAndStayDeletedAfterASave) {
    PreferenceStore store(folder.path());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("A"));
    store.DeleteKey("a");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    ASSERT_TRUE(store.Save());
    {
        PreferenceStore reopened(folder.path());
        EXPECT_FALSE(reopened.HasKey("a"));
        EXPECT_EQ(reopened.GetInt("b"), 2);
        reopened.DeleteAll();
        EXPECT_FALSE(reopened.HasKey("b"));
        ASSERT_TRUE(reopened.Save());
    }
    const PreferenceStore emptied(folder.path());
    EXPECT_FALSE(emptied.HasKey("b"));
    EXPECT_FALSE(emptied.HasKey("c"));
}

TEST_F(PreferenceStoreFolder, ChangesReachTheDiskOnlyOnSave) {
    SaveOldState();
    const std::string before = ReadFile(file());
    {
        PreferenceStore store(folder.path());
        store.SetBool("setup", true);
        store.SetInt("coins", 99);
        store.DeleteKey("language");
        EXPECT_EQ(ReadFile(file()), before);
    }
    ExpectOldState(PreferenceStore(folder.path()));

    // Opening again drops what was not saved.
    PreferenceStore store(folder.path());
    store.SetInt("coins", 99);
    store.Open(folder.path());
    ExpectOldState(store);
}

TEST_F(PreferenceStoreFolder, AnEmptyFolderGivesAnEmptyStoreSilently) {
    LogCapture log;
    PreferenceStore store(folder.path());
    EXPECT_FALSE(store.HasKey("language"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(fs::is_empty(folder.path()));

    // A folder that does not exist yet is made by the first save.
    PreferenceStore nested(folder.path() / "not" / "yet");
    nested.SetInt("coins", 3);
    ASSERT_TRUE(nested.Save());
    EXPECT_EQ(PreferenceStore(folder.path() / "not" / "yet").GetInt("coins"), 3);
}

TEST(PreferenceStore, SavingWithoutAFolderIsRefused) {
    LogCapture log;
    PreferenceStore store;
    store.SetInt("coins", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_EQ(store.GetInt("coins"), 1);
}

TEST_F(PreferenceStoreFolder, UnicodeAndQuotesInKeysAndValuesSurvive) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"language", "\u65e5\u672c\u8a9e"},
        {"name \"quoted\"", "say \"hi\" \\ back\\slash"},
        {"\u043a\u043b\u044e\u0447", "Gr\u00fc\u00dfe \U0001F0A1 cards"},
        {"lines", "one\ntwo\tthree\r\n"},
        {"", "the empty key"},
        {"{\"looks\": \"like json\"}", "}{]["},
    };
    {
        PreferenceStore store(folder.path());
        for (const auto& [key, value] : entries) {
            store.SetString(key, value);
        }
        ASSERT_TRUE(store.Save());
    }
    const PreferenceStore store(folder.path());
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store.GetString(key, "absent"), value);
    }
}

TEST_F(PreferenceStoreFolder, ANonFiniteFloatIsRefused) {
    LogCapture log;
    PreferenceStore store(folder.path());
    store.SetFloat("musicVolume", 0.5f);
    store.SetFloat("musicVolume", std::nanf(""));
    store.SetFloat("soundVolume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.Count(Log::Level::Warning), 2);
    EXPECT_EQ(store.GetFloat("musicVolume"), 0.5f);
    EXPECT_FALSE(store.HasKey("soundVolume"));
}

TEST_F(PreferenceStoreFolder, ValuesOfOtherKindsReadAsDefaultsAndAreWrittenBackAsTheyWere) {
    WriteFile(file(), R"({"language": "Spanish", "list": [1, 2], "record": {"a": 1},
        "nothing": null, "wide": 4294967296, "coins": 4, "far": 1e300})");
    LogCapture log;
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.GetString("language"), "Spanish");
    EXPECT_EQ(store.GetInt("coins"), 4);
    EXPECT_EQ(store.GetInt("wide", -1), -1);
    EXPECT_EQ(store.GetFloat("far", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("record", "default"), "default");
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    EXPECT_EQ(store.GetJsonText("record"), "{\"a\":1}");
    EXPECT_EQ(store.GetJsonText("coins"), "4");
    EXPECT_EQ(store.GetJsonText("language"), "\"Spanish\"");
    EXPECT_FALSE(store.GetJsonText("absent"));

    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Save());
    const auto saved = nlohmann::json::parse(ReadFile(file()));
    EXPECT_EQ(saved, nlohmann::json::parse(R"({"language": "Spanish", "list": [1, 2],
        "record": {"a": 1}, "nothing": null, "wide": 4294967296, "coins": 5, "far": 1e300})"));
}

// The file keeps its exact layout (nlohmann's, indented by two) while values change between
// saves, whatever their kind.
TEST_F(PreferenceStoreFolder, TheFileIsTheStoresObjectIndentedByTwoAfterEveryChange) {
    WriteFile(file(), R"({"list": [1, [2, {"deep": "x"}]], "record": {"a": 1, "b": {}},
        "empty": [], "nothing": null})");
    PreferenceStore store(folder.path());
    auto expectFileIsTheObject = [&] {
        const std::string text = ReadFile(file());
        EXPECT_EQ(text, nlohmann::json::parse(text).dump(2) + "\n");
    };
    store.SetString("quote", "say \"hi\"\n\tand \\ go, Zürich");
    store.SetInt("coins", -3);
    store.SetFloat("volume", 0.3f);
    store.SetBool("seen", true);
    ASSERT_TRUE(store.Save());
    expectFileIsTheObject();
    store.SetInt("coins", 4);
    store.DeleteKey("seen");
    store.SetString("a first key", "");
    ASSERT_TRUE(store.Save());
    expectFileIsTheObject();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file()))["coins"], 4);
    EXPECT_FALSE(nlohmann::json::parse(ReadFile(file())).contains("seen"));
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(file()), "{}\n");
}

// A save that fails part way leaves the last saved content readable and no temporary file.
struct FailedSave {
    std::string label;
    // Makes the next save fail.
    std::function<void(const fs::path& temporary, const fs::path& backup)> spoil;
    friend void PrintTo(const FailedSave& failed, std::ostream* out) { *out << failed.label; }
};

class PreferenceStoreFailedSave : public PreferenceStoreFolder,
                                  public ::testing::WithParamInterface<FailedSave> {};

TEST_P(PreferenceStoreFailedSave, RemovesItsTemporaryAndKeepsTheLastSave) {
    SaveOldState();
    PreferenceStore store(folder.path());
    store.SetInt("coins", 99);
    GetParam().spoil(temporary(), backup());
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary())));
    ExpectOldState(PreferenceStore(folder.path()));
}

// Written behind, the failure is told when the game waits for the writes (at the latest when
// the store goes) and the last save stays as readable.
TEST_P(PreferenceStoreFailedSave, WrittenBehindIsReportedOnceWaitedForAndKeepsTheLastSave) {
    SaveOldState();
    PreferenceStore store(folder.path());
    store.SetWriteBehind(true);
    store.SetInt("coins", 99);
    GetParam().spoil(temporary(), backup());
    LogCapture log;
    EXPECT_TRUE(store.Save()) << "handed to the writer";
    EXPECT_FALSE(store.WaitForWrites());
    EXPECT_TRUE(store.WaitForWrites()) << "told once";
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary())));
    ExpectOldState(PreferenceStore(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    , PreferenceStoreFailedSave,
    ::testing::Values(
        // Every write to /dev/full fails as on a full disk, after the file was opened.
        FailedSave{"TheDiskIsFull",
                   [](const fs::path& temporary, const fs::path&) {
                       fs::create_symlink("/dev/full", temporary);
                   }},
        FailedSave{"TheBackupCannotBeReplaced",
                   [](const fs::path&, const fs::path& backup) {
                       fs::remove(backup);
                       fs::create_directories(backup / "in the way");
                   }}),
    [](const auto& param) { return param.param.label; });

TEST_F(PreferenceStoreFolder, AFlushThatSucceedsKeepsThePreviousContentAsTheCopy) {
    SaveOldState();
    PreferenceStore store(folder.path());
    store.SetBool("setup", true);
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(temporary()));
    EXPECT_TRUE(PreferenceStore(folder.path()).GetBool("setup"));

    const auto previous = nlohmann::json::parse(ReadFile(backup()));
    EXPECT_EQ(previous, nlohmann::json::parse(R"({"coins": 10, "language": "German"})"));
}

// Where the crash comes, and whether the save was written behind.
class PreferenceStoreInterruptedFlush
    : public PreferenceStoreFolder,
      public ::testing::WithParamInterface<std::tuple<PreferenceStore::FlushInterruption, bool>> {
protected:
    PreferenceStore::FlushInterruption interruption() const { return std::get<0>(GetParam()); }
    // A save that the crash stops: false, whether told by Save or by the writer.
    bool SaveUntilTheCrash(PreferenceStore& store) const {
        store.SetWriteBehind(std::get<1>(GetParam()));
        store.interruptFlushForTests = interruption();
        return store.Save() && store.WaitForWrites();
    }
};

TEST_P(PreferenceStoreInterruptedFlush, LosesNothingThatWasSaved) {
    SaveOldState();
    {
        PreferenceStore store(folder.path());
        store.SetString("language", "Japanese");
        store.SetInt("coins", 250);
        store.SetBool("setup", true);
        EXPECT_FALSE(SaveUntilTheCrash(store));
        // The process dies here: the store is never saved again.
    }
    const bool newStateWasComplete =
        interruption() == PreferenceStore::FlushInterruption::AfterBackup;
    const PreferenceStore reopened(folder.path());
    if (newStateWasComplete) {
        EXPECT_EQ(reopened.GetString("language"), "Japanese");
        EXPECT_EQ(reopened.GetInt("coins"), 250);
        EXPECT_TRUE(reopened.GetBool("setup"));
    } else {
        ExpectOldState(reopened);
    }
    EXPECT_TRUE(CorruptCopies(folder.path()).empty());
}

TEST_P(PreferenceStoreInterruptedFlush, TheRecoveredStateSurvivesASecondCrash) {
    SaveOldState();
    {
        PreferenceStore store(folder.path());
        store.SetInt("coins", 250);
        SaveUntilTheCrash(store);
    }
    const int recovered = PreferenceStore(folder.path()).GetInt("coins");
    // The next flush dies while writing its temporary file.
    WriteFile(temporary(), "{\"coins\": 3");
    const PreferenceStore reopened(folder.path());
    EXPECT_EQ(reopened.GetInt("coins"), recovered);
    EXPECT_EQ(reopened.GetString("language"), "German");
}

INSTANTIATE_TEST_SUITE_P(
    , PreferenceStoreInterruptedFlush,
    ::testing::Combine(::testing::Values(PreferenceStore::FlushInterruption::AfterTemporary,
                                         PreferenceStore::FlushInterruption::AfterBackup),
                       ::testing::Bool()),
    [](const auto& param) {
        const bool afterTemporary =
            std::get<0>(param.param) == PreferenceStore::FlushInterruption::AfterTemporary;
        return std::string(afterTemporary ? "AfterTemporary" : "AfterBackup") +
               (std::get<1>(param.param) ? "WrittenBehind" : "");
    });

// The long texts of a store written behind have their lines made by the writer: the file is
// byte for byte the one written at once.
TEST_F(PreferenceStoreFolder, AFileWrittenBehindIsTheTextWrittenAtOnce) {
    const TemporaryFolder atOnce;
    auto fill = [](PreferenceStore& store) {
        nlohmann::json nested = {{"gameState", {{"cards", std::string(6000, 'c')}}},
                                 {"quote", "\"\\\n\t\x01"}};
        store.SetString("persistenData", nlohmann::json({{"inner", nested.dump()}}).dump());
        store.SetString("short", "a \"short\" text");
        store.SetString("long but not ASCII", std::string(5000, 'x') + "\xc3\xa9");
        store.SetInt("coins", 7);
    };
    PreferenceStore behind(folder.path());
    behind.SetWriteBehind(true);
    fill(behind);
    ASSERT_TRUE(behind.Save());
    ASSERT_TRUE(behind.WaitForWrites());
    PreferenceStore direct(atOnce.path());
    fill(direct);
    ASSERT_TRUE(direct.Save());
    EXPECT_EQ(ReadFile(file()), ReadFile(atOnce.path() / "preferences.json"));
    EXPECT_EQ(PreferenceStore(folder.path()).GetString("persistenData"),
              direct.GetString("persistenData"));
}

// A text given in segments (the progress entry: its punctuation and the JSON texts it nests) is
// the same value as the text given whole: read back the same, and written byte for byte as
// nlohmann writes the store's object, at once or behind, after a segment changed and after none.
class PreferenceStoreSegmentedText : public PreferenceStoreFolder,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(PreferenceStoreSegmentedText, IsWrittenAndReadAsTheTextGivenWhole) {
    using platform::SegmentedText;
    using platform::TextSegment;
    const auto record = std::make_shared<const TextSegment>(
        nlohmann::json({{"cards", std::string(5000, 'c')}, {"name", "Zo\u00eb \"K\"\n"}}).dump());
    auto entry = [&record](const std::string& score) {
        SegmentedText segments;
        segments.Append("{\"copy\":\"");
        segments.Append(record, 1);
        segments.Append("\",\"record\":\"");
        segments.Append(record, 1);
        segments.Append("\",\"score\":\"");
        segments.Append(std::make_shared<const TextSegment>(score), 1);
        segments.Append("\"}");
        return segments;
    };
    PreferenceStore store(folder.path());
    store.SetWriteBehind(GetParam());
    store.SetInt("coins", 3);
    for (const std::string score : {"1", "\"twelve\"", "\"twelve\""}) {
        SCOPED_TRACE(score);
        SegmentedText segments = entry(score);
        const std::string whole = segments.Text();
        EXPECT_EQ(nlohmann::json::parse(whole)["score"], score);
        store.SetString("persistenData", std::move(segments));
        EXPECT_EQ(store.GetString("persistenData"), whole);
        EXPECT_EQ(store.GetJsonText("persistenData"), nlohmann::json(whole).dump());
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(store.WaitForWrites());
        const std::string text = ReadFile(file());
        EXPECT_EQ(text, nlohmann::json::parse(text).dump(2) + "\n");
        const PreferenceStore reopened(folder.path());
        EXPECT_EQ(reopened.GetString("persistenData"), whole);
        EXPECT_EQ(reopened.GetInt("coins"), 3);
    }
}

TEST_P(PreferenceStoreSegmentedText, ASegmentThatIsNotUtf8IsWrittenWithReplacementsAndAWarning) {
    PreferenceStore store(folder.path());
    store.SetWriteBehind(GetParam());
    platform::SegmentedText segments;
    segments.Append("bad ");
    segments.Append(std::make_shared<const platform::TextSegment>("\xff byte"), 0);
    store.SetString("text", std::move(segments));
    LogCapture log;
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_EQ(PreferenceStore(folder.path()).GetString("text"), "bad \xef\xbf\xbd byte");
}

// The file is written from the segments' kept forms, more of them than the system takes in one
// call, and ends with the text's own tail: byte for byte the text given whole.
TEST_P(PreferenceStoreSegmentedText, OfThousandsOfSegmentsIsWrittenWhole) {
    using platform::TextSegment;
    platform::SegmentedText segments;
    segments.Append("[");
    for (int i = 0; i < 3000; ++i) {
        segments.Append(std::make_shared<const TextSegment>(i % 7 == 0 ? "" : std::to_string(i)),
                        i % 3);
        segments.Append(i % 2 == 0 ? "," : ";\"");
    }
    segments.Append("]\n");
    const std::string whole = segments.Text();
    PreferenceStore store(folder.path());
    store.SetWriteBehind(GetParam());
    store.SetString("persistenData", std::move(segments));
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.WaitForWrites());
    const std::string text = ReadFile(file());
    EXPECT_EQ(text, nlohmann::json::parse(text).dump(2) + "\n");
    EXPECT_EQ(PreferenceStore(folder.path()).GetString("persistenData"), whole);
}

INSTANTIATE_TEST_SUITE_P(, PreferenceStoreSegmentedText, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Behind" : "AtOnce"; });

// Whether a save's text is longer or
// shorter than the one there, the file is exactly its text and the copy exactly the save before.
TEST_F(PreferenceStoreFolder, EachSaveLeavesItsTextAloneAndTheSaveBeforeAsTheCopy) {
    PreferenceStore store(folder.path());
    std::string before;
    for (const std::size_t length : {3000u, 9000u, 10u, 20000u, 5000u, 4999u, 0u}) {
        SCOPED_TRACE(length);
        store.SetString("text", std::string(length, 'x'));
        ASSERT_TRUE(store.Save());
        const std::string text = ReadFile(file());
        EXPECT_EQ(nlohmann::json::parse(text),
                  nlohmann::json({{"text", std::string(length, 'x')}}));
        EXPECT_EQ(text, nlohmann::json::parse(text).dump(2) + "\n");
        if (!before.empty()) {
            EXPECT_EQ(ReadFile(backup()), before);
        }
        EXPECT_FALSE(fs::exists(temporary()));
        before = text;
    }
}

// A game saving faster than the disk syncs: each save waits for the one being written, the
// ones overtaken while waiting are dropped, and the newest is what the folder holds.
TEST_F(PreferenceStoreFolder, SavesWrittenBehindEndWithTheNewestOnDisk) {
    {
        PreferenceStore store(folder.path());
        store.SetWriteBehind(true);
        EXPECT_TRUE(store.writesBehind());
        for (int coins = 1; coins <= 40; ++coins) {
            store.SetInt("coins", coins);
            store.SetString("text", std::string(static_cast<std::size_t>(coins) * 100, 'x'));
            EXPECT_TRUE(store.Save());
        }
        EXPECT_TRUE(store.WaitForWrites());
        EXPECT_EQ(PreferenceStore(folder.path()).GetInt("coins"), 40);
        store.SetInt("coins", 41);
        EXPECT_TRUE(store.Save());
        // The store going waits for its writer.
    }
    const PreferenceStore reopened(folder.path());
    EXPECT_EQ(reopened.GetInt("coins"), 41);
    EXPECT_EQ(reopened.GetString("text").size(), 4000u);
    EXPECT_FALSE(fs::exists(temporary()));
    EXPECT_TRUE(CorruptCopies(folder.path()).empty());
}

TEST_F(PreferenceStoreFolder, AnIncompleteTemporaryBesideTheFileIsIgnored) {
    SaveOldState();
    WriteFile(temporary(), "{\"language\": \"Ru");
    ExpectOldState(PreferenceStore(folder.path()));
}

TEST_F(PreferenceStoreFolder, AnIncompleteTemporaryWithoutTheFileFallsBackToTheCopy) {
    SaveOldState();
    fs::rename(file(), backup());
    WriteFile(temporary(), "{\"language\": \"Ru");
    ExpectOldState(PreferenceStore(folder.path()));
}

class PreferenceStoreCorruptFile : public PreferenceStoreFolder,
                                   public ::testing::WithParamInterface<std::string> {};

TEST_P(PreferenceStoreCorruptFile, IsSetAsideLoggedAndReplacedByTheLastGoodCopy) {
    SaveOldState();
    WriteFile(file(), GetParam());

    LogCapture log;
    PreferenceStore store(folder.path());
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    ExpectOldState(store);

    const auto aside = CorruptCopies(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), GetParam());

    // Saving again never touches the file that was set aside.
    store.SetBool("setup", true);
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(CorruptCopies(folder.path()).size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), GetParam());
    EXPECT_TRUE(PreferenceStore(folder.path()).GetBool("setup"));
}

TEST_P(PreferenceStoreCorruptFile, WithoutACopyTheStoreStartsEmpty) {
    WriteFile(file(), GetParam());
    LogCapture log;
    const PreferenceStore store(folder.path());
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_FALSE(store.HasKey("language"));
    ASSERT_EQ(CorruptCopies(folder.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, PreferenceStoreCorruptFile,
                         ::testing::Values("", "{\"language\": \"Germ", "[1, 2]", "null", "42",
                                           std::string("\xff\xfe\0\x01", 4), "{\"a\": 1} trailing",
                                           // Too large for a double.
                                           "{\"f\": 1e400}",
                                           "{\"list\": " + std::string(100000, '[') +
                                               std::string(100000, ']') + "}"));

TEST_F(PreferenceStoreFolder, EachCorruptFileIsKeptUnderItsOwnName) {
    SaveOldState();
    for (const char* garbage : {"first garbage", "second garbage"}) {
        WriteFile(file(), garbage);
        PreferenceStore store(folder.path());
    }
    const auto aside = CorruptCopies(folder.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

// A save that fails on a full disk leaves both good copies: the file holds the last save and
// the backup the one before it, however the save was written.
class PreferenceStoreFullDisk : public PreferenceStoreFolder,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(PreferenceStoreFullDisk, KeepsTheFileAndItsBackup) {
    PreferenceStore store(folder.path());
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("coins", 2);
    ASSERT_TRUE(store.Save());
    const std::string file1 = ReadFile(file());
    const std::string backup1 = ReadFile(backup());

    store.SetWriteBehind(GetParam());
    store.interruptFlushForTests = PreferenceStore::FlushInterruption::TemporaryWriteFails;
    store.SetInt("coins", 3);
    LogCapture log;
    const bool saved = store.Save() && store.WaitForWrites();
    EXPECT_FALSE(saved);
    EXPECT_EQ(store.failedSaves(), 1);
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_EQ(ReadFile(file()), file1);
    EXPECT_EQ(ReadFile(backup()), backup1);
    EXPECT_FALSE(fs::exists(temporary()));

    // The next save point tries again, and succeeds once the disk has room.
    store.interruptFlushForTests = PreferenceStore::FlushInterruption::None;
    EXPECT_TRUE(store.Save() && store.WaitForWrites());
    EXPECT_EQ(PreferenceStore(folder.path()).GetInt("coins"), 3);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(backup()))["coins"], 2);
}

INSTANTIATE_TEST_SUITE_P(, PreferenceStoreFullDisk, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Behind" : "AtOnce"; });

// What stands in the file's place but is not a regular file is never read: a device would be
// read for ever and a pipe would hang start-up. It is set aside and the last good copy used.
struct NotARegularFile {
    std::string label;
    std::function<void(const fs::path& file)> make;
    friend void PrintTo(const NotARegularFile& kind, std::ostream* out) { *out << kind.label; }
};

class PreferenceStoreNotARegularFile : public PreferenceStoreFolder,
                                       public ::testing::WithParamInterface<NotARegularFile> {};

TEST_P(PreferenceStoreNotARegularFile, IsSetAsideAndTheLastGoodCopyUsed) {
    SaveOldState();
    fs::remove(file());
    GetParam().make(file());
    LogCapture log;
    const PreferenceStore store(folder.path());
    ExpectOldState(store);
    EXPECT_TRUE(log.Contains("not a regular file"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
}

INSTANTIATE_TEST_SUITE_P(
    , PreferenceStoreNotARegularFile,
    ::testing::Values(
        NotARegularFile{"LinkToDevZero",
                        [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        NotARegularFile{"Pipe",
                        [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        NotARegularFile{"Folder", [](const fs::path& file) { fs::create_directory(file); }}),
    [](const auto& param) { return param.param.label; });

// A value that cannot be read costs that value: the file's other values are used, and the
// file as it was is kept aside.
TEST_F(PreferenceStoreFolder, AnUnreadableValueCostsItselfOnly) {
    SaveOldState();
    const std::string damaged =
        "{\"language\": \"Japanese\", \"soundVolume\": 1e400, \"deep\": " + std::string(300, '[') +
        std::string(300, ']') + ", \"coins\": 20}";
    WriteFile(file(), damaged);
    LogCapture log;
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.GetString("language"), "Japanese");
    EXPECT_EQ(store.GetInt("coins"), 20);
    EXPECT_FALSE(store.HasKey("soundVolume"));
    EXPECT_FALSE(store.HasKey("deep"));
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    const auto aside = CorruptCopies(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);
}
