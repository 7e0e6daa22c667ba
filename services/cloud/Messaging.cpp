/*
 * Registers the device for push messages, polls for them and raises both as events. The first
 * listener starts the work through StartOnce; Register obtains a token, Adopt stores and announces
 * it, and Poll fetches messages with it. Registering and polling share mBusy, so only one of these
 * requests is in flight at a time. The mutex guards mToken and mStarted, which callers on other
 * threads reach, while the remaining state belongs to the SDK thread.
 */
#include "services/cloud/Messaging.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "engine/json/Writer.h"
#include "services/cloud/AuthSession.h"
#include "services/cloud/BackendConnection.h"

namespace services::cloud {
namespace {

using engine::json::Value;

constexpr const char* kFileName = "cloud_messaging.json";

// A missing member and one of another type both read as empty, so {"token": 5} counts as having no
// token.
std::string StringMember(const Value& object, const char* key) {
    const Value* member = object.Find(key);
    return member != nullptr && member->IsString() ? member->AsString() : std::string();
}

Message ToMessage(const Value& item) {
    Message message;
    message.messageId = StringMember(item, "id");
    message.from = StringMember(item, "from");
    if (const Value* sent = item.Find("sentMs")) message.sentMs = sent->AsInt64();
    const Value* data = item.Find("data");
    // Listeners can look up members without checking the type first, since anything but an object
    // is replaced by an empty one.
    message.data = data != nullptr && data->IsObject() ? *data : Value::MakeObject();
    if (const Value* notification = item.Find("notification")) {
        message.notificationTitle = StringMember(*notification, "title");
        message.notificationBody = StringMember(*notification, "body");
    }
    return message;
}

}  // namespace

Messaging::Messaging(BackendConnection& connection, AuthSession& session)
    : mConnection(connection),
      mSession(session),
      mFile(connection.Options().dataDirectory, kFileName),
      mTokenReceived(connection.MainThread()),
      mMessageReceived(connection.MainThread()) {}

int Messaging::AddTokenReceivedListener(std::function<void(const TokenReceivedEventArgs&)> listener) {
    int id = 0;
    {
        // Adopt sets mToken and raises the event under this same mutex. A new listener therefore
        // hears a token either here or from that Raise; without the lock it could hear it twice or
        // miss it.
        std::lock_guard lock(mMutex);
        id = mTokenReceived.Add(std::move(listener));
        if (!mToken.empty()) mTokenReceived.RaiseFor(id, TokenReceivedEventArgs{mToken});
    }
    // Called after the lock is released, because StartOnce takes the same non-recursive mutex.
    StartOnce();
    return id;
}

void Messaging::RemoveTokenReceivedListener(int id) { mTokenReceived.Remove(id); }

// The listener is added before the start, so that the first registration's reply finds it and
// polls at once.
int Messaging::AddMessageReceivedListener(std::function<void(const MessageReceivedEventArgs&)> listener) {
    const int id = mMessageReceived.Add(std::move(listener));
    if (!StartOnce()) {
        // Already running: look for waiting messages now rather than at the next tick.
        mConnection.Post([this] {
            // mToken is filled only by Adopt, so an empty one means no registration has succeeded
            // in this run. That registration's own reply will poll.
            if (!mBusy && !Token().empty()) Poll();
        });
    }
    return id;
}

void Messaging::RemoveMessageReceivedListener(int id) { mMessageReceived.Remove(id); }

std::string Messaging::Token() const {
    std::lock_guard lock(mMutex);
    return mToken;
}

void Messaging::Close() {
    mTokenReceived.Close();
    mMessageReceived.Close();
}

// The flag is tested and set under one lock, so of several threads adding first listeners just one
// posts the startup work.
bool Messaging::StartOnce() {
    {
        std::lock_guard lock(mMutex);
        if (mStarted) return false;
        mStarted = true;
    }
    mConnection.Post([this] {
        mSession.AddSignedInHook([this] {
            if (!mKnownToken.empty()) Register();
        });
        // The stored token must be loaded before Register, which sends mKnownToken; otherwise the
        // backend would be asked for a new one at each start.
        if (const std::optional<std::string> text = mFile.Read()) {
            const engine::json::ParseResult parsed = engine::json::Parse(*text);
            if (parsed) mKnownToken = StringMember(parsed.value, "token");
        }
        Register();
        ScheduleTick();
    });
    return true;
}

// Re-arms itself after each tick, so the ticks form an endless chain. An interval of zero or less
// starts no chain, leaving polls to registration replies and newly added message listeners.
void Messaging::ScheduleTick() {
    const double interval = mConnection.Options().messagingPollSeconds;
    if (interval <= 0.0) return;
    mConnection.PostAfter(interval, [this] {
        Tick();
        ScheduleTick();
    });
}

// Until a token has been announced, a tick retries the registration, which is how a failed one
// recovers. Afterwards it polls, and only while someone listens for messages.
void Messaging::Tick() {
    if (mBusy) return;
    if (!mAnnounced) {
        Register();
    } else if (mMessageReceived.HasListeners()) {
        Poll();
    }
}

void Messaging::Register() {
    if (mBusy) {
        // Several requests made while busy collapse into this one flag; the reply handler of the
        // running request sends a single registration for them.
        mRegisterPending = true;
        return;
    }
    mBusy = true;
    mRegisterPending = false;
    Value body = Value::MakeObject();
    if (!mKnownToken.empty()) body.Set("token", mKnownToken);
    mSession.PostOptionallyAuthorized("/v1/messaging/register", body, [this](const BackendReply& reply) {
        mBusy = false;
        const std::string token = reply.ok ? StringMember(reply.json, "token") : std::string();
        if (token.empty() && !reply.IsCancelled()) {
            engine::Log::Warning("[CloudMessaging]>>registration failed: " +
                                 (reply.ok ? std::string("the reply has no token") : reply.error.ToString()));
        }
        if (!token.empty()) Adopt(token);
        // A pending registration goes first. Polling now would set mBusy and delay it by another
        // round trip.
        if (mRegisterPending) {
            Register();
        } else if (!token.empty() && mMessageReceived.HasListeners()) {
            Poll();
        }
    });
}

// Handles storing and announcing separately. If the file held "abc" and the backend returns "abc",
// nothing is written, but the first such reply in a run is still announced; a repeat after a
// sign-in does neither.
void Messaging::Adopt(const std::string& token) {
    const bool changed = token != mKnownToken;
    if (changed) {
        Value json = Value::MakeObject();
        json.Set("token", token);
        mFile.Write(engine::json::Dump(json));
        mKnownToken = token;
    }
    if (changed || !mAnnounced) {
        mAnnounced = true;
        std::lock_guard lock(mMutex);
        mToken = token;
        mTokenReceived.Raise(TokenReceivedEventArgs{token});
    }
}

void Messaging::Poll() {
    if (mBusy || mKnownToken.empty()) return;
    mBusy = true;
    Value body = Value::MakeObject();
    body.Set("token", mKnownToken);
    mConnection.PostJson("/v1/messaging/poll", body, {}, [this](const BackendReply& reply) {
        mBusy = false;
        if (mRegisterPending) Register();
        // Tested before reply.ok, whose branch would return without replacing the token.
        if (reply.httpStatus == 404) {
            // The backend forgot the token (its account was deleted): ask for a new one.
            mKnownToken.clear();
            mFile.Remove();
            // Makes Adopt announce the next token whatever its value, and makes Tick retry if the
            // registration below fails.
            mAnnounced = false;
            Register();
            return;
        }
        if (!reply.ok) {
            if (!reply.IsCancelled()) engine::Log::Warning("[CloudMessaging]>>poll failed: " + reply.error.ToString());
            return;
        }
        const Value* messages = reply.json.Find("messages");
        if (messages == nullptr) return;
        for (const Value& item : messages->Elements()) {
            mMessageReceived.Raise(MessageReceivedEventArgs{ToMessage(item)});
        }
    });
}

}  // namespace services::cloud
