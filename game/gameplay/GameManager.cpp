#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/json/Parse.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/TrackingManager.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/VibrateManager.h"
#include "game/data/GameData.h"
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
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;
using engine::json::Value;

namespace {

constexpr const char* kTag = "[GameManager]";

// Seconds.
constexpr float kArmDelay = 0.1f;
constexpr float kArmGrow = 0.2f;
constexpr float kWarningFadeBack = 0.2f;
constexpr float kWarningLead = 0.2f;
constexpr float kMatchEffectLife = 0.5f;  // real time
constexpr float kComboEffectLife = 1.0f;  // game time
// The danger warning's beats: seconds to red, then back to the calm colour. With the 0.2 s lead the
// sequence lasts 3.94 s.
struct Beat {
    float toRed;
    float back;
};
constexpr Beat kBeats[] = {{0.5f, 0.5f},   {0.4f, 0.4f},   {0.3f, 0.3f},   {0.2f, 0.2f},
                           {0.15f, 0.1f}, {0.14f, 0.1f}, {0.13f, 0.1f}, {0.12f, 0.1f}};
// Revive clearing: cubes nearer than this z explode, one every 0.1 s of real time.
constexpr float kReviveClearZ = -1.0f;
constexpr float kReviveClearStep = 0.1f;
// The booster buttons sit this many canvas units beside their world anchors.
constexpr float kBoosterButtonShift = 15.0f;
// Premade opening layout: four rows of four, dropped from 7 units above their places, each 0.1 s
// later than the one before, at height 1.
constexpr int kPremadeRows = 4;
constexpr int kPremadeColumns = 4;
constexpr float kPremadeDropHeight = 7.0f;
constexpr float kPremadeHeight = 1.0f;
constexpr float kPremadeDropTime = 1.0f;
constexpr float kPremadeDropStep = 0.1f;
// A merge places the new cube this much above the pair's centre.
constexpr float kMergeRise = 0.5f;
// Passes of pairing per report.
constexpr int kMaxPairingPasses = 11;
// The highest cube index at the start of a game: merges up to value 64 are no new highest.
constexpr int kStartHighestIndex = 5;
// A milestone pop-up opens for a new highest more than this many indices above the window's bottom.
constexpr int kMilestoneAboveBot = 6;
// "createBlock" events are sent for new cubes of these indices, once per install each.
constexpr int kCreateBlockFirst = 8;
constexpr int kCreateBlockLast = 14;
// Booster use counters send an event at these counts.
constexpr int kBoosterEventEvery = 2;
constexpr int kBoosterEventLast = 12;

double ValueOf(int index) { return std::pow(2.0, index + 1); }

}  // namespace

GameManager::GameManager()
    : soundCombo{"combo00", "combo01", "combo02", "combo03", "combo04"},
      currentGameData(Value::MakeObject()) {}

Block* GameManager::CurrentInitBlock() const { return _currentInitBlock.Get(); }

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
    _matchingBlock.clear();
    _blocks.clear();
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
    isStarted = true;
}

void GameManager::StartNewGame() {
    ResetInterTimeCounter();
    // A pending re-arm lands now, so its cube is returned below with the others.
    Tweens::Complete(kCreateInitBlockId);
    gameDuration = 0.0f;
    highestIndex = kStartHighestIndex;
    ResetSpawnWindow();
    reviveTime = 0;
    comboCount = 0;
    // The old game's warning must not end the new one.
    if (isDanger) CancelWarning();
    isDanger = false;
    isFinish = false;
    ReturnAllCubes();
    score = 0.0;
    listeners.Notify(&IGameListener::OnNewGame);
    CreatePreGame();
    CreateInitBlock(-1);
}

void GameManager::Restart() {
    if (score > GameData::GetHighestScore()) GameData::SetHighestScore(score);
    isDanger = false;
    CancelWarning();
    GameData::OnStartNewGame();
    CheckAndPostScore();
    ClearGameData();
    StartNewGame();
}

void GameManager::ReturnAllCubes() {
    GPoolManager& pool = GPoolManager::I();
    if (Block* waiting = _currentInitBlock.Get()) pool.Despawn(&waiting->GetSceneObject());
    _currentInitBlock.Reset();
    for (const Ref<Block>& block : _blocks) {
        if (block) pool.Despawn(&block->GetSceneObject());
    }
    _blocks.clear();
}

// ---------------------------------------------------------------------------------------------
// Arming, aiming, shooting

