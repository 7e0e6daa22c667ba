#pragma once
// Named records of the program's objects, kept in two scrambled files in the data directory: the
// mandatory set and the optional set, each registered by its owners (see ISaveData) and each in a file
// of its own. At start-up the owners register, then Load hands every one of them its stored record.
//
// Files. The set named N lives in GetSavePath() + N; its backup, the previous generation, in "_" + N.
// A file holds the set's LoadGameDictionary text ({"_keys":[...],"_values":[...]}) as UTF-8 bytes,
// scrambled with the device id (SimpleEncrypt), with no header, length or checksum. A file is thus
// readable only on the device that wrote it.
//
// Crash safety. A set is written to N + ".tmp" first; only once that is complete does the old file
// become the backup and the new one take its name (two renames). A crash therefore leaves either the
// old file or the new one under N, or, between the renames, none — and then the backup, which Load
// reads when N is missing. A file under N that is read but does not parse (torn by an older version of
// the game, emptied by a power loss before the file system flushed it) makes Load fall back to the
// backup before it hands out empty records; the unreadable file is then removed so that the next save
// keeps the good backup instead of rotating the damaged file over it.
//
// Failures are logged under "[SaveGameManager]" and answered with empty records or false; nothing
// throws. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/SaveGameDictionary.h"
#include "game/foundation/Singleton.h"

namespace game {

class ISaveData;

class SaveGameManager : public Singleton<SaveGameManager> {
public:
    static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
    static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";
    static constexpr const char* BACKUP_PREFIX = "_";
    static constexpr const char* TEMPORARY_SUFFIX = ".tmp";

    // Puts `data` into the set under `name`, replacing an earlier registrant of that name in its place.
    // Not owned: a registrant destroyed later drops out of the set by itself.
    void RegisterMandatoryData(std::string_view name, ISaveData& data);
    void RegisterOptionalData(std::string_view name, ISaveData& data);

    // Writes each selected set (mandatory first) in which at least one record has DataChanged; every
    // record of such a set is written and has DataChanged cleared, also when the file write then fails.
    // With `hasBackup` the file it replaces becomes the backup; without, or when there is no file to
    // replace, an old backup stays as it was.
    void Save(bool mandatory, bool optional, bool hasBackup);

    // Reads each selected set and calls SetData exactly once on every registrant of it: with its stored
    // text, or with an empty string when there is no file, no such record, or no readable file at all.
    void Load(bool mandatory, bool optional);

    // One file: `data` scrambled, written to a temporary file, then renamed over `fileName` (with the
    // backup rotation when `hasBackup`). False, with a log line, on any file-system error; the files
    // already there are then untouched.
    bool SaveToFile(const std::string& fileName, std::vector<std::uint8_t> data, bool hasBackup);

    // Reads `fileName`, or its backup when `fileName` is missing, and unscrambles it into `data`. False
    // when neither exists (`data` untouched) or when the file cannot be read (logged). `hasBackup` is not
    // consulted: the backup is always tried.
    bool LoadFromFile(const std::string& fileName, std::vector<std::uint8_t>& data, bool hasBackup);

    // Deletes the file, its backup and any temporary file left by a crash; true unless a deletion failed.
    bool DeleteSave(const std::string& fileName);
    // Deletes both sets' files and empties both registries.
    void DeleteAll();

    // UTF-8 bytes of `text`, scrambled, as standard Base64.
    static std::string StringToEncryptBase64(std::string_view text);
    // The reverse. Text that is not Base64 is logged and gives an empty string; bytes that are not
    // UTF-8 once unscrambled (another device's text) come back with U+FFFD in their place.
    static std::string EncryptBase64ToString(std::string_view text);

    // XOR of byte i with key byte (i mod key length), key = the UTF-8 device id. Its own inverse.
    static void SimpleEncrypt(std::vector<std::uint8_t>& data);
    // The same with an explicit key; an empty key leaves the data as it is.
    static void SimpleEncrypt(std::vector<std::uint8_t>& data, std::string_view key);

    // The data directory followed by "/", worked out on first use and then kept.
    static std::string GetSavePath();
    // The device id (engine::DeviceId), read on first use and then kept; an empty value is asked again.
    static std::string GetUDID();
    // Forgets both, so the next use asks the platform again; for tests that change the data directory.
    static void ResetPlatformCache();

private:
    friend class Singleton<SaveGameManager>;
    SaveGameManager() = default;

    void SaveSet(const SaveGameDictionary& set, const std::string& fileName, bool hasBackup);
    void LoadSet(const SaveGameDictionary& set, const std::string& fileName);

    SaveGameDictionary mMandatory;
    SaveGameDictionary mOptional;
};

}  // namespace game
