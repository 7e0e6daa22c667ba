#pragma once
// The cubes on the lane, in the order they came: shot, merged, restored or premade (the waiting cube is
// not one of them until it is shot). Every part of the game adds to and takes from this one list.
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "game/gameplay/Block.h"

namespace game {

class LaneCubes {
public:
    const std::vector<engine::Ref<Block>>& All() const { return _blocks; }
    void Add(Block* block) { _blocks.emplace_back(block); }
    // The first entry of that cube, if any.
    void Remove(const Block* block) {
        auto it = std::find_if(_blocks.begin(), _blocks.end(),
                               [block](const engine::Ref<Block>& b) { return b.Get() == block; });
        if (it != _blocks.end()) _blocks.erase(it);
    }
    void Clear() { _blocks.clear(); }

private:
    std::vector<engine::Ref<Block>> _blocks;
};

}  // namespace game
