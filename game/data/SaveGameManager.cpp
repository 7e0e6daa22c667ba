#include "game/data/SaveGameManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/json/Utf8.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceId.h"
#include "game/data/ISaveData.h"
#include "game/data/LoadGameDictionary.h"

namespace game {

namespace fs = std::filesystem;

namespace {

struct PlatformCache {
    std::string savePath;
    std::string udid;
};

// Built on the first call, so it is ready even when another static object's constructor asks for a
// path.
PlatformCache& Cache() {
    static PlatformCache sCache;
    return sCache;
}

void LogError(const char* operation, const std::string& message) {
    engine::Log::Error(std::string("[SaveGameManager]>>") + operation + ">>" + message);
}

// Has to run straight after the failing call, because a later library call may overwrite errno.
std::string ErrnoText() { return std::strerror(errno); }

bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// Whole-file reads and writes through stdio, which reports the OS's reason for a failure.
bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& failure) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        failure = "cannot open " + path + ": " + ErrnoText();
        return false;
    }
    std::vector<std::uint8_t> read;
    std::uint8_t chunk[16384];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) read.insert(read.end(), chunk, chunk + got);
    // fread answers 0 both at the end of the file and on an error; only ferror tells them apart.
    // The reason is taken before fclose can change errno.
    const bool failed = std::ferror(file) != 0;
    if (failed) failure = "cannot read " + path + ": " + ErrnoText();
    std::fclose(file);
    if (failed) return false;
    bytes = std::move(read);
    return true;
}

bool WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& failure) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        failure = "cannot create " + path + ": " + ErrnoText();
        return false;
    }
    // Empty data counts as written, since 0 bytes out of 0 match.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!written) failure = "cannot write " + path + ": " + ErrnoText();
    // fclose flushes: a full disk may only show here.
    const bool closed = std::fclose(file) == 0;
    // Reports the close only when the write succeeded, so the first reason is not replaced by a
    // later one.
    if (written && !closed) failure = "cannot write " + path + ": " + ErrnoText();
    return written && closed;
}

std::string TextOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Invalid UTF-8 sequences become U+FFFD, as a UTF-8 decoder does.
std::string DecodeUtf8(const std::vector<std::uint8_t>& bytes) {
    const std::string raw = TextOf(bytes);
    std::string text;
    text.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t length = engine::json::Utf8SequenceLength(raw, at);
        // Length 0 marks a byte that starts no valid sequence. Stepping over just that byte keeps
        // the loop advancing and lets a valid character right behind it survive.
        if (length == 0) {
            engine::json::AppendUtf8(0xFFFD, text);
            ++at;
        } else {
            text.append(raw, at, length);
            at += length;
        }
    }
    return text;
}

}  // namespace

void SaveGameManager::RegisterMandatoryData(std::string_view name, ISaveData& data) { mMandatory.Set(name, data); }
void SaveGameManager::RegisterOptionalData(std::string_view name, ISaveData& data) { mOptional.Set(name, data); }

void SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
    if (mandatory) SaveSet(mMandatory, MANDATORY_SAVE_NAME, hasBackup);
    if (optional) SaveSet(mOptional, OPTIONAL_SAVE_NAME, hasBackup);
}

void SaveGameManager::SaveSet(const SaveGameDictionary& set, const std::string& fileName, bool hasBackup) {
    bool changed = false;
    // The walk cannot stop early, but once one record has changed the || skips asking the rest.
    set.ForEach([&](const std::string&, ISaveData& data) { changed = changed || data.DataChanged(); });
    if (!changed) return;
    // Starts empty and takes unchanged records too, because the file is replaced whole. A record
    // stored earlier whose owner is not registered now is therefore not carried over.
    LoadGameDictionary map;
    set.ForEach([&](const std::string& name, ISaveData& data) {
        map.Set(name, data.GetData().Dump());
        data.SetDataChanged(false);
    });
    const std::string text = map.ToJsonText();
    SaveToFile(fileName, std::vector<std::uint8_t>(text.begin(), text.end()), hasBackup);
}

void SaveGameManager::Load(bool mandatory, bool optional) {
    if (mandatory) LoadSet(mMandatory, MANDATORY_SAVE_NAME);
    if (optional) LoadSet(mOptional, OPTIONAL_SAVE_NAME);
}

void SaveGameManager::LoadSet(const SaveGameDictionary& set, const std::string& fileName) {
    const std::string backupName = BACKUP_PREFIX + fileName;
    // Noted before reading, because LoadFromFile turns to the backup silently when the main file
    // is missing. Together with a successful read it tells that the bytes came from the main file.
    const bool mainExists = Exists(GetSavePath() + fileName);
    std::vector<std::uint8_t> bytes;
    bool read = LoadFromFile(fileName, bytes, true);
    const bool readMain = read && mainExists;
    // Covers a main file that exists but cannot be read, a case in which LoadFromFile does not try
    // the backup itself.
    if (!read) read = LoadFromFile(backupName, bytes, true);

    LoadGameDictionary map;
    std::string error;
    // With nothing read, "{}" parses as an empty map, so a first launch logs no parse error and
    // each owner gets an empty string.
    bool parsed = LoadGameDictionary::FromJsonText(read ? TextOf(bytes) : std::string("{}"), map, error);
    // Worth trying only when the bytes that failed came from the main file; otherwise the backup
    // is what has just failed.
    if (!parsed && readMain && Exists(GetSavePath() + backupName)) {
        LogError("Load", fileName + " does not parse (" + error + "), loading its backup");
        std::vector<std::uint8_t> backup;
        std::string backupError;
        if (LoadFromFile(backupName, backup, true) &&
            LoadGameDictionary::FromJsonText(TextOf(backup), map, backupError)) {
            // Reached only once the backup has parsed, so the main file is not removed while there
            // is nothing to take its place. A failed removal is logged and the backup's records
            // are still used.
            parsed = true;
            std::error_code removeError;
            fs::remove(GetSavePath() + fileName, removeError);
            if (removeError) LogError("Load", "cannot remove " + fileName + ": " + removeError.message());
        }
    }
    if (!parsed) LogError("Load", fileName + " does not parse (" + error + "), its records start empty");

    set.ForEach([&](const std::string& name, ISaveData& data) {
        const std::string* text = parsed ? map.Find(name) : nullptr;
        data.SetData(text ? *text : std::string());
    });
}

