#pragma once
// A SQLite storage in a fresh temp directory, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/storage/sqlite/SqliteStorage.h"

namespace server::testing {

class TempDatabase {
public:
    TempDatabase() {
        // mkdtemp replaces the X's in place, so pattern then holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvelo-sqlite-test-XXXXXX").string();
        mDirectory = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDatabase() {
        // Closes the database before its files are deleted.
        mStorage.reset();
        std::error_code ignored;
        if (!mDirectory.empty()) std::filesystem::remove_all(mDirectory, ignored);
    }

    std::string Path() const { return mDirectory + "/test.db"; }
    // Opens (or reopens) the storage; null when it fails.
    SqliteStorage* Open(int connections = 4) {
        mStorage.reset();
        Result<std::unique_ptr<SqliteStorage>> opened = SqliteStorage::Open(Path(), connections);
        if (opened) mStorage = std::move(opened).Value();
        return mStorage.get();
    }
    SqliteStorage& Storage() { return *mStorage; }
    void Close() { mStorage.reset(); }

private:
    std::string mDirectory;
    std::unique_ptr<SqliteStorage> mStorage;
};

}  // namespace server::testing
