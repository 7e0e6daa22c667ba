/*
 * Moves pooled records along their own time line and turns each position into written values. A
 * create call takes a record from Allocate and fills it, and the setters adjust it through a
 * handle that counts only while its generation matches. Each frame Update gives every running
 * top-level record a new position: AdvanceValue eases floats from start to end and writes them to
 * a transform or a setter, while AdvanceSequence passes positions on to its children. Finishing,
 * killing and completing all end in Release, which only marks the record dead. FlushReleased makes
 * dead records reusable, and Update calls it before and after its walk, when no record is being
 * advanced.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Frame times are floats; summed over many frames they can fall a hair short of an exact duration
// (50 frames of 0.02 s make 0.99999998 s). Positions within this of a boundary count as on it.
constexpr double kTimeEpsilon = 1.0e-6;

// The signed difference b - a, in -180..180 degrees.
float DeltaAngle(float a, float b) {
    // fmod keeps the sign of its first argument, so the remainder lies between -360 and 360 and
    // one correction is enough. From 350 to 10 the remainder is -340, which becomes 20; a
    // difference of exactly 180 or -180 is left as it is.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Unpacks a value into floats so that one record layout serves all value types. It writes just the
// floats the type has, and the last branch takes Color.
template <class T>
void Read(const T& v, float* out) {
    if constexpr (std::is_same_v<T, float>) {
        out[0] = v;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        out[0] = v.x;
        out[1] = v.y;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    } else {
        out[0] = v.r;
        out[1] = v.g;
        out[2] = v.b;
        out[3] = v.a;
    }
}

// The inverse of Read: it takes the floats in the same order, so a value that goes through both
// comes back unchanged.
template <class T>
T Build(const float* v) {
    if constexpr (std::is_same_v<T, float>) {
        return v[0];
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return {v[0], v[1]};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return {v[0], v[1], v[2]};
    } else {
        return {v[0], v[1], v[2], v[3]};
    }
}

using TransformChannel = TweenManager::TransformChannel;

Vector3 ReadChannel(const Transform& t, TransformChannel channel) {
    switch (channel) {
        case TransformChannel::Position: return t.Position();
        case TransformChannel::LocalPosition: return t.LocalPosition();
        case TransformChannel::LocalScale: return t.LocalScale();
        case TransformChannel::EulerAngles: return t.EulerAngles();
        case TransformChannel::LocalEulerAngles: return t.LocalEulerAngles();
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new channel is not handled here.
    return {};
}

// The local channels are plain stores, tested first so that the common shortcuts take no jump table.
void WriteChannel(Transform& t, TransformChannel channel, Vector3 v) {
    if (channel == TransformChannel::LocalScale) {
        t.SetLocalScale(v);
    } else if (channel == TransformChannel::LocalPosition) {
        t.SetLocalPosition(v);
    } else if (channel == TransformChannel::Position) {
        t.SetPosition(v);
    } else if (channel == TransformChannel::EulerAngles) {
        t.SetEulerAngles(v);
    } else {
        t.SetLocalEulerAngles(v);
    }
}

// Every write of a tween's progress goes through this, so all paths produce the same floats.
float Interpolate(float start, float end, float eased) { return start + (end - start) * eased; }

// An axis other than 0 or 1 means z, so the -1 of a whole-vector tween must be sorted out by the
// caller before it gets here.
float GetAxis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void SetAxis(Vector3& v, int axis, float value) {
    if (axis == 0) {
        v.x = value;
    } else if (axis == 1) {
        v.y = value;
    } else {
        v.z = value;
    }
}

}  // namespace

// The hook captures this, so the manager must stay at one address and has to remove the hook
// before it goes away, which the destructor does through mHookId.
TweenManager::TweenManager(Engine& engine) : mEngine(engine) {
    mHookId = mEngine.AddHook(FramePhase::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() { mEngine.RemoveHook(mHookId); }

TweenManager& TweenManager::Install(Engine& engine) {
    TV_ASSERT(engine.GetService<TweenManager>() == nullptr, "the tween manager is installed once per engine");
    return engine.InstallService(std::make_unique<TweenManager>(engine));
}

TweenManager& TweenManager::Get() {
    TweenManager* manager = Find();
    TV_ASSERT(manager != nullptr, "no tween manager: call TweenManager::Install(engine) at start-up");
    return *manager;
}

// HasCurrent is asked before Current, so this can be called with no engine running and then gives
// null.
TweenManager* TweenManager::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetService<TweenManager>() : nullptr;
}

// ---- pool ----

TweenHandle TweenManager::Allocate(Kind kind) {
    // Sequences first look for a record that still owns item storage, and value tweens first look
    // for one without, which saves that storage for the sequences. Either kind takes the other
    // list before the pool grows.
    std::uint32_t index;
    if (kind == Kind::Sequence && !mFreeWithItems.empty()) {
        index = mFreeWithItems.back();
        mFreeWithItems.pop_back();
    } else if (!mFree.empty()) {
        index = mFree.back();
        mFree.pop_back();
    } else if (!mFreeWithItems.empty()) {
        index = mFreeWithItems.back();
        mFreeWithItems.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mCold.size());
        // Hot records come in blocks of 64, so a new block is due when the index is a multiple of
        // 64: index 63 still fits the first block, and 64 & 63 is 0 and opens the second. Both
        // halves must grow together, since one index addresses both.
        if ((index & (BlockSize - 1)) == 0) mHot.push_back(std::make_unique<Hot[]>(BlockSize));
        mCold.emplace_back();
    }
    Hot& h = HotAt(index);
    h.alive = true;
    h.kind = kind;
    mCold[index].serial = mNextSerial++;
    // The entry stores the generation as well as the index. After a release the entry no longer
    // matches, even if the record has been handed out again, so nothing has to search the list to
    // remove it.
    mActive.push_back({index, h.generation});
    ++mActiveCount;
    return {index, h.generation};
}

// Raising the generation makes every handle to the record stale at once, while its contents stay
// readable for code still running on it. The early return keeps an index from entering mReleased
// twice, which would put one record on a free list twice.
void TweenManager::Release(std::uint32_t index) {
    Hot& h = HotAt(index);
    if (!h.alive) return;
    h.alive = false;
    ++h.generation;
    --mActiveCount;
    mReleased.push_back(index);
    // A sequence takes its living children with it, at any depth. They are not in the walked list
    // themselves, so without this they would stay alive with nothing to advance them.
    if (h.kind == Kind::Sequence) {
        for (const SequenceItem& item : mCold[index].items) {
            if (item.child.index != TweenHandle::InvalidIndex && Alive(item.child.index, item.child.generation)) {
                Release(item.child.index);
            }
        }
    }
}

void TweenManager::Recycle(std::uint32_t index) {
    Cold& c = mCold[index];
    // Keep the buffers of the item list and the id so a reused record does not allocate again.
    std::vector<SequenceItem> items = std::move(c.items);
    items.clear();
    std::string id = std::move(c.id);
    id.clear();
    c = Cold{};
    c.items = std::move(items);
    c.id = std::move(id);
    Hot& h = HotAt(index);
    // The generation has to survive the reset. If it fell back to its initial value, an old handle
    // could match a later user of this record. The index goes on a free list last, so a tween
    // created while the old captures are destroyed cannot be given this half-reset record.
    const std::uint32_t generation = h.generation;
    h = Hot{};
    h.generation = generation;
    (mCold[index].items.capacity() > 0 ? mFreeWithItems : mFree).push_back(index);
}

void TweenManager::FlushReleased() {
    // Destroying a callback's captures may run code that kills more tweens: walk by index.
    for (std::size_t i = 0; i < mReleased.size(); ++i) Recycle(mReleased[i]);
    mReleased.clear();
}

bool TweenManager::Alive(std::uint32_t index, std::uint32_t generation) const {
    // The bounds test comes first because HotAt does not check its index, and a default or invalid
    // handle may point past the pool.
    if (index >= mCold.size()) return false;
    const Hot& h = HotAt(index);
    return h.alive && h.generation == generation;
}

TweenManager::Hot* TweenManager::Resolve(TweenHandle h) {
    return Alive(h.index, h.generation) ? &HotAt(h.index) : nullptr;
}

const TweenManager::Hot* TweenManager::Resolve(TweenHandle h) const {
    return Alive(h.index, h.generation) ? &HotAt(h.index) : nullptr;
}

bool TweenManager::ObjectsGone(std::uint32_t index, const Hot& h) const {
    // When the target is also the transform's owner, the first lookup covers both, and ownerApart
    // is false to spare the second. The owner has to be looked up before the transform is used, as
    // the raw pointer cannot tell that its object is gone.
    if (h.hasTarget && ObjectRegistry::Resolve(h.target) == nullptr) return true;
    return h.ownerApart && ObjectRegistry::Resolve(mCold[index].owner) == nullptr;
}

// ---- creation ----

TweenHandle TweenManager::CreateValue(const Object* target, ValueAccess access, const float* end, float duration,
                                      bool angles) {
    bool complete = std::visit(
        [](const auto& a) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) {
                return false;
            } else {
                return a.get != nullptr && a.set != nullptr;
            }
        },
        access);
    TV_ASSERT(complete, "a value tween needs both a getter and a setter");
    TweenHandle handle = Allocate(Kind::Value);
    Hot& h = HotAt(handle.index);
    Cold& c = mCold[handle.index];
    // The variant's alternatives are ordered by how many floats they hold.
    h.components = static_cast<std::uint8_t>(access.index());
    c.access = std::move(access);
    // Four floats are copied whatever the value type, so end must point to four readable floats
    // even for a tween of a single float.
    std::copy(end, end + 4, h.end);
    h.duration = std::max(0.0f, duration);
    c.angles = angles;
    SetTarget(handle, target);
    return handle;
}

TweenHandle TweenManager::CreateTransform(Transform& transform, TransformChannel channel, int axis, const float* end,
                                          float duration) {
    TV_ASSERT(axis >= -1 && axis <= 2, "a transform tween moves all axes (-1) or one of x, y, z (0 to 2)");
    TweenHandle handle = Allocate(Kind::Value);
    Hot& h = HotAt(handle.index);
    h.transform = &transform;
    // The transform and the owner must be in place before SetTarget runs below, because it
    // compares the new target with the owner to work out ownerApart.
    mCold[handle.index].owner = transform.Owner().Id();
    h.channel = channel;
    h.axis = static_cast<std::int8_t>(axis);
    // A single-axis tween keeps its one value in slot 0 of start and end, whichever axis it moves.
    // ReadValue and WriteValue do the mapping to x, y or z.
    h.components = axis < 0 ? 3 : 1;
    std::copy(end, end + h.components, h.end);
    h.duration = std::max(0.0f, duration);
    mCold[handle.index].angles =
        channel == TransformChannel::EulerAngles || channel == TransformChannel::LocalEulerAngles;
    SetTarget(handle, &transform.Owner());
    return handle;
}

TweenHandle TweenManager::CreateCounter(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenHandle handle = Allocate(Kind::Value);
    Hot& h = HotAt(handle.index);
    Cold& c = mCold[handle.index];
    // A counter has no getter. hasFixedStart makes StartValue skip the read, which would otherwise
    // call an empty function and throw.
    c.access = Access<float>{nullptr, std::move(onValue)};
    h.components = 1;
    c.hasFixedStart = true;
    h.start[0] = from;
    h.end[0] = to;
    h.duration = std::max(0.0f, duration);
    return handle;
}

TweenHandle TweenManager::CreateDelayedCall(float delay, std::function<void()> callback, bool realTime) {
    TweenHandle handle = Allocate(Kind::Value);
    Hot& h = HotAt(handle.index);
    // A delayed call is a value record with no components: the wait is its duration, nothing is
    // written on the way, and Finish fires the callback through onComplete.
    h.duration = std::max(0.0f, delay);
    h.realTime = realTime;
    mCold[handle.index].onComplete = std::move(callback);
    return handle;
}

TweenHandle TweenManager::CreateSequence() { return Allocate(Kind::Sequence); }

// ---- settings ----

bool TweenManager::IsActive(TweenHandle h) const {
    const Hot* r = Resolve(h);
    // A record whose objects were destroyed stays marked alive until an advance or a kill releases
    // it, so the objects are checked here to report it as inactive straight away.
    return r && !ObjectsGone(h.index, *r);
}

bool TweenManager::IsPlaying(TweenHandle h) const {
    const Hot* r = Resolve(h);
    return r && !r->paused && !ObjectsGone(h.index, *r);
}

void TweenManager::Kill(TweenHandle h, bool complete) {
    // Resolve is used rather than IsActive, so a record whose target is already destroyed can
    // still be released here.
    if (!Resolve(h)) return;
    if (complete) {
        CompleteRecord(h.index);
    } else {
        Release(h.index);
    }
}

void TweenManager::SetPaused(TweenHandle h, bool paused) {
    if (Hot* r = Resolve(h)) r->paused = paused;
}
void TweenManager::SetDelay(TweenHandle h, float seconds) {
    // The delay is part of the record's position, so changing it on a running tween shifts its
    // progress. At position 1.0, raising the delay from 0 to 0.5 takes the time into the run back
    // from 1.0 to 0.5.
    if (Hot* r = Resolve(h)) r->delay = std::max(0.0f, seconds);
}
void TweenManager::SetRealTime(TweenHandle h, bool realTime) {
    // Update uses this flag to pick the clock for top-level records. A child gets its position
    // from its sequence and so follows the sequence's clock.
    if (Hot* r = Resolve(h)) r->realTime = realTime;
}
void TweenManager::SetId(TweenHandle h, std::string id) {
    if (Resolve(h)) mCold[h.index].id = std::move(id);
}
void TweenManager::SetTarget(TweenHandle h, const Object* target) {
    if (Hot* r = Resolve(h)) {
        r->hasTarget = target != nullptr;
        r->target = target ? target->Id() : ObjectId{};
        // A shortcut tied to another object (or to none) still writes its own transform.
        r->ownerApart = r->transform && !(r->hasTarget && r->target == mCold[h.index].owner);
    }
}
void TweenManager::SetOnStart(TweenHandle h, std::function<void()> callback) {
    if (Resolve(h)) mCold[h.index].onStart = std::move(callback);
}
void TweenManager::SetOnUpdate(TweenHandle h, std::function<void()> callback) {
    if (Hot* r = Resolve(h)) {
        // The flag mirrors the callback in the hot half, so a frame can skip the cold half. It
        // must be set before the move, which leaves the argument in an unspecified state.
        r->hasOnUpdate = callback != nullptr;
        mCold[h.index].onUpdate = std::move(callback);
    }
}
void TweenManager::SetOnComplete(TweenHandle h, std::function<void()> callback) {
    if (Resolve(h)) mCold[h.index].onComplete = std::move(callback);
}
void TweenManager::SetEase(TweenHandle h, Ease ease, float overshoot) {
    Hot* r = Resolve(h);
    if (!r) return;
    TV_ASSERT(r->kind == Kind::Value, "eases apply to tweens, not to sequences: ease the tweens inside");
    r->ease = ease;
    r->overshoot = overshoot;
    // A named ease drops any custom curve, since WriteProgress prefers the curve when there is
    // one.
    r->hasCurve = false;
    mCold[h.index].curve = nullptr;
}
void TweenManager::SetEase(TweenHandle h, std::function<float(float)> curve) {
    Hot* r = Resolve(h);
    if (!r) return;
    TV_ASSERT(r->kind == Kind::Value, "eases apply to tweens, not to sequences: ease the tweens inside");
    // An empty curve clears the flag, and the named ease, which was kept, applies again.
    r->hasCurve = curve != nullptr;
    mCold[h.index].curve = std::move(curve);
}
void TweenManager::SetLoops(TweenHandle h, int loops, LoopType loopType) {
    // Zero loops count as one and negative counts mean forever. Turning an endless zero-length
    // tween into a single run also keeps AdvanceValue from dividing by a zero duration, because
    // finite tweens of zero length finish before that division.
    Hot* r = Resolve(h);
    if (!r) return;
    TV_ASSERT(r->kind == Kind::Value, "loops apply to tweens, not to sequences");
    TV_ASSERT(loops >= 0 || !r->inSequence, "a tween inside a sequence cannot loop forever");
    // A zero-length tween cannot repeat forever: it would never finish nor move.
    r->loops = loops == 0 || (loops < 0 && r->duration <= 0.0f) ? 1 : loops;
    r->yoyo = loopType == LoopType::Yoyo;
}
void TweenManager::SetRelative(TweenHandle h, bool relative) {
    // This and the from flag are read once, by StartValue, so they have an effect only if set
    // before the tween starts.
    if (Resolve(h)) mCold[h.index].relative = relative;
}
void TweenManager::SetFrom(TweenHandle h) {
    if (Resolve(h)) mCold[h.index].from = true;
}

// ---- sequences ----

void TweenManager::SequenceAdd(TweenHandle sequence, TweenHandle child, Placement placement, float atSeconds) {
    Hot* s = Resolve(sequence);
    Hot* c = Resolve(child);
    if (!s || !c) return;
    bool ok = s->kind == Kind::Sequence && !s->started && !(sequence == child);
    TV_ASSERT(ok, "add tweens to a sequence created by Sequence::Create, before it starts");
    bool placeable = !c->inSequence && !c->started && c->loops >= 0;
    TV_ASSERT(placeable, "a tween goes into one sequence, before it starts, and without infinite loops");
    // Walks up from the sequence through its parents, looking for the child. If A already holds B,
    // adding A to B finds A above B and is refused; such a loop would make LayOut and Release
    // recurse without end.
    for (std::uint32_t p = mCold[sequence.index].parent; ok && p != NoParent; p = mCold[p].parent) {
        ok = p != child.index;
    }
    TV_ASSERT(ok, "a sequence cannot contain a sequence that contains it");
    if (!ok || !placeable) return;
    // From here the sequence drives the child, and the next walk in Update drops its list entry.
    // Time it spent waiting out a delay on its own is discarded.
    c->inSequence = true;
    mCold[child.index].parent = sequence.index;
    c->position = 0.0;
    SequenceItem item;
    item.placement = placement;
    item.at = std::max(0.0f, atSeconds);
    item.child = child;
    mCold[sequence.index].items.push_back(std::move(item));
}

void TweenManager::SequenceInterval(TweenHandle sequence, float seconds) {
    Hot* s = Resolve(sequence);
    if (!s) return;
    const bool ok = s->kind == Kind::Sequence && !s->started;
    TV_ASSERT(ok, "add intervals to a sequence before it starts");
    if (!ok) return;
    SequenceItem item;
    item.isInterval = true;
    item.at = std::max(0.0f, seconds);
    mCold[sequence.index].items.push_back(std::move(item));
}

void TweenManager::SequenceCallback(TweenHandle sequence, std::function<void()> callback, Placement placement,
                                    float atSeconds) {
    Hot* s = Resolve(sequence);
    // An empty callback must not become an item: LayOut and AdvanceSequence recognise callback
    // items by the function being set and would take this one for a tween.
    if (!s || !callback) return;
    const bool ok = s->kind == Kind::Sequence && !s->started;
    TV_ASSERT(ok, "add callbacks to a sequence before it starts");
    if (!ok) return;
    SequenceItem item;
    item.placement = placement;
    item.at = std::max(0.0f, atSeconds);
    item.callback = std::move(callback);
    mCold[sequence.index].items.push_back(std::move(item));
}

double TweenManager::TotalLength(std::uint32_t index) {
    const Hot& h = HotAt(index);
    // The length of a nested sequence is not stored ahead of time, so it is laid out on the spot,
    // which also places its own items.
    if (h.kind == Kind::Sequence) return h.delay + LayOut(index);
    // The delay counts once and the duration once per loop: a delay of 0.5 with 3 loops of 2
    // seconds gives 6.5.
    return h.delay + static_cast<double>(h.duration) * std::max(1, h.loops);
}

double TweenManager::LayOut(std::uint32_t index) {
    // Places items in the order they were added, with duration as the end so far. Append A of 1 s,
    // Join B of 2 s, an interval of 0.5 s and Append C of 1 s: A and B start at 0, the interval
    // moves the end from 2 to 2.5, C starts there and the sequence lasts 3.5. It starts from zero
    // each time, so it can be run again.
    Cold& r = mCold[index];
    double duration = 0.0;
    double lastStart = 0.0;
    for (SequenceItem& item : r.items) {
        if (item.isInterval) {
            duration += item.at;
            continue;
        }
        if (item.callback) {
            // A callback takes no time and leaves lastStart alone, so a tween joined after it
            // still starts with the tween before it. Join places a callback at the current end, as
            // Append does.
            item.start = item.placement == Placement::Insert ? item.at : duration;
            duration = std::max(duration, item.start);
            continue;
        }
        // A child that has finished or been killed counts as zero length, and items appended after
        // it move up.
        double length = Alive(item.child.index, item.child.generation) ? TotalLength(item.child.index) : 0.0;
        switch (item.placement) {
            case Placement::Append: item.start = duration; break;
            case Placement::Join: item.start = lastStart; break;
            case Placement::Insert: item.start = item.at; break;
        }
        lastStart = item.start;
        duration = std::max(duration, item.start + length);
    }
    r.sequenceDuration = duration;
    return duration;
}

// ---- advancing ----

void TweenManager::Update() {
    // Reclaims records killed since the last frame, before any callback of this frame can ask for
    // new ones.
    FlushReleased();
    const double delta = Time::DeltaTime();
    const double unscaledDelta = Time::UnscaledDeltaTime();
    // Still listed: alive and not moved into a sequence (which then advances it).
    auto listed = [this](const ActiveEntry& e) {
        const Hot& h = HotAt(e.index);
        return h.alive && h.generation == e.generation && !h.inSequence;
    };
    // One walk advances and compacts the list. Records created from here on (by callbacks) wait for
    // the next frame; one killed by a later record's callback is dropped on the next walk.
    const std::size_t count = mActive.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, not referenced: a callback that creates a tween appends to mActive and may
        // reallocate it. Writing to kept is harmless to the walk, as kept does not pass i.
        const ActiveEntry entry = mActive[i];
        if (!listed(entry)) continue;
        Hot& h = HotAt(entry.index);
        if (h.paused) {
            mActive[kept++] = entry;
            continue;
        }
        if (ObjectsGone(entry.index, h)) {
            Release(entry.index);
            continue;
        }
        const double position = h.position + (h.realTime ? unscaledDelta : delta);
        // The steady state of a running single-run tween without OnUpdate, inside its run: what
        // AdvanceValue would do, minus the checks, and no callback can run, so it stays listed.
        if (h.kind == Kind::Value && h.started && h.loops == 1 && !h.hasOnUpdate &&
            position + kTimeEpsilon >= h.delay && position - h.delay + kTimeEpsilon < h.duration) {
            h.position = position;
            const float t = static_cast<float>((position - h.delay) / h.duration);
            if (h.transform && h.axis < 0 && !h.hasCurve) {
                // A whole-vector transform shortcut, written here without a call.
                const float e = Easing::Evaluate(h.ease, t, h.overshoot);
                WriteChannel(*h.transform, h.channel,
                             {Interpolate(h.start[0], h.end[0], e), Interpolate(h.start[1], h.end[1], e),
                              Interpolate(h.start[2], h.end[2], e)});
            } else {
                WriteProgress(entry.index, h, t);
            }
            mActive[kept++] = entry;
            continue;
        }
        if (h.kind == Kind::Value) {
            AdvanceValue(entry.index, h, position);
        } else {
            AdvanceSequence(entry.index, h, position);
        }
        if (listed(entry)) mActive[kept++] = entry;
    }
    // Entries added by callbacks during the walk move down behind the survivors without being
    // advanced, which keeps the list in creation order.
    for (std::size_t i = count; i < mActive.size(); ++i) {
        if (listed(mActive[i])) mActive[kept++] = mActive[i];
    }
    mActive.erase(mActive.begin() + static_cast<std::ptrdiff_t>(kept), mActive.end());
    FlushReleased();
}

bool TweenManager::Fire(std::uint32_t index, std::uint32_t generation, std::function<void()>& callback) {
    // The callback may kill its own record. The function object outlives that, since Release
    // leaves it in place until the next flush, but a false result tells the caller to stop working
    // on the record.
    callback();
    return Alive(index, generation);
}

void TweenManager::Finish(std::uint32_t index) {
    // Released before the last callbacks so that they see it finished and cannot complete it again;
    // the record, callbacks included, stays intact until the update is over.
    Release(index);
    Cold& c = mCold[index];
    // The last step ends here instead of at the OnUpdate call in AdvanceValue or AdvanceSequence,
    // so that step also reports one update, just before completion.
    if (c.onUpdate) c.onUpdate();
    if (c.onComplete) c.onComplete();
}

void TweenManager::Advance(std::uint32_t index, double position) {
    Hot& h = HotAt(index);
    // Update checks the objects of top-level records only, so children are checked here before
    // they touch a target or transform.
    if (ObjectsGone(index, h)) {
        Release(index);
        return;
    }
    if (h.kind == Kind::Value) {
        AdvanceValue(index, h, position);
    } else {
        AdvanceSequence(index, h, position);
    }
}

void TweenManager::AdvanceValue(std::uint32_t index, Hot& h, double position) {
    const std::uint32_t generation = h.generation;
    h.position = position;
    if (position + kTimeEpsilon < h.delay) return;
    if (!h.started) {
        // Set before any callback runs, so a callback that completes this tween does not start it
        // a second time. The start value is read now, after the delay, and so includes changes
        // made to the object while the tween was waiting.
        h.started = true;
        StartValue(index, h);
        Cold& c = mCold[index];
        if (c.onStart && !Fire(index, generation, c.onStart)) return;
    }
    const double local = position - h.delay;
    const bool forever = h.loops < 0;
    // A long frame can pass the end by any amount, so the exact final value is written instead of
    // an eased one. This also makes the tween land on its end whatever a custom curve returns for
    // 1.
    if (!forever && local + kTimeEpsilon >= static_cast<double>(h.duration) * h.loops) {
        WriteFinal(index, h);
        Finish(index);
        return;
    }
    const double cycles = local / h.duration;
    float t;
    if (h.loops == 1) {
        // The common single run: no cycle arithmetic.
        t = static_cast<float>(cycles);
    } else {
        // The whole part counts finished cycles and the fraction is the progress in the current
        // one. With a duration of 2, 5 seconds give 2.5 cycles and progress 0.5. For a yoyo, 3.5
        // seconds give 1.75: cycle 1 is odd and runs backwards, so 0.75 becomes 0.25.
        const double cycle = std::floor(cycles);
        t = static_cast<float>(cycles - cycle);
        if (h.yoyo && std::fmod(cycle, 2.0) >= 1.0) t = 1.0f - t;
    }
    WriteProgress(index, h, t);
    if (h.hasOnUpdate) mCold[index].onUpdate();
}

void TweenManager::AdvanceSequence(std::uint32_t index, Hot& h, double position) {
    Cold& r = mCold[index];
    const std::uint32_t generation = h.generation;
    h.position = position;
    if (position + kTimeEpsilon < h.delay) return;
    if (!h.started) {
        // Laying out at the start rather than on each add lets children be given delays and loops
        // after they were added. It has to come before the item loop, which relies on the start
        // times.
        h.started = true;
        LayOut(index);
        if (r.onStart && !Fire(index, generation, r.onStart)) return;
    }
    const double local = position - h.delay;
    // The item list is fixed once the sequence has started, so references into it stay valid.
    for (SequenceItem& item : r.items) {
        if (item.isInterval || local + kTimeEpsilon < item.start) continue;
        if (item.callback) {
            if (!item.fired) {
                // Marked before the call, so a callback that completes its own sequence does not
                // fire itself again from the nested advance.
                item.fired = true;
                if (!Fire(index, generation, item.callback)) return;
            }
            continue;
        }
        if (!Alive(item.child.index, item.child.generation)) continue;
        // The child gets an absolute position, not a step: at 1.25 s a child that starts at 1 is
        // moved to 0.25. Items passed in one long frame are handled in the order they were added,
        // which need not be the order of their start times.
        Advance(item.child.index, local - item.start);
        // A callback of the child may have killed the whole sequence, and the remaining items must
        // then stay untouched.
        if (!Alive(index, generation)) return;
    }
    if (local + kTimeEpsilon >= r.sequenceDuration) {
        Finish(index);
    } else if (r.onUpdate) {
        r.onUpdate();
    }
}

void TweenManager::ReadValue(std::uint32_t index, const Hot& h, float* out) {
    if (h.transform) {
        const Vector3 v = ReadChannel(*h.transform, h.channel);
        if (h.axis < 0) {
            Read(v, out);
        } else {
            out[0] = GetAxis(v, h.axis);
        }
        return;
    }
    std::visit(
        [out](const auto& a) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) Read(a.get(), out);
        },
        mCold[index].access);
}

void TweenManager::StartValue(std::uint32_t index, Hot& h) {
    const Cold& c = mCold[index];
    const int n = h.components;
    // Turns the given values into a real start and end. Angles of 350 and 10 become 350 to 370, so
    // plain interpolation takes the short way; a relative value is added as it is, so a relative
    // turn of 720 degrees keeps both rounds.
    if (!c.hasFixedStart) ReadValue(index, h, h.start);
    for (int i = 0; i < n; ++i) {
        if (c.relative) {
            h.end[i] += h.start[i];
        } else if (c.angles) {
            h.end[i] = h.start[i] + DeltaAngle(h.start[i], h.end[i]);
        }
    }
    // The swap comes last because the lines above need the current value in start. With a current
    // value of 10 and a relative -3, end becomes 7, and after the swap the tween runs from 7 to
    // 10.
    if (c.from) std::swap(h.start, h.end);
}

void TweenManager::WriteValue(std::uint32_t index, const Hot& h, const float* value) {
    if (h.transform) {
        Vector3 v;
        if (h.axis < 0) {
            v = Build<Vector3>(value);
        } else {
            // One axis: the others keep what the transform holds now.
            v = ReadChannel(*h.transform, h.channel);
            SetAxis(v, h.axis, value[0]);
        }
        WriteChannel(*h.transform, h.channel, v);
        return;
    }
    ValueAccess& access = mCold[index].access;
    switch (access.index()) {
        case 1: {
            auto& a = *std::get_if<Access<float>>(&access);
            // This setter is tested because a counter may be created without one. The other value
            // types come only from CreateValue, which requires a setter.
            if (a.set) a.set(Build<float>(value));
            break;
        }
        case 2: std::get_if<Access<Vector2>>(&access)->set(Build<Vector2>(value)); break;
        case 3: std::get_if<Access<Vector3>>(&access)->set(Build<Vector3>(value)); break;
        case 4: std::get_if<Access<Color>>(&access)->set(Build<Color>(value)); break;
        default: break;
    }
}

void TweenManager::WriteProgress(std::uint32_t index, const Hot& h, float progress) {
    if (h.components == 0) return;
    // The eased value is not clamped, so a curve that leaves 0 to 1 carries the result past start
    // or end.
    const float e = h.hasCurve ? mCold[index].curve(progress) : Easing::Evaluate(h.ease, progress, h.overshoot);
    float value[4];
    // All four slots are computed, but WriteValue picks up just those that the value type or axis
    // uses.
    for (int c = 0; c < 4; ++c) value[c] = Interpolate(h.start[c], h.end[c], e);
    WriteValue(index, h, value);
}

void TweenManager::WriteFinal(std::uint32_t index, const Hot& h) {
    if (h.components == 0) return;
    // A yoyo with an even number of cycles ends where it began.
    const bool backAtStart = h.yoyo && h.loops % 2 == 0;
    WriteValue(index, h, backAtStart ? h.start : h.end);
}

void TweenManager::CompleteRecord(std::uint32_t index) {
    Hot& h = HotAt(index);
    if (ObjectsGone(index, h)) {
        Release(index);
        return;
    }
    if (h.kind == Kind::Sequence) {
        // Completing means advancing to the end, so start callbacks and unfired items that are
        // still due run on the way. Laying out again drops the time of finished children, yet the
        // end still lies at or after the end of each living child, so one step finishes them all.
        AdvanceSequence(index, h, h.delay + LayOut(index));
        return;
    }
    // An endless tween has no end to go to, so it completes as if it ran once; a yoyo then stops
    // at its end value. Left negative, the loop count would give a position before the start.
    if (h.loops < 0) h.loops = 1;
    AdvanceValue(index, h, h.delay + static_cast<double>(h.duration) * h.loops);
}

// ---- by target and id ----

template <class Predicate>
int TweenManager::KillMatching(Predicate predicate, bool complete) {
    // Matches are collected before anything is stopped, because completing a record runs callbacks
    // that may create or kill others. The predicate is not called after that, so a string view it
    // holds need not outlive the callbacks.
    if (static_cast<std::size_t>(mKillDepth) == mMatchLists.size()) mMatchLists.emplace_back();
    std::vector<Match>& matches = mMatchLists[static_cast<std::size_t>(mKillDepth)];
    ++mKillDepth;
    matches.clear();
    for (std::uint32_t i = 0; i < mCold.size(); ++i) {
        const Hot& h = HotAt(i);
        if (h.alive && predicate(h, mCold[i])) matches.push_back({mCold[i].serial, i, h.generation});
    }
    // Pool indices are reused and say nothing about age, so the serial restores creation order for
    // the callbacks.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.serial < b.serial; });
    int stopped = 0;
    for (const Match& m : matches) {
        // An earlier match may have ended this one, for example a sequence that released its
        // children. Such records are not counted, and the generation test spares a newer tween in
        // the same slot.
        if (!Alive(m.index, m.generation)) continue;
        ++stopped;
        if (complete) {
            CompleteRecord(m.index);
        } else {
            Release(m.index);
        }
    }
    --mKillDepth;
    return stopped;
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    // Null stops nothing; it does not stand for the tweens without a target.
    if (!target) return 0;
    const ObjectId id = target->Id();
    return KillMatching([id](const Hot& h, const Cold&) { return h.hasTarget && h.target == id; }, complete);
}

int TweenManager::KillId(std::string_view id, bool complete) {
    // Records without an id hold an empty string, so an empty argument would match all of them.
    if (id.empty()) return 0;
    return KillMatching([id](const Hot&, const Cold& c) { return c.id == id; }, complete);
}

int TweenManager::KillEvery(bool complete) {
    return KillMatching([](const Hot&, const Cold&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const ObjectId id = target->Id();
    // Scans every record the pool has made, dead ones included, so the cost follows the pool's
    // size and not the number of running tweens.
    for (std::uint32_t i = 0; i < mCold.size(); ++i) {
        const Hot& h = HotAt(i);
        if (h.alive && h.hasTarget && h.target == id) return true;
    }
    return false;
}

bool TweenManager::IsTweening(std::string_view id) const {
    if (id.empty()) return false;
    for (std::uint32_t i = 0; i < mCold.size(); ++i) {
        const Hot& h = HotAt(i);
        // A record whose objects were destroyed can stay alive until its next advance, so it is
        // ruled out here to agree with IsActive.
        if (h.alive && mCold[i].id == id && !ObjectsGone(i, h)) return true;
    }
    return false;
}

}  // namespace engine
