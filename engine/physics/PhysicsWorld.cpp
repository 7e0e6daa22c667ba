#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxOverlap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NativeCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerPairs.h"

namespace engine::physics {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

namespace {
// Solid bodies collide with each other; triggers take part in no pair of Bullet's world at all (their
// pairs are kept by TriggerPairs and tested exactly after each step).
constexpr int kSolidGroup = 1;
constexpr int kTriggerGroup = 1 << 6;
// Every group but the triggers'. Triggers are also added with an empty mask, so neither side asks
// for a pair.
constexpr int kSolidMask = ~kTriggerGroup;
// The friction of a plain surface; cubes do not bounce.
constexpr float kFriction = 0.6f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Drag as "the velocity loses about drag x 100 % per second", in Bullet's per-second damping form.
float Damping(float drag) { return 1.0f - std::exp(-drag); }

OrientedBox BoxOf(const Collider& c) { return {c.WorldCenter(), c.WorldRotation(), c.WorldHalfExtents()}; }

// Room added around a box's bounds so that the bounds of two touching boxes always meet, whatever the
// rounding of the exact test (which counts touching as overlapping).
constexpr float kBoundsSlack = 1.0e-3f;

// The collider's box where its transform now stands, and its bounds.
void TakeBox(const Collider& c, NativeCollider& n) {
    n.box = BoxOf(c);
    BoxBounds(n.box, n.boundsMin, n.boundsMax);
    const Vector3 slack{kBoundsSlack, kBoundsSlack, kBoundsSlack};
    n.boundsMin -= slack;
    n.boundsMax += slack;
}

class CollectCallback : public btBroadphaseAabbCallback {
public:
    explicit CollectCallback(std::vector<Collider*>& out) : mOut(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // A switched-off collider keeps its proxy and joins no pair: its group is 0.
        if (proxy->m_collisionFilterGroup == 0) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object && object->getUserPointer()) mOut.push_back(static_cast<Collider*>(object->getUserPointer()));
        return true;
    }

private:
    std::vector<Collider*>& mOut;
};

// Collects the broadphase proxies whose box meets a query box.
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

// Bullet's world, but the list of the step's predictive contacts (continuous collision) is emptied
// without freeing its storage: Bullet's own release frees it, one allocation every step a fast cube
// nears something.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // A switched-off collider's box matters to nothing (it joins no pair and no query), so it is not
    // worked out again each step as Bullet would; its proxy is only kept among the moving ones (moving
    // between the broadphase's trees allocates). Switching it on works its box out afresh.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            if (proxy->m_collisionFilterGroup == 0) {
                m_broadphasePairCache->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_dispatcher1);
            } else {
                updateSingleAabb(object);
            }
        }
    }

    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resize(0);
        if (m_nonStaticRigidBodies.size() > 0) {
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
        }
    }
};

// Bullet's solver, but its pools are given room ahead: left to itself it grows some of them to the
// exact size a step needs, so every step with more contacts than any before allocates. With twice the
// room, a pile that grows slowly allocates only a few times in a whole game.
class Solver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
        int contacts = 0;
        for (int i = 0; i < numManifolds; ++i) contacts += manifolds[i]->getNumContacts();
        // One constraint per contact point and at most two friction directions; one more body for
        // the fixed body that stands for every static one.
        MakeRoom(m_tmpSolverBodyPool, numBodies + 1);
        MakeRoom(m_tmpSolverContactConstraintPool, contacts);
        MakeRoom(m_tmpSolverContactFrictionConstraintPool, 2 * contacts);
        MakeRoom(m_orderTmpConstraintPool, contacts);
        MakeRoom(m_orderFrictionConstraintPool, 2 * contacts);
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    }

private:
    template <typename T>
    static void MakeRoom(btAlignedObjectArray<T>& pool, int needed) {
        if (pool.capacity() < needed) pool.reserve(2 * needed);
    }
};
}  // namespace

