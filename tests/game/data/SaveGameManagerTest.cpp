/*
 * Saves small records through the SaveGameManager singleton and checks the files this leaves in
 * the test's own directory, then damages, removes or blocks those files and checks what loading
 * hands back. A record must be registered before Save or Load can reach it, and marked as changed
 * before Save writes its set. TestRecord keeps the texts it receives, while the helpers scramble
 * and unscramble files independently of the manager. The last two tests are stress runs: one loads
 * hundreds of damaged files, the other repeatedly kills a process that is saving.
 */
#include "game/data/SaveGameManager.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/platform/DeviceId.h"
#include "game/data/ISaveData.h"
#include "tests/game/data/DataTestEnvironment.h"

namespace game::test {

// The shape of the ads manager's record, the one record the game registers.
struct AdsRecord {
    int interstitialCount = 0;
    std::string lastPlacement;
};
// The field names become the JSON keys, in the order given here; the expected texts below depend
// on both.
TV_JSON_RECORD(AdsRecord, interstitialCount, lastPlacement)

namespace {

using engine::LogCapture;

// A registrant that lets the tests look inside. SetData stores the raw text without parsing it, so
// a test can check how often it was called as well as what it was given; the record itself does
// not change on loading.
class TestRecord : public ISaveData {
public:
    // The name is the record's key within its set, and the flag picks the set, and so the file,
    // that it is saved in.
    explicit TestRecord(std::string name, bool optional = false) : mName(std::move(name)), mOptional(optional) {}

    engine::json::Value GetData() const override { return engine::json::ToJson(record); }
    void SetData(const std::string& data) override { received.push_back(data); }
    void RegisterSaveData() override {
        // Registered by reference, so the manager works on this very object;
        // DestroyedRecordDropsOutOfItsSet covers what happens when it goes away first.
        mOptional ? SaveGameManager::I().RegisterOptionalData(mName, *this)
                  : SaveGameManager::I().RegisterMandatoryData(mName, *this);
    }
    bool DataChanged() const override { return changed; }
    void SetDataChanged(bool value) override { changed = value; }

    // Changes the record and marks it for the next save.
    void Change(int count, std::string placement = "splashAd") {
        record.interstitialCount = count;
        record.lastPlacement = std::move(placement);
        changed = true;
    }

    AdsRecord record;
    bool changed = false;
    std::vector<std::string> received;

private:
    std::string mName;
    bool mOptional;
};

const std::string kMain = SaveGameManager::MANDATORY_SAVE_NAME;
// The backup lies beside the main file under the same name with an underscore in front.
const std::string kBackup = std::string("_") + SaveGameManager::MANDATORY_SAVE_NAME;
const std::string kOptional = SaveGameManager::OPTIONAL_SAVE_NAME;

// Written out here instead of calling SimpleEncrypt, so that the expected bytes do not come from
// the code under test. The key must not be empty, as the index is taken modulo its size. With the
// key "ab", "abc" becomes 0, 0, 2, and a second pass restores it.
std::string Xor(std::string bytes, const std::string& key) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

// The set text of one "ads" record, as the file holds it before scrambling.
std::string AdsFileText(int count, const std::string& placement = "splashAd") {
    // Each value is itself JSON text stored as a string, hence the escaped quotes. The placement
    // goes in as it is, so it must hold nothing that JSON would escape.
    return "{\"_keys\":[\"ads\"],\"_values\":[\"{\\\"interstitialCount\\\":" + std::to_string(count) +
           ",\\\"lastPlacement\\\":\\\"" + placement + "\\\"}\"]}";
}
// The same record as SetData receives it, with the outer level of escaping gone.
std::string AdsRecordText(int count, const std::string& placement = "splashAd") {
    return "{\"interstitialCount\":" + std::to_string(count) + ",\"lastPlacement\":\"" + placement + "\"}";
}

class SaveGameManagerTest : public DataTest {
protected:
    SaveGameManager& Manager() { return SaveGameManager::I(); }
    std::string DeviceKey() { return engine::DeviceId::Get(); }

