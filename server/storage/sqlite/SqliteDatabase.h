#pragma once
// One SQLite file shared by a pool of connections. WAL lets readers run beside the one writer;
// writes are serialized by a lock in this process (SQLite admits one writer at a time anyway, and a
// lock is cheaper than its busy-wait) and run inside BEGIN IMMEDIATE so they never deadlock on an
// upgrade from read to write. Other processes that open the file (the command-line tools) are
// covered by the busy timeout.
//
// The file holds e-mails and token hashes, so it is readable by the service's own user only (0600).
// SQLite gives the WAL and shared-memory files the mode of the database file; files an older server
// left open to others are tightened when they are opened.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/base/Status.h"
#include "server/storage/sqlite/SqliteConnection.h"

namespace server {

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    enum class Missing { Create, Refuse };

    // `connections` >= 1: about the number of threads that call at once. `missing`: whether a file
    // that does not exist yet is made (the service) or is an error (the operator's commands).
    // DataLoss when the file is not a database or a damaged one, Unavailable for every other failure.
    Status Open(const std::string& path, int connections, Missing missing);

    // Runs `work` on a pooled connection, outside any explicit transaction: for single statements.
    template <class Work>
    auto Read(Work&& work) {
        Lease lease(*this);
        return work(lease.Connection());
    }

    // Runs `work` inside a read transaction, so that its statements see one snapshot.
    template <class Work>
    auto Snapshot(Work&& work) {
        Lease lease(*this);
        SqliteConnection& connection = lease.Connection();
        connection.Prepare("BEGIN").Run();
        auto result = work(connection);
        connection.Prepare("COMMIT").Run();
        return result;
    }

    // Runs `work` inside a write transaction: committed when it answers Ok, rolled back otherwise.
    Status Write(const std::function<Status(SqliteConnection&)>& work);

private:
    class Lease {
    public:
        explicit Lease(SqliteDatabase& database);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqliteConnection& Connection() { return *mConnection; }

    private:
        SqliteDatabase& mDatabase;
        SqliteConnection* mConnection;
    };

    std::vector<std::unique_ptr<SqliteConnection>> mConnections;
    std::vector<SqliteConnection*> mFree;
    std::mutex mPoolMutex;
    std::condition_variable mPoolReady;
    std::mutex mWriteMutex;
};

}  // namespace server
