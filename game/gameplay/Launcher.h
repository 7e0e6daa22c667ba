#pragma once
// The launch point: arms a cube there (it grows in over 0.2 s after 0.1 s, then may be shot), moves it
// sideways while the player drags (0.01 world units per screen pixel, x clamped to -2..2), shoots it and
// re-arms 0.3 s of game time later (the tween "CreateInitBlock"). The aim guide ("Director") grows in with
// each armed cube, follows it sideways and hides while no cube waits. Also holds whether the arena takes
// touches at all (a milestone pop-up turns that off).

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Component;
class Prefab;
}  // namespace engine

namespace game {

class Block;
class LaneCubes;

class Launcher {
public:
    // The scene content is read where it stands each time: the owner's fields are set after it is made.
    Launcher(const engine::Component& owner, LaneCubes& lane, const engine::Prefab* const& blockPrefab,
             const engine::Vector3& initPos, const engine::Ref<engine::SceneObject>& director);

    Block* CurrentInitBlock() const { return _currentInitBlock.Get(); }
    bool DisableTouch() const { return _disableTouch; }
    void SetDisableTouch(bool value) { _disableTouch = value; }

    // A cube of index `i` at the launch point; below the spawn window (-1: none given) it draws one.
    void CreateInitBlock(int i);
    void OnTouchDown(engine::Vector2 pointer);
    // Drags the waiting cube (unless the game is over) and remembers the pointer.
    void OnTouchMove(engine::Vector2 pointer, bool isFinish);
    void UpdateCurrentBlockPos(engine::Vector2 pointer, bool isFinish);
    // Ends the drag; true when the waiting cube may be shot now.
    bool OnTouchUp();
    // Sends the waiting cube on its way, with its sound.
    void Launch(Block& block);
    // The shot cube joins the lane and the next one is armed after the re-arm delay.
    void HandOver(Block& block);
    // Keeps the aim guide under the waiting cube.
    void GuideFollows();
    // Gives the waiting cube back to the pool.
    void ReturnWaiting();
    // Lands a pending re-arm now (its cube then goes back with the others), or drops it.
    static void CompletePendingRearm();
    static void KillPendingRearm();

    // Drag: world units per screen pixel, and the reach either side of the lane's centre.
    static constexpr float kDragUnitsPerPixel = 0.01f;
    static constexpr float kDragLimit = 2.0f;
    // Game-time delay between a shot and the next waiting cube, s.
    static constexpr float kRearmDelay = 0.3f;
    // Tween id of the pending re-arm.
    static constexpr const char* kCreateInitBlockId = "CreateInitBlock";

private:
    const engine::Component& mOwner;
    LaneCubes& mLane;
    const engine::Prefab* const& mBlockPrefab;
    const engine::Vector3& mInitPos;
    const engine::Ref<engine::SceneObject>& mDirector;

    engine::Ref<Block> _currentInitBlock;
    bool _disableTouch = false;
    bool _mouseState = false;
    engine::Vector2 previouseMousePos;
};

}  // namespace game
