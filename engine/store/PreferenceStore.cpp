#include "engine/store/PreferenceStore.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTag = "[PreferenceStore] ";
constexpr const char* kInMemory = ":memory:";

// Another game process on the same data directory holds the write lock for one short transaction at most.
constexpr int kBusyTimeoutMs = 2000;

// The numbers are part of the file format.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

// `value` has no declared type, so SQLite keeps each value exactly as bound (no affinity conversions);
// `type` records which accessor family owns it. A rowid table, because a value may be a large document.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kSelectSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kHasSql = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

enum class OpenOutcome { Ok, Unusable, Failed };

// Leaves the statement reset and unbound whichever way a call returns, so no read transaction stays open
// (it would hold back checkpoints) and no bound pointer outlives its string.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : mStatement(statement) {}
    ~StatementUse() {
        sqlite3_reset(mStatement);
        sqlite3_clear_bindings(mStatement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* mStatement;
};

// SQLITE_STATIC: the text outlives the statement's use (StatementUse clears it). A null pointer would bind
// NULL rather than an empty string, hence "" for empty views.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(),
                               static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC, SQLITE_UTF8);
}

// A file that SQLite cannot read as a database, or one that exists but cannot be opened or read at all.
// Busy, locked, full or read-only files are not moved aside: they are fine, only unavailable now.
OpenOutcome Classify(int resultCode, bool fileExisted) {
    const int primary = resultCode & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenOutcome::Unusable;
    if (fileExisted && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM)) {
        return OpenOutcome::Unusable;
    }
    return OpenOutcome::Failed;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#if defined(_WIN32)
    gmtime_s(&parts, &now);
#else
    gmtime_r(&now, &parts);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames the store file and its -wal/-shm companions to "<path>.corrupt-<stamp>[-wal|-shm]", which SQLite
// can still open together. Returns the new name, or empty with `failure` set.
std::string MoveAside(const std::string& path, std::string& failure) {
    std::error_code error;
    std::string target = path + ".corrupt-" + UtcStamp();
    for (int n = 2; fs::exists(target, error); ++n) target = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);

    fs::rename(path, target, error);
    if (error) {
        failure = "cannot rename it: " + error.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, error)) fs::rename(path + suffix, target + suffix, error);
    }
    return target;
}
}  // namespace

class PreferenceStore::Impl {
public:
    explicit Impl(const std::string& path) : mPath(path) {
        std::string failure;
        OpenOutcome outcome = TryOpen(path, failure);
        if (outcome == OpenOutcome::Unusable) {
            Close();
            std::string moveFailure;
            const std::string movedTo = MoveAside(path, moveFailure);
            if (movedTo.empty()) {
                Log::Error(std::string(kTag) + "store " + path + " is unusable (" + failure + ") and " + moveFailure);
            } else {
                Log::Error(std::string(kTag) + "store " + path + " is unusable (" + failure + "); moved it to " +
                           movedTo + " and started a fresh store");
                outcome = TryOpen(path, failure);
            }
        }
        if (outcome != OpenOutcome::Ok) {
            Close();
            Log::Error(std::string(kTag) + "cannot open " + path + " (" + failure +
                       "); preferences will not be kept after this run");
            if (TryOpen(kInMemory, failure) != OpenOutcome::Ok) Close();
            return;
        }
        mPersistent = path != kInMemory;
    }