void GameManager::CreateInitBlock(int i) {
    SceneObject* object = GPoolManager::I().Spawn(BlockPrefab);
    Block* block = object ? object->GetComponent<Block>() : nullptr;
    if (block == nullptr) {
        engine::Log::Error(std::string(kTag) + ">>CreateInitBlock>>the cube template has no Block");
        return;
    }
    object->SetActive(true);
    _currentInitBlock = block;
    object->GetTransform().SetPosition(InitPos);
    BlockIndexController& window = BlockIndexController::I();
    if (i < window.BotLimit()) i = window.ValidIndex();
    block->OnInit(i);

    if (SceneObject* director = Director.Get()) {
        director->SetActive(true);
        engine::Transform& t = director->GetTransform();
        Vector3 scale = t.LocalScale();
        t.SetLocalScale({0.0f, scale.y, scale.z});
        Tweens::Kill(t);
        Tween::Scale(t, Vector3{1.0f, scale.y, scale.z}, kArmGrow).SetDelay(kArmDelay).SetEase(engine::Ease::OutBack);
    }

    engine::Transform& t = object->GetTransform();
    t.SetLocalScale(Vector3::Zero());
    Ref<Block> handle = block;
    Tween::Scale(t, 1.0f, kArmGrow).SetDelay(kArmDelay).SetEase(engine::Ease::OutBack).OnComplete([handle] {
        if (handle) handle->SetCanShoot(true);
    });
}

void GameManager::OnTouchDown(Vector2 pointer) {
    _mouseState = true;
    previouseMousePos = pointer;
}

void GameManager::OnTouchMove(Vector2 pointer) {
    UpdateCurrentBlockPos(pointer);
    previouseMousePos = pointer;
}

void GameManager::UpdateCurrentBlockPos(Vector2 pointer) {
    Block* block = _currentInitBlock.Get();
    if (block == nullptr || !_mouseState || isFinish || !block->CanShoot()) return;
    engine::Transform& t = block->GetTransform();
    Vector3 p = t.Position();
    // Pixels straight to world units: no scaling by screen size or density.
    p.x = std::clamp(p.x + (pointer.x - previouseMousePos.x) * kDragUnitsPerPixel, -kDragLimit, kDragLimit);
    t.SetPosition(p);
}

void GameManager::OnTouchUp(Vector2 /*pointer*/) {
    _mouseState = false;
    Block* block = _currentInitBlock.Get();
    if (block != nullptr && block->CanShoot() && !isFinish && !_disableTouch) Shoot();
}

void GameManager::Shoot() {
    Block* block = _currentInitBlock.Get();
    if (block == nullptr) return;
    AudioSystem::playEffect("se_blockdown", 1.0f);
    block->OnShoot();
    if (block->IsGold()) {
        GameData::IncreaseBoosterRainbow(-1);
        listeners.Notify(&IGameListener::OnBoosterShot);
        TrackingManager::I().TrackEvent("UseGoldBooster");
        CountBoosterUse("useGoldHint");
    }
    if (block->IsBlack()) {
        GameData::IncreaseBoosterBoom(-1);
        listeners.Notify(&IGameListener::OnBoosterShot);
        TrackingManager::I().TrackEvent("UseBlackBooster");
        CountBoosterUse("useBlackHint");
    }
    _blocks.emplace_back(block);
    _currentInitBlock.Reset();
    // Game time: the re-arm waits while a pop-up holds the time scale at 0.
    Tweens::DelayedCall(kRearmDelay, [this] { CreateInitBlock(-1); }).SetId(kCreateInitBlockId).SetTarget(this);
    if (Director) Director->SetActive(false);
}

// The counter and its milestone events: useGoldHint2, useGoldHint4, ... useGoldHint12.
void GameManager::CountBoosterUse(const char* counterKey) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    int count = store.GetInt(counterKey, 0) + 1;
    store.SetInt(counterKey, count);
    if (count % kBoosterEventEvery == 0 && count >= kBoosterEventEvery && count <= kBoosterEventLast) {
        TrackingManager::I().TrackEvent(std::string(counterKey) + std::to_string(count));
    }
}

// ---------------------------------------------------------------------------------------------
// Every frame, backgrounding

