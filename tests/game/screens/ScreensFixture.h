#pragma once
// The real game scene (arena and every screen) on the headless harness, with its own data directory
// and preference store, dropped afterwards. Probe screens that count their back-key calls can be
// added before the first frame, when the screen manager initialises its screens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/data/SaveGameManager.h"
#include "game/foundation/GamePause.h"
#include "game/gameplay/GameManager.h"
#include "game/online/FirebaseRemoteConfigMgr.h"
#include "game/scenes/GameScene.h"
#include "game/screens/GameState.h"
#include "game/screens/StateGame.h"
#include "game/screens/StateManager.h"

namespace game::test {

// A screen that counts the back-key calls it gets.
class ProbeScreen : public GameState {
public:
    void OnKeyBack() override { ++keyBacks; }
    int keyBacks = 0;
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        mDirectory = std::filesystem::temp_directory_path() / ("tarvelo-screens-" + std::to_string(random()));
        std::filesystem::create_directories(mDirectory);
        engine::DataDirectory::SetOverride(mDirectory.string());
        engine::PreferenceStore::Open((mDirectory / engine::PreferenceStore::kDefaultFileName).string());
        SaveGameManager::ResetPlatformCache();
        mLogWasEnabled = engine::Log::IsEnabled();
        AudioSystem::ClearRequests();
        GamePause::Reset();
        harness = std::make_unique<engine::HeadlessHarness>();
        BuildGameScene();
    }

    void TearDown() override {
        harness.reset();
        AudioSystem::ClearRequests();
        FirebaseRemoteConfigMgr::ResetToDefaults();
        SaveGameManager::ResetPlatformCache();
        engine::PreferenceStore::CloseCurrent();
        engine::DataDirectory::Reset();
        std::filesystem::remove_all(mDirectory);
        engine::Log::SetEnabled(mLogWasEnabled);
    }

    // A new scene on a new data directory, for tables whose rows each need a fresh start.
    void FreshScene() {
        TearDown();
        SetUp();
    }

    // A probe under `name`, added to the pop-ups (or the states) before the first frame.
    ProbeScreen* AddProbe(const std::string& name, bool asState = false) {
        engine::SceneObject* object = engine::ui::CreateUIObject(name);
        object->AddComponent<engine::ui::Canvas>();
        ProbeScreen* probe = object->AddComponent<ProbeScreen>();
        (asState ? Manager().states : Manager().popups).emplace_back(probe);
        return probe;
    }

    // The first frame: the manager initialises the screens, "Game" becomes current, "Home" opens.
    void StartUp() { harness->Step(); }
    // Start-up, then every pop-up closed and play running (time scale 1).
    void StartAndCloseHome() {
        StartUp();
        Manager().ExitPopUpAll();
        StepSeconds(StateManager::kExitAllSeconds);
    }
    void StepSeconds(double seconds) { harness->StepSeconds(seconds); }
    void Step(int frames = 1) { harness->Step(frames); }

    static StateManager& Manager() { return StateManager::I(); }
    static StateGame& Hud() { return *Manager().StateGame; }
    static GameState* Popup(const std::string& name) { return Manager().FindPopupByName(name); }

    // The names of the showing pop-ups, oldest first.
    static std::vector<std::string> Showing() {
        std::vector<std::string> names;
        for (const engine::Ref<GameState>& popup : Manager().ShowingPopups()) {
            names.push_back(popup ? popup->GetSceneObject().Name() : "<gone>");
        }
        return names;
    }
    static bool CanvasOn(const std::string& name) {
        GameState* screen = Popup(name);
        if (screen == nullptr) screen = Manager().FindStateByName(name);
        return screen != nullptr && screen->Canvas() != nullptr && screen->Canvas()->Enabled();
    }
    static std::string TextOf(const engine::Ref<engine::ui::Text>& label) { return label ? label->GetText() : "<none>"; }
    static bool Shown(const engine::SceneObject* object) { return object != nullptr && object->ActiveSelf(); }

    // The centre of an object's rectangle on screen, in pixels.
    static engine::Vector2 CentreOf(const engine::SceneObject& object) {
        return engine::ui::RectTransform::Of(object)->ScreenBounds().Center();
    }
    // The first object named `name` at or below `root`, depth first.
    static engine::SceneObject* Find(engine::SceneObject* root, const std::string& name) {
        if (root == nullptr) return nullptr;
        if (root->Name() == name) return root;
        for (engine::SceneObject* child : root->Children()) {
            if (engine::SceneObject* found = Find(child, name)) return found;
        }
        return nullptr;
    }
    // A tap in the middle of the named control of a screen, then a frame for the click.
    void TapOn(const std::string& screen, const std::string& control) {
        GameState* owner = Popup(screen);
        if (owner == nullptr) owner = Manager().FindStateByName(screen);
        ASSERT_NE(owner, nullptr) << screen;
        engine::SceneObject* target = Find(&owner->GetSceneObject(), control);
        ASSERT_NE(target, nullptr) << control;
        harness->Tap(CentreOf(*target));
    }

    std::unique_ptr<engine::HeadlessHarness> harness;
    std::filesystem::path mDirectory;
    bool mLogWasEnabled = true;
};

}  // namespace game::test
