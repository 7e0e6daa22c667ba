#include "engine/store/PreferenceStore.h"

#include "engine/core/Assert.h"
#include "engine/core/CorruptFile.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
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
enum class ValueType : int { None = 0, Int = 1, Float = 2, String = 3 };

// One key's value as the file holds it; None for a key the file does not have.
struct CachedValue {
    ValueType type = ValueType::None;
    int integer = 0;
    float real = 0.0f;
    std::string text;
};

// A value on its way into the file (its text borrowed from the caller).
struct NewValue {
    ValueType type = ValueType::None;
    int integer = 0;
    float real = 0.0f;
    std::string_view text;
};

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

void ReadRow(sqlite3_stmt* row, CachedValue& value) {
    const int type = sqlite3_column_int(row, 0);
    if (type == static_cast<int>(ValueType::Int)) {
        value.type = ValueType::Int;
        value.integer = sqlite3_column_int(row, 1);
    } else if (type == static_cast<int>(ValueType::Float)) {
        value.type = ValueType::Float;
        // SQLite stores a NaN as NULL.
        value.real = sqlite3_column_type(row, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                : static_cast<float>(sqlite3_column_double(row, 1));
    } else if (type == static_cast<int>(ValueType::String)) {
        value.type = ValueType::String;
        // column_text before column_bytes: the byte count is of the text form.
        const unsigned char* text = sqlite3_column_text(row, 1);
        const int size = sqlite3_column_bytes(row, 1);
        if (text != nullptr) value.text.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    } else {
        // A row of a type no accessor owns reads as the default for every accessor, as a missing key does,
        // but still counts for HasKey.
        value.type = static_cast<ValueType>(type);
    }
}

int BindValue(sqlite3_stmt* statement, int index, const NewValue& value) {
    switch (value.type) {
        case ValueType::Int: return sqlite3_bind_int(statement, index, value.integer);
        // float -> double -> float is exact, so the stored double gives back the same float.
        case ValueType::Float: return sqlite3_bind_double(statement, index, value.real);
        case ValueType::String: return BindText(statement, index, value.text);
        case ValueType::None: break;
    }
    return sqlite3_bind_null(statement, index);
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

}  // namespace

class PreferenceStore::Impl {
public:
    explicit Impl(const std::string& path) : mPath(path) {
        std::string failure;
        OpenOutcome outcome = TryOpen(path, failure);
        if (outcome == OpenOutcome::Unusable) {
            Close();
            std::string moveFailure;
            const std::string movedTo = MoveCorruptFileAside(path, moveFailure);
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

    // The key's value as the file holds it, from memory after its first read. Null when the store cannot
    // say (a read error): the caller answers with its default and the next read asks the file again.
    const CachedValue* Lookup(std::string_view key) const {
        auto it = mCache.find(key);
        if (it != mCache.end()) return &it->second;
        if (mSelect == nullptr) return nullptr;
        CachedValue value;
        StatementUse use(mSelect);
        BindText(mSelect, 1, key);
        const int rc = sqlite3_step(mSelect);
        if (rc == SQLITE_ROW) {
            ReadRow(mSelect, value);
        } else if (rc != SQLITE_DONE) {
            Report("read", key, rc);
            return nullptr;
        }
        return &mCache.emplace(std::string(key), std::move(value)).first->second;
    }

    // Upserts `key` with `value`, and keeps it in memory once the file has it.
    void Write(std::string_view key, const NewValue& value) {
        if (mUpsert == nullptr) return;
        StatementUse use(mUpsert);
        int rc = BindText(mUpsert, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(mUpsert, 2, static_cast<int>(value.type));
        if (rc == SQLITE_OK) rc = BindValue(mUpsert, 3, value);
        if (rc == SQLITE_OK) rc = sqlite3_step(mUpsert);
        if (rc != SQLITE_DONE) {
            Report("write", key, rc);
            Forget(key);
            return;
        }
        Remember(key, value);
    }

    bool Has(std::string_view key) const {
        const CachedValue* value = Lookup(key);
        return value != nullptr && value->type != ValueType::None;
    }

    void Delete(std::string_view key) {
        if (mDelete == nullptr) return;
        StatementUse use(mDelete);
        BindText(mDelete, 1, key);
        const int rc = sqlite3_step(mDelete);
        if (rc != SQLITE_DONE) {
            Report("delete", key, rc);
            Forget(key);
            return;
        }
        Remember(key, NewValue{});
    }

    void DeleteAll() {
        if (mDeleteAll == nullptr) return;
        StatementUse use(mDeleteAll);
        const int rc = sqlite3_step(mDeleteAll);
        if (rc != SQLITE_DONE) Report("delete all", {}, rc);
        mCache.clear();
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
    void Remember(std::string_view key, const NewValue& value) {
        auto it = mCache.find(key);
        if (it == mCache.end()) it = mCache.emplace(std::string(key), CachedValue{}).first;
        CachedValue& kept = it->second;
        kept.type = value.type;
        kept.integer = value.integer;
        kept.real = value.real;
        // assign keeps the buffer when it is large enough: rewriting the saved game allocates nothing.
        kept.text.assign(value.text.data(), value.text.size());
    }

    void Forget(std::string_view key) {
        auto it = mCache.find(key);
        if (it != mCache.end()) mCache.erase(it);
    }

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
    // Every key read or written so far, as the file holds it (absent keys included), so a read costs
    // no SQLite call and no allocation once the key is known.
    mutable std::map<std::string, CachedValue, std::less<>> mCache;
};

PreferenceStore::PreferenceStore(const std::string& path) : mImpl(std::make_unique<Impl>(path)) {}

PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const CachedValue* value = mImpl->Lookup(key);
    return value != nullptr && value->type == ValueType::Int ? value->integer : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    NewValue entry;
    entry.type = ValueType::Int;
    entry.integer = value;
    mImpl->Write(key, entry);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const CachedValue* value = mImpl->Lookup(key);
    return value != nullptr && value->type == ValueType::Float ? value->real : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    NewValue entry;
    entry.type = ValueType::Float;
    entry.real = value;
    mImpl->Write(key, entry);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const CachedValue* value = mImpl->Lookup(key);
    return value != nullptr && value->type == ValueType::String ? value->text : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    NewValue entry;
    entry.type = ValueType::String;
    entry.text = value;
    mImpl->Write(key, entry);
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