void GameManager::Update() {
    intersTimeCounter += engine::Time::UnscaledDeltaTime();
    if (isFinish || _disableTouch) return;
    if (Block* block = _currentInitBlock.Get(); block && Director) {
        engine::Transform& t = Director->GetTransform();
        Vector3 p = t.Position();
        p.x = block->GetTransform().Position().x;
        t.SetPosition(p);
    }
    engine::physics::PhysicsWorld* physics = engine::physics::PhysicsWorld::Find();
    if (physics == nullptr) return;
    for (engine::Collider* collider :
         physics->OverlapBox(InitPos, kDangerHalfExtents, engine::Quaternion::Identity(), BoxOverlap)) {
        Block* block = collider->GetSceneObject().GetComponent<Block>();
        if (block == nullptr || block->IsShooting()) continue;
        if (!isDanger) {
            isDanger = true;
            PlaySequenceWarning();
        }
        return;
    }
    if (isDanger) {
        isDanger = false;
        CancelWarning();
    }
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused || !isStarted || isFinish) return;
    SaveGame();
    GameData::IncreaseSession();
    listeners.Notify(&IGameListener::OnLeftMidGame);
}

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

Vector3 GameManager::GetDirection(const Block& block) const {
    Vector3 from = block.GetTransform().Position();
    const Block* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const Ref<Block>& candidate : _blocks) {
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

void GameManager::AddMatchBlock(Block* b) {
    if (b == nullptr) return;
    if (std::find(_matchingBlock.begin(), _matchingBlock.end(), Ref<Block>(b)) != _matchingBlock.end()) return;
    _matchingBlock.emplace_back(b);
    for (int pass = 0; pass < kMaxPairingPasses; ++pass) {
        if (_matchingBlock.size() < 2) return;
        // A pass that finds no pair changes nothing, so the passes left would find none either.
        if (!CheckMatchingBlockAndMatchThem().first) return;
    }
}

std::pair<Ref<Block>, Ref<Block>> GameManager::CheckMatchingBlockAndMatchThem() {
    // Entries whose object is gone (a scene load) can never pair.
    std::erase_if(_matchingBlock, [](const Ref<Block>& entry) { return !entry; });
    for (std::size_t i = 0; i + 1 < _matchingBlock.size(); ++i) {
        Block* a = _matchingBlock[i].Get();
        for (std::size_t j = i + 1; j < _matchingBlock.size(); ++j) {
            Block* b = _matchingBlock[j].Get();
            if (b->MatchBlock() != a) continue;
            std::pair<Ref<Block>, Ref<Block>> pair{Ref<Block>(b), Ref<Block>(a)};
            MergePair(b, a);
            return pair;
        }
    }
    return {};
}

void GameManager::MergePair(Block* b, Block* a) {
    Vector3 p = (a->GetTransform().Position() + b->GetTransform().Position()) * 0.5f;
    b->OnMatch();
    a->OnMatch();
    RemoveFromMatching(b);
    RemoveFromMatching(a);
    RemoveFromBlocks(b);
    RemoveFromBlocks(a);
    int k = b->Index();
    score += ValueOf(k + 1);
    listeners.Notify(&IGameListener::OnScoreChanged);
    GPoolManager& pool = GPoolManager::I();
    pool.Despawn(&b->GetSceneObject());
    pool.Despawn(&a->GetSceneObject());

    Vector3 at = p + Vector3{0.0f, kMergeRise, 0.0f};
    SceneObject* object = pool.Spawn(BlockPrefab);
    if (Block* merged = object ? object->GetComponent<Block>() : nullptr) {
        merged->OnInit(k + 1);
        object->GetTransform().SetPosition(at);
        merged->OnInitAfterMatch();
        _blocks.emplace_back(merged);
    }
    VibrateManager::I().Haptic(HapticTypes::MediumImpact);
    if (SceneObject* effect = pool.Spawn(MatchEffect)) {
        effect->GetTransform().SetPosition(p);
        Ref<SceneObject> handle = effect;
        Tweens::DelayedCall(
            kMatchEffectLife,
            [handle] {
                if (handle) GPoolManager::I().Despawn(handle.Get());
            },
            true);
    }
    if (k + 1 > highestIndex) OnNewHighest(k + 1, at);
    AudioSystem::playEffect(soundCombo[static_cast<std::size_t>(std::min(comboCount, 4))], 1.0f);
    ++comboCount;
}

void GameManager::OnNewHighest(int newIndex, Vector3 at) {
    highestIndex = newIndex;
    // The boards rank the highest index, not the points.
    CheckAndPostScore(newIndex);
    GetMyRankAndUpdateGameUI();
    if (newIndex <= BlockIndexController::I().BotLimit() + kMilestoneAboveBot) return;
    listeners.Notify(&IGameListener::OnMilestone, newIndex);
    _disableTouch = true;
    if (SceneObject* effect = GPoolManager::I().Spawn(ComboEffect)) {
        effect->GetTransform().SetPosition(at);
        Ref<SceneObject> handle = effect;
        // Game time: the burst waits while the pop-up holds the game.
        Tweens::DelayedCall(kComboEffectLife, [handle] {
            if (handle) GPoolManager::I().Despawn(handle.Get());
        });
    }
    std::string key = "match" + std::to_string(newIndex);
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(key) && newIndex >= kCreateBlockFirst && newIndex <= kCreateBlockLast) {
        store.SetInt(key, 1);
        TrackingManager::I().TrackEvent("createBlock" + std::to_string(newIndex));
    }
}

