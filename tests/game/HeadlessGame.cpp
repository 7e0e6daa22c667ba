/*
 * Sets up a private data directory and process-wide game state around one engine harness, loads
 * the game scene, and turns screen and object names into pointer input. Construction runs from
 * storage to harness to optional backend to scene, because each step relies on what came before
 * it; destruction takes the backend down first and deletes the directory last. The helpers look up
 * screens and pop-ups through the game's own managers, then act only by stepping frames or sending
 * taps and drags. Since the directory override, the preference store and the log switch are shared
 * by the process, fixtures must live one after another, not side by side.
 */
#include "tests/game/HeadlessGame.h"

#include <chrono>
#include <random>
#include <thread>

#include "app/tarvelo/OnlineBackend.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/GameEventLog.h"
#include "game/analytics/TrackingManager.h"
#include "game/audio/AudioSystem.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameManager.h"
#include "game/data/SavedGameCodec.h"
#include "game/foundation/GamePause.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GameManager.h"
#include "game/online/FirebaseInstance.h"
#include "game/online/FirebaseMessaging.h"
#include "game/online/FirebaseRemoteConfigMgr.h"
#include "game/scenes/GameScene.h"
#include "game/screens/GameState.h"
#include "game/screens/StateManager.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// The backend's signing keys, made once per test program (RSA keys take a while) and removed at its end.
const std::string& SharedKeyDirectory() {
    struct Keys {
        Keys() {
            std::random_device random;
            // The random suffix keeps test programs that run at the same time out of each other's
            // keys.
            path = fs::temp_directory_path() / ("tarvelo-game-keys-" + std::to_string(random()));
        }
        ~Keys() {
            // Taking an error code keeps a failed removal from throwing out of a destructor.
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        fs::path path;
    };
    // Both statics are made on the first call, so a run that never asks for a backend never gets
    // here; the returned reference stays good until the program ends.
    static const Keys sKeys;
    static const std::string sText = sKeys.path.string();
    return sText;
}

}  // namespace

HeadlessGame::HeadlessGame() : HeadlessGame(Options{}) {}

