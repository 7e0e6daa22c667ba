/*
 * Lays out the opening grid: the double loop works out each cube's resting place, index and drop
 * step, and Premap spawns the cube above that place and starts its fall. Each cube joins the lane
 * at once, while still falling, and AfterPremap runs only when its tween completes.
 */
#include "game/gameplay/OpeningLayout.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/LaneCubes.h"

namespace game {

using engine::Vector3;

namespace {

// Four rows of four, dropped from 7 units above their places, each 0.1 s later than the one before,
// at height 1.
constexpr int kPremadeRows = 4;
constexpr int kPremadeColumns = 4;
constexpr float kPremadeDropHeight = 7.0f;
constexpr float kPremadeHeight = 1.0f;
constexpr float kPremadeDropTime = 1.0f;
constexpr float kPremadeDropStep = 0.1f;

}  // namespace

OpeningLayout::OpeningLayout(LaneCubes& lane, const engine::Prefab* const& blockPrefab, const Vector3& startPos,
                             const float& offset)
    : mLane(lane), mBlockPrefab(blockPrefab), mStartPos(startPos), mOffset(offset) {}

void OpeningLayout::CreatePreGame() {
    for (int i = 0; i < kPremadeRows; ++i) {
        for (int j = 0; j < kPremadeColumns; ++j) {
            Vector3 pos{mStartPos.x + mOffset * static_cast<float>(j), kPremadeHeight,
                        mStartPos.z - mOffset * static_cast<float>(i)};
            // Row 0 gets index 3 (value 16) and row 3 gets index 0 (value 2). The step i + j runs
            // from 0 to 6, so cubes on the same diagonal land together.
            Premap(pos, Vector3::Zero(), kPremadeRows - 1 - i, i + j);
        }
    }
}

void OpeningLayout::Premap(Vector3 pos, Vector3 rot, int index, int i) {
    Block* block = GPoolManager::I().SpawnWith<Block>(mBlockPrefab);
    if (block == nullptr) return;
    engine::Transform& t = block->GetTransform();
    t.SetPosition(pos + Vector3{0.0f, kPremadeDropHeight, 0.0f});
    block->OnInit(index);
    block->OnInitAferRestore(rot);
    block->OnPremap();
    engine::Ref<Block> handle = block;
    // All the falls start together and differ only in length: step 0 takes 1 s, step 6 takes 1.6
    // s.
    engine::Tween::Move(t, pos, kPremadeDropTime + kPremadeDropStep * static_cast<float>(i))
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([handle] {
            if (handle) handle->AfterPremap();
        });
    mLane.Add(block);
}

}  // namespace game
