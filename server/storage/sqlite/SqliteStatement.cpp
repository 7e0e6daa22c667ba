/*
 * Wraps a borrowed sqlite3_stmt: bind the parameters, step through the rows, read columns, then
 * let the destructor return it to a clean state. A null statement, left by a failed prepare,
 * ignores binds and reports Error on the first step, so callers need to check only the step.
 */
#include "server/storage/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include "server/base/LogLine.h"

namespace server {

SqliteStatement::~SqliteStatement() {
    if (!mStatement) return;
    // Reset also ends the statement's read, which could otherwise hold its transaction open; it
    // does not clear the bindings, hence the second call.
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (mStatement) sqlite3_bind_int64(mStatement, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
    if (mStatement) {
        sqlite3_bind_text64(mStatement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    if (mStatement) sqlite3_bind_null(mStatement, index);
    return *this;
}

SqliteStatement::StepResult SqliteStatement::Step() {
    if (!mStatement) return StepResult::Error;
    const int code = sqlite3_step(mStatement);
    if (code == SQLITE_ROW) return StepResult::Row;
    if (code == SQLITE_DONE) return StepResult::Done;
    // The low byte of an extended code is its primary code: a UNIQUE failure is 2067, and 2067 &
    // 0xff is 19, SQLITE_CONSTRAINT.
    mConstraintFailed = (sqlite3_extended_errcode(sqlite3_db_handle(mStatement)) & 0xff) == SQLITE_CONSTRAINT;
    return StepResult::Error;
}

bool SqliteStatement::Run() {
    StepResult result = Step();
    while (result == StepResult::Row) result = Step();
    return result == StepResult::Done;
}

std::int64_t SqliteStatement::Int64(int column) const { return sqlite3_column_int64(mStatement, column); }

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
    // SQL NULL reads as an empty string; use IsNull to tell them apart.
    if (!text) return {};
    // The byte count is asked after the text, as the conversion to UTF-8 can change it.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(mStatement, column)));
}

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(mStatement, column) == SQLITE_NULL; }

std::string SqliteStatement::ErrorMessage() const {
    if (!mStatement) return "statement failed to prepare";
    return sqlite3_errmsg(sqlite3_db_handle(mStatement));
}

}  // namespace server

namespace server {

// The message is the connection's latest error, so call this before using the connection for
// anything else.
Status SqliteStatement::Fail(std::string_view operation) const {
    LogLine("sqlite.failed").Add("operation", operation).Add("error", ErrorMessage()).Error();
    return {StatusCode::Internal, "storage error"};
}

}  // namespace server
