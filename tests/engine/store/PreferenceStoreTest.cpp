/*
 * Checks that a SQLite-backed key-value store gives back what was put in, across reopening, damage
 * to its file and the sudden death of the writing process. Each test works in a temporary
 * directory of its own. Many of them write through one store, let it go out of scope and open a
 * second on the same path, so that the values read have been through the file. The last test forks
 * a writer, kills it mid-stream and judges the keys it left by the fixed order in which they are
 * written.
 */
#include "engine/store/PreferenceStore.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PreferenceStore;

namespace {

// SetUp makes the directory but no store file, so the first store a test opens on mPath starts
// from nothing.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random suffix keeps test processes that run side by side out of each other's
        // directory.
        mDirectory = fs::temp_directory_path() / ("tarvelo-store-" + std::to_string(random()));
        fs::create_directories(mDirectory);
        mPath = (mDirectory / PreferenceStore::kDefaultFileName).string();
    }
    void TearDown() override {
        // The process-wide store outlives the test body that opened it, so it is closed before its
        // directory is removed. OpenInstallsTheProcessWideStore also relies on this, as it expects
        // no current store at its start.
        PreferenceStore::CloseCurrent();
        fs::remove_all(mDirectory);
    }

    // Files in the directory whose names contain `part`.
    std::vector<fs::path> FilesContaining(const std::string& part) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(mDirectory)) {
            if (entry.path().filename().string().find(part) != std::string::npos) found.push_back(entry.path());
        }
        return found;
    }

    fs::path mDirectory;
    std::string mPath;
};

// Reads in binary mode so that two files can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Comparing bits tells -0.0f from 0.0f, which == treats as equal: 0x80000000 against 0.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A saved game is a JSON document of some hundred kilobytes; 3 MB spans many SQLite overflow pages.
std::string LargeDocument() {
    std::string document = "{\"cubes\":[";
    while (document.size() < 3'000'000) document += "{\"n\":1024,\"x\":-1.65,\"z\":6.0,\"name\":\"\xC3\xA9\xE2\x9C\x93\"},";
    // The loop leaves a comma after its last element. Overwriting it with the closing bracket
    // keeps the JSON valid.
    document.back() = ']';
    return document + "}";
}

// The defaults passed when reading (7, 7.0f and "default") are not among the stored values, so a
// lost key cannot pass for a stored one. The string of length 10 has a zero byte in the middle and
// loses its tail if it is handled as a C string anywhere.
TEST_F(PreferenceStoreTest, EveryTypeReadsBackUnchangedAfterReopen) {
    const std::vector<int> ints = {0, 1, -1, 1024, INT_MAX, INT_MIN};
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -1.5f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    const std::vector<std::string> strings = {"",
                                              "0",
                                              "Player00042",
                                              "Ünïcødé ✓ 日本語 🎲 עברית",
                                              std::string("nul\0inside", 10),
                                              "'); DROP TABLE prefs; --",
                                              LargeDocument()};
    {
        // The inner scope destroys this store before the second one opens the same file.
        PreferenceStore store(mPath);
        ASSERT_TRUE(store.IsPersistent());
        for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < strings.size(); ++i) store.SetString("string" + std::to_string(i), strings[i]);
    }
    PreferenceStore store(mPath);
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt("int" + std::to_string(i), 7), ints[i]) << i;
    for (std::size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(Bits(store.GetFloat("float" + std::to_string(i), 7.0f)), Bits(floats[i])) << i;
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        // A plain truth check, because EXPECT_EQ would print both strings on failure, and one of
        // them is 3 MB long.
        EXPECT_TRUE(store.GetString("string" + std::to_string(i), "default") == strings[i]) << i;
    }
}

// SQLite turns a NaN bound as a double into NULL, so the key's presence is checked apart from its
// value. Only NaN-ness is compared, not the exact bits.
TEST_F(PreferenceStoreTest, NaNReadsBackAsNaN) {
    PreferenceStore store(mPath);
    store.SetFloat("ratio", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(store.HasKey("ratio"));
    EXPECT_TRUE(std::isnan(store.GetFloat("ratio", 1.0f)));
}

// A value of another type counts as missing and is not converted: the integer 250 is not widened
// to a float, and the string "1024" is not parsed as a number.
TEST_F(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefaultSilently) {
    PreferenceStore store(mPath);
    LogCapture log;
    store.SetInt("diamond", 250);
    store.SetFloat("volume", 0.5f);
    store.SetString("highestScore", "1024");

    EXPECT_EQ(store.GetInt("missing", -1), -1);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    // Without a default argument, a missing key reads as 0 or as the empty string.
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetString("missing"), "");

    EXPECT_EQ(store.GetFloat("diamond", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("diamond", "none"), "none");
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    EXPECT_EQ(store.GetString("volume", "none"), "none");
    EXPECT_EQ(store.GetInt("highestScore", -1), -1);
    EXPECT_EQ(store.GetFloat("highestScore", 2.5f), 2.5f);

    // Writing another type replaces the value and its type.
    store.SetString("diamond", "many");
    EXPECT_EQ(store.GetInt("diamond", -1), -1);
    EXPECT_EQ(store.GetString("diamond"), "many");

    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllLast) {
    {
        PreferenceStore store(mPath);
        store.SetInt("diamond", 250);
        store.SetInt("boosterBoom", 3);
        store.SetString("gameData", "{}");

        store.DeleteKey("gameData");
        // Deleting a key that was not set must leave the others alone.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("gameData"));
        EXPECT_TRUE(store.HasKey("diamond"));
        EXPECT_EQ(store.GetString("gameData", "none"), "none");
    }
    {
        PreferenceStore store(mPath);
        EXPECT_FALSE(store.HasKey("gameData"));
        EXPECT_EQ(store.GetInt("boosterBoom", 1), 3);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("diamond"));
        // The stored value was 3, so getting 1 shows that the default is used again.
        EXPECT_EQ(store.GetInt("boosterBoom", 1), 1);
        // Written after DeleteAll in the same session. The reopen below shows that the deletion
        // lasts and does not take this later value with it.
        store.SetInt("session", 1);
    }
    PreferenceStore store(mPath);
    EXPECT_FALSE(store.HasKey("diamond"));
    EXPECT_FALSE(store.HasKey("boosterBoom"));
    EXPECT_EQ(store.GetInt("session"), 1);
}

