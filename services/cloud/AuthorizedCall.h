#pragma once
// Internal to services/cloud: the shape most calls share. Posts `body` to `path` with the session's
// access token on the SDK thread and ends the returned task there: a failed reply faults it with the
// backend's status (or cancels it), an ok one goes to `onOk(reply, source)`, which sets the outcome.
#include <string>
#include <utility>

#include "engine/json/Value.h"
#include "services/cloud/AuthSession.h"
#include "services/cloud/BackendConnection.h"
#include "services/cloud/CloudTaskSource.h"

namespace services::cloud {

template <class T, class OnOk>
CloudTask<T> AuthorizedCall(AuthSession& session, BackendConnection& connection, std::string path,
                            engine::json::Value body, OnOk onOk) {
    CloudTaskSource<T> source(&connection.MainThread());
    connection.Post([&session, source, path = std::move(path), body = std::move(body), onOk = std::move(onOk)] {
        session.PostAuthorized(path, body, [source, onOk](const BackendReply& reply) {
            if (!reply.ok) {
                source.SetFailure(reply.error);
                return;
            }
            onOk(reply, source);
        });
    });
    return source.Task();
}

}  // namespace services::cloud
