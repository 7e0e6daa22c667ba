#pragma once
// The pairs a trigger may be touching, kept from step to step by a broadphase of its own that holds
// every enabled collider's box as it stands after the step. Triggers pair with every other collider;
// solids never pair with each other here (Bullet's world looks after those). A pair is made when two
// boxes' bounds come to meet and dropped some steps after they part, so a resting pile costs no tree
// search per trigger: the exact box test of each pair decides what is touching.
#include <memory>
#include <vector>

#include "engine/core/Vector3.h"

struct btBroadphaseProxy;

namespace engine {
class Collider;
}

namespace engine::physics {

class TriggerPairs {
public:
    struct Pair {
        Collider* a;
        Collider* b;
    };

    TriggerPairs();
    ~TriggerPairs();
    TriggerPairs(const TriggerPairs&) = delete;
    TriggerPairs& operator=(const TriggerPairs&) = delete;

    // Puts a collider's bounds in and finds its pairs at once. Its proxy is made the first time and
    // kept while the collider is switched off (making one allocates).
    void SwitchOn(Collider& collider, btBroadphaseProxy*& proxy, bool trigger, Vector3 min, Vector3 max);
    // Out of every pair; the proxy stays for the collider's return.
    void SwitchOff(btBroadphaseProxy* proxy);
    // The collider's bounds after a step; pairs are looked for only when they leave the room kept
    // around them.
    void Move(btBroadphaseProxy* proxy, Vector3 min, Vector3 max);
    // Keeps a switched-off proxy where it is: a proxy left alone would move to the broadphase's tree
    // of still ones, and moving between trees allocates.
    void Hold(btBroadphaseProxy* proxy);
    void Destroy(btBroadphaseProxy*& proxy);
    // Once per step, after the moves: tidies the tree and drops some pairs whose rooms have parted,
    // then fills `out` (reused) with every pair whose bounds meet.
    void Collect(std::vector<Pair>& out);

private:
    struct Broadphase;
    std::unique_ptr<Broadphase> mBroadphase;
};

}  // namespace engine::physics
