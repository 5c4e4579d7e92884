#include "platform/PreferenceStore.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numeric>
#include <span>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "platform/JsonMembers.h"
#include "platform/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::atomic<std::uint64_t> syncs{0};

constexpr std::string_view kReplacedBytes =
    "text that is not UTF-8 was written to the preferences with replacement characters";

std::string ErrnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// The pieces' bytes in all.
std::size_t SizeOf(std::span<const std::string_view> pieces) {
    return std::accumulate(
        pieces.begin(), pieces.end(), std::size_t{0},
        [](std::size_t sum, std::string_view piece) { return sum + piece.size(); });
}

// Writes the pieces one after another where the file stands, handed to the system a batch of
// them at a time straight from where they are kept, so that the file's text is never copied
// into one string.
bool WritePieces(int descriptor, std::span<const std::string_view> pieces, std::string& problem) {
    constexpr std::size_t kMaxVectors = 1024;
    std::vector<iovec> vectors;
    vectors.reserve(std::min(pieces.size(), kMaxVectors));
    std::size_t next = 0;
    // Of pieces[next], the bytes already written.
    std::size_t offset = 0;
    while (next < pieces.size()) {
        vectors.clear();
        for (std::size_t i = next; i < pieces.size() && vectors.size() < kMaxVectors; ++i) {
            const std::string_view piece = i == next ? pieces[i].substr(offset) : pieces[i];
            if (!piece.empty()) {
                vectors.push_back({const_cast<char*>(piece.data()), piece.size()});
            }
        }
        if (vectors.empty()) {
            return true;
        }
        const ssize_t count =
            ::writev(descriptor, vectors.data(), static_cast<int>(vectors.size()));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            problem = ErrnoText();
            return false;
        }
        auto left = static_cast<std::size_t>(count);
        while (next < pieces.size()) {
            const std::size_t rest = pieces[next].size() - offset;
            if (left < rest) {
                offset += left;
                break;
            }
            left -= rest;
            ++next;
            offset = 0;
        }
    }
    return true;
}

// Writes the text (its pieces in order) over the file (made when it is not there), and waits
// until it is on the disk, so that a rename of it never exposes a file whose content is still
// in flight. The file is written over in place and cut to the text's length, not emptied first:
// the disk keeps the blocks it holds, and syncing the data (and the length) of those costs it
// about half of what syncing a new file's blocks does.
bool WriteDurably(const fs::path& path, std::span<const std::string_view> pieces,
                  std::string& problem) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        problem = ErrnoText();
        return false;
    }
    if (!WritePieces(descriptor, pieces, problem)) {
        ::close(descriptor);
        return false;
    }
    if (::ftruncate(descriptor, static_cast<off_t>(SizeOf(pieces))) != 0) {
        problem = ErrnoText();
        ::close(descriptor);
        return false;
    }
    syncs.fetch_add(1, std::memory_order_relaxed);
    if (::fdatasync(descriptor) != 0) {
        problem = ErrnoText();
        ::close(descriptor);
        return false;
    }
    if (::close(descriptor) != 0) {
        problem = ErrnoText();
        return false;
    }
    return true;
}

// The first half of the pieces' bytes, for a write that a full disk stops half way.
std::vector<std::string_view> FirstHalf(std::span<const std::string_view> pieces) {
    std::size_t left = SizeOf(pieces) / 2;
    std::vector<std::string_view> half;
    for (const std::string_view piece : pieces) {
        if (left == 0) {
            break;
        }
        half.push_back(piece.substr(0, left));
        left -= half.back().size();
    }
    return half;
}

// Makes the renames in the folder durable; the problem, or nothing. Some file systems cannot
// sync a folder (EINVAL); there is nothing more to do on those.
std::string SyncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return fmt::format("cannot open the folder {} to sync it: {}", folder.string(),
                           ErrnoText());
    }
    std::string problem;
    syncs.fetch_add(1, std::memory_order_relaxed);
    if (::fsync(descriptor) != 0 && errno != EINVAL) {
        problem = fmt::format("cannot sync the folder {}: {}", folder.string(), ErrnoText());
    }
    ::close(descriptor);
    return problem;
}

// What one replacement of the file came to: not done (an error, or a crash played by a
// test, which has none), and a warning that did not stop it.
struct WriteOutcome {
    bool done = true;
    std::string error;
    std::string warning;
};

