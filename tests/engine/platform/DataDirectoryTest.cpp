/*
 * Checks how the directory for the player's files is chosen, created and remembered. The choice
 * falls first on an override, then on an environment variable, then on the platform's default
 * below XDG_DATA_HOME or HOME. DataDirectory keeps its state for the whole process, so the fixture
 * resets it around each test, and scoped guards put the environment back. Directories are made
 * below a random temporary root that is deleted afterwards.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace fs = std::filesystem;
using engine::DataDirectory;
using engine::DataDirectorySource;

namespace {

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random suffix keeps test processes that run at the same time out of each other's
        // directories.
        std::random_device random;
        mRoot = (fs::temp_directory_path() / ("tarvelo-datadir-" + std::to_string(random()))).string();
        fs::create_directories(mRoot);
        DataDirectory::Reset();
    }
    void TearDown() override {
        // Reset comes first so that no remembered path points into the tree that is about to be
        // deleted.
        DataDirectory::Reset();
        fs::remove_all(mRoot);
    }
    std::string At(const std::string& relative) const { return mRoot + "/" + relative; }

    std::string mRoot;
};

TEST_F(DataDirectoryTest, OverrideBeatsEnvironmentBeatsPlatformDefault) {
    struct Case {
        const char* name;
        std::string override;
        std::optional<std::string> environment;
        std::optional<std::string> xdgDataHome;
        std::string expected;
        DataDirectorySource source;
    };
    // An empty override counts as none. For the variables, nullopt removes them while "" sets them
    // to nothing, and both must fall through to the next source.
    const Case cases[] = {
        {"flag first", At("flag"), At("env"), At("xdg"), At("flag"), DataDirectorySource::Override},
        {"environment next", "", At("env"), At("xdg"), At("env"), DataDirectorySource::Environment},
        {"empty environment is unset", "", "", At("xdg"), At("xdg/tarvelo"), DataDirectorySource::PlatformDefault},
        {"XDG_DATA_HOME", "", std::nullopt, At("xdg"), At("xdg/tarvelo"), DataDirectorySource::PlatformDefault},
        {"relative XDG_DATA_HOME ignored", "", std::nullopt, "relative/xdg", At("home/.local/share/tarvelo"),
         DataDirectorySource::PlatformDefault},
        {"home", "", std::nullopt, std::nullopt, At("home/.local/share/tarvelo"), DataDirectorySource::PlatformDefault},
    };
    // HOME points into the temporary root for the whole loop, so the last two cases create their
    // directory there and not in the real home.
    ScopedEnvironment home("HOME", At("home"));
    for (const Case& c : cases) {
        ScopedEnvironment environment(DataDirectory::kEnvironmentVariable, c.environment);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        // Forgets the path found for the previous case, so this one is resolved with the variables
        // just set.
        DataDirectory::Reset();
        DataDirectory::SetOverride(c.override);

        EXPECT_EQ(DataDirectory::Path(), c.expected) << c.name;
        EXPECT_EQ(DataDirectory::Source(), c.source) << c.name;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
        // Compared for equality: read, write and search for the owner, and no bits for group or
        // others (0700).
        EXPECT_EQ(fs::status(c.expected).permissions(), fs::perms::owner_all) << c.name;
        // Some cases share an expected path, for example both that end in xdg/tarvelo. Removing it
        // makes the next case prove that the directory is created again.
        fs::remove_all(c.expected);
    }
}

TEST_F(DataDirectoryTest, IsResolvedOnceUntilTheOverrideChanges) {
    ScopedEnvironment environment(DataDirectory::kEnvironmentVariable, At("env"));
    EXPECT_EQ(DataDirectory::Path(), At("env"));
    // Kept: a directory that moved under running code would split the player's files.
    ScopedEnvironment changed(DataDirectory::kEnvironmentVariable, At("other"));
    EXPECT_EQ(DataDirectory::Path(), At("env"));

    DataDirectory::SetOverride(At("flag"));
    EXPECT_EQ(DataDirectory::Path(), At("flag"));
    // Clearing the override resolves the path anew, and only now does the changed variable take
    // effect.
    DataDirectory::SetOverride("");
    EXPECT_EQ(DataDirectory::Path(), At("other"));
}

TEST_F(DataDirectoryTest, RelativeOverrideIsMadeAbsolute) {
    const fs::path previous = fs::current_path();
    fs::current_path(mRoot);
    DataDirectory::SetOverride("./players/../player2");
    const std::string path = DataDirectory::Path();
    // The working directory belongs to the whole process. It is put back before the checks, and
    // the path obtained earlier must still be valid from here, so it has to be absolute.
    fs::current_path(previous);
    // "./players/.." cancels out by text alone; no "players" directory is ever made here.
    EXPECT_EQ(path, fs::path(At("player2")).lexically_normal().string());
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(DataDirectoryTest, UncreatableDirectoryIsLoggedAndStillReturned) {
    // A regular file where a parent directory is needed makes creation fail whatever rights the
    // user has. The temporary stream is closed at the end of this statement.
    std::ofstream(At("file")) << "not a directory";
    engine::LogCapture log;
    DataDirectory::SetOverride(At("file/data"));
    EXPECT_EQ(DataDirectory::Path(), At("file/data"));
    EXPECT_TRUE(log.Contains("[DataDirectory] could not create " + At("file/data")));
}

}  // namespace