    // A file's content unscrambled with this device's id, and the reverse.
    std::string PlainFile(const std::string& name) { return Xor(ReadFile(SaveFile(name)), DeviceKey()); }
    void WritePlainFile(const std::string& name, const std::string& text) {
        WriteFile(SaveFile(name), Xor(text, DeviceKey()));
    }

    // Saves one generation of the "ads" record.
    void SaveAds(TestRecord& ads, int count, bool hasBackup = true) {
        // Marks the record as changed as well; without that, Save would leave the files alone.
        ads.Change(count);
        Manager().Save(true, true, hasBackup);
    }
};

TEST_F(SaveGameManagerTest, LoadWithoutFilesHandsEveryRecordOneEmptyStringAndWritesNothing) {
    TestRecord ads("ads");
    TestRecord extra("extra", true);
    ads.RegisterSaveData();
    extra.RegisterSaveData();
    LogCapture log;
    Manager().Load(true, true);
    // One call with an empty string, not no call at all: a record can rely on hearing from Load
    // even when there is nothing to load.
    EXPECT_EQ(ads.received, std::vector<std::string>{""});
    EXPECT_EQ(extra.received, std::vector<std::string>{""});
    EXPECT_FALSE(fs::exists(SaveFile(kMain)));
    EXPECT_FALSE(fs::exists(SaveFile(kOptional)));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveGameManagerTest, FileIsTheNamesAndTextsInRegistrationOrderScrambledWithTheDeviceId) {
    TestRecord ads("ads");
    TestRecord quest("quest");
    ads.RegisterSaveData();
    quest.RegisterSaveData();
    TestRecord adsAgain("ads");  // registering a name again replaces the record where it stands
    adsAgain.RegisterSaveData();
    // The quote is escaped twice on its way to the file: the record's text holds a\"b, and as a
    // string within the set that becomes a\\\"b.
    adsAgain.Change(3, "a\"b");
    Manager().Save(true, true, true);

    const std::string text =
        "{\"_keys\":[\"ads\",\"quest\"],\"_values\":[\"{\\\"interstitialCount\\\":3,\\\"lastPlacement\\\":"
        "\\\"a\\\\\\\"b\\\"}\",\"{\\\"interstitialCount\\\":0,\\\"lastPlacement\\\":\\\"\\\"}\"]}";
    // One changed record rewrites its whole set, so quest is in the file with its default values
    // although it was not changed.
    EXPECT_EQ(ReadFile(SaveFile(kMain)), Xor(text, DeviceKey()));
    EXPECT_FALSE(adsAgain.changed);
    EXPECT_FALSE(fs::exists(SaveFile(kOptional))) << "the optional set had nothing changed";
    EXPECT_FALSE(fs::exists(SaveFile(kMain + ".tmp")));
}

TEST_F(SaveGameManagerTest, SaveWithoutAChangedRecordTouchesNoFile) {
    TestRecord ads("ads");
    ads.RegisterSaveData();
    Manager().Save(true, true, true);
    EXPECT_FALSE(fs::exists(SaveFile(kMain)));
    // Two saves, so that both generations exist. Had the third call below rotated the files
    // regardless, the backup would hold 2 instead of 1.
    SaveAds(ads, 1);
    SaveAds(ads, 2);
    const std::string main = ReadFile(SaveFile(kMain));
    const std::string backup = ReadFile(SaveFile(kBackup));
    Manager().Save(true, true, true);
    EXPECT_EQ(ReadFile(SaveFile(kMain)), main);
    EXPECT_EQ(ReadFile(SaveFile(kBackup)), backup);
}

TEST_F(SaveGameManagerTest, BackupIsThePreviousGenerationAndStaysWhenSavingWithoutOne) {
    TestRecord ads("ads");
    ads.RegisterSaveData();
    SaveAds(ads, 1);
    EXPECT_EQ(PlainFile(kMain), AdsFileText(1));
    EXPECT_FALSE(fs::exists(SaveFile(kBackup)));
    SaveAds(ads, 2);
    EXPECT_EQ(PlainFile(kMain), AdsFileText(2));
    EXPECT_EQ(PlainFile(kBackup), AdsFileText(1));
    // Generation 2 is overwritten without being kept, so the backup is now two generations old.
    SaveAds(ads, 3, false);
    EXPECT_EQ(PlainFile(kMain), AdsFileText(3));
    EXPECT_EQ(PlainFile(kBackup), AdsFileText(1));
}

TEST_F(SaveGameManagerTest, LoadHandsBackWhatWasSavedAndIgnoresNamesNoLongerRegistered) {
    // Values are matched by name and not by position: ads is second in this file but registered
    // first. The null value arrives as an empty string.
    WritePlainFile(kMain, "{\"_keys\":[\"gone\",\"ads\",\"nullOne\"],\"_values\":[\"{}\",\"" +
                              std::string("{\\\"interstitialCount\\\":9}") + "\",null]}");
    TestRecord ads("ads");
    TestRecord nullOne("nullOne");
    ads.RegisterSaveData();
    nullOne.RegisterSaveData();
    Manager().Load(true, false);
    EXPECT_EQ(ads.received, std::vector<std::string>{"{\"interstitialCount\":9}"});
    EXPECT_EQ(nullOne.received, std::vector<std::string>{""});
    // Saving writes just the registered names, so gone disappears from the file here.
    SaveAds(ads, 4);
    EXPECT_EQ(PlainFile(kMain),
              "{\"_keys\":[\"ads\",\"nullOne\"],\"_values\":[\"{\\\"interstitialCount\\\":4,\\\"lastPlacement\\\":"
              "\\\"splashAd\\\"}\",\"{\\\"interstitialCount\\\":0,\\\"lastPlacement\\\":\\\"\\\"}\"]}");
}

TEST_F(SaveGameManagerTest, FileFromAnotherDeviceGivesEmptyRecordsWithALogLine) {
    const std::string otherDevice = engine::DeviceId::Random();
    WriteFile(SaveFile(kMain), Xor(AdsFileText(5), otherDevice));
    // The backup is foreign as well; otherwise loading would fall back to it and the records would
    // not be empty.
    WriteFile(SaveFile(kBackup), Xor(AdsFileText(4), otherDevice));
    TestRecord ads("ads");
    ads.RegisterSaveData();
    LogCapture log;
    Manager().Load(true, true);
    EXPECT_EQ(ads.received, std::vector<std::string>{""});
    EXPECT_TRUE(log.Contains("[SaveGameManager]>>Load>>" + kMain + " does not parse"));
    EXPECT_TRUE(fs::exists(SaveFile(kMain))) << "a file that no generation can read is left as it is";
}

TEST_F(SaveGameManagerTest, DamagedMainFileFallsBackToTheBackup) {
    struct Case {
        const char* damage;
        std::string (*apply)(const std::string& bytes);
    };
    // The last case shows how damage passes through the scrambling: flipping a bit of a scrambled
    // byte flips the same bit of the text. The opening brace, 0x7b, becomes 0x3b, a semicolon, and
    // the text no longer parses.
    const Case cases[] = {
        {"torn in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"empty (lost in a power cut)", [](const std::string&) { return std::string(); }},
        {"one byte changed",
         [](const std::string& b) { return std::string(1, static_cast<char>(b[0] ^ 0x40)) + b.substr(1); }},
    };
    for (const Case& c : cases) {
        TestRecord ads("ads");
        ads.RegisterSaveData();
        SaveAds(ads, 1);
        // The main file now holds 2 and the backup 1, so a loaded 1 can only have come from the
        // backup.
        SaveAds(ads, 2);
        WriteFile(SaveFile(kMain), c.apply(ReadFile(SaveFile(kMain))));
        LogCapture log;
        Manager().Load(true, true);
        EXPECT_EQ(ads.received, std::vector<std::string>{AdsRecordText(1)}) << c.damage;
        EXPECT_TRUE(log.Contains("[SaveGameManager]>>Load>>" + kMain + " does not parse")) << c.damage;
        // The damaged file is gone, so the next save keeps the good generation as the backup.
        EXPECT_FALSE(fs::exists(SaveFile(kMain))) << c.damage;
        SaveAds(ads, 3);
        EXPECT_EQ(PlainFile(kMain), AdsFileText(3)) << c.damage;
        EXPECT_EQ(PlainFile(kBackup), AdsFileText(1)) << c.damage;
        // Clears the files and the registry, so that the next case starts from nothing and its
        // first save makes no backup.
        Manager().DeleteAll();
    }
}

// Declared ahead of its definition, which stands beside the random test that also uses it.
std::vector<std::string> FixtureInputs();

// fixtures/*.json: set texts that are not a readable set (torn, malformed, too deep, and any input the
// random loop below ever crashed on). Each, alone, must give empty records and a log line.
TEST_F(SaveGameManagerTest, DamagedMainFileWithoutABackupGivesEmptyRecords) {
    TestRecord ads("ads");
    ads.RegisterSaveData();
    for (const std::string& input : FixtureInputs()) {
        WritePlainFile(kMain, input);
        // The record stays registered for all inputs, so what it received from the previous one
        // has to go before counting again.
        ads.received.clear();
        LogCapture log;
        Manager().Load(true, true);
        EXPECT_EQ(ads.received, std::vector<std::string>{""}) << input.substr(0, 80);
        EXPECT_TRUE(log.Contains("its records start empty")) << input.substr(0, 80);
    }
}

TEST_F(SaveGameManagerTest, MainFileThatCannotBeReadLoadsTheBackup) {
    WritePlainFile(kBackup, AdsFileText(7));
    // A directory in the file's place exists but cannot be read as a file, even by root, whom
    // permission bits would not stop. This makes it a read error and not a missing file.
    fs::create_directory(SaveFile(kMain));
    TestRecord ads("ads");
    ads.RegisterSaveData();
    LogCapture log;
    Manager().Load(true, true);
    EXPECT_EQ(ads.received, std::vector<std::string>{AdsRecordText(7)});
    EXPECT_TRUE(log.Contains("[SaveGameManager]>>LoadFromFile>>cannot read"));
}

TEST_F(SaveGameManagerTest, MissingMainFileLoadsTheBackup) {
    // With no main file, the backup still counts as a save; empty records come when both are
    // missing.
    WritePlainFile(kBackup, AdsFileText(6));
    TestRecord ads("ads");
    ads.RegisterSaveData();
    Manager().Load(true, true);
    EXPECT_EQ(ads.received, std::vector<std::string>{AdsRecordText(6)});
}

TEST_F(SaveGameManagerTest, FailedWriteIsLoggedAndLeavesTheFilesAsTheyWere) {
    TestRecord ads("ads");
    ads.RegisterSaveData();
    SaveAds(ads, 1);
    SaveAds(ads, 2);
    // The temporary file cannot be created where a directory (not empty, so it stays) stands.
    fs::create_directory(SaveFile(kMain + ".tmp"));
    WriteFile(SaveFile(kMain + ".tmp") / "x", "x");
    LogCapture log;
    SaveAds(ads, 3);
    EXPECT_TRUE(log.Contains("[SaveGameManager]>>SaveToFile>>cannot create"));
    EXPECT_FALSE(ads.changed) << "the record was taken for writing";
    // Both generations are where they were: a write that fails at the temporary file has not yet
    // moved the main file to the backup.
    EXPECT_EQ(PlainFile(kMain), AdsFileText(2));
    EXPECT_EQ(PlainFile(kBackup), AdsFileText(1));
    // Called directly, the write reports its failure as a result; through Save it shows in the
    // log.
    EXPECT_FALSE(Manager().SaveToFile(kMain, {1, 2, 3}, true));
}

TEST_F(SaveGameManagerTest, TemporaryFileLeftByACrashIsIgnoredAndReplaced) {
    TestRecord ads("ads");
    ads.RegisterSaveData();
    SaveAds(ads, 1);
    // Stands for a write that stopped before its file was complete. Loading goes by the main file,
    // and the next save writes over the leftover.
    WriteFile(SaveFile(kMain + ".tmp"), "half a fi");
    Manager().Load(true, true);
    EXPECT_EQ(ads.received, std::vector<std::string>{AdsRecordText(1)});
    SaveAds(ads, 2);
    EXPECT_EQ(PlainFile(kMain), AdsFileText(2));
    EXPECT_FALSE(fs::exists(SaveFile(kMain + ".tmp")));
}

TEST_F(SaveGameManagerTest, DestroyedRecordDropsOutOfItsSet) {
    TestRecord ads("ads");
    ads.RegisterSaveData();
    {
        // Destroyed at the end of this block while still registered. TestRecord declares no
        // destructor, so leaving the registry is the work of its base; otherwise the save below
        // would reach a dead object.
        TestRecord shortLived("shortLived");
        shortLived.RegisterSaveData();
    }
    SaveAds(ads, 1);
    // The comparison covers the whole file, so it also shows that shortLived was not written.
    EXPECT_EQ(PlainFile(kMain), AdsFileText(1));
    Manager().Load(true, true);
    EXPECT_EQ(ads.received.size(), 1u);
}

TEST_F(SaveGameManagerTest, DeleteSaveAndDeleteAll) {
    TestRecord ads("ads");
    TestRecord extra("extra", true);
    ads.RegisterSaveData();
    extra.RegisterSaveData();
    // Two saves give the main file a backup, to show that DeleteSave removes the pair and leaves
    // the optional set alone.
    SaveAds(ads, 1);
    SaveAds(ads, 2);
    extra.Change(1);
    Manager().Save(true, true, true);
    EXPECT_TRUE(Manager().DeleteSave(kMain));
    EXPECT_FALSE(fs::exists(SaveFile(kMain)));
    EXPECT_FALSE(fs::exists(SaveFile(kBackup)));
    EXPECT_TRUE(fs::exists(SaveFile(kOptional)));
    EXPECT_TRUE(Manager().DeleteSave(kMain)) << "nothing to delete is no failure";
    // Goes further than DeleteSave: the registrations go too, so the Load below calls no record,
    // where a registered one would get an empty string.
    Manager().DeleteAll();
    EXPECT_FALSE(fs::exists(SaveFile(kOptional)));
    Manager().Load(true, true);
    EXPECT_EQ(ads.received.size(), 0u) << "the registries are empty";
}

TEST_F(SaveGameManagerTest, ScramblingRepeatsTheKeyAndUndoesItself) {
    struct Case {
        std::vector<std::uint8_t> data;
        const char* key;
        std::vector<std::uint8_t> scrambled;
    };
    // Zero bytes show the key itself, repeated: a, b, a, b, a. Data equal to the start of a longer
    // key gives zeros, and the rest of the key goes unused. In the third case 0xff ^ 0x0f = 0xf0
    // and 0x10 ^ 0x0f = 0x1f.
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x00, 0x00}, "ab", {'a', 'b', 'a', 'b', 'a'}},
        {{'a', 'b', 'c'}, "abcdef", {0, 0, 0}},
        {{0xff, 0x10}, "\x0f", {0xf0, 0x1f}},
        {{}, "key", {}},
        {{1, 2}, "", {1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data = c.data;
        SaveGameManager::SimpleEncrypt(data, c.key);
        EXPECT_EQ(data, c.scrambled) << c.key;
        SaveGameManager::SimpleEncrypt(data, c.key);
        EXPECT_EQ(data, c.data) << c.key;
    }
    std::vector<std::uint8_t> data = {'x', 'y'};
    SaveGameManager::SimpleEncrypt(data);
    EXPECT_EQ(std::string(data.begin(), data.end()), Xor("xy", DeviceKey())) << "the default key is the device id";
}

TEST_F(SaveGameManagerTest, Base64HelpersRoundTripAndRefuseOtherText) {
    // The bytes C3 89 are one character in UTF-8, so the round trip covers text beyond ASCII.
    const std::string text = "{\"name\":\"\xC3\x89lodie\"}";
    const std::string encoded = SaveGameManager::StringToEncryptBase64(text);
    EXPECT_EQ(SaveGameManager::EncryptBase64ToString(encoded), text);
    const std::string scrambled = Xor(text, DeviceKey());
    EXPECT_EQ(encoded, engine::Base64::Encode(scrambled));
    LogCapture log;
    // Spaces and the exclamation mark are not in the Base64 alphabet, so the text is refused
    // before any unscrambling.
    EXPECT_EQ(SaveGameManager::EncryptBase64ToString("not base64!"), "");
    EXPECT_TRUE(log.Contains("[SaveGameManager]>>EncryptBase64ToString>>not Base64 text"));
    // Another device's key gives other text, with invalid sequences replaced, never a crash.
    const std::string foreign = Xor(text, std::string(32, '\x80'));
    const std::string decoded = SaveGameManager::EncryptBase64ToString(engine::Base64::Encode(foreign));
    EXPECT_NE(decoded, text);
    // EF BF BD is UTF-8 for U+FFFD, the replacement character that takes the place of invalid
    // sequences.
    EXPECT_NE(decoded.find("\xEF\xBF\xBD"), std::string::npos);
}

// Loading is fed damaged files: valid sets cut, flipped and spliced, files scrambled with other keys,
// random bytes, and the inputs kept in fixtures/. Every registrant must get exactly one SetData with either
// nothing or a text some file really held.
std::string Mutate(std::string text, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    // One to four edits. A cut at position 0 empties the text, and the loop must then stop, as the
    // next line would divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = random() % text.size();
        switch (random() % 5) {
            case 0: text.resize(at); break;
            case 1: text[at] = static_cast<char>(random()); break;
            // The string holds the 12 characters that matter most to a JSON parser, and the modulo
            // has to match that count.
            case 2: text.insert(at, 1, "{}[]\",:\\n0-e"[random() % 12]); break;
            // Removes one to eight characters; erase stops at the end of the text by itself.
            case 3: text.erase(at, 1 + random() % 8); break;
            // Copies up to 15 characters from elsewhere in the text to this point, which repeats
            // keys, quotes and brackets in odd places.
            default: text.insert(at, text.substr(random() % text.size(), random() % 16)); break;
        }
    }
    return text;
}

std::vector<std::string> FixtureInputs() {
    std::vector<std::string> inputs;
    // The order of a directory listing is unspecified, so the index printed by a failing random
    // test can mean another fixture on another machine.
    for (const auto& entry : fs::directory_iterator(GAME_DATA_FIXTURES)) {
        if (entry.path().extension() == ".json") inputs.push_back(ReadFile(entry.path()));
    }
    return inputs;
}

TEST_F(SaveGameManagerTest, DamagedAndRandomFilesNeverBreakLoading) {
    const std::string valid =
        "{\"_keys\":[\"ads\",\"extra\"],\"_values\":["
        "\"{\\\"interstitialCount\\\":5,\\\"lastPlacement\\\":\\\"\\u00e9\\\"}\","
        "\"{\\\"a\\\":[1,2.5e3,null,true]}\"]}";
    std::vector<std::string> inputs = FixtureInputs();
    // Without fixtures the test above would loop over nothing and pass.
    ASSERT_FALSE(inputs.empty());
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(7023);
    for (int round = 0; round < 600; ++round) {
        // Of the 600 rounds, 200 give up to 199 random bytes and 400 give an edited copy of the
        // valid set.
        if (round % 3 == 0) {
            std::string bytes(random() % 200, '\0');
            for (char& b : bytes) b = static_cast<char>(random());
            inputs.push_back(bytes);
        } else {
            inputs.push_back(Mutate(valid, random));
        }
    }
    TestRecord ads("ads");
    TestRecord extra("extra");
    ads.RegisterSaveData();
    extra.RegisterSaveData();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Every seventh file is scrambled with a foreign key, so that even a readable text turns
        // to noise.
        const std::string key = i % 7 == 0 ? engine::DeviceId::Random() : DeviceKey();
        WriteFile(SaveFile(kMain), Xor(inputs[i], key));
        // Half the rounds also have a backup, taken from another place in the list and possibly
        // just as damaged; the rest must manage without one.
        if (i % 2 == 0) WriteFile(SaveFile(kBackup), Xor(inputs[(i * 31) % inputs.size()], DeviceKey()));
        ads.received.clear();
        extra.received.clear();
        Manager().Load(true, true);
        ASSERT_EQ(ads.received.size(), 1u) << i;
        ASSERT_EQ(extra.received.size(), 1u) << i;
        // Both files go, so that a backup does not carry over into the next round. Removing a file
        // that is not there is no error.
        fs::remove(SaveFile(kMain));
        fs::remove(SaveFile(kBackup));
    }
}

