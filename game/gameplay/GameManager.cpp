/*
 * Runs a game from Play to game over and passes the work between the parts. Play either restores
 * the saved text or starts afresh; after that, pointer events reach the launcher, a release
 * shoots, and Update lets the danger watch look for cubes at the launch line. isStarted and
 * isFinish gate this flow: once a game is finished a release no longer shoots, and the game is
 * neither watched nor saved. Both ways into a game settle a pending re-arm before the old cubes go
 * back to the pool, and make the waiting cube after the lane is filled.
 */
#include "game/gameplay/GameManager.h"

#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/json/Parse.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioSystem.h"
#include "game/data/GameData.h"
#include "game/data/LeavingSave.h"
#include "game/data/SaveGameManager.h"
#include "game/data/SavedGameCodec.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/GPoolManager.h"
#include "game/online/FirebaseRemoteConfigMgr.h"
#include "game/online/FirebaseServer.h"

namespace game {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using engine::json::Value;

namespace {

constexpr const char* kTag = "[GameManager]";

// The booster buttons sit this many canvas units beside their world anchors.
constexpr float kBoosterButtonShift = 15.0f;

}  // namespace

// Parts are built in the order the header declares them, after the scene fields they are bound to.
// DangerWatch keeps references to those fields and the callbacks capture this, so the manager must
// stay at one address for its whole life.
GameManager::GameManager()
    : currentGameData(Value::MakeObject()),
      launcher(*this, lane, BlockPrefab, InitPos, Director),
      danger(*this, InitPos, BoxOverlap, SpriteWarning, WarningNormal, WarningRed, [this] { OnWarningComplete(); }),
      merge(lane, launcher, listeners, BlockPrefab, MatchEffect, ComboEffect,
            [this](int highest) {
                CheckAndPostScore(highest);
                GetMyRankAndUpdateGameUI();
            }),
      boosters(lane, launcher, merge, listeners),
      clearing(lane, launcher),
      opening(lane, BlockPrefab, StartPos, Offset) {}

void GameManager::AddListener(IGameListener& listener) { listeners.Add(listener); }

void GameManager::Awake() {
    // The scene registers the ads record before it makes the game, so both save sets load whole here.
    SaveGameManager::I().Load(true, true);
    if (engine::Engine::HasCurrent()) {
        engine::Engine& engine = engine::Engine::Current();
        engine.GetInput().SetMultiTouchEnabled(false);
        engine.SetTargetFrameRate(60);
    }
    AudioSystem::Init();
    ResetSpawnWindow();
}

void GameManager::Start() {
    merge.ClearMatching();
    lane.Clear();
    PlaceBoosterButtons();
}

void GameManager::PlaceBoosterButtons() {
    engine::ui::RectTransform* canvas =
        StateGameRectTransform ? engine::ui::RectTransform::Of(*StateGameRectTransform) : nullptr;
    engine::Camera* camera = CameraMain.Get();
    if (canvas == nullptr || camera == nullptr) return;
    // The camera's viewport point of the world position, scaled to the canvas around its pivot.
    auto worldToCanvas = [&](Vector3 world) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        Vector2 v{screen.x / static_cast<float>(engine::Screen::Width()),
                  screen.y / static_cast<float>(engine::Screen::Height())};
        engine::ui::Rect rect = canvas->LocalRect();
        Vector2 pivot = canvas->Pivot();
        // Viewport fractions become distances from the pivot: on a canvas 1000 wide with pivot
        // 0.5, a point at three quarters of the screen gives 750 - 500 = 250. Boom would then land
        // at 235 and Rainbow, for the same anchor point, at 265.
        return Vector2{v.x * rect.width - rect.width * pivot.x, v.y * rect.height - rect.height * pivot.y};
    };
    auto place = [&](const Ref<SceneObject>& button, const Ref<SceneObject>& anchor, float shift) {
        if (!button || !anchor) return;
        engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*button);
        if (rect == nullptr) return;
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetAnchoredPosition(worldToCanvas(anchor->GetTransform().Position()) + Vector2{shift, 0.0f});
    };
    place(Boom, BoomWorld, -kBoosterButtonShift);
    place(Rainbow, RainbowWorld, kBoosterButtonShift);
}

void GameManager::ResetSpawnWindow() { BlockIndexController::I().ResetToDefaults(); }

// ---------------------------------------------------------------------------------------------
// Play, new game, restart

void GameManager::OnPlayClicked() {
    ResetInterTimeCounter();
    std::string text = GameData::GetGameData();
    if (text.empty()) {
        currentGameData = Value::MakeObject();
        StartNewGame();
    } else {
        engine::json::ParseResult parsed = engine::json::Parse(text);
        if (parsed.ok) {
            currentGameData = std::move(parsed.value);
            RestoreGame();
        } else {
            // A broken saved game must not keep the player from playing.
            engine::Log::Error(std::string(kTag) + ">>OnPlayClicked>>saved game does not parse, new game: " +
                               parsed.error.Describe());
            ClearGameData();
            currentGameData = Value::MakeObject();
            StartNewGame();
        }
    }
    GetMyRankAndUpdateGameUI();
    // SaveGame stores nothing before this is set, so leaving the app before the first Play saves
    // no game.
    isStarted = true;
}

