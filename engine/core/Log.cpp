/*
 * Sends each line to the listeners first and then, while output is enabled, to the sink or,
 * without one, to stderr. The state sits in one shared LogState whose mutex guards the sink and
 * the listener list, while the enabled flag is atomic and needs no lock. LogCapture builds on this
 * with a listener that it registers for its own lifetime.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::atomic<bool> enabled{true};
    Log::Sink sink;
    std::vector<std::pair<int, Log::Sink>> listeners;
    int nextListenerId = 1;
};

// Built on first use, so logging during another file's static initialisation already finds it.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

// Worker threads of the net and service layers log too, hence the lock.
void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    // Held while the callbacks run, so a listener or sink must not log or change listeners itself:
    // std::mutex is not recursive.
    std::lock_guard lock(s.mutex);
    for (auto& [id, listener] : s.listeners) listener(level, line);
    if (!s.enabled.load()) return;
    if (s.sink) {
        s.sink(level, line);
    } else {
        std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
    }
}

void Log::SetEnabled(bool enabled) { State().enabled.store(enabled); }
bool Log::IsEnabled() { return State().enabled.load(); }

void Log::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

int Log::AddListener(Sink listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextListenerId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture()
    : mListenerId(Log::AddListener([this](LogLevel level, std::string_view line) {
          mLines.push_back({level, std::string(line)});
      })) {}

// RemoveListener takes the same mutex as Write, so once it returns no thread is still inside the
// callback.
LogCapture::~LogCapture() { Log::RemoveListener(mListenerId); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const Line& l : mLines) {
        // Counts matching lines, not matches: "ab ab" adds one for "ab".
        if (l.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine
