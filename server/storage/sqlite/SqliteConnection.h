#pragma once
// One SQLite connection with its cache of prepared statements. Statements are keyed by the address
// of their SQL text, so callers pass string literals; each is prepared once per connection and
// reused for the connection's life. A connection is used by one thread at a time (the database's
// pool hands it out).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "server/storage/sqlite/SqliteStatement.h"

struct sqlite3;

namespace server {

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (creating if needed) the file and sets the pragmas every connection needs: WAL, NORMAL
    // sync (durable at checkpoints, never corrupt), foreign keys, a busy timeout for other processes
    // (the command line tools) that write the same file.
    bool Open(const std::string& path, std::string& error);

    // `sql` must be a string literal (its address is the cache key). An invalid statement is
    // logged; its steps fail.
    SqliteStatement Prepare(const char* sql);
    // Runs one or more statements without parameters (schema, transaction control).
    bool Exec(const char* sql);
    // Rows the last finished INSERT, UPDATE or DELETE wrote.
    std::int64_t Changes() const;
    std::string ErrorMessage() const;
    // The last failure says the file is not a database, or a damaged one (no retry can help, unlike a
    // busy, locked or full file).
    bool LastFailureIsUnusableFile() const;

private:
    sqlite3* mDb = nullptr;
    std::unordered_map<const char*, struct sqlite3_stmt*> mStatements;
};

}  // namespace server
