#pragma once
// The engine on the headless harness with a player profile of its own (a temp data directory and
// preference store, so every switch starts at its default: on), dropped afterwards. No game scene: the
// tests make the objects they need.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"

namespace game::test {

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        mDirectory = std::filesystem::temp_directory_path() /
                     ("tarvelo-game-audio-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(mDirectory);
        engine::DataDirectory::SetOverride(mDirectory.string());
        engine::PreferenceStore::Open((mDirectory / engine::PreferenceStore::kDefaultFileName).string());
        harness = std::make_unique<engine::HeadlessHarness>();
    }

    void TearDown() override {
        harness.reset();
        engine::PreferenceStore::CloseCurrent();
        engine::DataDirectory::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(mDirectory, ignored);
    }

    // A new engine on a new player profile, for tables whose rows each need a fresh start.
    void FreshProfile() {
        AudioFixture::TearDown();
        AudioFixture::SetUp();
    }

    engine::Engine& GetEngine() { return harness->GetEngine(); }

    std::unique_ptr<engine::HeadlessHarness> harness;
    std::filesystem::path mDirectory;
};

}  // namespace game::test
