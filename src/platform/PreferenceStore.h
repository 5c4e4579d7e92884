#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/SegmentedText.h"

namespace platform {

// The player's key-value store of texts, integers, floats and flags, kept in one JSON file in
// the data folder. Changes stay in memory until Save, which replaces the file in a way that
// a crash at any moment leaves the last saved content readable.
class PreferenceStore {
public:
    // Where Save stops when a test plays a crash in the middle of a flush.
    enum class FlushInterruption {
        None,
        // The temporary file is written and synced; nothing is renamed after it.
        AfterTemporary,
        // The current file has become the backup; the temporary is not renamed yet.
        AfterBackup,
        // Not a crash: the temporary's write fails half way, as on a full disk.
        TemporaryWriteFails,
    };

    static constexpr std::string_view fileName = "preferences.json";

    // An empty store kept nowhere until Open.
    PreferenceStore();
    explicit PreferenceStore(const std::filesystem::path& folder);
    // Waits for a save handed to the writer (see SetWriteBehind).
    ~PreferenceStore();
    // A copy holds the values and the folder, and writes without a writer of its own.
    PreferenceStore(const PreferenceStore& other);
    PreferenceStore& operator=(const PreferenceStore& other);

    // The store of the program, opened by the App on the player's data folder.
    static PreferenceStore& Get();

    // Reads the store kept in the folder, dropping whatever this store held. A file that
    // cannot be read is set aside (never deleted), and the last good copy is used instead.
    void Open(const std::filesystem::path& folder);

    // A value stored under another type reads as the default, except that a float may be
    // read from an integer. A value in the file that is none of the four (an array, an object,
    // a number out of range) reads as the default too, and is written back as it was.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;

    void SetString(std::string_view key, std::string_view value);
    // The text of the segments, whose escaped forms are kept with them: a long text that changed
    // in some segments is written without escaping the others again. Segments hold whole UTF-8
    // characters.
    void SetString(std::string_view key, SegmentedText value);
    void SetInt(std::string_view key, int value);
    // A value that is not finite cannot be written to the file and is refused (logged).
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value);

    bool HasKey(std::string_view key) const;
    // The value as JSON text, whatever its type; nothing when the key is not there.
    std::optional<std::string> GetJsonText(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to disk; false (logged) when it could not, and then the last saved
    // content stays readable and no temporary file is left behind. Behind (SetWriteBehind), the
    // file's text is made and written by the writer; false then tells of an earlier
    // written-behind save that failed (logged here).
    bool Save();

    // With writing behind, Save hands the file's text to a thread of the store's own, which
    // replaces the file the same crash-safe way while the game goes on: the disk's waits leave
    // the frame. A save handed over while another is being written waits for it; one that is
    // still waiting when a newer one comes is dropped for the newer. Turning it off waits.
    void SetWriteBehind(bool behind);
    bool writesBehind() const { return writer != nullptr; }
    // Waits until every save handed over is on the disk; false (logged) when one could not be
    // written. Without writing behind there is nothing to wait for.
    bool WaitForWrites();

    // Without waiting, logs what the writer could not write since the last look; false when a
    // save failed. Without writing behind there is nothing to look at.
    bool CheckWrites();
    // How many saves have failed since the store was made (full disk, no access): a player
    // who is told once per failure knows that progress is not on the disk yet.
    int failedSaves() const { return failedSaveCount; }

    // How many times the stores have asked the disk to sync a file or a folder since the
    // program started: what a save costs beyond its writes.
    static std::uint64_t SyncCount();

    const std::filesystem::path& folder() const { return storeFolder; }
    std::filesystem::path filePath() const;
    std::filesystem::path temporaryPath() const;
    std::filesystem::path backupPath() const;

    FlushInterruption interruptFlushForTests = FlushInterruption::None;

private:
    // A value of the file that the store cannot hand out, kept to be written back (never
    // changed, so copies of the store share it).
    struct OtherValue {
        std::shared_ptr<const nlohmann::json> json;
    };
    using Value = std::variant<bool, int, float, std::string, OtherValue, SegmentedText>;
    using Values = std::map<std::string, Value, std::less<>>;

    class Writer;

    bool LoadFrom(const std::filesystem::path& path, std::string& problem);
    // Logs what the writer could not write since the last call; false when it failed.
    bool ReportWriterProblems();
    void SetValue(std::string_view key, Value value);
    // The value's lines in the file: "  \"key\": value"; for a text in segments, the line up to
    // the text.
    static std::string WrittenText(const std::string& key, const Value& value);
    // One value's part of the file: its written lines, then, for a text in segments, the text
    // (made by the writer when writing behind) and its closing quotation mark.
    struct Line {
        std::string written;
        std::optional<SegmentedText> segments;
    };
    // The file's text as pieces, views of the lines' texts and of tails (the lines' own
    // escaped ends), written one after another; false when a segment had bytes that are not
    // UTF-8 to replace. Logs nothing, so that the writer may run it.
    static bool FilePieces(const std::vector<Line>& lines, std::vector<std::string_view>& pieces,
                           std::vector<std::string>& tails);
    // Texts from this length on are kept in one segment, escaped once until they change.
    static constexpr std::size_t kTextKeptInASegment = 4096;

    Values values;
    // The written lines of each value, until it changes.
    std::map<std::string, std::string, std::less<>> writtenText;
    std::filesystem::path storeFolder;
    std::unique_ptr<Writer> writer;
    // The pieces of the file's text of a save written here, their room kept from one save to
    // the next.
    std::vector<std::string_view> filePieces;
    std::vector<std::string> fileTails;
    int failedSaveCount = 0;
};

}  // namespace platform
