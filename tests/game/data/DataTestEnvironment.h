#pragma once
// Every test of the player's data runs against its own data directory (its own preference store, device
// id and save files) and a manual UTC clock, all dropped afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameManager.h"

namespace game::test {

namespace fs = std::filesystem;

// A UTC moment from its calendar date and time of day.
inline engine::UtcTime Utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return engine::UtcTime(date + hours(hour) + minutes(minute) + seconds(second));
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        mDirectory = fs::temp_directory_path() / ("tarvelo-data-" + std::to_string(random()));
        fs::create_directories(mDirectory);
        engine::DataDirectory::SetOverride(mDirectory.string());
        OpenStore();
        SaveGameManager::ResetPlatformCache();
        mPreviousClock = engine::Clock::SetCurrent(&mClock);
        // Bad input is logged on purpose here; the tests read the lines through LogCapture.
        mLogWasEnabled = engine::Log::IsEnabled();
        engine::Log::SetEnabled(false);
    }

    void TearDown() override {
        SaveGameManager::I().DeleteAll();
        SaveGameManager::ResetPlatformCache();
        engine::Clock::SetCurrent(mPreviousClock);
        engine::Random::SetIntSource({});
        GameData::SetSessionLog({});
        engine::PreferenceStore::CloseCurrent();
        engine::DataDirectory::Reset();
        fs::remove_all(mDirectory);
        engine::Log::SetEnabled(mLogWasEnabled);
    }

    void OpenStore() {
        engine::PreferenceStore::Open((mDirectory / engine::PreferenceStore::kDefaultFileName).string());
    }
    static engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }

    fs::path SaveFile(const std::string& name) const { return mDirectory / name; }

    fs::path mDirectory;
    engine::ManualClock mClock{Utc(2024, 3, 15, 12)};
    engine::IClock* mPreviousClock = nullptr;
    bool mLogWasEnabled = true;
};

}  // namespace game::test
