#pragma once
// A path in the backend's data tree ("UserData/<playerId>/Meta"), read and written as raw JSON.
//
// Paths are '/'-separated keys; the backend lets a player read and write only "UserData/<playerId>"
// and below (anything else fails PermissionDenied) and checks the key, depth and size limits
// (docs/protocol.md). Every call needs a signed-in user (else Unauthenticated). A reference is a small
// value that names its Database; it must not outlive the App.
#include <string>
#include <string_view>
#include <utility>

#include "services/cloud/CloudTask.h"
#include "services/cloud/DataSnapshot.h"

namespace services::cloud {

class Database;

class DatabaseReference {
public:
    DatabaseReference(Database& database, std::string path) : mDatabase(&database), mPath(std::move(path)) {}

    const std::string& Path() const { return mPath; }
    // The last key of the path.
    std::string Key() const;
    // The reference `path` below this one.
    DatabaseReference Child(std::string_view path) const;

    // Reads the node; a missing node reads as not existing.
    CloudTask<DataSnapshot> GetValueAsync() const;
    // Replaces the node with `json` (any JSON value; null removes it). Text that does not parse fails
    // InvalidArgument without a request.
    CloudTask<void> SetRawJsonValueAsync(std::string json) const;

private:
    Database* mDatabase;
    std::string mPath;
};

}  // namespace services::cloud
