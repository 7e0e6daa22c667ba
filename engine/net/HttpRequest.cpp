/*
 * Reads a request's result through the state its handle shares. The accessors take their values
 * from Response(), which gives the stored response once the state is done and a static empty one
 * before that or for an empty handle, so they can return references at any time. Cancel hands over
 * to the state.
 */
#include "engine/net/HttpRequest.h"

#include "engine/net/HttpRequestState.h"

namespace engine {

namespace {
const HttpResponse& EmptyResponse() {
    static const HttpResponse sEmpty;
    return sEmpty;
}
}  // namespace

bool HttpRequest::IsDone() const { return mState != nullptr && mState->done; }

bool HttpRequest::IsCancelled() const { return IsDone() && mState->response.error == HttpError::Cancelled; }

bool HttpRequest::Succeeded() const { return Response().Succeeded(); }

int HttpRequest::Status() const { return Response().status; }

const std::string& HttpRequest::Body() const { return Response().body; }

const std::vector<std::uint8_t>& HttpRequest::Bytes() const { return Response().bytes; }

HttpError HttpRequest::Error() const { return Response().error; }

const std::string& HttpRequest::ErrorText() const { return Response().errorText; }

const HttpResponse& HttpRequest::Response() const { return IsDone() ? mState->response : EmptyResponse(); }

void HttpRequest::Cancel() {
    if (mState != nullptr) mState->Cancel("cancelled");
}

}  // namespace engine
