#include "OnlineBackend.h"

#include "CloudPauseRelay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/online/FirebaseInstance.h"
#include "server/api/Server.h"
#include "server/api/ServerOptions.h"
#include "services/cloud/App.h"
#include "services/cloud/CloudOptions.h"

namespace {

// The in-process server, started; null (logged) when it could not start.
std::unique_ptr<server::Server> StartLocalServer(const std::string& dataDirectory, const std::string& keyDirectory) {
    server::ServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.databasePath = dataDirectory + "/backend.sqlite";
    options.replaceUnusableDatabase = true;
    options.keyDirectory = keyDirectory;
    options.devSignin = true;
    options.logRequests = false;
    auto started = std::make_unique<server::Server>(options);
    std::string error;
    if (started->Start(&error)) return started;
    engine::Log::Error("[App] the in-process backend did not start: " + error + "; playing offline");
    return nullptr;
}

}  // namespace

OnlineBackend::ServerStart::ServerStart(const std::string& backendUrl, const std::string& dataDirectory,
                                        const std::string& keyDirectory) {
    if (backendUrl.empty()) mServer = std::async(std::launch::async, StartLocalServer, dataDirectory, keyDirectory);
}

OnlineBackend::OnlineBackend(const std::string& backendUrl, const std::string& dataDirectory, ServerStart start) {
    mUrl = backendUrl;
    if (mUrl.empty()) {
        mServer = start.mServer.valid() ? start.mServer.get() : StartLocalServer(dataDirectory, {});
        if (mServer) {
            mUrl = "http://127.0.0.1:" + std::to_string(mServer->Port());
            engine::Log::Info("[App] backend running in-process at " + mUrl);
        }
    }
    services::cloud::CloudOptions cloud;
    cloud.baseUrl = mUrl;
    cloud.dataDirectory = dataDirectory;
    mApp = std::make_unique<services::cloud::App>(cloud);
    engine::SceneObject* relay = engine::CreateObject("[CloudPauseRelay]");
    relay->AddComponent<CloudPauseRelay>();
    engine::DontDestroyOnLoad(relay);
    mPauseRelay = relay;
}

// The SDK goes first: it sends what it still holds to the server before that stops. The game's readiness
// gate forgets it before, so nothing of the game reaches the App once it has gone.
OnlineBackend::~OnlineBackend() {
    if (engine::SceneObject* relay = mPauseRelay.Get()) engine::Destroy(relay);
    game::FirebaseInstance::Reset();
    mApp.reset();
    if (mServer) mServer->Stop();
}
