#include "services/cloud/App.h"

#include <atomic>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "services/cloud/Analytics.h"
#include "services/cloud/Auth.h"
#include "services/cloud/AuthSession.h"
#include "services/cloud/BackendConnection.h"
#include "services/cloud/CloudTaskSource.h"
#include "services/cloud/Crashlytics.h"
#include "services/cloud/Database.h"
#include "services/cloud/Firestore.h"
#include "services/cloud/Functions.h"
#include "services/cloud/Messaging.h"
#include "services/cloud/RemoteConfig.h"

namespace services::cloud {
namespace {

std::atomic<App*> sDefaultInstance{nullptr};

}  // namespace

// Members in the order they are built; the connection's thread is stopped before any of them goes.
struct App::Impl {
    // The connection takes the options member, not optionsIn, which has been moved from by then.
    // The session must precede the services that receive it.
    explicit Impl(CloudOptions optionsIn)
        : options(std::move(optionsIn)),
          connection(options),
          session(connection),
          auth(session),
          database(connection, session),
          firestore(connection, session),
          functions(connection, session),
          remoteConfig(connection),
          analytics(connection),
          messaging(connection, session),
          crashlytics(connection) {}

    CloudOptions options;
    BackendConnection connection;
    AuthSession session;
    Auth auth;
    Database database;
    Firestore firestore;
    Functions functions;
    RemoteConfig remoteConfig;
    Analytics analytics;
    Messaging messaging;
    Crashlytics crashlytics;
};

App::App(CloudOptions options) : mImpl(std::make_unique<Impl>(std::move(options))) {
    if (mImpl->connection.IsConfigured()) engine::Reachability::SetBackendUrl(mImpl->connection.BaseUrl());
    // The exchange succeeds only while the slot is null, so a second App leaves the first one as
    // the default.
    App* none = nullptr;
    sDefaultInstance.compare_exchange_strong(none, this);
}

App::~App() {
    App* self = this;
    // Clears the slot only if it holds this App; destroying a second App keeps the first
    // registered.
    sDefaultInstance.compare_exchange_strong(self, nullptr);
    // Listeners are closed first, then the connection is stopped. Impl is destroyed only after
    // this body, so callbacks that run during Stop still find every service in place.
    mImpl->session.Close();
    mImpl->messaging.Close();
    mImpl->connection.Stop();
}

App* App::DefaultInstance() { return sDefaultInstance.load(); }

const CloudOptions& App::Options() const { return mImpl->options; }

// Answers from what the SDK holds, never from the backend: a backend that is away now may be back at the
// next call, and every call reaches it on its own (failing Unavailable meanwhile), so a start while the
// backend is unreachable must not leave the game offline for the whole run.
CloudTask<DependencyStatus> App::CheckAndFixDependenciesAsync() {
    BackendConnection& connection = mImpl->connection;
    CloudTaskSource<DependencyStatus> source(&connection.MainThread());
    const DependencyStatus status =
        connection.IsConfigured() ? DependencyStatus::Available : DependencyStatus::UnavailableInvalid;
    if (status != DependencyStatus::Available) engine::Log::Warning("[CloudApp]>>no usable backend address is set");
    connection.Post([source, status] { source.SetResult(status); });
    return source.Task();
}

void App::OnApplicationPause(bool paused) {
    // Resuming needs no work; only the move into pause flushes.
    if (!paused) return;
    mImpl->analytics.Flush();
    mImpl->crashlytics.Flush();
}

Auth& App::GetAuth() { return mImpl->auth; }
Database& App::GetDatabase() { return mImpl->database; }
Firestore& App::GetFirestore() { return mImpl->firestore; }
Functions& App::GetFunctions() { return mImpl->functions; }
RemoteConfig& App::GetRemoteConfig() { return mImpl->remoteConfig; }
Analytics& App::GetAnalytics() { return mImpl->analytics; }
Messaging& App::GetMessaging() { return mImpl->messaging; }
Crashlytics& App::GetCrashlytics() { return mImpl->crashlytics; }

}  // namespace services::cloud