HeadlessGame::HeadlessGame(const Options& options) {
    std::random_device random;
    mDirectory = fs::temp_directory_path() / ("tarvelo-game-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(mDirectory);
    // The directory override and the preference store come before the save below, so that nothing
    // a test stores lands in the user's own data.
    engine::DataDirectory::SetOverride(mDirectory.string());
    engine::PreferenceStore::Open((mDirectory / engine::PreferenceStore::kDefaultFileName).string());
    SaveGameManager::ResetPlatformCache();
    if (!options.savedGame.empty()) GameData::SaveGame(options.savedGame);

    // Process-wide values one test may have changed.
    FirebaseRemoteConfigMgr::ResetToDefaults();
    FirebaseInstance::Reset();
    FirebaseMessaging::Reset();
    GameEventLog::sessionFlag = true;
    GamePause::Reset();
    AudioSystem::ClearRequests();
    // Kept so that the destructor can put back whatever setting was in force before this fixture
    // silenced the log.
    mLogWasEnabled = engine::Log::IsEnabled();

    engine::HeadlessHarness::Options harness;
    harness.seed = options.seed;
    mHarness = std::make_unique<engine::HeadlessHarness>(harness);
    engine::Engine& engine = mHarness->GetEngine();
    // Placed between the harness and the scene load: the SDK needs the engine's dispatcher, and
    // scene components may look for the backend as soon as they start. The database directory
    // belongs to this fixture, while the keys are shared by all of them.
    if (options.backend) {
        const std::string directory = mDirectory.string();
        mBackend = std::make_unique<OnlineBackend>(
            std::string(), directory, OnlineBackend::ServerStart(std::string(), directory, SharedKeyDirectory()));
    }
    RegisterGameScene(engine.Scenes());
    engine.Scenes().LoadScene(kGameSceneBuildIndex);
    // The scene is built at the end of the first frame; its components start on the second.
    Step(2);
    // Quiet from here on, as the play command and the bot run the game; LogCapture still hears every line.
    engine::Log::SetEnabled(false);
}

// The SDK goes before the engine whose dispatcher it queues on, as in the play command.
HeadlessGame::~HeadlessGame() {
    mBackend.reset();
    mHarness.reset();
    // Closed before the directory is removed, so the store is not left open on a file that is
    // about to vanish.
    engine::PreferenceStore::CloseCurrent();
    engine::DataDirectory::Reset();
    SaveGameManager::ResetPlatformCache();
    engine::Log::SetEnabled(mLogWasEnabled);
    std::error_code ignored;
    fs::remove_all(mDirectory, ignored);
}

GameManager& HeadlessGame::Game() { return GameManager::I(); }

std::string HeadlessGame::BackendUrl() const { return mBackend ? mBackend->Url() : std::string(); }

server::Server* HeadlessGame::BackendServer() const { return mBackend ? mBackend->LocalServer() : nullptr; }

StateManager& HeadlessGame::Screens() { return StateManager::I(); }

namespace {
// An inactive object hides its whole subtree, even children that are themselves switched on. The
// object itself is tested before its children, and among equal names the first in child order
// wins.
engine::SceneObject* FindActive(engine::SceneObject* object, const std::string& name) {
    if (object == nullptr || !object->ActiveInHierarchy()) return nullptr;
    if (object->Name() == name) return object;
    for (engine::SceneObject* child : object->Children()) {
        if (engine::SceneObject* found = FindActive(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

bool HeadlessGame::TapButton(const std::string& screen, const std::string& object) {
    StateManager& screens = Screens();
    // Pop-ups are searched first, so a pop-up wins over a state of the same name.
    GameState* owner = screens.FindPopupByName(screen);
    if (owner == nullptr) owner = screens.FindStateByName(screen);
    engine::SceneObject* found = owner ? FindActive(&owner->GetSceneObject(), object) : nullptr;
    engine::ui::RectTransform* rect = found ? engine::ui::RectTransform::Of(*found) : nullptr;
    if (rect == nullptr) return false;
    engine::ui::Rect bounds = rect->ScreenBounds();
    // Bounds with x = 100 and width = 40 are tapped at x = 120. The tap goes through normal input,
    // so a true result means it was sent, not that the button reacted to it.
    mHarness->Tap({bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f});
    return true;
}

bool HeadlessGame::IsShowing(const std::string& popup) {
    for (const auto& showing : Screens().ShowingPopups()) {
        if (showing && showing->GetSceneObject().Name() == popup) return true;
    }
    return false;
}

bool HeadlessGame::DismissTopPopup() {
    StateManager& screens = Screens();
    // While a screen is changing nothing is tapped; the caller can step a frame and ask again.
    if (screens.ShowingPopups().empty() || screens.IsShieldOn() || screens.IsBusy()) return false;
    GameState* top = screens.ShowingPopups().back().Get();
    if (top == nullptr) return false;
    const std::string& name = top->GetSceneObject().Name();
    // The label must match the object's name in the scene; if no active object bears it, TapButton
    // answers false and so does this method.
    const char* button = name == "Rating"       ? "Later"
                         : name == "Compliment" ? "NoThanks"
                         : name == "Terminate"  ? "Continue"
                         : name == "Continue"   ? "NoThanks"
                         : name == "GameOver"   ? "Restart"
                         : name == "Home"       ? "Play"
                         : name == "Pause"      ? "Resume"
                                                : "Close";
    return TapButton(name, button);
}

std::string HeadlessGame::SavedGame::Json() const {
    // Qualified on purpose: inside this struct the plain name means the test's own type, not the
    // record the codec takes.
    game::SavedGame record;
    record.score = score;
    record.currentNumIndex = currentNumIndex;
    record.highestIndex = highestIndex;
    record.reviveTime = reviveTime;
    for (const SavedCube& c : blocks) record.blocks.push_back({{c.x, c.y, c.z}, {c.rotX, c.rotY, c.rotZ}, c.index});
    return SavedGameCodec::Encode(record).Dump();
}

HeadlessGame::Options HeadlessGame::Options::From(const SavedGame& saved) {
    Options options;
    // Seed and backend keep their defaults; a caller who wants others sets them on the result.
    options.savedGame = saved.Json();
    return options;
}

bool HeadlessGame::PressPlay() {
    StateManager& screens = Screens();
    // Looks only for some pop-up that has settled; the tap below fails if it is not the home
    // screen.
    auto homeReady = [&] {
        return !screens.ShowingPopups().empty() && !screens.IsShieldOn() && !screens.IsBusy();
    };
    if (!StepUntil(homeReady, 120)) return false;
    if (!TapButton("Home", "Play")) return false;
    // Each of the two waits may take 120 frames, so a failure is reported after at most 4 s of
    // game time besides the tap.
    return StepUntil([&] { return screens.ShowingPopups().empty() && engine::Time::TimeScale() == 1.0f; }, 120);
}

bool HeadlessGame::WaitUntilArmed(int maxFrames) {
    return StepUntil(
        [this] {
            // Fetched anew each frame, as there may be no waiting cube yet and a pointer kept from
            // an earlier frame could be out of date.
            Block* block = Game().CurrentInitBlock();
            return block != nullptr && block->CanShoot();
        },
        maxFrames);
}

void HeadlessGame::Shoot(float dx, int frames) {
    engine::Vector2 from = kArenaPoint;
    // Only x changes: a `dx` of 40 drags from (360, 640) to (400, 640), and 0 presses and releases
    // on the spot.
    mHarness->Drag(from, from + engine::Vector2{dx, 0.0f}, frames);
}

void HeadlessGame::DragX(float fromX, float toX, int frames) {
    mHarness->Drag({fromX, kArenaPoint.y}, {toX, kArenaPoint.y}, frames);
}

engine::Vector2 HeadlessGame::WorldToScreen(float x, float y, float z) const {
    engine::Camera* camera = engine::Camera::Main();
    // Without a main camera the answer is the zero vector, which is also the bottom-left pixel.
    if (camera == nullptr) return {};
    engine::Vector3 p = camera->WorldToScreenPoint({x, y, z});
    return {p.x, p.y};
}

bool HeadlessGame::StepUntilAnswered(const std::function<bool()>& done) {
    // The limit is real time, while every pass moves the game on by a full frame. With at least 1
    // ms per pass that is up to 10,000 frames, or about 166 s of game time, so game timers can run
    // far ahead during a wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so an answer that came in the last step before the deadline still counts;
    // `done` must therefore bear being called again after it has been true.
    return done();
}

}  // namespace game
