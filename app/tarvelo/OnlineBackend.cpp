#include "OnlineBackend.h"

#include "engine/core/Log.h"
#include "server/api/Server.h"
#include "server/api/ServerOptions.h"
#include "services/cloud/App.h"
#include "services/cloud/CloudOptions.h"

OnlineBackend::OnlineBackend(const std::string& backendUrl, const std::string& dataDirectory) {
    mUrl = backendUrl;
    if (mUrl.empty()) {
        server::ServerOptions options;
        options.host = "127.0.0.1";
        options.port = 0;
        options.databasePath = dataDirectory + "/backend.sqlite";
        options.devSignin = true;
        options.logRequests = false;
        mServer = std::make_unique<server::Server>(options);
        std::string error;
        if (mServer->Start(&error)) {
            mUrl = "http://127.0.0.1:" + std::to_string(mServer->Port());
            engine::Log::Info("[App] backend running in-process at " + mUrl);
        } else {
            engine::Log::Error("[App] the in-process backend did not start: " + error + "; playing offline");
            mServer.reset();
        }
    }
    services::cloud::CloudOptions cloud;
    cloud.baseUrl = mUrl;
    cloud.dataDirectory = dataDirectory;
    mApp = std::make_unique<services::cloud::App>(cloud);
}

// The SDK goes first: it sends what it still holds to the server before that stops.
OnlineBackend::~OnlineBackend() {
    mApp.reset();
    if (mServer) mServer->Stop();
}
