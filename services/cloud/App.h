#pragma once
// The cloud SDK: one App per backend, owning the SDK's thread and every service.
//
//   CloudOptions options;
//   options.baseUrl = "http://127.0.0.1:" + std::to_string(server.Port());
//   options.dataDirectory = engine::DataDirectory::Path();
//   services::cloud::App app(options);
//   app.CheckAndFixDependenciesAsync().ContinueWith(...);
//
// The App starts its thread and the sign-in state at once (stored tokens are renewed in the
// background, see Auth). CheckAndFixDependenciesAsync is a dependency check: it answers from the SDK's
// own set-up, Available when it has a usable backend address, else UnavailableInvalid, and never asks the
// backend. Whether the backend answers is each call's own business: calls fail Unavailable while it is
// away and reach it again once it is back, with no new check. It completes on the SDK's thread.
//
// Lifetime: create and destroy on the main thread, after the engine (or the dispatcher given in the
// options) and before it goes. Destroying the App uploads what analytics and the crash log still hold,
// gives requests in flight `shutdownSeconds`, cancels the rest (their tasks end cancelled) and joins
// the thread; no listener runs afterwards. References and queries handed out must not outlive it.
// DefaultInstance() is the first App alive (the game has one).
//
// OnApplicationPause(true) flushes analytics and the crash log: phones may end a paused app without
// warning. The platform layer's pause report should reach it (app/ wires it).
#include <memory>

#include "services/cloud/CloudOptions.h"
#include "services/cloud/CloudTask.h"
#include "services/cloud/DependencyStatus.h"

namespace services::cloud {

class Analytics;
class Auth;
class Crashlytics;
class Database;
class Firestore;
class Functions;
class Messaging;
class RemoteConfig;

class App {
public:
    explicit App(CloudOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Null when no App is alive.
    static App* DefaultInstance();

    const CloudOptions& Options() const;
    CloudTask<DependencyStatus> CheckAndFixDependenciesAsync();
    void OnApplicationPause(bool paused);

    Auth& GetAuth();
    Database& GetDatabase();
    Firestore& GetFirestore();
    Functions& GetFunctions();
    RemoteConfig& GetRemoteConfig();
    Analytics& GetAnalytics();
    Messaging& GetMessaging();
    Crashlytics& GetCrashlytics();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace services::cloud
