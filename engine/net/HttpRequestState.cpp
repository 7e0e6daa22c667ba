#include "engine/net/HttpRequestState.h"

#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace engine {

HttpRequestState::~HttpRequestState() { DetachSocket(); }

void HttpRequestState::Cancel(const char* reason) {
    if (done) return;
    {
        std::lock_guard lock(mMutex);
        mCancelled = true;
        if (mSocket >= 0) ::shutdown(mSocket, SHUT_RDWR);
    }
    done = true;
    response = HttpResponse();
    response.error = HttpError::Cancelled;
    response.errorText = reason;
    // Released here, on the main thread: what the callback captured may belong to the main thread.
    callback = nullptr;
}

void HttpRequestState::Deliver(HttpResponse result) {
    if (done || IsCancelled()) return;
    done = true;
    response = std::move(result);
    HttpCallback onDone = std::move(callback);
    callback = nullptr;
    if (onDone) onDone(response);
}

bool HttpRequestState::IsCancelled() const {
    std::lock_guard lock(mMutex);
    return mCancelled;
}

void HttpRequestState::AttachSocket(int socket) {
    std::lock_guard lock(mMutex);
    // httplib may try several addresses of one host; only the latest socket is live.
    if (mSocket >= 0) ::close(mSocket);
    mSocket = ::dup(socket);
    if (mCancelled && mSocket >= 0) ::shutdown(mSocket, SHUT_RDWR);
}

void HttpRequestState::DetachSocket() {
    std::lock_guard lock(mMutex);
    if (mSocket >= 0) ::close(mSocket);
    mSocket = -1;
}

}  // namespace engine
