// The game's frame against its physics anchor. The real game scene, headless (no renderer), restored
// with 20, 60 and 120 resting cubes in the lane and a shot every 0.6 s; for each size it prints the
// cubes actually in the arena over the measured window (least, mean, most), the microseconds of a
// whole frame (every phase of the game's update, physics included) and, in the same run, of a bare
// Bullet world stepping the same bodies (the same boxes, walls, friction, damping and continuous
// collision, a body launched every 0.6 s), their ratio (targets: within 1.5x at 120 cubes, 1.3x at
// 20), the heap allocations per frame once warm, counted at operator new and at malloc (target: 0),
// and how many games ended in the window (the frame a game ends in is not one of play, and is left out).
//
// How the count holds: the saved layout stacks the cubes in layers of 5 x 7 over the lane's far part,
// clear of the danger box and below the side walls, each cube with a value of its own (256 and up), so
// the pile never merges and never leaves the lane. The spawn window is pinned where a game starts
// (the pile's high values would move it), and every shot is a 2 (the spawn draw is pinned to the
// window's smallest value) sent down the middle of the lane, so it lands
// on the previous shot: two 2s make a 4, two 4s an 8, and so on, like a binary counter. The shot cubes
// therefore number at most the binary digits of the shots fired (under 8 here), their values stay
// below the pile's, and the arena holds the layout's cubes plus those few for the whole run.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/json/Value.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameManager.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/ArenaLayout.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Prefabs.h"
#include "game/screens/StateManager.h"

namespace {

namespace arena = game::arena;
using Clock = std::chrono::steady_clock;

// The warm-up covers the widest the shot cubes get before the window (63 shots: six binary digits),
// so the window's shots (66 to 99) need no more of them at once.
constexpr int kWarmupFrames = 2400;
constexpr int kMeasuredFrames = 1200;  // 20 s of play
constexpr int kShotEveryFrames = 36;   // 0.6 s
// The touch that shoots, in screen pixels: clear of every HUD control.
constexpr float kTouchX = 360.0f;
constexpr float kTouchY = 640.0f;
// The pile's smallest value, 2^(7+1) = 256: above every value the shots reach in a run.
constexpr int kPileFirstIndex = 7;
// Cubes and effects the pool holds before play, as a loading screen would make them: the pool's
// first cube beyond its widest point so far is a whole object tree of allocations, which belongs to
// no steady frame.
constexpr int kPooledAhead = 12;

struct Figures {
    double gameMicros = 0.0;
    double bulletMicros = 0.0;
    double newPerFrame = 0.0;
    double mallocPerFrame = 0.0;
    std::size_t fewestCubes = 0;
    std::size_t mostCubes = 0;
    double meanCubes = 0.0;
    int bulletBodiesAtEnd = 0;
    int framesCounted = 0;
    int gamesEnded = 0;
};

// Resting cubes in layers of 5 x 7 over the lane's far part (z 0.8 to 7.4, clear of the danger box),
// neighbours 1.1 apart and layers resting on each other (four layers at most, under the 4-unit side
// walls). Every cube has a value of its own, all above what the shots can reach (256 and up).
std::string RestingArena(int cubes) {
    engine::json::Value doc = engine::json::Value::MakeObject();
    engine::json::Value blocks = engine::json::Value::MakeArray();
    for (int n = 0; n < cubes; ++n) {
        int col = n % 5;
        int row = (n / 5) % 7;
        int layer = n / 35;
        engine::json::Value cube = engine::json::Value::MakeObject();
        cube.Set("posX", -2.2f + 1.1f * static_cast<float>(col));
        cube.Set("posY", 0.5f + static_cast<float>(layer));
        cube.Set("posZ", 7.4f - 1.1f * static_cast<float>(row));
        cube.Set("rotX", 0);
        cube.Set("rotY", 0);
        cube.Set("rotZ", 0);
        cube.Set("index", kPileFirstIndex + n);
        blocks.Push(std::move(cube));
    }
    doc.Set("score", 100);
    doc.Set("currentNumIndex", 0);
    doc.Set("blocks", std::move(blocks));
    // The pile's highest value already: merges here open no milestone pop-up.
    doc.Set("highestIndex", kPileFirstIndex + cubes - 1);
    doc.Set("reviveTime", 0);
    return doc.Dump();
}

// The same bodies in a Bullet world of their own: the lane's static boxes and one body per cube in the
// game's arena. Each frame, before it steps, the mirror drops the bodies of cubes that left the arena
// and adds a body for each cube that joined it (where the game has it, at its velocity), so both
// worlds step the same number of bodies doing the same kind of thing; only the stepping is timed.
class BareBullet {
public:
    explicit BareBullet(const game::GameManager& gm) {
        world.setGravity({0.0f, -9.81f, 0.0f});
        constexpr float outerWidth = arena::kLaneInnerWidth + 2.0f * arena::kWallThickness;
        const float laneLength = arena::kFarWallZ - arena::kBackWallZ;
        const float midZ = (arena::kFarWallZ + arena::kBackWallZ) * 0.5f;
        const float sideX = arena::kLaneHalfWidth + arena::kWallThickness * 0.5f;
        Static({0, arena::kFloorTop - arena::kFloorThickness * 0.5f, midZ},
               {outerWidth, arena::kFloorThickness, laneLength + 2 * arena::kWallThickness});
        for (float side : {-1.0f, 1.0f}) {
            Static({side * sideX, arena::kSideWallHeight * 0.5f, midZ},
                   {arena::kWallThickness, arena::kSideWallHeight, laneLength + 2 * arena::kWallThickness});
        }
        Static({0, arena::kFarWallHeight * 0.5f, arena::kFarWallZ + arena::kWallThickness * 0.5f},
               {outerWidth, arena::kFarWallHeight, arena::kWallThickness});
        Static({0, arena::kBackWallHeight * 0.5f, arena::kBackWallZ - arena::kWallThickness * 0.5f},
               {outerWidth, arena::kBackWallHeight, arena::kWallThickness});
        Mirror(gm);
    }
    ~BareBullet() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* object = world.getCollisionObjectArray()[i];
            world.removeCollisionObject(object);
            delete object;
        }
    }
    BareBullet(const BareBullet&) = delete;
    BareBullet& operator=(const BareBullet&) = delete;

    void Mirror(const game::GameManager& gm) {
        for (auto& entry : cubes) entry.seen = false;
        for (const auto& ref : gm.Blocks()) {
            const game::Block* block = ref.Get();
            if (block == nullptr) continue;
            auto it = std::find_if(cubes.begin(), cubes.end(), [&](const Entry& e) { return e.id == block->Id(); });
            if (it != cubes.end() && it->index == block->Index()) {
                it->seen = true;
                continue;
            }
            if (it != cubes.end()) {
                Drop(it->body);
                cubes.erase(it);
            }
            engine::Vector3 p = block->GetTransform().Position();
            engine::Quaternion q = block->GetTransform().Rotation();
            engine::Vector3 v = block->Rig ? block->Rig->Velocity() : engine::Vector3{};
            cubes.push_back({block->Id(), block->Index(), Cube({p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, {v.x, v.y, v.z}), true});
        }
        for (auto it = cubes.begin(); it != cubes.end();) {
            if (it->seen) {
                ++it;
                continue;
            }
            Drop(it->body);
            it = cubes.erase(it);
        }
    }
    void Step() { world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f); }
    int Bodies() const { return world.getNumCollisionObjects() - kStaticBoxes; }