void GameManager::StartNewGame() {
    ResetInterTimeCounter();
    // A pending re-arm lands now, so its cube is returned below with the others.
    Launcher::CompletePendingRearm();
    gameDuration = 0.0f;
    merge.SetHighestIndex(MergeResolver::kStartHighestIndex);
    ResetSpawnWindow();
    reviveTime = 0;
    merge.ResetComboCount();
    // The old game's warning must not end the new one.
    if (danger.IsDanger()) danger.Calm();
    isFinish = false;
    ReturnAllCubes();
    merge.SetScore(0.0);
    // Listeners hear this with the score at zero and the lane empty, before the opening cubes are
    // laid.
    listeners.Notify(&IGameListener::OnNewGame);
    CreatePreGame();
    launcher.CreateInitBlock(-1);
}

void GameManager::Restart() {
    // The score and the saved game are both read before they are wiped: StartNewGame sets the
    // score to zero, and the post without arguments needs the saved game that ClearGameData
    // removes.
    if (Score() > GameData::GetHighestScore()) GameData::SetHighestScore(Score());
    danger.Calm();
    GameData::OnStartNewGame();
    CheckAndPostScore();
    ClearGameData();
    StartNewGame();
}

void GameManager::ReturnAllCubes() {
    launcher.ReturnWaiting();
    GPoolManager& pool = GPoolManager::I();
    for (const Ref<Block>& block : lane.All()) {
        if (block) pool.Despawn(&block->GetSceneObject());
    }
    // Pooled objects stay alive, so these references would remain valid and the lane would go on
    // listing cubes that the pool may hand out again.
    lane.Clear();
}

// ---------------------------------------------------------------------------------------------
// Arming, aiming, shooting

void GameManager::OnTouchDown(Vector2 pointer) { launcher.OnTouchDown(pointer); }

void GameManager::OnTouchMove(Vector2 pointer) { launcher.OnTouchMove(pointer, isFinish); }

void GameManager::UpdateCurrentBlockPos(Vector2 pointer) { launcher.UpdateCurrentBlockPos(pointer, isFinish); }

void GameManager::OnTouchUp(Vector2 /*pointer*/) {
    // The launcher is asked first so that it hears each release, even in a finished game or with
    // touch disabled; the other two tests only hold back the shot.
    if (launcher.OnTouchUp() && !isFinish && !launcher.DisableTouch()) Shoot();
}

void GameManager::Shoot() {
    Block* block = launcher.CurrentInitBlock();
    if (block == nullptr) return;
    launcher.Launch(*block);
    boosters.OnShot(*block);
    launcher.HandOver(*block);
}

// ---------------------------------------------------------------------------------------------
// Every frame, backgrounding

void GameManager::Update() {
    // Counted before the return below and in unscaled time, so the interstitial interval keeps
    // running after game over, with touch disabled and while game time is stopped.
    intersTimeCounter += engine::Time::UnscaledDeltaTime();
    if (isFinish || launcher.DisableTouch()) return;
    launcher.GuideFollows();
    danger.Watch();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (isStarted && !isFinish) {
        SaveGame();
        GameData::IncreaseSession();
        listeners.Notify(&IGameListener::OnLeftMidGame);
    }
    // Written after the game and the session count have been brought up to date, and also when no
    // game is running.
    LeavingSave::Write();
}

// The scene goes at exit (and when it is loaded anew): the last moment the records are all alive.
void GameManager::OnDestroy() { LeavingSave::Write(); }

void GameManager::ResetInterTimeCounter() {
    intersTimeCounter = 0.0f;
    listeners.Notify(&IGameListener::OnInterstitialTimersReset);
}

bool GameManager::CanShowIntersGame() const {
    return intersTimeCounter > FirebaseRemoteConfigMgr::timeBetween2IntersGameplay;
}

void GameManager::CheckAndPostScore() { FirebaseServer::I().CheckAndPostScore(); }

void GameManager::CheckAndPostScore(int postScore) { FirebaseServer::I().CheckAndPostScore(postScore); }

void GameManager::GetMyRankAndUpdateGameUI() {
    FirebaseServer::I().GetMyRank(FirebaseServer::kGlobalBoard, nullptr, nullptr);
}

// Returns a position and not a direction vector: that of the nearest cube with the same index
// lying strictly farther along z. From (0, 0, 2), equal cubes at (0, 0, 5) and (2, 0, 3) are 3 and
// about 2.24 away, so the second is chosen; one at z 2 or less is passed over. With no such cube
// the target is one unit ahead.
Vector3 GameManager::GetDirection(const Block& block) const {
    Vector3 from = block.GetTransform().Position();
    const Block* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const Ref<Block>& candidate : lane.All()) {
        const Block* other = candidate.Get();
        if (other == nullptr || other == &block || other->Index() != block.Index()) continue;
        Vector3 to = other->GetTransform().Position();
        if (!(to.z > from.z)) continue;
        float distance = Vector3::Distance(from, to);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    return nearest ? nearest->GetTransform().Position() : from + Vector3{0.0f, 0.0f, 1.0f};
}