// A writer process saving the profile and the save file in a loop is killed at random moments. After
// every kill the store and the save set must read back the last generation the writer reported complete
// (or the one it was finishing), and never an empty record.
[[noreturn]] void RunWriter(const fs::path& directory, int start, int progressPipe) {
    // The parent closed its store before the fork, so the writer opens one of its own on the same
    // file.
    engine::PreferenceStore::Open((directory / engine::PreferenceStore::kDefaultFileName).string());
    TestRecord ads("ads");
    ads.RegisterSaveData();
    for (int i = start;; ++i) {
        // The store is written before the save file, so at any moment the store is level with the
        // file or one generation ahead. The test relies on this order.
        GameData::SetGem(i);
        ads.Change(i);
        SaveGameManager::I().Save(true, false, true);
        // Sent once both are written, so a report of 5 means that both hold 5. An int is far below
        // the size up to which pipe writes are atomic, so a kill cannot leave half a number. _exit
        // skips the exit handlers copied from the test process.
        if (write(progressPipe, &i, sizeof i) != sizeof i) _exit(2);
    }
}

TEST_F(SaveGameManagerTest, KilledWriterLeavesTheLastCompletedGeneration) {
    // The id is the scrambling key, so it is settled before the first fork: a writer with another
    // id would leave files that cannot be read here. The end of the test checks that it has not
    // changed.
    const std::string udid = SaveGameManager::GetUDID();
    // Closed so that the child does not inherit an open store and the two processes do not have it
    // open at once.
    engine::PreferenceStore::CloseCurrent();
    std::mt19937 random(515);
    int next = 1;
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(fds[0]);
            // Does not return, so the child cannot run on into the parent's half of the test.
            RunWriter(mDirectory, next, fds[1]);
        }
        // The parent's copy of the write end must be closed, or the reads below would wait forever
        // after the writer's death instead of seeing the end of the pipe.
        close(fds[1]);
        // Let a few generations complete, then kill it somewhere inside the next one.
        const int generations = 1 + static_cast<int>(random() % 6);
        int reported = -1;
        bool underWay = true;
        for (int g = 0; g < generations && underWay; ++g) {
            // Blocks until the next report. A short read means that the writer has ended by
            // itself, which fails the round further down.
            underWay = read(fds[0], &reported, sizeof reported) == sizeof reported;
        }
        // A wait of 0 to 399 microseconds makes the kill land at different points of the next
        // save.
        if (underWay) usleep(static_cast<useconds_t>(random() % 400));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        // Reports sent between the last read and the kill are still in the pipe. They must be
        // drained, or reported would lag and the allowed difference of one would be too small.
        int more = 0;
        while (read(fds[0], &more, sizeof more) == sizeof more) reported = more;
        close(fds[0]);
        ASSERT_TRUE(underWay) << round << ": the writer stopped before it was under way";
        // Tells the intended kill from a writer that crashed or left through _exit.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << round;

        OpenStore();
        const int gem = GameData::GetGem();
        TestRecord ads("ads");
        ads.RegisterSaveData();
        Manager().Load(true, false);
        ASSERT_EQ(ads.received.size(), 1u);
        AdsRecord loaded;
        ASSERT_TRUE(engine::json::FromJsonText(ads.received[0], loaded)) << round << ": " << ads.received[0];
        // If 5 was the last report, the writer may have died before or after storing 6, so 5 and 6
        // are both right. A 7 is impossible, because 6 would have been reported first.
        EXPECT_TRUE(gem == reported || gem == reported + 1) << round << ": gem " << gem << ", reported " << reported;
        EXPECT_TRUE(loaded.interstitialCount == reported || loaded.interstitialCount == reported + 1)
            << round << ": saved " << loaded.interstitialCount << ", reported " << reported;
        EXPECT_LE(loaded.interstitialCount, gem) << round;
        engine::PreferenceStore::CloseCurrent();
        // Each round goes on counting from the store's value, so a file left over from an earlier
        // round cannot pass for a new one.
        next = gem + 1;
    }
    EXPECT_EQ(SaveGameManager::GetUDID(), udid);
    // Leaves a store open as SetUp did, for TearDown to work with and close.
    OpenStore();
}

}  // namespace
}  // namespace game::test