void GameManager::RemoveFromBlocks(const Block* block) {
    auto it = std::find_if(_blocks.begin(), _blocks.end(), [block](const Ref<Block>& b) { return b.Get() == block; });
    if (it != _blocks.end()) _blocks.erase(it);
}

void GameManager::RemoveFromMatching(const Block* block) {
    std::erase_if(_matchingBlock, [block](const Ref<Block>& b) { return b.Get() == block; });
}

// ---------------------------------------------------------------------------------------------
// Danger warning, game over, revive

void GameManager::PlaySequenceWarning() {
    SequenceSprite = engine::Sequence::Create();
    engine::SpriteRenderer* sprite = SpriteWarning.Get();
    if (sprite != nullptr) {
        Tweens::Kill(sprite);
        sprite->SetColor(WarningNormal);
    }
    SequenceSprite.AppendInterval(kWarningLead);
    if (sprite != nullptr) {
        auto colorTo = [sprite](engine::Color end, float seconds) {
            return Tween::To(
                sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); },
                end, seconds);
        };
        for (const Beat& beat : kBeats) {
            SequenceSprite.Append(
                colorTo(WarningRed, beat.toRed).OnStart([] { AudioSystem::playEffect("eff_common_btn_01", 1.0f); }));
            SequenceSprite.Append(colorTo(WarningNormal, beat.back));
        }
    } else {
        float total = 0.0f;
        for (const Beat& beat : kBeats) total += beat.toRed + beat.back;
        SequenceSprite.AppendInterval(total);
    }
    SequenceSprite.OnComplete([this] { OnWarningComplete(); }).SetTarget(this);
}

void GameManager::CancelWarning() {
    SequenceSprite.Kill(false);
    engine::SpriteRenderer* sprite = SpriteWarning.Get();
    if (sprite == nullptr) return;
    Tweens::Kill(sprite);
    Tween::To(
        sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); },
        WarningNormal, kWarningFadeBack);
}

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
    _removeBuffer.clear();
    for (const Ref<Block>& block : _blocks) {
        if (block && block->GetTransform().Position().z < kReviveClearZ) _removeBuffer.push_back(block);
    }
    int k = 0;
    for (const Ref<Block>& block : _removeBuffer) {
        if (!block) continue;
        RemoveFromBlocks(block.Get());
        block->Terminate(kReviveClearStep * static_cast<float>(k), true);
        ++k;
    }
    _removeBuffer.clear();
    isFinish = false;
}

void GameManager::Terminate() {
    int botLimit = BlockIndexController::I().BotLimit();
    _removeBuffer.clear();
    for (const Ref<Block>& block : _blocks) {
        if (block && block->Index() < botLimit) _removeBuffer.push_back(block);
    }
    for (const Ref<Block>& block : _removeBuffer) {
        if (!block) continue;
        RemoveFromBlocks(block.Get());
        block->Terminate(0.0f, true);
    }
    _removeBuffer.clear();
    if (Block* waiting = _currentInitBlock.Get(); waiting && waiting->Index() < botLimit) {
        waiting->SetIndex(botLimit);
        waiting->UpdateBlockBaseOnIndex();
    }
}

// ---------------------------------------------------------------------------------------------
// Boosters

void GameManager::UseGoldHint() {
    Block* block = _currentInitBlock.Get();
    if (block == nullptr || block->IsGold() || block->IsBlack()) return;
    block->TranformToGold();
    listeners.Notify(&IGameListener::OnGoldArmed);
}