// ---------------------------------------------------------------------------------------------
// Merging and scoring

void GameManager::AddMatchBlock(Block* b) { merge.AddMatchBlock(b); }

// ---------------------------------------------------------------------------------------------
// Danger warning, game over, revive

void GameManager::PlaySequenceWarning() { danger.PlaySequenceWarning(); }

// Runs when the warning sequence completes. Setting isFinish stops the watching in Update and
// makes SaveGame return early, so a later move to the background does not write the ended game
// again. The post comes before the clearing because it reads the saved game.
void GameManager::OnWarningComplete() {
    listeners.Notify(&IGameListener::OnContinueOffered);
    isFinish = true;
    GameData::OnStartNewGame();
    CheckAndPostScore();
    // Leaving the app now cannot bring the ended game back.
    ClearGameData();
}

void GameManager::OnContinue() {
    ++reviveTime;
    TerminateBlockOnContinue();
}

void GameManager::TerminateBlockOnContinue() {
    clearing.TerminateBlockOnContinue();
    isFinish = false;
}

void GameManager::Terminate() { clearing.Terminate(); }

// ---------------------------------------------------------------------------------------------
// Boosters

void GameManager::UseGoldHint() { boosters.UseGoldHint(); }

void GameManager::UseBlackHint() { boosters.UseBlackHint(); }

void GameManager::CancelUseBooster() { boosters.CancelUseBooster(); }

void GameManager::BlackHitWall(Block* black) { boosters.BlackHitWall(black); }

void GameManager::BlackHitBlock(Block* black, Block* otherBlock) { boosters.BlackHitBlock(black, otherBlock); }

// ---------------------------------------------------------------------------------------------
// Saved game in progress, premade start

void GameManager::SaveGame() {
    currentGameData = Value::MakeObject();
    // An early return leaves currentGameData as an empty object but keeps the text stored earlier;
    // a game whose score is still zero is not stored.
    if (isFinish || Score() == 0.0 || !isStarted) return;
    SavedGame saved;
    for (const Ref<Block>& block : lane.All()) {
        if (!block) continue;
        saved.blocks.push_back(
            {block->GetTransform().Position(), block->GetTransform().LocalEulerAngles(), block->Index()});
    }
    Block* waiting = launcher.CurrentInitBlock();
    saved.gameDuration = gameDuration;
    saved.score = Score();
    saved.currentNumIndex = waiting ? waiting->Index() : -1;
    saved.highestIndex = HighestIndex();
    saved.reviveTime = reviveTime;
    currentGameData = SavedGameCodec::Encode(saved);
    SaveGameData();
}

void GameManager::SaveGameData() { GameData::SaveGame(currentGameData.Dump()); }

void GameManager::ClearGameData() { GameData::SaveGame(""); }

void GameManager::RestoreGame() {
    // Parsing comes before any change to the game, so an unusable save is refused while score,
    // lane and waiting cube are untouched. Cubes outside the arena box are only dropped and
    // reported, and the rest is restored.
    SavedGameResult parsed = SavedGameCodec::Parse(currentGameData, ArenaMin, ArenaMax);
    if (!parsed.usable) {
        engine::Log::Error(std::string(kTag) + ">>RestoreGame>>saved game unusable, new game: " + parsed.unusable);
        ClearGameData();
        currentGameData = Value::MakeObject();
        StartNewGame();
        return;
    }
    for (const std::string& what : parsed.dropped) {
        engine::Log::Error(std::string(kTag) + ">>RestoreGame>>dropped " + what);
    }
    const SavedGame& saved = parsed.game;
    merge.SetScore(saved.score);
    reviveTime = saved.reviveTime;
    // A re-arm still pending from before the pause would add a second waiting cube.
    Launcher::KillPendingRearm();
    ReturnAllCubes();
    merge.SetHighestIndex(saved.highestIndex);
    for (const SavedCube& cube : saved.blocks) RestoreBlock(cube.pos, cube.rot, cube.index);
    // The spawn window reads the manager's highest index, so it moves after SetHighestIndex and
    // before the waiting cube is made. From the defaults, a saved highest of 16 is past 14 and the
    // window then ends at 9.
    BlockIndexController::I().OnHighestIndexChange();
    launcher.CreateInitBlock(saved.currentNumIndex);
    listeners.Notify(&IGameListener::OnNewGame);
    // Cubes below the moved window are removed last, once the saved cubes are on the lane.
    Terminate();
}

void GameManager::RestoreBlock(Vector3 pos, Vector3 rot, int index) {
    Block* block = GPoolManager::I().SpawnWith<Block>(BlockPrefab);
    if (block == nullptr) return;
    // A pooled instance may still carry the place and state of its last use, so position, index
    // and rotation are all set before the cube joins the lane.
    block->GetTransform().SetPosition(pos);
    block->OnInit(index);
    block->OnInitAferRestore(rot);
    lane.Add(block);
}

void GameManager::CreatePreGame() { opening.CreatePreGame(); }

void GameManager::Premap(Vector3 pos, Vector3 rot, int index, int i) { opening.Premap(pos, rot, index, i); }

}  // namespace game
