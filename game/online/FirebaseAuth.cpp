/*
 * Tracks the cloud SDK's sign-in state for the game and runs anonymous sign-in and sign-out. Start
 * waits at the FirebaseInstance gate, which leads to InitializeFirebase and its state listener;
 * the listener's first report sets AuthStateInitialized and releases the callbacks that waited for
 * it. The queries ask the SDK for the user at each call and keep no copy, so they give the
 * signed-out answer before that report and whenever the gate has no instance.
 */
#include "game/online/FirebaseAuth.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/task/Awaitables.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameManager.h"
#include "game/online/FirebaseInstance.h"
#include "services/cloud/App.h"
#include "services/cloud/Auth.h"
#include "services/cloud/CloudTask.h"
#include "services/cloud/Credential.h"

namespace game {

using engine::Log;

void FirebaseAuth::Start() {
    engine::Ref<FirebaseAuth> self(this);
    // With the gate already open this step runs inside the call; otherwise it may run after the
    // object has gone, hence the checked reference.
    FirebaseInstance::ChecAndTryInit([self] {
        if (FirebaseAuth* auth = self.Get()) auth->InitializeFirebase();
    });
    engine::DontDestroyOnLoad(&GetSceneObject());
}

void FirebaseAuth::OnDestroy() {
    // Without Initialized there is no listener id to give back, and after FirebaseInstance::Reset
    // there is no SDK to give it to.
    if (!Initialized || !FirebaseInstance::HasInstance()) return;
    FirebaseInstance::Instance()->GetAuth().RemoveStateChangedListener(mStateListener);
}

void FirebaseAuth::InitializeFirebase() {
    if (Initialized) return;
    Initialized = true;
    engine::Ref<FirebaseAuth> self(this);
    mStateListener = FirebaseInstance::Instance()->GetAuth().AddStateChangedListener([self] {
        if (FirebaseAuth* auth = self.Get()) auth->OnAuthStateChanged();
    });
}

void FirebaseAuth::OnAuthStateChanged() {
    // Set before any callback runs, so that one asking IsLoggedIn gets a real answer and one
    // calling RegisterInitialize is served at once.
    AuthStateInitialized = true;
    // A callback may register another or sign in: walk copies.
    const auto changed = AuthStateChangedEvent;
    for (const auto& callback : changed) callback();
    std::vector<std::function<void()>> once;
    // The swap empties the member first: each callback runs once, and one pushed straight into the
    // list meanwhile waits for the next report.
    once.swap(InitializeEvent);
    for (const auto& callback : once) callback();
}

std::optional<services::cloud::User> FirebaseAuth::CurrentUser() const {
    if (!FirebaseInstance::HasInstance()) return std::nullopt;
    return FirebaseInstance::Instance()->GetAuth().CurrentUser();
}

// A user the SDK holds before its first state report does not count as logged in yet.
bool FirebaseAuth::IsLoggedIn() const { return AuthStateInitialized && CurrentUser().has_value(); }

std::string FirebaseAuth::GetUserId() const {
    if (!IsLoggedIn()) return {};
    const std::optional<services::cloud::User> user = CurrentUser();
    return user->IsAnonymous() ? SaveGameManager::GetUDID() : user->UserId();
}

// Unlike GetUserId, gives the backend's id for an anonymous player too, so the two differ for the
// same guest.
std::string FirebaseAuth::GetUserIdReal() const {
    if (!IsLoggedIn()) return {};
    return CurrentUser()->UserId();
}

bool FirebaseAuth::IsAnonymous() const {
    if (!IsLoggedIn()) return true;
    return CurrentUser()->IsAnonymous();
}

bool FirebaseAuth::HasProvider(const char* providerId) const {
    // Covers the signed-out case as well, since IsAnonymous is true then.
    if (IsAnonymous()) return false;
    const std::optional<services::cloud::User> user = CurrentUser();
    if (!user) return false;
    for (const services::cloud::UserInfo& info : user->ProviderData()) {
        if (info.ProviderId() == providerId) return true;
    }
    return false;
}

bool FirebaseAuth::IsGoogle() const { return HasProvider(services::cloud::kGoogleProviderId); }

bool FirebaseAuth::IsApple() const { return HasProvider(services::cloud::kAppleProviderId); }

// After the first report the callback runs before this returns; before it, the callback is queued
// for that report.
void FirebaseAuth::RegisterInitialize(std::function<void()> callback) {
    if (AuthStateInitialized) {
        if (callback) callback();
        return;
    }
    InitializeEvent.push_back(std::move(callback));
}

engine::TaskHandle FirebaseAuth::SignInAnonymous(SignInCallback callback) {
    Log::Info("[FirebaseAuth]>>SignInAnonymous");
    if (!AuthStateInitialized || !FirebaseInstance::HasInstance()) {
        Log::Error("[FirebaseAuth]>>SignInAnonymous>>Firebase not initialize yet");
        if (callback) callback(false);
        return {};
    }
    // An anonymous user counts as logged in, so a second call is refused with false. Refusals call
    // back before the empty handle is returned.
    if (IsLoggedIn()) {
        Log::Error("[FirebaseAuth]>>SignInAnonymous>>Already Login");
        if (callback) callback(false);
        return {};
    }
    return engine::StartTask(this, C_SignInAnonymous(std::move(callback)));
}

// Relies on SignInAnonymous having checked that the gate is open, as it uses the instance without
// a test.
engine::Task FirebaseAuth::C_SignInAnonymous(SignInCallback callback) {
    bool success = false;
    Log::Info("[FirebaseAuth]>>SignInAnonymous>>SignInAnonymouslyAsync");
    const services::cloud::CloudTask<services::cloud::User> task =
        FirebaseInstance::Instance()->GetAuth().SignInAnonymouslyAsync(SaveGameManager::GetUDID());
    // Completion includes cancelling and failure, so the wait ends in each case and the outcome is
    // sorted out below.
    auto completed = engine::WaitUntil([task] { return task.IsCompleted(); });
    co_await completed;
    if (task.IsCanceled()) {
        Log::Error("[FirebaseAuth]>>SignInAnonymous>>SignInAnonymouslyAsync-Canceled");
    } else if (task.IsFaulted()) {
        Log::Error("[FirebaseAuth]>>SignInAnonymous>>SignInAnonymouslyAsync-Error");
        Log::Error(task.Exception().ToString());
    } else {
        success = true;
        Log::Info("[FirebaseAuth]>>SignInAnonymous>>SignInAnonymouslyAsync-Success");
    }
    // Every player, signed in or not, has a leaderboard name from here on.
    GameData::DisplayNameSafe();
    // Comes last, so the callback finds the display name already made, whether or not the sign-in
    // worked.
    if (callback) callback(success);
}

void FirebaseAuth::SignOut() {
    Log::Info("[FirebaseAuth]>>SignOut");
    if (!IsLoggedIn()) {
        Log::Error("[FirebaseAuth]>>SignOut>>Not_Login");
        return;
    }
    // No flag changes here: AuthStateInitialized stays true and IsLoggedIn follows the SDK's user.
    FirebaseInstance::Instance()->GetAuth().SignOut();
}

}  // namespace game