struct BulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    Solver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    TriggerPairs triggerPairs;
    // Reused each step so queries and trigger collection allocate nothing once warm.
    std::vector<Collider*> candidates;
    btAlignedObjectArray<btBroadphaseProxy*> proxies;
    std::vector<TriggerPairs::Pair> candidatePairs;
    // A trigger touching another collider, found in the step.
    struct Touch {
        Collider* trigger;
        Collider* other;
        std::uint32_t triggerOrder;
        std::uint64_t otherSerial;
    };
    std::vector<Touch> touches;
    std::vector<Touch> ordered;
    std::vector<std::uint32_t> firstOfTrigger;

    // A collider switched off keeps its Bullet object and broadphase proxy (creating a proxy allocates):
    // it joins no pair, is skipped by every query and, for bodies, is left out of the simulation.
    void SwitchOff(btCollisionObject& object) {
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = 0;
        proxy->m_collisionFilterMask = 0;
        broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
        object.forceActivationState(DISABLE_SIMULATION);
    }

    // Back in: its filter restored and its pairs found at once, as adding it would.
    void SwitchOn(btCollisionObject& object, int group, int mask) {
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = group;
        proxy->m_collisionFilterMask = mask;
        world.updateSingleAabb(&object);
        // The broadphase looks for a proxy's pairs only when it moves past its margin; a collider
        // switched on where it was switched off would otherwise meet nothing.
        proxies.resize(0);
        ProxyCallback collect(proxies);
        broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, collect);
        btOverlappingPairCache* pairs = broadphase.getOverlappingPairCache();
        for (int i = 0; i < proxies.size(); ++i) {
            if (proxies[i] != proxy) pairs->addOverlappingPair(proxy, proxies[i]);
        }
    }
    // A trigger report: both colliders and the life each was in when the report was taken.
    struct Report {
        Ref<Collider> trigger;
        Ref<Collider> other;
        std::uint32_t triggerLife;
        std::uint32_t otherLife;
    };
    std::vector<Report> reports;
};

PhysicsWorld::PhysicsWorld() : mBullet(std::make_unique<BulletWorld>()) {
    mBullet->world.setGravity(ToBt(mGravity));
}