bool SaveGameManager::SaveToFile(const std::string& fileName, std::vector<std::uint8_t> data, bool hasBackup) {
    const std::string path = GetSavePath() + fileName;
    const std::string temporary = path + TEMPORARY_SUFFIX;
    // Scrambles the by-value copy in place, so the caller's bytes stay plain.
    SimpleEncrypt(data);
    std::string failure;
    if (!WriteAll(temporary, data, failure)) {
        LogError("SaveToFile", failure);
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    // Renaming replaces the old backup in one step, so there is always a backup once there was one.
    if (hasBackup && Exists(path)) {
        fs::rename(path, GetSavePath() + BACKUP_PREFIX + fileName, error);
        if (error) {
            LogError("SaveToFile", "cannot keep the backup of " + path + ": " + error.message());
            fs::remove(temporary, error);
            return false;
        }
    }
    // The temporary file lies in the same directory as its target, so the rename need not cross
    // file systems. Without a rotation it replaces the current file directly.
    fs::rename(temporary, path, error);
    if (error) {
        LogError("SaveToFile", "cannot rename " + temporary + ": " + error.message());
        return false;
    }
    return true;
}

bool SaveGameManager::LoadFromFile(const std::string& fileName, std::vector<std::uint8_t>& data, bool) {
    const std::string path = GetSavePath() + fileName;
    const std::string backup = GetSavePath() + BACKUP_PREFIX + fileName;
    std::string source;
    if (Exists(path)) {
        source = path;
    } else if (Exists(backup)) {
        source = backup;
    } else {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string failure;
    if (!ReadAll(source, bytes, failure)) {
        LogError("LoadFromFile", failure);
        return false;
    }
    // The scrambling is a XOR, so the same call that hid the bytes restores them, given the same
    // key.
    SimpleEncrypt(bytes);
    // Handed over only after a complete read, so a failure leaves the caller's data as it was.
    data = std::move(bytes);
    return true;
}

bool SaveGameManager::DeleteSave(const std::string& fileName) {
    bool deleted = true;
    for (const std::string& path : {GetSavePath() + fileName, GetSavePath() + BACKUP_PREFIX + fileName,
                                    GetSavePath() + fileName + TEMPORARY_SUFFIX}) {
        std::error_code error;
        // Removing a file that does not exist sets no error, so a missing backup still counts as
        // success. A failure does not stop the remaining paths from being tried.
        fs::remove(path, error);
        if (error) {
            LogError("DeleteSave", "cannot delete " + path + ": " + error.message());
            deleted = false;
        }
    }
    return deleted;
}

void SaveGameManager::DeleteAll() {
    DeleteSave(MANDATORY_SAVE_NAME);
    DeleteSave(OPTIONAL_SAVE_NAME);
    // Owners must register again before a later Save or Load can reach them.
    mMandatory.Clear();
    mOptional.Clear();
}

std::string SaveGameManager::StringToEncryptBase64(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    SimpleEncrypt(bytes);
    return engine::Base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string SaveGameManager::EncryptBase64ToString(std::string_view text) {
    const std::optional<std::string> decoded = engine::Base64::Decode(text);
    if (!decoded) {
        LogError("EncryptBase64ToString", "not Base64 text");
        return std::string();
    }
    std::vector<std::uint8_t> bytes(decoded->begin(), decoded->end());
    SimpleEncrypt(bytes);
    return DecodeUtf8(bytes);
}

void SaveGameManager::SimpleEncrypt(std::vector<std::uint8_t>& data) { SimpleEncrypt(data, GetUDID()); }

void SaveGameManager::SimpleEncrypt(std::vector<std::uint8_t>& data, std::string_view key) {
    // Also keeps the modulo below from dividing by zero.
    if (key.empty()) return;
    // With the key "AB" (0x41, 0x42), three bytes meet 0x41, 0x42, 0x41. A first byte 0x61 becomes
    // 0x20, and a second pass turns 0x20 back into 0x61.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] ^= static_cast<std::uint8_t>(key[i % key.size()]);
}

std::string SaveGameManager::GetSavePath() {
    PlatformCache& cache = Cache();
    // The added "/" keeps the stored path from being empty, so the directory is asked for only
    // once until a reset.
    if (cache.savePath.empty()) cache.savePath = engine::DataDirectory::Path() + "/";
    return cache.savePath;
}

std::string SaveGameManager::GetUDID() {
    PlatformCache& cache = Cache();
    if (cache.udid.empty()) cache.udid = engine::DeviceId::Get();
    return cache.udid;
}

// The getters return copies, so strings already handed out stay valid. If the next device id
// differs, files written under the former one no longer unscramble.
void SaveGameManager::ResetPlatformCache() { Cache() = PlatformCache{}; }

}  // namespace game