void GameManager::UseBlackHint() {
    Block* block = _currentInitBlock.Get();
    if (block == nullptr || block->IsGold() || block->IsBlack()) return;
    block->TranformToBlack();
    listeners.Notify(&IGameListener::OnBlackArmed);
}

void GameManager::CancelUseBooster() {
    if (Block* block = _currentInitBlock.Get()) block->TranformBack();
}

void GameManager::BlackHitWall(Block* black) {
    if (black == nullptr) return;
    RemoveFromBlocks(black);
    black->PrepairToBeDespawn();
    black->Terminate(0.0f, true);
}

void GameManager::BlackHitBlock(Block* black, Block* otherBlock) {
    if (black == nullptr || otherBlock == nullptr) return;
    score += ValueOf(otherBlock->Index());
    listeners.Notify(&IGameListener::OnScoreChanged);
    RemoveFromBlocks(otherBlock);
    RemoveFromBlocks(black);
    otherBlock->PrepairToBeDespawn();
    black->PrepairToBeDespawn();
    black->Terminate(0.0f, true);
    otherBlock->Terminate(0.0f, false);
}

// ---------------------------------------------------------------------------------------------
// Saved game in progress, premade start

void GameManager::SaveGame() {
    currentGameData = Value::MakeObject();
    if (isFinish || score == 0.0 || !isStarted) return;
    SavedGame saved;
    for (const Ref<Block>& block : _blocks) {
        if (!block) continue;
        saved.blocks.push_back(
            {block->GetTransform().Position(), block->GetTransform().LocalEulerAngles(), block->Index()});
    }
    Block* waiting = _currentInitBlock.Get();
    saved.gameDuration = gameDuration;
    saved.score = score;
    saved.currentNumIndex = waiting ? waiting->Index() : -1;
    saved.highestIndex = highestIndex;
    saved.reviveTime = reviveTime;
    currentGameData = SavedGameCodec::Encode(saved);
    SaveGameData();
}

void GameManager::SaveGameData() { GameData::SaveGame(currentGameData.Dump()); }

void GameManager::ClearGameData() { GameData::SaveGame(""); }

void GameManager::RestoreGame() {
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
    score = saved.score;
    reviveTime = saved.reviveTime;
    // A re-arm still pending from before the pause would add a second waiting cube.
    Tweens::KillById(kCreateInitBlockId, false);
    ReturnAllCubes();
    highestIndex = saved.highestIndex;
    for (const SavedCube& cube : saved.blocks) RestoreBlock(cube.pos, cube.rot, cube.index);
    BlockIndexController::I().OnHighestIndexChange();
    CreateInitBlock(saved.currentNumIndex);
    listeners.Notify(&IGameListener::OnNewGame);
    Terminate();
}

void GameManager::RestoreBlock(Vector3 pos, Vector3 rot, int index) {
    SceneObject* object = GPoolManager::I().Spawn(BlockPrefab);
    Block* block = object ? object->GetComponent<Block>() : nullptr;
    if (block == nullptr) return;
    object->GetTransform().SetPosition(pos);
    block->OnInit(index);
    block->OnInitAferRestore(rot);
    _blocks.emplace_back(block);
}

void GameManager::CreatePreGame() {
    for (int i = 0; i < kPremadeRows; ++i) {
        for (int j = 0; j < kPremadeColumns; ++j) {
            Vector3 pos{StartPos.x + Offset * static_cast<float>(j), kPremadeHeight,
                        StartPos.z - Offset * static_cast<float>(i)};
            Premap(pos, Vector3::Zero(), kPremadeRows - 1 - i, i + j);
        }
    }
}

void GameManager::Premap(Vector3 pos, Vector3 rot, int index, int i) {
    SceneObject* object = GPoolManager::I().Spawn(BlockPrefab);
    Block* block = object ? object->GetComponent<Block>() : nullptr;
    if (block == nullptr) return;
    object->GetTransform().SetPosition(pos + Vector3{0.0f, kPremadeDropHeight, 0.0f});
    block->OnInit(index);
    block->OnInitAferRestore(rot);
    block->OnPremap();
    Ref<Block> handle = block;
    Tween::Move(object->GetTransform(), pos, kPremadeDropTime + kPremadeDropStep * static_cast<float>(i))
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([handle] {
            if (handle) handle->AfterPremap();
        });
    _blocks.emplace_back(block);
}

}  // namespace game
