#pragma once
// One structured log line: "[tarvelo-server] <event> key=value key=\"value with spaces\" ...".
// Written whole through engine::Log, so tests can read it with engine::LogCapture and operators
// can grep or parse it. Callers never pass secrets: tokens, ID tokens, device secrets and request
// bodies stay out of the log; accounts appear by their uid only.
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class LogLine {
public:
    explicit LogLine(std::string_view event) : LogLine(event, "tarvelo-server") {}
    // For another service that shares these lines' shape (the local ad network): its own name opens the line.
    LogLine(std::string_view event, std::string_view program);

    LogLine& Add(std::string_view key, std::string_view value);
    LogLine& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
    LogLine& Add(std::string_view key, const std::string& value) { return Add(key, std::string_view(value)); }
    LogLine& Add(std::string_view key, std::int64_t value);
    LogLine& Add(std::string_view key, int value) { return Add(key, static_cast<std::int64_t>(value)); }
    LogLine& Add(std::string_view key, double value);

    void Info() const;
    void Warning() const;
    void Error() const;
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

}  // namespace server
