#pragma once
// The backend's data tree (a realtime-database-like JSON tree): hands out references by path.
#include <string>

#include "services/cloud/DatabaseReference.h"

namespace services::cloud {

class AuthSession;
class BackendConnection;

class Database {
public:
    Database(BackendConnection& connection, AuthSession& session) : mConnection(connection), mSession(session) {}
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    DatabaseReference GetReference(std::string path) { return DatabaseReference(*this, std::move(path)); }

private:
    friend class DatabaseReference;

    BackendConnection& mConnection;
    AuthSession& mSession;
};

}  // namespace services::cloud
