#include "WeeklyServer.h"

#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>

namespace weekly_server {

namespace {

// Handle completes this prefix by plain concatenation and compares paths exactly, so the slash at
// its end counts.
constexpr const char* kWeekly = "/Tarnwick/WeeklyTavernWendl/fixed/";
// Both results travel as the text of an ordinary reply: a kFail does not become an HTTP error
// status.
constexpr const char* kOk = "RESULT_OK";
constexpr const char* kFail = "RESULT_FAIL";
// Longer fields are refused: nothing the game sends comes near.
constexpr std::size_t kMaxField = 256 * 1024;
// Counted over the raw body while it is read, escapes included; kMaxField is compared with a value
// after decoding.
constexpr std::size_t kMaxBody = 4 * 1024 * 1024;

using Fields = std::vector<std::pair<std::string, std::string>>;

// The first field of that name wins when it was sent twice. A missing field and an empty one look
// the same to the caller.
std::string Field(const Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// The limit of 18 characters, sign included, keeps std::stoll from overflowing: the largest text
// let through, 999999999999999999, is well below the 64-bit maximum of about 9.22e18. A plus sign,
// a space or a decimal point gives nullopt.
std::optional<long long> Integer(const std::string& text) {
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::size_t start = text[0] == '-' ? 1 : 0;
    // A lone "-" has start equal to its size and is refused here, since std::stoll would throw on
    // it. The lambda takes unsigned char because std::isdigit is undefined for negative values.
    if (start == text.size() || !std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                             [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    return std::stoll(text);
}

// Goes through Integer, so an empty or non-numeric text fails just as "0" and "6" do.
bool IsDay(const std::string& text) {
    const auto day = Integer(text);
    return day && *day >= 1 && *day <= 5;
}

// Returns -1 for a character that is no hex digit, which lets Decode tell a real escape from a
// stray percent sign.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns "a%20b+c" into "a b c". An escape that is cut short or has no hex digits stays as it was
// sent, so "50%" and "%zz" come out unchanged.
std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // The first digit is the high half: "%2B" gives 2 * 16 + 11 = 43, the plus sign. Bytes
            // beyond ASCII are rebuilt one by one in the same way.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Passes over the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One prepared statement; values are only ever bound, never written into the SQL.
class Statement {
public:
    // SQL that cannot be prepared is reported on stderr and leaves the handle null, which makes
    // Step and Run return false.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "weekly server: %s\n", sqlite3_errmsg(db));
            statement = nullptr;
        }
    }
    // Finalizing a null handle does nothing, so a failed prepare needs no case of its own.
    ~Statement() { sqlite3_finalize(statement); }
    // A copy would finalize the same handle a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite numbers its parameters from 1, so index is raised before use, and the calls must
    // follow the order of the question marks. SQLITE_TRANSIENT makes SQLite take its own copy;
    // callers pass temporaries from Field that are gone before the statement runs.
    Statement& Bind(const std::string& text) {
        sqlite3_bind_text(statement, ++index, text.c_str(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(long long number) {
        sqlite3_bind_int64(statement, ++index, number);
        return *this;
    }
    // True while a row is there to read.
    bool Step() { return statement && sqlite3_step(statement) == SQLITE_ROW; }
    // Runs a statement that returns no rows; false when it failed.
    bool Run() {
        if (!statement) {
            return false;
        }
        const int result = sqlite3_step(statement);
        // A row counts as success too: the statement ran, and its row is left unread.
        return result == SQLITE_DONE || result == SQLITE_ROW;
    }
    // Columns count from 0, unlike the bound parameters. SQLite converts an INTEGER column to text
    // here, and a NULL becomes an empty string.
    std::string Text(int column) {
        const unsigned char* text = sqlite3_column_text(statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* statement = nullptr;
    int index = 0;
};

}  // namespace

// The handlers and the listening thread hold pointers into this object, so it lives behind a
// unique_ptr at a fixed address and must outlast that thread.
struct WeeklyServer::State {
    Options options;
    httplib::Server server;
    std::thread thread;
    // Zero until Bind has tried to take a port; zero or less afterwards means that it failed.
    int port = 0;
    sqlite3* db = nullptr;
    mutable std::mutex mutex;
    // Grows with each request that reaches Handle, until ClearReceived empties it.
    std::vector<ReceivedRequest> received;
    bool refusing = false;
    std::mt19937_64 ids{std::random_device{}()};

    ~State() {
        // SQLite may hand out a handle even when opening fails, so this also releases the one left
        // by a failed Open. Each Statement must be finalized by now, or the close is refused; they
        // are all locals of the methods below.
        if (db) {
            sqlite3_close(db);
        }
    }

    bool Open(std::string& problem) {
        if (sqlite3_open(options.databasePath.c_str(), &db) != SQLITE_OK) {
            problem = "cannot open " + options.databasePath + ": " + sqlite3_errmsg(db);
            return false;
        }
        // The ON CONFLICT clauses below name exactly these primary keys, and SQLite rejects a
        // clause without a matching unique key, so the two must change together. IF NOT EXISTS
        // lets a file from an earlier run keep its rows.
        const char* schema =
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE IF NOT EXISTS players(userid TEXT PRIMARY KEY);"
            "CREATE TABLE IF NOT EXISTS matches(userid TEXT, username TEXT, date TEXT,"
            " weekdayIndex TEXT, matchStatus TEXT, isWin TEXT,"
            " PRIMARY KEY(userid, date, weekdayIndex));"
            "CREATE TABLE IF NOT EXISTS daily(userid TEXT, username TEXT, date TEXT,"
            " weekdayIndex TEXT, score INTEGER, highscoreData TEXT,"
            " PRIMARY KEY(userid, date, weekdayIndex));"
            "CREATE TABLE IF NOT EXISTS weekly(userid TEXT, username TEXT, date TEXT,"
            " score INTEGER, highscoreData TEXT, PRIMARY KEY(userid, date));"
            "CREATE TABLE IF NOT EXISTS runDetails(playerid TEXT, leaderboardType TEXT,"
            " totalScore INTEGER, highscoreData TEXT, PRIMARY KEY(playerid, leaderboardType));";
        char* error = nullptr;
        if (sqlite3_exec(db, schema, nullptr, nullptr, &error) != SQLITE_OK) {
            problem = std::string("cannot set up the database: ") + (error ? error : "");
            // The message was allocated by SQLite and must go back to it, after problem has taken
            // its copy.
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    // Handle calls this with the mutex held, so utcNow must not call received, ClearReceived or
    // SetRefusing on the same server: the mutex is not recursive.
    std::int64_t Now() const {
        if (options.utcNow) {
            return options.utcNow();
        }
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // Draws 16 characters and claims them by inserting the row, so the check for a duplicate and
    // the reservation are one step. After eight failed attempts it returns an empty string, which
    // Handle answers with a 500.
    std::string NewUserID() {
        static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 8; ++attempt) {
            std::string id;
            for (int i = 0; i < 16; ++i) {
                // sizeof counts the terminating zero as well: 37 - 1 leaves the 36 letters and
                // digits.
                id += alphabet[ids() % (sizeof(alphabet) - 1)];
            }
            // OR IGNORE lets Run succeed for an id that already exists; only the change count, 0
            // then and 1 for a new row, tells the two apart.
            if (Statement(db, "INSERT OR IGNORE INTO players(userid) VALUES(?)").Bind(id).Run() &&
                sqlite3_changes(db) == 1) {
                return id;
            }
        }
        return {};
    }

    // Records one player's match for a date and weekday. A start is refused once that row is
    // completed, while a complete is taken whatever the row holds.
    std::string Match(const Fields& fields) {
        const std::string action = Field(fields, "action");
        const std::string userid = Field(fields, "userid");
        const std::string date = Field(fields, "date");
        const std::string day = Field(fields, "weekdayIndex");
        if (userid.empty() || date.empty() || !IsDay(day)) {
            return kFail;
        }
        if (action == "start") {
            Statement existing(db,
                               "SELECT matchStatus FROM matches WHERE userid=? AND date=? AND "
                               "weekdayIndex=?");
            existing.Bind(userid).Bind(date).Bind(day);
            // With no earlier row Step is false and the start goes on. The status compared is the
            // text an earlier report sent in matchStatus, not one derived from its action.
            if (existing.Step() && existing.Text(0) == "completed") {
                return kFail;
            }
        } else if (action != "complete") {
            return kFail;
        }
        // A report sent twice (an answer lost on the way back) stays one row.
        Statement upsert(db,
                         "INSERT INTO matches(userid, username, date, weekdayIndex, matchStatus,"
                         " isWin) VALUES(?,?,?,?,?,?) ON CONFLICT(userid, date, weekdayIndex) DO "
                         "UPDATE SET username=excluded.username, matchStatus=excluded.matchStatus,"
                         " isWin=excluded.isWin");
        upsert.Bind(userid)
            .Bind(Field(fields, "username"))
            .Bind(date)
            .Bind(day)
            .Bind(Field(fields, "matchStatus"))
            .Bind(Field(fields, "isWin"));
        return upsert.Run() ? kOk : kFail;
    }

    // The uploaded summary comes as a JSON string; the lists carry its text.
    static std::optional<std::string> Unquoted(const std::string& quoted) {
        // The last argument turns exceptions off: broken JSON gives a discarded value, which is no
        // string and so ends as nullopt. The text "abc" with its quotes yields abc without them;
        // an object or a number is refused.
        const nlohmann::json value = nlohmann::json::parse(quoted, nullptr, false);
        if (!value.is_string()) {
            return std::nullopt;
        }
        return value.get<std::string>();
    }

    // Stores a score in the daily or the weekly table; only the daily one needs a weekday. A score
    // below the stored one still answers kOk, though it changes nothing but the name.
    std::string Upload(const Fields& fields, bool daily) {
        const std::string userid = Field(fields, "userid");
        const std::string date = Field(fields, "date");
        const std::string day = Field(fields, "weekdayIndex");
        const auto score = Integer(Field(fields, "score"));
        const auto summary = Unquoted(Field(fields, "highscoreData"));
        // The test on score asks whether there is a number, so a score of 0 is accepted. It must
        // come before the dereferences below.
        if (Field(fields, "action") != "update" || userid.empty() || date.empty() || !score ||
            !summary || (daily && !IsDay(day))) {
            return kFail;
        }
        // Each player keeps the best score of the day or week; a repeated upload is one entry.
        if (daily) {
            // Plain column names in the SET list mean the row before the update, so the summary
            // and the score are judged by the same old score. With 50 stored, an upload of 70
            // replaces both; a later 60 leaves both, and another 70 keeps the older summary
            // because the comparison is strict.
            Statement upsert(db,
                             "INSERT INTO daily(userid, username, date, weekdayIndex, score,"
                             " highscoreData) VALUES(?,?,?,?,?,?) ON CONFLICT(userid, date,"
                             " weekdayIndex) DO UPDATE SET username=excluded.username,"
                             " highscoreData=CASE WHEN excluded.score > score THEN"
                             " excluded.highscoreData ELSE highscoreData END,"
                             " score=MAX(score, excluded.score)");
            upsert.Bind(userid).Bind(Field(fields, "username")).Bind(date).Bind(day).Bind(*score);
            upsert.Bind(*summary);
            return upsert.Run() ? kOk : kFail;
        }
        Statement upsert(db,
                         "INSERT INTO weekly(userid, username, date, score, highscoreData)"
                         " VALUES(?,?,?,?,?) ON CONFLICT(userid, date) DO UPDATE SET"
                         " username=excluded.username, highscoreData=CASE WHEN excluded.score >"
                         " score THEN excluded.highscoreData ELSE highscoreData END,"
                         " score=MAX(score, excluded.score)");
        upsert.Bind(userid).Bind(Field(fields, "username")).Bind(date).Bind(*score).Bind(*summary);
        return upsert.Run() ? kOk : kFail;
    }

    std::string Leaderboard(const Fields& fields, bool daily) {
        const std::string date = Field(fields, "date");
        std::unique_ptr<Statement> rows;
        if (daily) {
            // Equal scores are ordered by rowid. An upsert keeps the row's rowid, so the tie goes
            // to the player whose row was created first, even if the other reached that score
            // earlier.
            rows = std::make_unique<Statement>(
                db,
                "SELECT userid, username, score, date, highscoreData FROM daily WHERE date=? AND "
                "weekdayIndex=? ORDER BY score DESC, rowid LIMIT 100");
            rows->Bind(date).Bind(Field(fields, "weekdayIndex"));
        } else {
            rows = std::make_unique<Statement>(
                db,
                "SELECT userid, username, score, date, highscoreData FROM weekly WHERE date=? "
                "ORDER BY score DESC, rowid LIMIT 100");
            rows->Bind(date);
        }
        // Made an array explicitly so that a date without entries is sent as [] and not as null.
        nlohmann::json entries = nlohmann::json::array();
        while (rows->Step()) {
            // Text reads the score as well, so it goes out as a JSON string such as "120", not as
            // a number.
            entries.push_back({{"userid", rows->Text(0)},
                               {"username", rows->Text(1)},
                               {"score", rows->Text(2)},
                               {"date", rows->Text(3)},
                               {"highscoreData", rows->Text(4)}});
        }
        return nlohmann::json{{"weeklyTavernWendlHighscoreData", entries}}.dump();
    }

    // The details of a platform board's score: the summary as sent, one per player and board.
    std::string UpdateRunDetails(const Fields& fields) {
        const std::string player = Field(fields, "playerid");
        const std::string board = Field(fields, "leaderboardType");
        const auto score = Integer(Field(fields, "totalScore"));
        if (Field(fields, "action") != "update" || player.empty() || board.empty() || !score) {
            return kFail;
        }
        // Unlike Upload, the latest report replaces the earlier one even when its score is lower,
        // and the summary keeps its JSON quoting.
        Statement upsert(db,
                         "INSERT INTO runDetails(playerid, leaderboardType, totalScore,"
                         " highscoreData) VALUES(?,?,?,?) ON CONFLICT(playerid, leaderboardType)"
                         " DO UPDATE SET totalScore=excluded.totalScore,"
                         " highscoreData=excluded.highscoreData");
        upsert.Bind(player).Bind(board).Bind(*score).Bind(Field(fields, "highscoreData"));
        return upsert.Run() ? kOk : kFail;
    }

    // Returns the stored summary as the whole reply, with no JSON around it, or kFail when there
    // is no row for that player and board.
    std::string GetRunDetails(const Fields& fields) {
        if (Field(fields, "action") != "get") {
            return kFail;
        }
        Statement row(db,
                      "SELECT highscoreData FROM runDetails WHERE playerid=? AND "
                      "leaderboardType=?");
        row.Bind(Field(fields, "playerid")).Bind(Field(fields, "leaderboardType"));
        // The primary key allows one row at most, so a single step is enough.
        return row.Step() ? row.Text(0) : std::string(kFail);
    }

    // Lists the matches of a date, either one player's or everyone's. The rows carry no user id,
    // so in the second case the entries cannot be told apart by player.
    std::string WeekdayRows(const Fields& fields, bool ofPlayer) {
        std::unique_ptr<Statement> rows;
        if (ofPlayer) {
            rows = std::make_unique<Statement>(
                db,
                "SELECT date, weekdayIndex, matchStatus, isWin FROM matches WHERE userid=? AND "
                "date=? ORDER BY weekdayIndex");
            rows->Bind(Field(fields, "userid")).Bind(Field(fields, "date"));
        } else {
            // Within a weekday the rows keep the order in which they were first reported, since an
            // update in Match leaves the rowid alone.
            rows = std::make_unique<Statement>(
                db,
                "SELECT date, weekdayIndex, matchStatus, isWin FROM matches WHERE date=? ORDER BY "
                "weekdayIndex, rowid");
            rows->Bind(Field(fields, "date"));
        }
        nlohmann::json entries = nlohmann::json::array();
        while (rows->Step()) {
            entries.push_back({{"date", rows->Text(0)},
                               {"weekdayIndex", rows->Text(1)},
                               {"matchStatus", rows->Text(2)},
                               {"isWin", rows->Text(3)}});
        }
        return nlohmann::json{{"weeklyTavernWendlWeekdayData", entries}}.dump();
    }

    void Handle(const httplib::Request& request, httplib::Response& response) {
        // Held for the whole request: the library answers on several threads, and NewUserID relies
        // on no other insert coming between its own and the change count.
        std::lock_guard lock(mutex);
        ReceivedRequest got;
        got.method = request.method;
        got.path = request.path;
        got.userAgent = request.get_header_value("User-Agent");
        got.contentType = request.get_header_value("Content-Type");
        if (request.method == "POST") {
            got.fields = ParseForm(request.body);
        }
        // Recorded before any check, so the log also shows requests answered with 503, 404 or the
        // 413 below.
        received.push_back(got);
        // Comes before the paths are looked at, so a refused request leaves the database as it
        // was.
        if (refusing) {
            response.status = 503;
            return;
        }
        for (const auto& [key, value] : got.fields) {
            if (value.size() > kMaxField) {
                response.status = 413;
                return;
            }
        }
        const std::string weekly = kWeekly;
        const std::string& path = request.path;
        std::string body;
        if (request.method == "GET" && path == "/") {
            body = "Tarnwick weekly server";
        } else if (request.method == "GET" && path == "/time.php") {
            body = TimeText(Now());
        } else if (request.method == "GET" && path == "/id/getID.php") {
            // Each such request stores a new player, although it is a GET.
            body = NewUserID();
            if (body.empty()) {
                response.status = 500;
                return;
            }
        } else if (request.method == "GET" &&
                   path == "/Tarnwick/WeeklyTavernWendl/GetGameVersion.php") {
            body = options.version;
        } else if (request.method != "POST") {
            // From here on the method is known to be POST, so the branches below compare the path
            // alone.
            response.status = 404;
            return;
        } else if (path == weekly + "UpdateWeeklyTavernWendlWithCallback.php") {
            body = Match(got.fields);
        } else if (path == weekly + "UpdateWeeklyTavernWendlDailyLeaderboardWithCallback.php") {
            body = Upload(got.fields, true);
        } else if (path == weekly + "UpdateWeeklyTavernWendlLeaderboardWithCallback.php") {
            body = Upload(got.fields, false);
        } else if (path == weekly + "GetWeeklyTavernWendlLeaderboard.php") {
            body = Leaderboard(got.fields, false);
        } else if (path == weekly + "GetWeeklyTavernWendlDailyLeaderboard.php") {
            body = Leaderboard(got.fields, true);
        } else if (path == weekly + "/CheckWeeklyTavernWendl.php") {
            body = WeekdayRows(got.fields, false);
        } else if (path == weekly + "CheckWeeklyTavernWendlPlayerData.php") {
            body = WeekdayRows(got.fields, true);
        } else if (path == "/Tarnwick/Highscore/UpdateHighscoreDataForPlayer.php") {
            body = UpdateRunDetails(got.fields);
        } else if (path == "/Tarnwick/Highscore/GetHighscoreDataForPlayer.php") {
            body = GetRunDetails(got.fields);
        } else {
            response.status = 404;
            return;
        }
        response.set_content(body, "text/plain; charset=utf-8");
    }

    // Opens the database, registers the handlers and takes the port, but does not listen yet;
    // Start and Run do that next. The port is therefore known before the first request is
    // answered.
    bool Bind(int wanted, std::string& problem) {
        if (!Open(problem)) {
            return false;
        }
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Handle(request, response);
        };
        // One pattern takes every path, because Handle does the routing and must also see the
        // unknown ones to record them.
        server.Get(".*", handler);
        // Posts are read through a content reader: the library's own reading of a form stops
        // at 8 KiB, well short of a run's summary. The body is bounded here instead.
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
            // With a content reader the library leaves the body empty, and the request is const,
            // so a copy is filled for Handle.
            httplib::Request whole = request;
            bool tooLarge = false;
            reader([&](const char* data, std::size_t length) {
                // Tested before appending, so the copy never grows past kMaxBody; a body of
                // exactly that size passes. Returning false ends the reading.
                if (whole.body.size() + length > kMaxBody) {
                    tooLarge = true;
                    return false;
                }
                whole.body.append(data, length);
                return true;
            });
            // Answered here without Handle, so a body over the limit does not appear in received.
            if (tooLarge) {
                response.status = 413;
                return;
            }
            Handle(whole, response);
        });
        // One request per connection, so that a stop is never held up by an idle client.
        server.set_keep_alive_max_count(1);
        if (wanted == 0) {
            port = server.bind_to_any_port("127.0.0.1");
        } else {
            // This call returns only success or failure, unlike the one above, which returns the
            // port; mapping failure to -1 lets one test serve both.
            port = server.bind_to_port("127.0.0.1", wanted) ? wanted : -1;
        }
        if (port <= 0) {
            problem = "cannot listen on 127.0.0.1:" + std::to_string(wanted);
            return false;
        }
        return true;
    }
};

// Only keeps the options. A bad database path shows up in Start or Run.
WeeklyServer::WeeklyServer(Options options) : state(std::make_unique<State>()) {
    state->options = std::move(options);
}

// Needed before the state goes: the thread still uses it, and destroying a std::thread that was
// not joined ends the program.
WeeklyServer::~WeeklyServer() {
    Stop();
}

bool WeeklyServer::Start(int port, std::string& problem) {
    if (!state->Bind(port, problem)) {
        return false;
    }
    state->thread = std::thread([this] { state->server.listen_after_bind(); });
    // Waits until the server is really listening. A Stop that came earlier could go unnoticed, and
    // its join would then wait for a loop that nobody ends.
    while (!state->server.is_running()) {
        std::this_thread::yield();
    }
    return true;
}

// Blocks until the listening ends. When it returns false after a successful Bind, problem is left
// untouched.
bool WeeklyServer::Run(int port, std::string& problem) {
    if (!state->Bind(port, problem)) {
        return false;
    }
    return state->server.listen_after_bind();
}

void WeeklyServer::Stop() {
    state->server.stop();
    // False after Run, which makes no thread, and after an earlier Stop, so the destructor can
    // follow an explicit Stop.
    if (state->thread.joinable()) {
        state->thread.join();
    }
}

int WeeklyServer::port() const {
    return state->port;
}

std::string WeeklyServer::base() const {
    return "http://127.0.0.1:" + std::to_string(state->port);
}

// Returns a copy taken under the lock, so the caller can walk through it while further requests
// are being added.
std::vector<ReceivedRequest> WeeklyServer::received() const {
    std::lock_guard lock(state->mutex);
    return state->received;
}

void WeeklyServer::ClearReceived() {
    std::lock_guard lock(state->mutex);
    state->received.clear();
}

// Waits for the request being handled, which still finishes under the old setting.
void WeeklyServer::SetRefusing(bool refusing) {
    std::lock_guard lock(state->mutex);
    state->refusing = refusing;
}

// The month counts from 0 and the year from 1900, hence the additions: 0 seconds gives
// "01011970000000".
std::string WeeklyServer::TimeText(std::int64_t utcSeconds) {
    const std::time_t time = static_cast<std::time_t>(utcSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%04d%02d%02d%02d", parts.tm_mday, parts.tm_mon + 1,
                  parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// Splits at the separators first and decodes each part afterwards, so an escaped & or = inside a
// value does not split it. "a=1&b" gives a with "1" and b with an empty value.
std::vector<std::pair<std::string, std::string>> WeeklyServer::ParseForm(const std::string& body) {
    Fields fields;
    std::size_t start = 0;
    // At the last pair end is the body's size, so start becomes size + 1 and the loop ends. After
    // a trailing & start equals the size, and the empty pair found there is skipped.
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first equals sign separates: "k=a=b" gives k the value "a=b".
            const std::size_t equals = pair.find('=');
            if (equals == std::string::npos) {
                fields.emplace_back(Decode(pair), "");
            } else {
                fields.emplace_back(Decode(pair.substr(0, equals)),
                                    Decode(pair.substr(equals + 1)));
            }
        }
        start = end + 1;
    }
    return fields;
}

}  // namespace weekly_server
