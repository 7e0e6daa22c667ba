/*
 * Checks the device id: how it is derived from a machine id, how it is kept in a file in the data
 * directory, and that it stays the same across calls, erased preferences and processes.
 * ForDirectory takes the directory and machine id directly, while Get uses the directory
 * DataDirectory currently selects. An id already in the file beats any derivation, so tests that
 * expect a new one start from an empty directory. DataDirectory's process-wide state is reset
 * around each test.
 */
#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "tests/engine/platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using engine::DataDirectory;
using engine::DeviceId;

namespace {

// Reads in binary so that line endings can be compared exactly. A missing or empty file gives an
// empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class DeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        mRoot = (fs::temp_directory_path() / ("tarvelo-deviceid-" + std::to_string(random()))).string();
        fs::create_directories(mRoot);
        DataDirectory::Reset();
    }
    void TearDown() override {
        DataDirectory::Reset();
        fs::remove_all(mRoot);
    }
    std::string IdFile(const std::string& directory) const { return directory + "/" + DeviceId::kFileName; }

    std::string mRoot;
};

// Expected values: the first 16 bytes of SHA-256("tarvelo.device-id.v1:" + machine id), from an independent
// SHA-256. The lengths put the hash input on both sides of the one- and two-block padding boundaries.
TEST_F(DeviceIdTest, DerivesFromTheMachineIdBySaltedSha256) {
    // The salt is 21 bytes, and one 64-byte block holds at most 55 bytes of message beside the
    // padding. The inputs are therefore 21, 53, 56, 64 and 221 bytes long: the first two fit one
    // block, the next two need a second, and the last takes four.
    struct Case {
        std::string machineId;
        const char* expected;
    };
    const Case cases[] = {
        {"", "86e8d1554cc24552acce7a9bbfb9e2f0"},
        {"0123456789abcdef0123456789abcdef", "dd06ad07932e19c7ff4a705d2e2cb496"},
        {"0123456789abcdef0123456789abcdef012", "155d3755d7519d63340b7ab0ecf9294e"},
        {"0123456789abcdef0123456789abcdef0123456789a", "353660c467c22e26172c15ea80895b28"},
        {std::string(200, 'x'), "ec8612dbfe8650cb293f4500511ae5b7"},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceId::FromMachineId(c.machineId), c.expected) << c.machineId.size();
}

TEST_F(DeviceIdTest, RandomIdsAreValidAndDistinct) {
    const std::string first = DeviceId::Random();
    EXPECT_TRUE(DeviceId::IsValid(first));
    // Pins the lower-case form in addition to validity, since ids are compared as plain strings.
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, DeviceId::Random());
}

TEST_F(DeviceIdTest, TheFileWinsOnceWritten) {
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    const std::string derived = DeviceId::ForDirectory(mRoot + "/a", machineId);
    EXPECT_EQ(derived, DeviceId::FromMachineId(machineId));
    EXPECT_EQ(ReadAll(IdFile(mRoot + "/a")), derived + "\n");
    // Neither another machine id nor none at all changes an id that has been written.
    EXPECT_EQ(DeviceId::ForDirectory(mRoot + "/a", "fedcba9876543210fedcba9876543210"), derived);
    EXPECT_EQ(DeviceId::ForDirectory(mRoot + "/a", ""), derived);

    // Without a machine id an id is still made and stored, and it stays even when a machine id
    // turns up later.
    const std::string random = DeviceId::ForDirectory(mRoot + "/b", "");
    EXPECT_TRUE(DeviceId::IsValid(random));
    EXPECT_EQ(DeviceId::ForDirectory(mRoot + "/b", machineId), random);
}