    ~Impl() { Close(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Calls `read(statement)` positioned on the row when `key` holds a value of `type`; else nothing.
    template <typename Read>
    void Lookup(std::string_view key, ValueType type, Read&& read) const {
        if (mSelect == nullptr) return;
        StatementUse use(mSelect);
        BindText(mSelect, 1, key);
        const int rc = sqlite3_step(mSelect);
        if (rc == SQLITE_ROW) {
            if (sqlite3_column_int(mSelect, 0) == static_cast<int>(type)) read(mSelect);
        } else if (rc != SQLITE_DONE) {
            Report("read", key, rc);
        }
    }

    // Upserts `key` with `type`; `bindValue(statement, index)` binds the value and returns SQLite's code.
    template <typename BindValue>
    void Write(std::string_view key, ValueType type, BindValue&& bindValue) {
        if (mUpsert == nullptr) return;
        StatementUse use(mUpsert);
        int rc = BindText(mUpsert, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(mUpsert, 2, static_cast<int>(type));
        if (rc == SQLITE_OK) rc = bindValue(mUpsert, 3);
        if (rc == SQLITE_OK) rc = sqlite3_step(mUpsert);
        if (rc != SQLITE_DONE) Report("write", key, rc);
    }

    bool Has(std::string_view key) const {
        if (mHas == nullptr) return false;
        StatementUse use(mHas);
        BindText(mHas, 1, key);
        const int rc = sqlite3_step(mHas);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("has", key, rc);
        return rc == SQLITE_ROW;
    }

    void Delete(std::string_view key) {
        if (mDelete == nullptr) return;
        StatementUse use(mDelete);
        BindText(mDelete, 1, key);
        const int rc = sqlite3_step(mDelete);
        if (rc != SQLITE_DONE) Report("delete", key, rc);
    }

    void DeleteAll() {
        if (mDeleteAll == nullptr) return;
        StatementUse use(mDeleteAll);
        const int rc = sqlite3_step(mDeleteAll);
        if (rc != SQLITE_DONE) Report("delete all", {}, rc);
    }

    void Checkpoint() {
        if (mDb == nullptr) return;
        // PASSIVE syncs the WAL, copies it into the database and syncs that; it never waits for readers.
        const int rc = sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK) Report("save", {}, rc);
    }

    const std::string& Path() const { return mPath; }
    bool IsPersistent() const { return mPersistent; }

private:
    OpenOutcome TryOpen(const std::string& file, std::string& failure) {
        std::error_code error;
        const bool existed = file != kInMemory && fs::exists(file, error);

        int rc = sqlite3_open_v2(file.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, existed, failure);
        sqlite3_extended_result_codes(mDb, 1);
        sqlite3_busy_timeout(mDb, kBusyTimeoutMs);

        // The first statement reads the file header: this is where a file of garbage shows.
        std::string journalMode;
        rc = QueryText("PRAGMA journal_mode=WAL", journalMode);
        if (rc != SQLITE_OK) return Fail(rc, existed, failure);
        if (journalMode != "wal" && file != kInMemory) {
            // Some file systems (the web build's) offer no shared memory for WAL; SQLite's rollback
            // journal is just as atomic, only slower per commit.
            Log::Warning(std::string(kTag) + file + " runs in journal mode \"" + journalMode + "\", not WAL");
        }
        rc = sqlite3_exec(mDb, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, existed, failure);

        // A damaged page deep in the file would otherwise only show when some later read reaches it.
        std::string check;
        rc = QueryText("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return Fail(rc, existed, failure);
        if (check != "ok") {
            failure = "quick_check: " + check;
            return OpenOutcome::Unusable;
        }

        rc = sqlite3_exec(mDb, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, existed, failure);

        for (auto [sql, statement] : {std::pair{kSelectSql, &mSelect}, std::pair{kUpsertSql, &mUpsert},
                                      std::pair{kHasSql, &mHas}, std::pair{kDeleteSql, &mDelete},
                                      std::pair{kDeleteAllSql, &mDeleteAll}}) {
            rc = sqlite3_prepare_v3(mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, existed, failure);
        }
        return OpenOutcome::Ok;
    }

    OpenOutcome Fail(int rc, bool existed, std::string& failure) const {
        failure = sqlite3_errstr(rc);
        if (mDb != nullptr) {
            const char* message = sqlite3_errmsg(mDb);
            if (message != nullptr && failure != message) failure += std::string(": ") + message;
        }
        return Classify(rc, existed);
    }

    // The first column of the first row of `sql`, as text.
    int QueryText(const char* sql, std::string& text) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(mDb, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        // finalize repeats the step's error; the step's code is the one that says what went wrong.
        return rc;
    }

    void Close() {
        for (sqlite3_stmt** statement : {&mSelect, &mUpsert, &mHas, &mDelete, &mDeleteAll}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        // Closing the last connection checkpoints and removes the WAL.
        sqlite3_close_v2(mDb);
        mDb = nullptr;
    }

    void Report(std::string_view operation, std::string_view key, int rc) const {
        std::string line = std::string(kTag) + std::string(operation);
        if (!key.empty()) line += " \"" + std::string(key) + "\"";
        line += " failed: ";
        line += sqlite3_errstr(rc);
        Log::Error(line);
    }

    std::string mPath;
    bool mPersistent = false;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mSelect = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mHas = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mDeleteAll = nullptr;
};

PreferenceStore::PreferenceStore(const std::string& path) : mImpl(std::make_unique<Impl>(path)) {}

PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    int value = defaultValue;
    mImpl->Lookup(key, ValueType::Int, [&value](sqlite3_stmt* row) { value = sqlite3_column_int(row, 1); });
    return value;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    mImpl->Write(key, ValueType::Int, [value](sqlite3_stmt* s, int index) { return sqlite3_bind_int(s, index, value); });
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    float value = defaultValue;
    mImpl->Lookup(key, ValueType::Float, [&value](sqlite3_stmt* row) {
        // SQLite stores a NaN as NULL.
        value = sqlite3_column_type(row, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                           : static_cast<float>(sqlite3_column_double(row, 1));
    });
    return value;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // float -> double -> float is exact, so the stored double gives back the same float.
    mImpl->Write(key, ValueType::Float,
                 [value](sqlite3_stmt* s, int index) { return sqlite3_bind_double(s, index, value); });
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string value(defaultValue);
    mImpl->Lookup(key, ValueType::String, [&value](sqlite3_stmt* row) {
        // column_text before column_bytes: the byte count is of the text form.
        const unsigned char* text = sqlite3_column_text(row, 1);
        const int size = sqlite3_column_bytes(row, 1);
        value = text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                                : std::string();
    });
    return value;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    mImpl->Write(key, ValueType::String, [value](sqlite3_stmt* s, int index) { return BindText(s, index, value); });
}

bool PreferenceStore::HasKey(std::string_view key) const { return mImpl->Has(key); }

void PreferenceStore::DeleteKey(std::string_view key) { mImpl->Delete(key); }

void PreferenceStore::DeleteAll() { mImpl->DeleteAll(); }

void PreferenceStore::Save() { mImpl->Checkpoint(); }

const std::string& PreferenceStore::Path() const { return mImpl->Path(); }

bool PreferenceStore::IsPersistent() const { return mImpl->IsPersistent(); }

namespace {
std::unique_ptr<PreferenceStore>& Installed() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

PreferenceStore& PreferenceStore::Open(const std::string& path) {
    // The old store closes before the new one opens, so reopening the same file never holds two connections.
    Installed().reset();
    Installed() = std::make_unique<PreferenceStore>(path);
    return *Installed();
}

PreferenceStore& PreferenceStore::Current() {
    TV_ASSERT(Installed() != nullptr, "call PreferenceStore::Open(path) at start-up before using preferences");
    if (Installed() == nullptr) Installed() = std::make_unique<PreferenceStore>(kInMemory);
    return *Installed();
}

bool PreferenceStore::HasCurrent() { return Installed() != nullptr; }

void PreferenceStore::CloseCurrent() { Installed().reset(); }

}  // namespace engine