TEST_F(PreferenceStoreTest, SaveMovesCommittedValuesIntoTheMainFile) {
    PreferenceStore store(mPath);
    store.SetInt("diamond", 250);
    store.Save();
    // Set after Save, so it may still be in the WAL alone. The test therefore reads it from the
    // live store and asks nothing about it of the copy.
    store.SetInt("session", 2);

    // A copy of the main file alone, without the WAL beside it, holds what was set before Save.
    const std::string copy = (mDirectory / "copy.sqlite").string();
    // The copy is taken while the store is still open, since closing the last SQLite connection
    // would itself move the WAL into the main file and hide what Save did.
    fs::copy_file(mPath, copy);
    PreferenceStore copied(copy);
    EXPECT_EQ(copied.GetInt("diamond"), 250);
    EXPECT_EQ(store.GetInt("session"), 2);
}

// A store file damaged in two ways: bytes that were never a database, and a real store cut short (a copy
// interrupted, a disk that lost the end of the file).
enum class Damage { RandomBytes, Truncated };

class DamagedStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreStarts) {
    if (GetParam() == Damage::RandomBytes) {
        // The fixed seed gives the same 8192 bytes on every run.
        std::mt19937 random(42);
        std::ofstream out(mPath, std::ios::binary);
        for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(random()));
    } else {
        {
            PreferenceStore store(mPath);
            // 200 values of 2000 characters make at least 400,000 bytes, so cutting the file in
            // half removes pages that hold data. The enclosing scope closes the store first, which
            // brings the WAL's content into the main file.
            for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(2000, 'a' + i % 26));
        }
        fs::resize_file(mPath, fs::file_size(mPath) / 2);
    }
    // Taken before the store opens the path, as the file set aside must match it byte for byte.
    const std::string damaged = ReadAll(mPath);

    LogCapture log;
    {
        PreferenceStore store(mPath);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("key1"));
        store.SetInt("diamond", 5);
    }
    // One message covers opening, use and closing together. The text is checked only up to
    // ".corrupt-", so the rest of the name is left open.
    ASSERT_EQ(log.Count("[PreferenceStore]"), 1);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("moved it to " + mPath + ".corrupt-"));

    const std::vector<fs::path> aside = FilesContaining(".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadAll(aside[0]) == damaged);

    log.Clear();
    // The second open finds a healthy file: the value is there and nothing more is logged.
    PreferenceStore reopened(mPath);
    EXPECT_EQ(reopened.GetInt("diamond"), 5);
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest, ::testing::Values(Damage::RandomBytes, Damage::Truncated),
                         [](const ::testing::TestParamInfo<Damage>& damage) {
                             return damage.param == Damage::RandomBytes ? "RandomBytes" : "Truncated";
                         });

// The parent folder does not exist, so no file can be created. The store must still keep values
// for as long as it lives, and must not set anything aside as damaged.
TEST_F(PreferenceStoreTest, UnopenableLocationFallsBackToMemory) {
    LogCapture log;
    PreferenceStore store((mDirectory / "no-such-folder" / "prefs.sqlite").string());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("[PreferenceStore] cannot open"));
    store.SetInt("diamond", 5);
    EXPECT_EQ(store.GetInt("diamond"), 5);
    EXPECT_TRUE(FilesContaining(".corrupt-").empty());
}

TEST_F(PreferenceStoreTest, OpenInstallsTheProcessWideStore) {
    EXPECT_FALSE(PreferenceStore::HasCurrent());
    PreferenceStore& opened = PreferenceStore::Open(mPath);
    EXPECT_TRUE(PreferenceStore::HasCurrent());
    EXPECT_EQ(&PreferenceStore::Current(), &opened);
    PreferenceStore::Current().SetInt("session", 3);

    // Opens the same path again while a store is current. The value must survive this, and the
    // test no longer uses the `opened` reference from here on.
    PreferenceStore::Open(mPath);
    EXPECT_EQ(PreferenceStore::Current().GetInt("session"), 3);
    PreferenceStore::CloseCurrent();
    EXPECT_FALSE(PreferenceStore::HasCurrent());
}