// Replaces the file with the text: the temporary (the backup that the file is to replace,
// renamed) is written and synced, the file becomes the backup, the temporary becomes the file.
// Touches nothing but the disk, so that the store's writer can run it on its own thread.
WriteOutcome ReplaceFile(const fs::path& folder, std::span<const std::string_view> text,
                         PreferenceStore::FlushInterruption interruption) {
    using FlushInterruption = PreferenceStore::FlushInterruption;
    const fs::path file = folder / PreferenceStore::fileName;
    const fs::path temporary = WithSuffix(file, ".tmp");
    const fs::path backup = WithSuffix(file, ".bak");
    WriteOutcome outcome;
    auto fail = [&outcome](std::string error) {
        outcome.done = false;
        outcome.error = std::move(error);
        return outcome;
    };
    std::error_code error;
    fs::create_directories(folder, error);
    std::string problem;
    // A save that fails leaves no partial temporary file behind (a full disk would otherwise
    // keep it there).
    const auto removeTemporary = [&temporary] {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    };
    // Renames of a file that was already there need no sync of the folder: whichever of them
    // a crash keeps, the folder holds a complete copy that Open finds (the file, the
    // temporary or the backup). A new file is made durable in the folder once.
    const bool isNewFile = !fs::exists(file, error);
    // The temporary is a file of its own: until the renames below, both the file and its
    // backup stay whole, so a save that fails (a full disk) leaves the two good copies there.
    if (interruption == FlushInterruption::TemporaryWriteFails) {
        WriteDurably(temporary, FirstHalf(text), problem);
        problem = "No space left on device";
    }
    if (interruption == FlushInterruption::TemporaryWriteFails ||
        !WriteDurably(temporary, text, problem)) {
        removeTemporary();
        return fail(
            fmt::format("the preferences cannot be saved to {}: {}", temporary.string(), problem));
    }
    if (interruption == FlushInterruption::AfterTemporary) {
        return fail({});
    }
    if (!isNewFile) {
        fs::rename(file, backup, error);
        if (error) {
            removeTemporary();
            return fail(
                fmt::format("the preferences cannot be saved: {} cannot become the backup: {}",
                            file.string(), error.message()));
        }
    }
    if (interruption == FlushInterruption::AfterBackup) {
        return fail({});
    }
    fs::rename(temporary, file, error);
    if (error) {
        std::string reason =
            fmt::format("the preferences cannot be saved: {} cannot replace {}: {}",
                        temporary.string(), file.string(), error.message());
        removeTemporary();
        return fail(std::move(reason));
    }
    if (isNewFile) {
        outcome.warning = SyncFolder(folder);
    }
    return outcome;
}

// Logs what the replacement came to; whether it was done. A crash that a test plays has no
// error: only a save the disk refused counts as failed.
bool Report(const WriteOutcome& outcome, int& failedSaves) {
    if (!outcome.error.empty()) {
        Log::Error("{}", outcome.error);
        ++failedSaves;
    }
    if (!outcome.warning.empty()) {
        Log::Warning("{}", outcome.warning);
    }
    return outcome.done;
}

// A name beside the file that no other file has, stamped with the time it was set aside.
fs::path CorruptName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const fs::path base = WithSuffix(file, std::string(".corrupt-") + stamp);
    fs::path candidate = base;
    std::error_code error;
    for (int attempt = 1; fs::exists(candidate, error); ++attempt) {
        candidate = WithSuffix(base, "-" + std::to_string(attempt));
    }
    return candidate;
}

// The members of the object in the text that can be read, when the text as a whole cannot
// (a number out of range or nesting past the limit in one value): one damaged value costs that
// value, not the file. Nothing when the object itself is broken or no member can be read;
// problem then keeps what was wrong with the whole text.
std::optional<nlohmann::json> SalvagedMembers(std::string_view text, std::string& problem) {
    std::vector<std::string> dropped;
    auto salvaged = ReadableMembers(text, dropped, 0);
    if (!salvaged || salvaged->empty()) {
        return std::nullopt;
    }
    std::string keys;
    for (const std::string& key : dropped) {
        keys += (keys.empty() ? "" : ", ") + key;
    }
    problem = "left out " + keys;
    return salvaged;
}

}  // namespace

// The thread that writes the saves handed to it, newest first and one at a time. It touches
// only the disk and its own fields; the store logs what it reports.
class PreferenceStore::Writer {
public:
    Writer() : thread([this] { Run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }

    void Hand(std::filesystem::path folder, std::vector<Line> lines,
              FlushInterruption interruption) {
        {
            std::lock_guard lock(mutex);
            waiting = Job{std::move(folder), std::move(lines), interruption};
        }
        changed.notify_all();
    }

    // Waits until nothing is waiting or being written; what went wrong since the last call.
    std::vector<WriteOutcome> Drain() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !waiting && !writing; });
        return std::exchange(outcomes, {});
    }

    // What went wrong since the last call, without waiting.
    std::vector<WriteOutcome> Outcomes() {
        std::lock_guard lock(mutex);
        return std::exchange(outcomes, {});
    }

