#include "engine/physics/TriggerPairs.h"

#include <btBulletCollisionCommon.h>

namespace engine::physics {

namespace {
// Triggers meet everything; solids meet only triggers. A switched-off proxy has group and mask 0.
constexpr int kSolidGroup = 1;
constexpr int kTriggerGroup = 2;
constexpr int kSolidMask = kTriggerGroup;
constexpr int kTriggerMask = kSolidGroup | kTriggerGroup;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }

class ProxyCallback : public btBroadphaseAabbCallback {
public:
    explicit ProxyCallback(btAlignedObjectArray<btBroadphaseProxy*>& out) : mOut(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        mOut.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }

private:
    btAlignedObjectArray<btBroadphaseProxy*>& mOut;
};
}  // namespace

struct TriggerPairs::Broadphase {
    btDbvtBroadphase tree;
    btAlignedObjectArray<btBroadphaseProxy*> found;
};

TriggerPairs::TriggerPairs() : mBroadphase(std::make_unique<Broadphase>()) {}

TriggerPairs::~TriggerPairs() = default;

void TriggerPairs::SwitchOn(Collider& collider, btBroadphaseProxy*& proxy, bool trigger, Vector3 min, Vector3 max) {
    int group = trigger ? kTriggerGroup : kSolidGroup;
    int mask = trigger ? kTriggerMask : kSolidMask;
    btDbvtBroadphase& tree = mBroadphase->tree;
    if (proxy == nullptr) {
        // A new proxy finds its pairs as it goes in.
        proxy = tree.createProxy(ToBt(min), ToBt(max), BOX_SHAPE_PROXYTYPE, &collider, group, mask, nullptr);
        return;
    }
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    tree.setAabb(proxy, ToBt(min), ToBt(max), nullptr);
    // The tree looks for a proxy's pairs only when its bounds leave their room; one switched on
    // where it was switched off would otherwise meet nothing. Everything whose room meets this
    // proxy's room is a pair, as for a proxy that moved.
    const btDbvtVolume& room = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
    btAlignedObjectArray<btBroadphaseProxy*>& found = mBroadphase->found;
    found.resize(0);
    ProxyCallback collect(found);
    tree.aabbTest(room.Mins(), room.Maxs(), collect);
    btOverlappingPairCache* pairs = tree.getOverlappingPairCache();
    for (int i = 0; i < found.size(); ++i) {
        if (found[i] != proxy) pairs->addOverlappingPair(proxy, found[i]);
    }
}

void TriggerPairs::SwitchOff(btBroadphaseProxy* proxy) {
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    mBroadphase->tree.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, nullptr);
}

void TriggerPairs::Move(btBroadphaseProxy* proxy, Vector3 min, Vector3 max) {
    mBroadphase->tree.setAabb(proxy, ToBt(min), ToBt(max), nullptr);
}

void TriggerPairs::Hold(btBroadphaseProxy* proxy) {
    mBroadphase->tree.setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, nullptr);
}

void TriggerPairs::Destroy(btBroadphaseProxy*& proxy) {
    if (proxy == nullptr) return;
    mBroadphase->tree.destroyProxy(proxy, nullptr);
    proxy = nullptr;
}

void TriggerPairs::Collect(std::vector<Pair>& out) {
    btDbvtBroadphase& tree = mBroadphase->tree;
    tree.calculateOverlappingPairs(nullptr);
    out.clear();
    const btBroadphasePairArray& pairs = tree.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphaseProxy& a = *pairs[i].m_pProxy0;
        const btBroadphaseProxy& b = *pairs[i].m_pProxy1;
        // The tree pairs boxes whose rooms meet; only those whose own bounds meet can touch.
        if (!TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax)) continue;
        out.push_back({static_cast<Collider*>(a.m_clientObject), static_cast<Collider*>(b.m_clientObject)});
    }
}

}  // namespace engine::physics