TEST_F(PreferenceStoreTest, CurrentBeforeOpenAssertsAndStillAnswers) {
    int failures = 0;
    // The replacement handler counts failures and returns, so the code after the failed assertion
    // runs on and its fallback can be tested.
    engine::AssertHandler previous =
        engine::SetAssertHandler([&failures](std::string_view, std::string_view, std::string_view, int) { ++failures; });
    PreferenceStore::Current().SetInt("diamond", 1);
    EXPECT_EQ(failures, 1);
    // The value set through one call of Current is read through another, so both calls must reach
    // the same fallback store.
    EXPECT_EQ(PreferenceStore::Current().GetInt("diamond"), 1);
    EXPECT_FALSE(PreferenceStore::Current().IsPersistent());
    // The handler holds a reference to the local `failures`, so it must be gone before this test
    // returns.
    engine::SetAssertHandler(previous);
}

// The writer's sequence: for i = 1, 2, ... it sets "counter" to i, then "payload" to Payload(i), then
// "half" to i / 2. Each Set commits on its own, so after a kill the store must hold a prefix of that
// sequence: (k, k, k), (k, k-1, k-1) or (k, k, k-1), every value whole.
std::string Payload(int i) {
    // The text depends on i alone, so the reader can rebuild it. For i = 7 it starts with "7:", is
    // 40,000 + 2 * 5,000 = 50,000 characters long, and its first letter is 'a' + (7 + 2) % 26,
    // which is 'j'.
    std::string text = std::to_string(i) + ":";
    // 40-60 kB: each write spans several pages, so a torn write would show.
    const std::size_t size = 40'000 + static_cast<std::size_t>(i % 5) * 5'000;
    while (text.size() < size) text += static_cast<char>('a' + (i + static_cast<int>(text.size())) % 26);
    return text;
}

// Gives the index only if the whole payload equals the one rebuilt from its number. An empty
// string, a missing number or a single wrong byte gives -1.
int PayloadIndex(const std::string& payload) {
    const std::size_t colon = payload.find(':');
    if (colon == std::string::npos || colon == 0) return -1;
    const int index = std::stoi(payload.substr(0, colon));
    return payload == Payload(index) ? index : -1;
}

[[noreturn]] void RunWriter(const std::string& path, int readyPipe) {
    PreferenceStore store(path);
    // Goes on from the counter the previous round left, or from 0 in a new store.
    const int start = store.GetInt("counter");
    for (int i = start + 1;; ++i) {
        store.SetInt("counter", i);
        store.SetString("payload", Payload(i));
        // Halves of integers this small are exact in a float, so the test gets i back by doubling:
        // 7 gives 3.5, then 7.
        store.SetFloat("half", static_cast<float>(i) * 0.5f);
        // Tell the test the writer is under way, so the kill lands mid-stream.
        if (i == start + 8 && write(readyPipe, "x", 1) != 1) _exit(2);
    }
}

TEST_F(PreferenceStoreTest, KilledWriterLeavesEveryKeyWhole) {
    int lastCounter = 0;
    // All rounds share one file, so later writers also start on a store that a kill left behind.
    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(fds[0]);
            // Does not return, so the child cannot run on into the rest of the test program.
            RunWriter(mPath, fds[1]);
        }
        // With the parent's copy of the write end closed, read returns 0 if the writer dies early,
        // where it would otherwise block for good.
        close(fds[1]);
        char ready = 0;
        const ssize_t got = read(fds[0], &ready, 1);
        close(fds[0]);
        // Waits of 20, 57, 94 and 131 ms make the kills land at different points of the sequence.
        if (got == 1) std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * round));
        // The kill and waitpid come before the assertions, so a failing round leaves no writer
        // running.
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_EQ(got, 1) << "the writer died before it was under way";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture log;
        // Opened only once the writer has been reaped, and closed at the end of the round, so that
        // no SQLite connection is open across the next fork.
        PreferenceStore store(mPath);
        const int counter = store.GetInt("counter", -1);
        const int payload = PayloadIndex(store.GetString("payload"));
        const int half = static_cast<int>(store.GetFloat("half", -1.0f) * 2.0f);
        // With counter 12, a kill after the first write leaves (12, 11, 11), after the second (12,
        // 12, 11) and after the third (12, 12, 12).
        const bool consistent = (payload == counter && half == counter) || (payload == counter - 1 && half == counter - 1) ||
                                (payload == counter && half == counter - 1);
        EXPECT_TRUE(consistent) << "round " << round << ": counter " << counter << ", payload " << payload << ", half "
                                << half;
        // The ready byte is sent after eight complete iterations, so a smaller gain would mean
        // that committed values were lost.
        EXPECT_GE(counter, lastCounter + 8) << "round " << round;
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        lastCounter = counter;
    }
    EXPECT_TRUE(FilesContaining(".corrupt-").empty());
}

}  // namespace
