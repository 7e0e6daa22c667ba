#pragma once
// The game's persistent preferences: string keys, each holding one value that is a 32-bit int, a float or
// a UTF-8 string of any size (the saved game is a JSON document), kept in one SQLite file.
//
// Every Set is its own committed transaction. A crash of the game never loses a committed Set and never
// leaves half a value; after a power loss the last Sets since the previous Save() (or automatic
// checkpoint) may be missing, but every key still holds a complete value it was given. A store file that
// is corrupt or unreadable is moved aside as "<name>.corrupt-<UTC time>" (kept for inspection), logged
// under "[PreferenceStore]", and a fresh, empty store takes its place.
//
// Reading a missing key, or a key that holds another type, returns the caller's default without logging:
// that is the ordinary use of a get-with-default. Storage failures (disk full, I/O errors) are logged and
// answered with the default; nothing throws.
//
// Reads answer from memory once a key has been read or written (a read of a known int or float costs no
// SQLite call and no allocation); every write goes through to the file first.
//
// Use from the main thread only.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    static constexpr const char* kDefaultFileName = "preferences.sqlite";

    // Opens the store at `path`, creating it if missing and replacing it if corrupt. If no store file can
    // be used at all (unwritable directory), the failure is logged and the store lives in memory for this
    // run; IsPersistent() tells which.
    explicit PreferenceStore(const std::string& path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    // Floats round-trip bit for bit, except that a NaN comes back as the default quiet NaN.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    // Stored byte for byte; no check that the bytes are valid UTF-8.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes every earlier Set durable against power loss too (a WAL checkpoint). Not needed for crash
    // safety; the app calls it when it goes to the background.
    void Save();

    const std::string& Path() const;
    bool IsPersistent() const;

    // The process-wide store the game reads through. Open replaces any store opened before (references to
    // the old one dangle: open once at start-up). Current() asserts that a store was opened; after a
    // non-aborting assert handler it answers from an in-memory store.
    static PreferenceStore& Open(const std::string& path);
    static PreferenceStore& Current();
    static bool HasCurrent();
    static void CloseCurrent();

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