private:
    struct Job {
        std::filesystem::path folder;
        std::vector<Line> lines;
        FlushInterruption interruption = FlushInterruption::None;
    };

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return waiting.has_value() || stopping; });
            if (!waiting) {
                return;
            }
            Job job = std::move(*waiting);
            waiting.reset();
            writing = true;
            lock.unlock();
            const bool utf8 = FilePieces(job.lines, pieces, tails);
            WriteOutcome outcome = ReplaceFile(job.folder, pieces, job.interruption);
            if (!utf8) {
                outcome.warning +=
                    std::string(outcome.warning.empty() ? "" : "; ") + std::string(kReplacedBytes);
            }
            lock.lock();
            writing = false;
            if (!outcome.done || !outcome.warning.empty()) {
                outcomes.push_back(std::move(outcome));
            }
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Job> waiting;
    bool writing = false;
    bool stopping = false;
    std::vector<WriteOutcome> outcomes;
    // The file's text in pieces, their room kept from one save to the next.
    std::vector<std::string_view> pieces;
    std::vector<std::string> tails;
    // Last: it starts once the fields above are made.
    std::thread thread;
};

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) {
    Open(folder);
}

PreferenceStore::PreferenceStore(const PreferenceStore& other)
    : interruptFlushForTests(other.interruptFlushForTests),
      values(other.values),
      writtenText(other.writtenText),
      storeFolder(other.storeFolder) {}

PreferenceStore& PreferenceStore::operator=(const PreferenceStore& other) {
    if (this != &other) {
        interruptFlushForTests = other.interruptFlushForTests;
        values = other.values;
        writtenText = other.writtenText;
        storeFolder = other.storeFolder;
    }
    return *this;
}

PreferenceStore::~PreferenceStore() {
    SetWriteBehind(false);
}

void PreferenceStore::SetWriteBehind(bool behind) {
    if (behind && !writer) {
        writer = std::make_unique<Writer>();
    } else if (!behind && writer) {
        WaitForWrites();
        writer.reset();
    }
}

bool PreferenceStore::WaitForWrites() {
    if (!writer) {
        return true;
    }
    bool ok = true;
    for (const WriteOutcome& outcome : writer->Drain()) {
        ok = Report(outcome, failedSaveCount) && ok;
    }
    return ok;
}

bool PreferenceStore::ReportWriterProblems() {
    bool ok = true;
    for (const WriteOutcome& outcome : writer->Outcomes()) {
        ok = Report(outcome, failedSaveCount) && ok;
    }
    return ok;
}

bool PreferenceStore::CheckWrites() {
    return !writer || ReportWriterProblems();
}

std::uint64_t PreferenceStore::SyncCount() {
    return syncs.load(std::memory_order_relaxed);
}

PreferenceStore& PreferenceStore::Get() {
    static PreferenceStore store;
    return store;
}

fs::path PreferenceStore::filePath() const {
    return storeFolder / fileName;
}

fs::path PreferenceStore::temporaryPath() const {
    return WithSuffix(filePath(), ".tmp");
}

fs::path PreferenceStore::backupPath() const {
    return WithSuffix(filePath(), ".bak");
}

bool PreferenceStore::LoadFrom(const fs::path& path, std::string& problem) {
    const auto text = ReadTextFile(path, problem);
    if (!text) {
        return false;
    }
    auto json = TryParseJson(*text, problem);
    if (!json) {
        json = SalvagedMembers(*text, problem);
        if (!json) {
            return false;
        }
        // The file as it was is kept beside it before anything is saved over it.
        const fs::path aside = CorruptName(path);
        std::error_code error;
        fs::copy_file(path, aside, error);
        Log::Error(
            "some preferences in {} cannot be read ({}); the rest is used and the file is "
            "kept as {}",
            path.string(), problem,
            error ? "nowhere: " + error.message() : aside.filename().string());
    }
    if (!json->is_object()) {
        problem = "it does not hold an object of keys";
        return false;
    }
    Values loaded;
    std::vector<std::string> others;
    for (auto& [key, value] : json->items()) {
        if (value.is_boolean()) {
            loaded.emplace(key, value.get<bool>());
            continue;
        }
        if (value.is_number_integer()) {
            if (auto number = JsonIntegerIn<int>(value)) {
                loaded.emplace(key, *number);
                continue;
            }
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            if (std::isfinite(number) && std::fabs(number) <= FLT_MAX) {
                loaded.emplace(key, static_cast<float>(number));
                continue;
            }
        } else if (value.is_string()) {
            loaded.emplace(key, value.get<std::string>());
            continue;
        }
        others.push_back(key);
        loaded.emplace(key, OtherValue{std::make_shared<const nlohmann::json>(std::move(value))});
    }
    if (!others.empty()) {
        std::string keys;
        for (const auto& key : others) {
            keys += (keys.empty() ? "" : ", ") + key;
        }
        Log::Warning(
            "preferences in {} that are not texts, integers, floats or flags read as their "
            "defaults and are kept as they are: {}",
            path.string(), keys);
    }
    values = std::move(loaded);
    writtenText.clear();
    return true;
}

