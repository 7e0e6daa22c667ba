#pragma once
// Layer masks for physics queries: bit n stands for layer n (0..31).

namespace game {

class LayerMaskExtensions {
public:
    // The mask of that one layer. The layer is taken modulo 32 (its low five bits, so -1 is 31).
    static constexpr int GetRaycastValue(int layer) {
        return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
    }
};

}  // namespace game
