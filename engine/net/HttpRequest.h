#pragma once
// A handle to one request made through HttpClient. Copies share the request. Read it on the main
// thread: its result appears there, in the frame's Dispatch phase, at the same moment the request's
// callback runs, so a frame task can wait for it:
//
//   HttpRequest request = HttpClient::Get().GetText(url);
//   auto done = WaitUntil([request] { return request.IsDone(); });
//   co_await done;  // named: g++ 12 destroys a temporary co_await operand twice
//   if (request.Succeeded()) Use(request.Body());
//
// Before it is done every read gives the empty value (status 0, empty body). An empty handle
// (default-constructed) is never done.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpResponse.h"

namespace engine {

class HttpRequestState;

// Called once on the main thread when a request finishes; never for a cancelled one.
using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpRequest {
public:
    HttpRequest() = default;

    bool IsValid() const { return mState != nullptr; }
    // The result was delivered, or the request was cancelled.
    bool IsDone() const;
    bool IsCancelled() const;
    // Done with a 2xx response.
    bool Succeeded() const;
    int Status() const;
    const std::string& Body() const;
    const std::vector<std::uint8_t>& Bytes() const;
    HttpError Error() const;
    const std::string& ErrorText() const;
    const HttpResponse& Response() const;

    // Ends the request now, as done and Cancelled; its callback is never called and a transfer in
    // progress is aborted. No-op once done or on an empty handle. Main thread only.
    void Cancel();

private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<HttpRequestState> state) : mState(std::move(state)) {}

    std::shared_ptr<HttpRequestState> mState;
};

}  // namespace engine
