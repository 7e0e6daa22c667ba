#pragma once
// The premade start of a new game: four rows of four cubes from StartPos, Offset apart (x grows along
// a row, z shrinks row by row), valued 16, 8, 4 and 2 from the far row to the near one. Each cube
// drops from 7 units above its place with a bounce, the later ones a little later (1 s plus 0.1 s per
// step of row + column), and turns solid when it lands.
#include "engine/core/Vector3.h"

namespace engine {
class Prefab;
}  // namespace engine

namespace game {

class LaneCubes;

class OpeningLayout {
public:
    // The scene content is read where it stands each time: the owner's fields are set after it is made.
    OpeningLayout(LaneCubes& lane, const engine::Prefab* const& blockPrefab, const engine::Vector3& startPos,
                  const float& offset);

    void CreatePreGame();
    // One premade cube of index `index` for the place `pos`, the i-th step of the drop.
    void Premap(engine::Vector3 pos, engine::Vector3 rot, int index, int i);

private:
    LaneCubes& mLane;
    const engine::Prefab* const& mBlockPrefab;
    const engine::Vector3& mStartPos;
    const float& mOffset;
};

}  // namespace game
