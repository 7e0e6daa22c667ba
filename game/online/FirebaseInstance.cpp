#include "game/online/FirebaseInstance.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "services/cloud/App.h"
#include "services/cloud/CloudTask.h"
#include "services/cloud/DependencyStatus.h"

namespace game {

using services::cloud::App;
using services::cloud::CloudTask;
using services::cloud::DependencyStatus;

App* FirebaseInstance::sInstance = nullptr;
std::vector<FirebaseInstance::Callback> FirebaseInstance::EventOnInitSuccess;
bool FirebaseInstance::sIsInitializing = false;
int FirebaseInstance::sGeneration = 0;

void FirebaseInstance::ChecAndTryInit(Callback callback) {
    if (sInstance != nullptr) {
        if (callback) callback();
        return;
    }
    if (callback) EventOnInitSuccess.push_back(std::move(callback));
    if (sIsInitializing) return;

    App* app = App::DefaultInstance();
    if (app == nullptr) {
        // No SDK at all (a build or a test without a backend): as a check without a usable address.
        OnChecked(nullptr, sGeneration, false,
                  services::cloud::DependencyStatusName(DependencyStatus::UnavailableInvalid));
        return;
    }
    sIsInitializing = true;
    const int generation = sGeneration;
    app->CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [app, generation](const CloudTask<DependencyStatus>& check) {
            const bool available = check.IsCompletedSuccessfully() && check.Result() == DependencyStatus::Available;
            const char* name = check.IsCompletedSuccessfully() ? services::cloud::DependencyStatusName(check.Result())
                               : check.IsCanceled()            ? "Canceled"
                                                               : "Faulted";
            OnChecked(app, generation, available, name);
        });
}

void FirebaseInstance::OnChecked(App* app, int generation, bool available, const char* statusName) {
    // An answer about an App that has gone since (or from before a Reset) says nothing about the SDK now.
    if (generation != sGeneration || (app != nullptr && App::DefaultInstance() != app)) return;
    sIsInitializing = false;
    if (!available) {
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + statusName);
        return;
    }
    services::cloud::Messaging& messaging = app->GetMessaging();
    messaging.AddTokenReceivedListener(OnTokenReceived);
    messaging.AddMessageReceivedListener(OnMessageReceived);
    sInstance = app;
    // A step may queue another (through ChecAndTryInit, which now runs it at once) or Reset: take the list.
    std::vector<Callback> waiting;
    waiting.swap(EventOnInitSuccess);
    for (Callback& callback : waiting) {
        if (generation != sGeneration) return;
        callback();
    }
}

void FirebaseInstance::OnTokenReceived(const services::cloud::Messaging::TokenReceivedEventArgs& token) {
    engine::Log::Info("Received Registration Token: " + token.token);
}

void FirebaseInstance::OnMessageReceived(const services::cloud::Messaging::MessageReceivedEventArgs& e) {
    engine::Log::Info("Received a new message from: " + e.message.from);
}

void FirebaseInstance::Reset() {
    sInstance = nullptr;
    EventOnInitSuccess.clear();
    sIsInitializing = false;
    ++sGeneration;
}

}  // namespace game
