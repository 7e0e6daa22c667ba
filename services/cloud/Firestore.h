#pragma once
// The backend's document collections (read-only for clients): hands out queries by collection path.
#include <string>
#include <utility>

#include "services/cloud/Query.h"

namespace services::cloud {

class AuthSession;
class BackendConnection;

class Firestore {
public:
    Firestore(BackendConnection& connection, AuthSession& session) : mConnection(connection), mSession(session) {}
    Firestore(const Firestore&) = delete;
    Firestore& operator=(const Firestore&) = delete;

    Query Collection(std::string path) { return Query(*this, std::move(path)); }

private:
    friend class Query;

    BackendConnection& mConnection;
    AuthSession& mSession;
};

}  // namespace services::cloud
