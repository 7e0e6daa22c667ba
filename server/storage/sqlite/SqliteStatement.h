#pragma once
// One prepared statement borrowed from a connection's cache. Binding starts at parameter 1, columns
// at 0. The statement is reset and its bindings cleared when the borrower lets go, so the next user
// finds it fresh.
#include <cstdint>
#include <string>
#include <string_view>

#include "server/base/Status.h"

struct sqlite3_stmt;

namespace server {

class SqliteStatement {
public:
    enum class StepResult { Row, Done, Error };

    explicit SqliteStatement(sqlite3_stmt* statement) : mStatement(statement) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    // The text is copied by SQLite.
    SqliteStatement& Bind(int index, std::string_view value);
    SqliteStatement& BindNull(int index);

    StepResult Step();
    // Steps a statement that returns no rows; false on error.
    bool Run();

    std::int64_t Int64(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

    // The last error of this statement's connection, for the log.
    std::string ErrorMessage() const;
    // Logs the failure of `operation` with SQLite's message and answers Internal (the caller's
    // reply never carries database details).
    Status Fail(std::string_view operation) const;
    // True when the last step failed on a UNIQUE or PRIMARY KEY constraint.
    bool FailedOnConstraint() const { return mConstraintFailed; }

private:
    sqlite3_stmt* mStatement;
    bool mConstraintFailed = false;
};

}  // namespace server
