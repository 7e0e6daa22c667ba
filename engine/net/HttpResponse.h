#pragma once
// What a finished request delivers: the HTTP status, headers and body when a response arrived, or a
// transport error (no response) with its text.
//
// A response of any status is not a transport error: 404 and 500 come back with `error` None, their
// status and body. `Succeeded()` is the common check, a 2xx response. The body of a text request
// (GetText, PostJson) is in `body`; the body of a GetBytes request in `bytes`; the other stays empty.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HttpError {
    None,           // a response arrived; see status
    InvalidRequest, // not an absolute http(s) URL, or a header with a line break in it
    Connect,        // the host could not be resolved or refused the connection
    Timeout,        // no connection within the connect time-out, or no bytes within the read time-out
    Tls,            // TLS handshake failed or the server's certificate was not trusted
    Transfer,       // the connection broke or the response could not be read
    BodyTooLarge,   // the body passed the client's limit; nothing of it is kept
    Cancelled,      // cancelled by the caller, or the client was destroyed
};

// A short name for log lines ("Timeout", ...).
const char* HttpErrorName(HttpError error);

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpResponse {
    int status = 0;  // 0 when no response arrived
    std::vector<HttpHeader> headers;
    std::string body;
    std::vector<std::uint8_t> bytes;
    HttpError error = HttpError::None;
    std::string errorText;  // empty when error is None

    bool Succeeded() const { return error == HttpError::None && status >= 200 && status <= 299; }
    // The first header of that name, compared without case; empty when absent.
    std::string_view FindHeader(std::string_view name) const;
};

}  // namespace engine
