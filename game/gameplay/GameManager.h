#pragma once
// The gameplay controller: the coordinator of a game, from Play to game over, revive and restart, and
// of the saved game in progress. It hands the rest to its parts, each owning its own state: the cubes
// on the lane (LaneCubes), arming, aiming and shooting (Launcher), the danger zone and its warning
// (DangerWatch), merging and scoring (MergeResolver), the boosters (Boosters), revive and spawn-window
// clearing (LaneClearing) and the premade opening layout (OpeningLayout). The screens and the ads hear
// it through the listeners registered with AddListener.
//
// World axes: x sideways (right is +x), y up, z away from the player; cubes are shot along +z from
// InitPos. Drag: 0.01 world units per screen pixel of horizontal pointer motion, clamped to x in -2..2.
//
// The scene sets the fields of the first block (templates, positions, colours, UI references); the code
// never writes them. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/json/Value.h"
#include "game/data/SavedGameCodec.h"
#include "game/foundation/SingletonMono.h"
#include "game/gameplay/BlockColor.h"
#include "game/gameplay/Boosters.h"
#include "game/gameplay/DangerWatch.h"
#include "game/gameplay/GameListeners.h"
#include "game/gameplay/LaneClearing.h"
#include "game/gameplay/LaneCubes.h"
#include "game/gameplay/Launcher.h"
#include "game/gameplay/MergeResolver.h"
#include "game/gameplay/OpeningLayout.h"

namespace engine {
class Camera;
class Prefab;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Block;

class GameManager : public SingletonMono<GameManager> {
public:
    GameManager();

    // Scene content.
    const engine::Prefab* ComboEffect = nullptr;
    const engine::Prefab* BlockPrefab = nullptr;
    const engine::Prefab* MatchEffect = nullptr;
    engine::Vector3 InitPos;
    engine::Ref<engine::SceneObject> Director;
    std::vector<BlockColor> BlockColors;
    const engine::Prefab* CannonBallExplose = nullptr;
    // Layers (bit n = layer n) the danger-zone query looks at.
    std::uint32_t BoxOverlap = 0;
    engine::Ref<engine::SpriteRenderer> SpriteWarning;
    engine::Color WarningNormal;
    engine::Color WarningRed;
    // The in-game screen's canvas rectangle and its two booster buttons (UI objects).
    engine::Ref<engine::SceneObject> StateGameRectTransform;
    engine::Ref<engine::SceneObject> Boom;
    engine::Ref<engine::SceneObject> Rainbow;
    engine::Ref<engine::Camera> CameraMain;
    engine::Ref<engine::SceneObject> BoomWorld;
    engine::Ref<engine::SceneObject> RainbowWorld;
    engine::Vector3 StartPos;
    float Offset = 1.1f;
    // The box a restored cube's position must lie in; cubes saved outside it are dropped.
    engine::Vector3 ArenaMin{-1.0e6f, -1.0e6f, -1.0e6f};
    engine::Vector3 ArenaMax{1.0e6f, 1.0e6f, 1.0e6f};

    // Properties.
    int ReviveTime() const { return reviveTime; }
    Block* CurrentInitBlock() const { return launcher.CurrentInitBlock(); }
    float IntersTimeCounter() const { return intersTimeCounter; }
    double Score() const { return merge.Score(); }
    int HighestIndex() const { return merge.HighestIndex(); }
    bool DisableTouch() const { return launcher.DisableTouch(); }
    void SetDisableTouch(bool value) { launcher.SetDisableTouch(value); }

    // State read by the screens, the tools and the tests.
    const std::vector<engine::Ref<Block>>& Blocks() const { return lane.All(); }
    bool IsFinish() const { return isFinish; }
    bool IsDanger() const { return danger.IsDanger(); }
    bool IsStarted() const { return isStarted; }
    int ComboCount() const { return merge.ComboCount(); }
    const engine::json::Value& CurrentGameData() const { return currentGameData; }
    const std::array<std::string, 5>& SoundCombo() const { return merge.SoundCombo(); }

    // The screens and the ads hear the game's moments through listeners the scene registers here.
    void AddListener(IGameListener& listener);

    // Play: restores the saved game in progress, or starts a new game when there is none.
    void OnPlayClicked();
    void StartNewGame();
    void Restart();

    // The full-screen input surface: pointer down, drag and up, positions in screen pixels.
    void OnTouchDown(engine::Vector2 pointer);
    void OnTouchMove(engine::Vector2 pointer);
    void OnTouchUp(engine::Vector2 pointer);
    void UpdateCurrentBlockPos(engine::Vector2 pointer);
    void Shoot();

    void ResetInterTimeCounter();
    bool CanShowIntersGame() const;
    // Posts the saved game's highest index (no value), or the given index.
    void CheckAndPostScore();
    void CheckAndPostScore(int postScore);
    void GetMyRankAndUpdateGameUI();
    // Where a merged cube hops to.
    engine::Vector3 GetDirection(const Block& block) const;

    // Merging.
    void AddMatchBlock(Block* b);
    void ResetComboCount() { merge.ResetComboCount(); }

    // Danger warning, game over and revive.
    void PlaySequenceWarning();
    void OnContinue();
    void TerminateBlockOnContinue();

    // Removal of the cubes below the spawn window.
    void Terminate();

    // Boosters.
    void UseGoldHint();
    void UseBlackHint();
    void CancelUseBooster();
    void BlackHitWall(Block* black);
    void BlackHitBlock(Block* black, Block* otherBlock);

    // The saved game in progress ("gameData" of the player profile) and the premade start.
    void SaveGame();
    void SaveGameData();
    void ClearGameData();
    void RestoreGame();
    void RestoreBlock(engine::Vector3 pos, engine::Vector3 rot, int index);
    void CreatePreGame();
    void Premap(engine::Vector3 pos, engine::Vector3 rot, int index, int i);

    // The danger box around InitPos, half extents in world units.
    static constexpr engine::Vector3 kDangerHalfExtents = DangerWatch::kDangerHalfExtents;
    // Drag: world units per screen pixel, and the reach either side of the lane's centre.
    static constexpr float kDragUnitsPerPixel = Launcher::kDragUnitsPerPixel;
    static constexpr float kDragLimit = Launcher::kDragLimit;
    // Game-time delay between a shot and the next waiting cube, s.
    static constexpr float kRearmDelay = Launcher::kRearmDelay;
    // The largest cube index a saved game may hold, and the most cubes one may restore.
    static constexpr int kMaxIndex = SavedGameCodec::kMaxIndex;
    static constexpr std::size_t kMaxRestoredBlocks = SavedGameCodec::kMaxRestoredBlocks;
    // Tween id of the pending re-arm.
    static constexpr const char* kCreateInitBlockId = Launcher::kCreateInitBlockId;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void ResetSpawnWindow();
    void OnWarningComplete();
    void ReturnAllCubes();
    void PlaceBoosterButtons();

    engine::json::Value currentGameData;
    float gameDuration = 0.0f;
    int reviveTime = 0;
    float intersTimeCounter = 0.0f;
    bool isStarted = false;
    bool isFinish = false;

    // The parts, wired in the constructor; the listeners and the lane come first, the others use them.
    GameListeners listeners;
    LaneCubes lane;
    Launcher launcher;
    DangerWatch danger;
    MergeResolver merge;
    Boosters boosters;
    LaneClearing clearing;
    OpeningLayout opening;
};

}  // namespace game
