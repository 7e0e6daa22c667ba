#pragma once
// The shared record behind one HttpRequest: the handle, the client's queue, its worker and the
// main-thread delivery job each hold it. Internal to engine/net.
//
// Threads: `response`, `callback` and `done` belong to the main thread (the worker's result reaches
// them through a dispatcher job), so a handle reads them without locks. The cancel flag and the
// request's socket are shared with the worker under a mutex that is never held across a blocking call.
#include <mutex>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpRequestState {
public:
    HttpRequestState() = default;
    ~HttpRequestState();
    HttpRequestState(const HttpRequestState&) = delete;
    HttpRequestState& operator=(const HttpRequestState&) = delete;

    HttpResponse response;
    HttpCallback callback;
    bool done = false;

    // Main thread. Finishes the request as Cancelled without calling back, and aborts its transfer
    // (a blocked connect or read returns at once). No-op once done.
    void Cancel(const char* reason);
    // Main thread. Stores the worker's result and calls back; skipped when cancelled in the meantime.
    void Deliver(HttpResponse result);

    // Any thread.
    bool IsCancelled() const;
    // Worker: httplib opened `socket` for this request. A duplicate is kept so that Cancel can shut
    // the connection down without racing the close (and reuse) of httplib's own descriptor.
    void AttachSocket(int socket);
    // Worker: the request is over; the duplicate is closed.
    void DetachSocket();

private:
    mutable std::mutex mMutex;
    bool mCancelled = false;
    int mSocket = -1;
};

}  // namespace engine