private:
    void Static(btVector3 center, btVector3 size) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, Shape(size), btVector3(0, 0, 0));
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), center);
        info.m_friction = 0.6f;
        world.addRigidBody(new btRigidBody(info));
    }
    struct Entry {
        engine::ObjectId id;
        int index;
        btRigidBody* body;
        bool seen;
    };
    void Drop(btRigidBody* body) {
        world.removeRigidBody(body);
        delete body;
    }
    btRigidBody* Cube(btVector3 at, btQuaternion rotation, btVector3 velocity) {
        btCollisionShape* shape = Shape({1, 1, 1});
        btVector3 inertia;
        shape->calculateLocalInertia(arena::kCubeMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(arena::kCubeMass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(rotation, at);
        info.m_friction = 0.6f;
        auto* body = new btRigidBody(info);
        world.addRigidBody(body);
        body->setDamping(1.0f - std::exp(-arena::kCubeDrag), 1.0f - std::exp(-arena::kCubeAngularDrag));
        body->setCcdMotionThreshold(0.25f);
        body->setCcdSweptSphereRadius(0.4f);
        body->setLinearVelocity(velocity);
        return body;
    }
    btCollisionShape* Shape(btVector3 size) {
        shapes.push_back(std::make_unique<btBoxShape>(size * 0.5f));
        return shapes.back().get();
    }

    static constexpr int kStaticBoxes = 5;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Entry> cubes;
};

Figures Measure(int cubes) {
    namespace fs = std::filesystem;
    std::random_device random;
    fs::path directory = fs::temp_directory_path() / ("tarvelo-bench-" + std::to_string(random()));
    engine::DataDirectory::SetOverride(directory.string());
    engine::PreferenceStore::Open(engine::DataDirectory::Path() + "/" + engine::PreferenceStore::kDefaultFileName);
    game::SaveGameManager::ResetPlatformCache();
    game::GameData::SaveGame(RestingArena(cubes));

    Figures figures;
    {
        engine::HeadlessHarness harness;
        game::RegisterGameScene(harness.GetEngine().Scenes());
        harness.GetEngine().Scenes().LoadScene(game::kGameSceneBuildIndex);
        harness.Step(40);
        // Play, as the home screen's button does.
        game::StateManager::I().ExitPopUp();
        // Every new cube is a 2, and the spawn window stays where it starts whatever the pile holds.
        game::BlockIndexController& window = game::BlockIndexController::I();
        window.SetValueSource([] { return 1.0f; });
        window.SetIndexToRemoveSmallBlock(game::GameManager::kMaxIndex + 1);
        game::GameManager::I().OnPlayClicked();
        game::GameManager& gm = game::GameManager::I();
        game::GPoolManager& pool = game::GPoolManager::I();
        std::vector<engine::SceneObject*> ahead;
        for (const engine::Prefab* prefab :
             {&arena::BlockPrefab(), &arena::MatchEffectPrefab(), &arena::ComboEffectPrefab(),
              &arena::ImpactEffectPrefab(), &arena::CannonBallExplosePrefab()}) {
            for (int i = 0; i < kPooledAhead; ++i) ahead.push_back(pool.Spawn(prefab));
        }
        for (engine::SceneObject* object : ahead) pool.Despawn(object);
        harness.Step(60);
        BareBullet bullet(gm);

        // Shots go down the middle of the lane; a pop-up is closed at once and an ended game revived,
        // should either happen, so the arena keeps playing. Frames the game stands still in are not
        // counted, nor the frame a game ends or a pop-up opens in (it saves and builds the pop-up:
        // no frame of play); the ends are counted instead.
        auto frameOfPlay = [&](int frame) {
            game::StateManager& screens = game::StateManager::I();
            if (!screens.ShowingPopups().empty() && !screens.IsBusy()) {
                screens.ExitPopUpAll();
                if (gm.IsFinish()) gm.OnContinue();
                gm.SetDisableTouch(false);
            }
            if (frame % kShotEveryFrames == 0) harness.PointerDown({kTouchX, kTouchY});
            if (frame % kShotEveryFrames == 2) harness.PointerUp({kTouchX, kTouchY});
        };
        for (int frame = 0; frame < kWarmupFrames; ++frame) {
            frameOfPlay(frame);
            harness.Step();
            bullet.Mirror(gm);
            bullet.Step();
        }
        long long newCalls = 0;
        long long mallocCalls = 0;
        long long cubeFrames = 0;
        figures.fewestCubes = gm.Blocks().size();
        Clock::duration gameTime{};
        Clock::duration bulletTime{};
        int counted = 0;
        bool finished = gm.IsFinish();
        for (int frame = 0; frame < kMeasuredFrames; ++frame) {
            frameOfPlay(frame);
            bool playing = engine::Time::TimeScale() == 1.0f;
            long long newBefore = bench::AllocationCount();
            long long mallocBefore = bench::MallocCount();
            auto start = Clock::now();
            harness.Step();
            if (gm.IsFinish() && !finished) ++figures.gamesEnded;
            finished = gm.IsFinish();
            if (!playing || finished || !game::StateManager::I().ShowingPopups().empty()) continue;
            gameTime += Clock::now() - start;
            newCalls += bench::AllocationCount() - newBefore;
            mallocCalls += bench::MallocCount() - mallocBefore;
            ++counted;
            std::size_t inArena = gm.Blocks().size();
            figures.fewestCubes = std::min(figures.fewestCubes, inArena);
            figures.mostCubes = std::max(figures.mostCubes, inArena);
            cubeFrames += static_cast<long long>(inArena);
            bullet.Mirror(gm);
            start = Clock::now();
            bullet.Step();
            bulletTime += Clock::now() - start;
        }
        figures.framesCounted = counted;
        figures.meanCubes = static_cast<double>(cubeFrames) / std::max(counted, 1);
        figures.bulletBodiesAtEnd = bullet.Bodies();

        using Micros = std::chrono::duration<double, std::micro>;
        figures.gameMicros = std::chrono::duration_cast<Micros>(gameTime).count() / std::max(counted, 1);
        figures.bulletMicros = std::chrono::duration_cast<Micros>(bulletTime).count() / std::max(counted, 1);
        figures.newPerFrame = static_cast<double>(newCalls) / std::max(counted, 1);
        figures.mallocPerFrame = static_cast<double>(mallocCalls) / std::max(counted, 1);
    }
    engine::PreferenceStore::CloseCurrent();
    engine::DataDirectory::Reset();
    std::error_code ignored;
    fs::remove_all(directory, ignored);
    return figures;
}

}  // namespace

int main() {
    engine::Log::SetEnabled(false);
    std::printf("gameplay frame: real game scene headless, a shot every 0.6 s, %d frames measured per size\n",
                kMeasuredFrames);
    std::printf("%6s %17s %9s %10s %7s %11s %11s %7s %6s %4s\n", "layout", "in arena min/avg/max", "game us",
                "bullet us", "ratio", "new/frame", "malloc/frm", "bodies", "frames", "ends");
    for (int cubes : {20, 60, 120}) {
        Figures f = Measure(cubes);
        std::printf("%6d %5zu/%5.1f/%5zu %9.1f %10.1f %6.2fx %11.2f %11.2f %7d %6d %4d\n", cubes, f.fewestCubes,
                    f.meanCubes, f.mostCubes, f.gameMicros, f.bulletMicros,
                    f.bulletMicros > 0.0 ? f.gameMicros / f.bulletMicros : 0.0, f.newPerFrame, f.mallocPerFrame,
                    f.bulletBodiesAtEnd, f.framesCounted, f.gamesEnded);
    }
    std::printf(
        "targets: game frame within 1.5x of the bare Bullet step at 120 cubes and 1.3x at 20; "
        "0 allocations per frame at malloc level\n");
    return 0;
}