PhysicsWorld::~PhysicsWorld() {
    // A copy, because Release erases from mColliders while this loop runs. It happens in the
    // destructor body, where mBullet is still alive for Remove to use.
    std::vector<Collider*> colliders = mColliders;
    for (Collider* c : colliders) Release(*c);
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    PhysicsWorld& world = engine.InstallService(std::make_unique<PhysicsWorld>());
    // The hook captures the world by reference, so it must not run after the engine has let go of
    // the service.
    engine.AddHook(FramePhase::Physics, [&world] { world.Step(Time::FixedDeltaTime()); });
    return world;
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetService<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    PhysicsWorld* world = Find();
    TV_ASSERT(world != nullptr, "no physics world: call PhysicsWorld::Install(engine) at start-up");
    return *world;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    mGravity = gravity;
    mBullet->world.setGravity(ToBt(gravity));
    for (Collider* c : mColliders) {
        NativeCollider& n = *c->mNative;
        if (!n.dynamic || !n.inWorld) continue;
        // Bullet's own setGravity also writes to active bodies in the world, so a body that does
        // not use gravity has to be set back to zero. Bodies out of the world pick up mGravity in
        // Add.
        n.body->setGravity(n.rigidbody->UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    }
}

namespace {
// Builds a collider's Bullet objects (not yet in the world).
std::unique_ptr<NativeCollider> CreateNative(Collider& c, float size[3], bool trigger, Rigidbody* rb) {
    auto native = std::make_unique<NativeCollider>();
    NativeCollider& n = *native;
    // A unit cube sized by its local scaling: edges 2, 1, 1 give half extents 1, 0.5, 0.5. A later
    // change of scale then needs only a new scaling, not a new shape.
    n.shape = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
    n.shape->setLocalScaling(btVector3(size[0], size[1], size[2]));
    if (trigger) {
        n.object = new btCollisionObject();
        n.object->setCollisionShape(n.shape);
        n.object->setCollisionFlags(n.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        n.dynamic = rb != nullptr;
        n.rigidbody = rb;
        // Bullet treats a body of mass 0 as static, which is what a solid collider without a
        // rigidbody becomes.
        float mass = n.dynamic ? rb->Mass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (n.dynamic) n.shape->calculateLocalInertia(mass, inertia);
        // No motion state is passed; SyncToBullet and SyncFromBullet copy the poses instead.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, n.shape, inertia);
        info.m_friction = kFriction;
        n.body = new btRigidBody(info);
        n.object = n.body;
        if (n.dynamic) {
            n.body->setDamping(Damping(rb->Drag()), Damping(rb->AngularDrag()));
            // Continuous collision detection: a cube shot at 30 units/s must not pass through a wall.
            float edge = std::max(0.01f, std::min({size[0], size[1], size[2]}));
            // For an edge of 1, the sweep starts once a step moves the body more than 0.25, and
            // its sphere of radius 0.4 fits inside the box's half extent of 0.5. The lower bound
            // on `edge` matters because a threshold of 0 turns the sweep off in Bullet.
            n.body->setCcdMotionThreshold(0.25f * edge);
            n.body->setCcdSweptSphereRadius(0.4f * edge);
        }
    }
    n.object->setUserPointer(&c);
    return native;
}
}  // namespace

void PhysicsWorld::Add(Collider& c) {
    const Transform& t = c.GetTransform();
    if (!c.mNative) {
        Vector3 size = Abs(Vector3::Scale(c.mSize, t.LossyScale()));
        float edges[3] = {size.x, size.y, size.z};
        c.mNative = CreateNative(c, edges, c.mIsTrigger, c.mIsTrigger ? nullptr : c.AttachedRigidbody());
        c.mNative->syncedScale = t.LossyScale();
        mColliders.push_back(&c);
    }
    NativeCollider& n = *c.mNative;
    if (n.inWorld) return;

    Vector3 scale = t.LossyScale();
    if (!(scale == n.syncedScale)) {
        n.syncedScale = scale;
        n.shape->setLocalScaling(ToBt(Abs(Vector3::Scale(c.mSize, scale))));
    }
    n.syncedPosition = c.WorldCenter();
    n.syncedRotation = t.Rotation();
    btTransform pose(ToBt(n.syncedRotation), ToBt(n.syncedPosition));
    n.object->setWorldTransform(pose);

    if (c.mIsTrigger) {
        n.object->forceActivationState(ACTIVE_TAG);
        if (n.inBullet) {
            mBullet->SwitchOn(*n.object, kTriggerGroup, 0);
        } else {
            mBullet->world.addCollisionObject(n.object, kTriggerGroup, 0);
        }
    } else {
        // A body coming back starts afresh, as a new one would: no motion or sleep state carried over.
        n.body->setInterpolationWorldTransform(pose);
        n.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        n.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        n.body->setHitFraction(1.0f);
        n.body->setDeactivationTime(0.0f);
        n.body->forceActivationState(ACTIVE_TAG);
        n.body->clearForces();
        if (n.inBullet) {
            // Adding a static body would put it to sleep; one switched back on does the same.
            if (!n.dynamic) n.body->forceActivationState(ISLAND_SLEEPING);
            mBullet->SwitchOn(*n.body, kSolidGroup, kSolidMask);
        } else {
            mBullet->world.addRigidBody(n.body, kSolidGroup, kSolidMask);
        }
        if (n.dynamic) {
            Rigidbody& rb = *n.rigidbody;
            // Adding a body overwrites its gravity with the world's, so set it afterwards.
            n.body->setGravity(rb.mUseGravity ? ToBt(mGravity) : btVector3(0, 0, 0));
            bool frozen = rb.mConstraints == RigidbodyConstraints::FreezeAll;
            n.body->setLinearFactor(frozen ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
            n.body->setAngularFactor(frozen ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
            n.body->setLinearVelocity(frozen ? btVector3(0, 0, 0) : ToBt(rb.mVelocity));
            n.body->setAngularVelocity(frozen ? btVector3(0, 0, 0) : ToBt(rb.mAngularVelocity));
            n.body->activate(true);
        }
    }
    n.inWorld = true;
    n.inBullet = true;
    TakeBox(c, n);
    mBullet->triggerPairs.SwitchOn(c, n.pairProxy, c.mIsTrigger, n.boundsMin, n.boundsMax);
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.mNative || !c.mNative->inWorld) return;
    NativeCollider& n = *c.mNative;
    if (n.body) {
        if (n.dynamic) {
            n.rigidbody->mVelocity = FromBt(n.body->getLinearVelocity());
            n.rigidbody->mAngularVelocity = FromBt(n.body->getAngularVelocity());
        }
    }
    mBullet->SwitchOff(*n.object);
    mBullet->triggerPairs.SwitchOff(n.pairProxy);
    n.inWorld = false;
}

void PhysicsWorld::Release(Collider& c) {
    if (!c.mNative) return;
    Remove(c);
    NativeCollider& n = *c.mNative;
    if (n.inBullet && n.body) {
        mBullet->world.removeRigidBody(n.body);
    } else if (n.inBullet) {
        mBullet->world.removeCollisionObject(n.object);
    }
    mBullet->triggerPairs.Destroy(n.pairProxy);
    delete n.object;
    delete n.shape;
    c.mNative.reset();
    std::erase(mColliders, &c);
}

void PhysicsWorld::SyncToBullet() {
    for (Collider* c : mColliders) {
        NativeCollider& n = *c->mNative;
        if (!n.inWorld) continue;
        const Transform& t = c->GetTransform();
        Vector3 scale = t.LossyScale();
        if (!(scale == n.syncedScale)) {
            n.syncedScale = scale;
            n.shape->setLocalScaling(ToBt(Abs(Vector3::Scale(c->mSize, scale))));
            if (n.dynamic) {
                btVector3 inertia;
                // Bullet stores the inverse mass, so 1 / 0.5 gives back a mass of 2. The inertia
                // depends on the box's size and has to follow the new scale.
                n.shape->calculateLocalInertia(1.0f / n.body->getInvMass(), inertia);
                n.body->setMassProps(1.0f / n.body->getInvMass(), inertia);
            }
            mBullet->world.updateSingleAabb(n.object);
        }
        Vector3 position = c->WorldCenter();
        Quaternion rotation = t.Rotation();
        if (!(position == n.syncedPosition) || !(rotation == n.syncedRotation)) {
            // Moved by game code since the last step: teleport.
            n.syncedPosition = position;
            n.syncedRotation = rotation;
            btTransform pose(ToBt(rotation), ToBt(position));
            n.object->setWorldTransform(pose);
            if (n.body) {
                n.body->setInterpolationWorldTransform(pose);
                // A sleeping body would otherwise stay asleep at its new place, even with nothing
                // under it.
                n.body->activate(true);
            }
            mBullet->world.updateSingleAabb(n.object);
        }
        if (n.dynamic) {
            Rigidbody* rb = n.rigidbody;
            // Forces gathered since the last step are applied once and then cleared. A body out of
            // the world never gets here, so its pending forces wait for its return.
            if (!(rb->mPendingForce == Vector3::Zero()) || !(rb->mPendingTorque == Vector3::Zero())) {
                n.body->activate(true);
                n.body->applyCentralForce(ToBt(rb->mPendingForce));
                n.body->applyTorque(ToBt(rb->mPendingTorque));
                rb->mPendingForce = Vector3::Zero();
                rb->mPendingTorque = Vector3::Zero();
            }
        }
    }
}

void PhysicsWorld::SyncFromBullet() {
    for (Collider* c : mColliders) {
        NativeCollider& n = *c->mNative;
        // Static and sleeping bodies have not moved, so their transforms are left alone.
        if (!n.inWorld || !n.dynamic || !n.body->isActive()) continue;
        const btTransform& pose = n.body->getWorldTransform();
        Transform& t = c->GetTransform();
        Quaternion rotation = FromBt(pose.getRotation());
        Vector3 center = FromBt(pose.getOrigin());
        t.SetRotation(rotation);
        // Undoes WorldCenter: with mCenter.y 0.5, scale 2 and no rotation, a Bullet centre at y 3
        // puts the object at y 2.
        t.SetPosition(center - rotation * Vector3::Scale(c->mCenter, t.LossyScale()));
        // Record what the transform now reads back as, so rounding is not taken for a teleport.
        n.syncedPosition = c->WorldCenter();
        n.syncedRotation = t.Rotation();
    }
}

void PhysicsWorld::Step(float dt) {
    // The order is fixed: game changes go in before the simulation, and results come out before
    // the trigger tests, which read the transforms.
    SyncToBullet();
    // Exactly one internal step of dt: forces applied above act for this step only.
    mBullet->world.stepSimulation(dt, 1, dt);
    SyncFromBullet();
    ++mStepCount;
    CollectAndDeliverTriggers();
}

void PhysicsWorld::CollectAndDeliverTriggers() {
    BulletWorld& bullet = *mBullet;
    TriggerPairs& triggerPairs = bullet.triggerPairs;
    // Each box once per step, not once per pair, where the step left it.
    for (std::size_t i = 0; i < mColliders.size(); ++i) {
        Collider& c = *mColliders[i];
        NativeCollider& n = *c.mNative;
        if (!n.inWorld) {
            if (n.pairProxy) triggerPairs.Hold(n.pairProxy);
            continue;
        }
        n.order = static_cast<std::uint32_t>(i);
        TakeBox(c, n);
        triggerPairs.Move(n.pairProxy, n.boundsMin, n.boundsMax);
    }
    // Every pair with a trigger in it whose boxes touch, each way round that has a trigger.
    auto& touches = bullet.touches;
    touches.clear();
    triggerPairs.Collect(bullet.candidatePairs);
    for (const TriggerPairs::Pair& pair : bullet.candidatePairs) {
        if (&pair.a->GetSceneObject() == &pair.b->GetSceneObject()) continue;
        const NativeCollider& a = *pair.a->mNative;
        const NativeCollider& b = *pair.b->mNative;
        if (pair.a->Hears(*pair.b) && BoxesOverlap(a.box, b.box)) {
            touches.push_back({pair.a, pair.b, a.order, pair.b->Serial()});
        }
        if (pair.b->Hears(*pair.a) && BoxesOverlap(b.box, a.box)) {
            touches.push_back({pair.b, pair.a, b.order, pair.a->Serial()});
        }
    }
    // Trigger by trigger in the order the colliders joined the world, and for each trigger the others
    // in creation order: a counting pass by trigger, then a short insertion sort within each.
    auto& first = bullet.firstOfTrigger;
    first.assign(mColliders.size() + 1, 0);
    for (const BulletWorld::Touch& t : touches) ++first[t.triggerOrder + 1];
    for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    auto& ordered = bullet.ordered;
    ordered.resize(touches.size());
    for (const BulletWorld::Touch& t : touches) ordered[first[t.triggerOrder]++] = t;
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        BulletWorld::Touch t = ordered[i];
        std::size_t k = i;
        for (; k > 0 && ordered[k - 1].triggerOrder == t.triggerOrder && ordered[k - 1].otherSerial > t.otherSerial;
             --k) {
            ordered[k] = ordered[k - 1];
        }
        ordered[k] = t;
    }
    auto& reports = bullet.reports;
    reports.clear();
    for (const BulletWorld::Touch& t : ordered) {
        reports.push_back({t.trigger, t.other, t.trigger->mLife, t.other->mLife});
    }
    // Delivered after the whole step: handlers may switch colliders off, deactivate objects or
    // spawn new ones, so every report is checked again just before it is handed out. A collider
    // switched off and on again since (a pooled cube gone and back in its next life) is not the one
    // the report saw.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const BulletWorld::Report& report = reports[i];
        Collider* trigger = report.trigger.Get();
        Collider* other = report.other.Get();
        if (!trigger || !other || !trigger->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) continue;
        if (trigger->mLife != report.triggerLife || other->mLife != report.otherLife) continue;
        SceneObject& owner = trigger->GetSceneObject();
        for (std::size_t k = 0; k < owner.Components().size(); ++k) {
            Component* component = owner.Components()[k].get();
            if (!component->IsActiveAndEnabled()) continue;
            component->OnTriggerStay(*other);
            if (!trigger->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) break;
            if (trigger->mLife != report.triggerLife || other->mLife != report.otherLife) break;
        }
    }
}

// Returns the colliders, triggers included, whose boxes meet the given one, in creation order. The
// result is a reference to mQueryHits, which the next call overwrites, so copy it to keep it.
// Trigger handlers may call this: it reuses `candidates`, but collection has finished with that
// list before the first report goes out.
const std::vector<Collider*>& PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                       std::uint32_t layerMask) {
    OrientedBox box(center, orientation, halfExtents);
    Vector3 min;
    Vector3 max;
    BoxBounds(box, min, max);
    std::vector<Collider*>& candidates = mBullet->candidates;
    candidates.clear();
    CollectCallback collect(candidates);
    mBullet->broadphase.aabbTest(ToBt(min), ToBt(max), collect);
    std::vector<Collider*>& hits = mQueryHits;
    hits.clear();
    for (Collider* c : candidates) {
        // Bit n of the mask stands for layer n: layer 3 passes when the mask contains 8. The shift
        // needs layers from 0 to 31.
        if ((layerMask & (1u << c->GetSceneObject().Layer())) == 0) continue;
        // The box is computed from the transform as it is now, not taken from the one stored for
        // the last step's trigger tests.
        if (BoxesOverlap(box, BoxOf(*c))) hits.push_back(c);
    }
    std::sort(hits.begin(), hits.end(), [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
    return hits;
}

}  // namespace engine::physics

namespace engine {

// Rigidbody's members that reach its Bullet body. While the body is out of the simulation (its
// collider off) they read and write the values kept for its return.
using physics::FromBt;
using physics::ToBt;

// Gives the live body, or null when there is no solid collider, it has no native side, it is
// static or it is out of the world. The members below then fall back to the stored values.
btRigidBody* Rigidbody::Body() const {
    Collider* solid = SolidCollider();
    if (!solid || !solid->mNative || !solid->mNative->dynamic || !solid->mNative->inWorld) return nullptr;
    return solid->mNative->body;
}

Vector3 Rigidbody::Velocity() const {
    btRigidBody* body = Body();
    return body ? FromBt(body->getLinearVelocity()) : mVelocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    // A frozen body does not move, whatever it is told.
    if (mConstraints == RigidbodyConstraints::FreezeAll) velocity = Vector3::Zero();
    mVelocity = velocity;
    if (btRigidBody* body = Body()) {
        body->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a body in Bullet. Zero leaves a sleeping body asleep,
        // as it asks for no motion.
        if (!(velocity == Vector3::Zero())) body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    btRigidBody* body = Body();
    return body ? FromBt(body->getAngularVelocity()) : mAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (mConstraints == RigidbodyConstraints::FreezeAll) velocity = Vector3::Zero();
    mAngularVelocity = velocity;
    if (btRigidBody* body = Body()) {
        body->setAngularVelocity(ToBt(velocity));
        if (!(velocity == Vector3::Zero())) body->activate(true);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    mConstraints = constraints;
    bool frozen = constraints == RigidbodyConstraints::FreezeAll;
    if (frozen) {
        // Clears the stored values too, so a body frozen while out of the world does not get its
        // old motion back if it is unfrozen before it returns.
        mVelocity = Vector3::Zero();
        mAngularVelocity = Vector3::Zero();
    }
    btRigidBody* body = Body();
    if (!body) return;
    btVector3 factor = frozen ? btVector3(0, 0, 0) : btVector3(1, 1, 1);
    body->setLinearFactor(factor);
    body->setAngularFactor(factor);
    if (frozen) {
        // The factors stop forces and hits; a velocity already set would still move the body.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // A body that fell asleep while frozen has to wake for gravity to act on it again.
        body->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (mConstraints == RigidbodyConstraints::FreezeAll) return;
    switch (mode) {
        // Waits in mPendingForce for the next SyncToBullet, so several calls between two steps add
        // up.
        case ForceMode::Force: mPendingForce += force; break;
        // Multiplied by the mass here because Bullet divides by it again: 3 on a mass of 2 is
        // stored as a force of 6.
        case ForceMode::Acceleration: mPendingForce += force * mMass; break;
        // Takes effect at once, without waiting for a step: an impulse of 6 on a mass of 2 adds 3
        // to the velocity.
        case ForceMode::Impulse: SetVelocity(Velocity() + force / mMass); break;
        case ForceMode::VelocityChange: SetVelocity(Velocity() + force); break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (mConstraints == RigidbodyConstraints::FreezeAll) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: mPendingTorque += torque; break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            btRigidBody* body = Body();
            // The live body's world-space inverse inertia turns the torque into a change of spin.
            // Without a live body there is no tensor to read, and the mass takes its place.
            Vector3 change = body ? FromBt(body->getInvInertiaTensorWorld() * ToBt(torque)) : torque / mMass;
            SetAngularVelocity(AngularVelocity() + change);
            break;
        }
    }
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = Body();
    // With no live body the answer is false, so false does not prove that the body is being
    // simulated.
    return body ? !body->isActive() : false;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Body()) body->activate(true);
}

}  // namespace engine
