/*
 * Pairs a backend connection with a sign-in session and hands out callable references that point
 * back to this object. A reference reads both members through friendship when called, so this
 * object must outlive it.
 */
#pragma once
// The backend's callable functions: hands out references by name.
#include <string>
#include <utility>

#include "services/cloud/HttpsCallableReference.h"

namespace services::cloud {

class AuthSession;
class BackendConnection;

class Functions {
public:
    Functions(BackendConnection& connection, AuthSession& session) : mConnection(connection), mSession(session) {}
    Functions(const Functions&) = delete;
    Functions& operator=(const Functions&) = delete;

    HttpsCallableReference GetHttpsCallable(std::string name) { return HttpsCallableReference(*this, std::move(name)); }

private:
    friend class HttpsCallableReference;

    BackendConnection& mConnection;
    AuthSession& mSession;
};

}  // namespace services::cloud
