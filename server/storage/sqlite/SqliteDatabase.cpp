#include "server/storage/sqlite/SqliteDatabase.h"

#include "server/base/LogLine.h"

namespace server {

Status SqliteDatabase::Open(const std::string& path, int connections) {
    for (int i = 0; i < connections; ++i) {
        auto connection = std::make_unique<SqliteConnection>();
        std::string error;
        if (!connection->Open(path, error)) {
            return {connection->LastFailureIsUnusableFile() ? StatusCode::DataLoss : StatusCode::Unavailable, error};
        }
        mFree.push_back(connection.get());
        mConnections.push_back(std::move(connection));
    }
    return Status::Ok();
}

SqliteDatabase::Lease::Lease(SqliteDatabase& database) : mDatabase(database) {
    std::unique_lock lock(database.mPoolMutex);
    database.mPoolReady.wait(lock, [&] { return !database.mFree.empty(); });
    mConnection = database.mFree.back();
    database.mFree.pop_back();
}

SqliteDatabase::Lease::~Lease() {
    {
        std::lock_guard lock(mDatabase.mPoolMutex);
        mDatabase.mFree.push_back(mConnection);
    }
    mDatabase.mPoolReady.notify_one();
}

Status SqliteDatabase::Write(const std::function<Status(SqliteConnection&)>& work) {
    std::lock_guard writeLock(mWriteMutex);
    Lease lease(*this);
    SqliteConnection& connection = lease.Connection();
    if (!connection.Prepare("BEGIN IMMEDIATE").Run()) {
        LogLine("sqlite.begin_failed").Add("error", connection.ErrorMessage()).Error();
        return {StatusCode::Unavailable, "the database is busy"};
    }
    Status status = work(connection);
    if (status.IsOk()) {
        if (connection.Prepare("COMMIT").Run()) return status;
        LogLine("sqlite.commit_failed").Add("error", connection.ErrorMessage()).Error();
        status = Status(StatusCode::Internal, "the change could not be stored");
    }
    connection.Prepare("ROLLBACK").Run();
    return status;
}

}  // namespace server
