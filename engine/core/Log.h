#pragma once
// The engine's log. Lines are written whole by the caller, tag included, e.g.
// "[FirebaseAuth]>>SignInGoogle>>GoogleSignIn Success". Output can be switched off (the apps do so
// after start-up); listeners added with AddListener hear every line even then, so tests can read them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Replaces where enabled output goes (stderr by default); an empty sink restores stderr.
    static void SetSink(Sink sink);

    // Listeners hear every line, enabled or not. Returns an id for RemoveListener.
    static int AddListener(Sink listener);
    static void RemoveListener(int id);
};

// Collects every line written while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return mLines; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { mLines.clear(); }

private:
    std::vector<Line> mLines;
    int mListenerId;
};

}  // namespace engine
