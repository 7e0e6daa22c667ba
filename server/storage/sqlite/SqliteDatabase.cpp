/*
 * Opens a pool of connections on one database file and runs write transactions on them. A lease
 * takes a free connection, waiting while there is none, and gives it back on destruction. A write
 * takes the write lock, then a lease, then begins, runs the caller's work and commits or rolls
 * back. Open fills the pool without locking, so it must finish before other threads use the
 * database.
 */
#include "server/storage/sqlite/SqliteDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/base/LogLine.h"

namespace server {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// Makes the database file (when asked to) before SQLite does, so it is born 0600 whatever the umask,
// and takes read and write away from everyone else on a file and its companions made before.
bool MakeOwnerOnly(const std::string& path, SqliteDatabase::Missing missing, std::string& error) {
    const int create = missing == SqliteDatabase::Missing::Create ? O_CREAT : 0;
    const int file = ::open(path.c_str(), O_RDWR | O_CLOEXEC | create, kOwnerOnly);
    if (file < 0) {
        error = errno == ENOENT && !create ? "no such file" : std::strerror(errno);
        return false;
    }
    // The mode passed to open applies only to a file it creates, so an existing one needs this
    // call.
    const bool tightened = ::fchmod(file, kOwnerOnly) == 0;
    ::close(file);
    if (!tightened) LogLine("sqlite.mode_kept").Add("path", path).Add("error", std::strerror(errno)).Warning();
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const std::string companionPath = path + companion;
        // ENOENT is normal here: a companion exists only once SQLite has made it.
        if (::chmod(companionPath.c_str(), kOwnerOnly) != 0 && errno != ENOENT) {
            LogLine("sqlite.mode_kept").Add("path", companionPath).Add("error", std::strerror(errno)).Warning();
        }
    }
    return true;
}

}  // namespace

Status SqliteDatabase::Open(const std::string& path, int connections, Missing missing) {
    // Must precede the connections, because they open with SQLITE_OPEN_CREATE and would make the
    // very file that Refuse should report as missing.
    if (std::string error; !MakeOwnerOnly(path, missing, error)) return {StatusCode::Unavailable, error};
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
    // Taken before the lease so that writers waiting their turn do not hold connections that
    // readers could use.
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
    // Reached when the work or the commit failed; ends the transaction so that the connection does
    // not return to the pool with one still open.
    connection.Prepare("ROLLBACK").Run();
    return status;
}

}  // namespace server