void PreferenceStore::Open(const fs::path& folder) {
    // A save still being written goes to disk before the folder is read.
    WaitForWrites();
    values.clear();
    writtenText.clear();
    storeFolder = folder;
    const fs::path file = filePath();
    const fs::path temporary = temporaryPath();
    const fs::path backup = backupPath();
    std::error_code error;
    std::string problem;

    if (fs::exists(file, error)) {
        if (LoadFrom(file, problem)) {
            return;
        }
        const fs::path aside = CorruptName(file);
        fs::rename(file, aside, error);
        if (error) {
            Log::Error("the preferences in {} cannot be read ({}) nor set aside ({})",
                       file.string(), problem, error.message());
        } else {
            Log::Error("the preferences in {} cannot be read ({}); the file is kept as {}",
                       file.string(), problem, aside.filename().string());
        }
    }

    // Without a readable file, a temporary that parses is the newest complete content: a
    // flush stopped after syncing it. It becomes the file at once, since the next flush
    // starts by overwriting the temporary.
    if (fs::exists(temporary, error)) {
        if (LoadFrom(temporary, problem)) {
            fs::rename(temporary, file, error);
            if (error) {
                Log::Warning(
                    "the preferences were recovered from an interrupted save, but {} "
                    "cannot become {}: {}",
                    temporary.string(), file.string(), error.message());
            } else {
                if (const std::string unsynced = SyncFolder(storeFolder); !unsynced.empty()) {
                    Log::Warning("{}", unsynced);
                }
                Log::Warning("the preferences were recovered from an interrupted save");
            }
            return;
        }
        Log::Message("the incomplete temporary file of an interrupted save was ignored");
    }

    if (fs::exists(backup, error)) {
        if (LoadFrom(backup, problem)) {
            Log::Warning("the preferences were read from the last good copy {}",
                         backup.filename().string());
            return;
        }
        Log::Error("the last good copy of the preferences {} cannot be read either ({})",
                   backup.string(), problem);
    }
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values.find(key);
    if (found != values.end()) {
        if (const auto* text = std::get_if<std::string>(&found->second)) {
            return *text;
        }
        if (const auto* segments = std::get_if<SegmentedText>(&found->second)) {
            return segments->Text();
        }
    }
    return std::string(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values.find(key);
    if (found != values.end()) {
        if (const auto* number = std::get_if<int>(&found->second)) {
            return *number;
        }
    }
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = values.find(key);
    if (found != values.end()) {
        if (const auto* number = std::get_if<float>(&found->second)) {
            return *number;
        }
        if (const auto* integer = std::get_if<int>(&found->second)) {
            return static_cast<float>(*integer);
        }
    }
    return defaultValue;
}

bool PreferenceStore::GetBool(std::string_view key, bool defaultValue) const {
    const auto found = values.find(key);
    if (found != values.end()) {
        if (const auto* flag = std::get_if<bool>(&found->second)) {
            return *flag;
        }
    }
    return defaultValue;
}

void PreferenceStore::SetValue(std::string_view key, Value value) {
    const auto found = values.find(key);
    // A text in segments over another keeps its written line: the key and a quotation mark.
    const bool sameLine = found != values.end() &&
                          std::holds_alternative<SegmentedText>(found->second) &&
                          std::holds_alternative<SegmentedText>(value);
    if (const auto written = writtenText.find(key); written != writtenText.end() && !sameLine) {
        writtenText.erase(written);
    }
    if (found != values.end()) {
        found->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (value.size() >= kTextKeptInASegment) {
        SegmentedText segments;
        segments.Append(std::make_shared<const TextSegment>(std::string(value)), 0);
        SetValue(key, std::move(segments));
        return;
    }
    SetValue(key, std::string(value));
}

void PreferenceStore::SetString(std::string_view key, SegmentedText value) {
    SetValue(key, std::move(value));
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    SetValue(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("the preference {} was not set: {} is not a finite number", key, value);
        return;
    }
    SetValue(key, value);
}

void PreferenceStore::SetBool(std::string_view key, bool value) {
    SetValue(key, value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

std::optional<std::string> PreferenceStore::GetJsonText(std::string_view key) const {
    const auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    return std::visit(
        [](const auto& stored) {
            using Stored = std::decay_t<decltype(stored)>;
            if constexpr (std::is_same_v<Stored, OtherValue>) {
                return DumpJson(*stored.json);
            } else if constexpr (std::is_same_v<Stored, SegmentedText>) {
                return DumpJson(nlohmann::json(stored.Text()));
            } else {
                return DumpJson(nlohmann::json(stored));
            }
        },
        found->second);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = values.find(key);
    if (found != values.end()) {
        values.erase(found);
    }
    if (const auto written = writtenText.find(key); written != writtenText.end()) {
        writtenText.erase(written);
    }
}

void PreferenceStore::DeleteAll() {
    values.clear();
    writtenText.clear();
}

bool PreferenceStore::Save() {
    if (storeFolder.empty()) {
        Log::Error("the preferences cannot be saved: no data folder was opened");
        return false;
    }
    // Each value's lines are kept until it changes; a text in segments has its own escaped
    // segments kept, and its line is made by the writer when writing behind.
    std::vector<Line> lines;
    lines.reserve(values.size());
    for (const auto& [key, value] : values) {
        auto written = writtenText.find(key);
        if (written == writtenText.end()) {
            written = writtenText.emplace(key, WrittenText(key, value)).first;
        }
        const auto* segments = std::get_if<SegmentedText>(&value);
        lines.push_back({written->second, segments ? std::optional(*segments) : std::nullopt});
    }

    if (writer) {
        const bool earlierOnesWritten = ReportWriterProblems();
        writer->Hand(storeFolder, std::move(lines), interruptFlushForTests);
        return earlierOnesWritten;
    }
    if (!FilePieces(lines, filePieces, fileTails)) {
        Log::Warning("{}", kReplacedBytes);
    }
    const bool saved =
        Report(ReplaceFile(storeFolder, filePieces, interruptFlushForTests), failedSaveCount);
    // The pieces point into the lines, which go now.
    filePieces.clear();
    return saved;
}

bool PreferenceStore::FilePieces(const std::vector<Line>& lines,
                                 std::vector<std::string_view>& pieces,
                                 std::vector<std::string>& tails) {
    // The store's object as nlohmann writes it with an indent of two, one line a value (arrays
    // and objects over several). Each line's pieces are its kept texts, not copies of them.
    pieces.clear();
    // Made before any piece points into them, so that none moves.
    if (tails.size() < lines.size()) {
        tails.resize(lines.size());
    }
    pieces.push_back("{");
    bool first = true;
    bool utf8 = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        pieces.push_back(first ? "\n" : ",\n");
        pieces.push_back(line.written);
        if (line.segments) {
            utf8 = line.segments->AppendPieces(pieces, tails[i], 1) && utf8;
            pieces.push_back("\"");
        }
        first = false;
    }
    pieces.push_back(lines.empty() ? "}\n" : "\n}\n");
    return utf8;
}

std::string PreferenceStore::WrittenText(const std::string& key, const Value& value) {
    if (const auto* other = std::get_if<OtherValue>(&value)) {
        // Nested values take nlohmann's own indentation, inside the store's object.
        const std::string object = DumpJson(nlohmann::json::object({{key, *other->json}}), 2);
        // "{\n" + the value's lines + "\n}"
        return object.substr(2, object.size() - 4);
    }
    std::string text = "  " + DumpJson(nlohmann::json(key)) + ": ";
    std::visit(
        [&text](const auto& stored) {
            using Stored = std::decay_t<decltype(stored)>;
            if constexpr (std::is_same_v<Stored, SegmentedText>) {
                text += '"';
            } else if constexpr (!std::is_same_v<Stored, OtherValue>) {
                text += DumpJson(nlohmann::json(stored));
            }
        },
        value);
    return text;
}

}  // namespace platform