TEST_F(DeviceIdTest, AnUnreadableFileIsReplacedAndLogged) {
    struct Case {
        const char* content;
        bool kept;
    };
    // Upper case and surrounding white space are accepted and normalised. The rejected rows are an
    // empty file, 31 digits, and 32 characters ending in a non-hex "g".
    const Case cases[] = {
        {"0123456789ABCDEF0123456789ABCDEF\n", true},
        {"  0123456789abcdef0123456789abcdef \r\n", true},
        {"", false},
        {"0123456789abcdef0123456789abcde", false},
        {"0123456789abcdef0123456789abcdeg", false},
    };
    for (const Case& c : cases) {
        // Overwrites the id left by the previous case; the temporary stream is closed, and so
        // flushed, before ForDirectory reads the file.
        std::ofstream(IdFile(mRoot), std::ios::trunc) << c.content;
        engine::LogCapture log;
        const std::string id = DeviceId::ForDirectory(mRoot, "");
        EXPECT_TRUE(DeviceId::IsValid(id)) << c.content;
        EXPECT_EQ(id == "0123456789abcdef0123456789abcdef", c.kept) << c.content;
        EXPECT_EQ(log.Contains("[DeviceId]"), !c.kept) << c.content;
        // The second call must find the replacement in the file; an id that was made but not
        // stored would differ here.
        EXPECT_EQ(DeviceId::ForDirectory(mRoot, ""), id) << c.content;
    }
}

TEST_F(DeviceIdTest, OverriddenDirectoryGetsItsOwnStableId) {
    DataDirectory::SetOverride(mRoot + "/player1");
    const std::string first = DeviceId::Get();
    EXPECT_EQ(DeviceId::Get(), first);

    DataDirectory::SetOverride(mRoot + "/player2");
    const std::string second = DeviceId::Get();
    // Both directories are on the same machine, so ids derived from the machine id would be equal.
    // Different ones let two players run side by side.
    EXPECT_NE(second, first);

    DataDirectory::SetOverride(mRoot + "/player1");
    EXPECT_EQ(DeviceId::Get(), first);
}

TEST_F(DeviceIdTest, DefaultDirectoryDerivesFromTheMachineId) {
    std::string machineId = ReadAll("/etc/machine-id");
    // Cuts the line end off. With no match find_first_of gives npos and the whole text is kept; a
    // missing file leaves an empty string and the test is skipped.
    machineId = machineId.substr(0, machineId.find_first_of(" \n"));
    if (!DeviceId::IsValid(machineId)) GTEST_SKIP() << "no /etc/machine-id on this machine";

    ScopedEnvironment xdg("XDG_DATA_HOME", mRoot);
    ScopedEnvironment environment(DataDirectory::kEnvironmentVariable, std::nullopt);
    // The id is derived from the machine only in the default directory, so this must hold before
    // Get is called.
    ASSERT_EQ(DataDirectory::Source(), engine::DataDirectorySource::PlatformDefault);

    const std::string id = DeviceId::Get();
    EXPECT_EQ(id, DeviceId::FromMachineId(machineId));
    // The raw machine id must not be readable in the id handed out.
    EXPECT_EQ(id.find(machineId), std::string::npos);
    EXPECT_EQ(ReadAll(IdFile(mRoot + "/tarvelo")), id + "\n");
}

TEST_F(DeviceIdTest, SurvivesEraseOfThePreferenceStoreAndANewProcess) {
    DataDirectory::SetOverride(mRoot);
    const std::string id = DeviceId::Get();
    {
        // The store's file sits in the same directory as the id file. The block ends the store's
        // life before the id is read again.
        engine::PreferenceStore store(mRoot + "/" + engine::PreferenceStore::kDefaultFileName);
        store.SetString("DisplayName", "Player00042");
        store.DeleteAll();
    }
    EXPECT_EQ(DeviceId::Get(), id);

    // The assignment in front of the command sets the variable for the child alone, and the quotes
    // keep paths with spaces whole. DEVICE_ID_PROBE is a string macro that the build has to
    // supply.
    const std::string command = "TARVELO_DATA_DIR='" + mRoot + "' '" + DEVICE_ID_PROBE + "'";
    FILE* probe = popen(command.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, probe) != nullptr;
    // The pipe is closed before the fatal check on the read, so the child is reaped even when it
    // printed nothing.
    EXPECT_EQ(pclose(probe), 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line), id + "\n");
}

}  // namespace
