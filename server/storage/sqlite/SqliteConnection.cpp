/*
 * Opens a SQLite connection, prepares and caches its statements, and reports its errors. Open must
 * succeed before statements are prepared or run; the handle and the cached statements then live
 * until the destructor. Prepare returns wrappers around cached handles, so two wrappers for one
 * literal share the same underlying statement.
 */
#include "server/storage/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include "server/base/LogLine.h"

namespace server {

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close_v2 would otherwise keep the connection alive until the
    // last one is finalized.
    for (auto& [sql, statement] : mStatements) sqlite3_finalize(statement);
    if (mDb) sqlite3_close_v2(mDb);
}

bool SqliteConnection::Open(const std::string& path, std::string& error) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &mDb, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and is closed by
        // the destructor.
        error = mDb ? sqlite3_errmsg(mDb) : "out of memory";
        return false;
    }
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, 5000);
    if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;")) {
        error = ErrorMessage();
        return false;
    }
    return true;
}

SqliteStatement SqliteConnection::Prepare(const char* sql) {
    auto found = mStatements.find(sql);
    if (found != mStatements.end()) return SqliteStatement(found->second);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        LogLine("sqlite.prepare_failed").Add("error", ErrorMessage()).Add("sql", sql).Error();
        sqlite3_finalize(statement);
        return SqliteStatement(nullptr);
    }
    mStatements.emplace(sql, statement);
    return SqliteStatement(statement);
}

bool SqliteConnection::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    LogLine("sqlite.exec_failed").Add("error", message ? message : "unknown").Error();
    sqlite3_free(message);
    return false;
}

std::int64_t SqliteConnection::Changes() const { return sqlite3_changes64(mDb); }

std::string SqliteConnection::ErrorMessage() const { return mDb ? sqlite3_errmsg(mDb) : "not open"; }

bool SqliteConnection::LastFailureIsUnusableFile() const {
    if (mDb == nullptr) return false;
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff gives 11,
    // SQLITE_CORRUPT.
    const int primary = sqlite3_extended_errcode(mDb) & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace server
