#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Frame times are floats; summed over many frames they can fall a hair short of an exact duration
// (50 frames of 0.02 s make 0.99999998 s). Positions within this of a boundary count as on it.
constexpr double kTimeEpsilon = 1.0e-6;

// The signed difference b - a, in -180..180 degrees.
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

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

}  // namespace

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

TweenManager* TweenManager::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetService<TweenManager>() : nullptr;
}

// ---- pool ----

TweenHandle TweenManager::Allocate(Kind kind) {
    std::uint32_t index;
    if (!mFree.empty()) {
        index = mFree.back();
        mFree.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mRecords.size());
        mRecords.emplace_back();
    }
    Record& r = mRecords[index];
    r.alive = true;
    r.kind = kind;
    r.serial = mNextSerial++;
    mActive.push_back({index, r.generation});
    ++mActiveCount;
    return {index, r.generation};
}

void TweenManager::Release(std::uint32_t index) {
    Record& r = mRecords[index];
    if (!r.alive) return;
    r.alive = false;
    ++r.generation;
    --mActiveCount;
    mReleased.push_back(index);
    if (r.kind == Kind::Sequence) {
        for (const SequenceItem& item : r.items) {
            if (item.child.index != TweenHandle::InvalidIndex && Alive(item.child.index, item.child.generation)) {
                Release(item.child.index);
            }
        }
    }
}

void TweenManager::Recycle(std::uint32_t index) {
    Record& r = mRecords[index];
    // Keep the buffers of the item list and the id so a reused record does not allocate again.
    std::vector<SequenceItem> items = std::move(r.items);
    items.clear();
    std::string id = std::move(r.id);
    id.clear();
    std::uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.items = std::move(items);
    r.id = std::move(id);
    mFree.push_back(index);
}

void TweenManager::FlushReleased() {
    // Destroying a callback's captures may run code that kills more tweens: walk by index.
    for (std::size_t i = 0; i < mReleased.size(); ++i) Recycle(mReleased[i]);
    mReleased.clear();
}

bool TweenManager::Alive(std::uint32_t index, std::uint32_t generation) const {
    if (index >= mRecords.size()) return false;
    const Record& r = mRecords[index];
    return r.alive && r.generation == generation;
}

TweenManager::Record* TweenManager::Resolve(TweenHandle h) {
    return Alive(h.index, h.generation) ? &mRecords[h.index] : nullptr;
}

const TweenManager::Record* TweenManager::Resolve(TweenHandle h) const {
    return Alive(h.index, h.generation) ? &mRecords[h.index] : nullptr;
}

bool TweenManager::TargetGone(const Record& r) const {
    return r.hasTarget && ObjectRegistry::Resolve(r.target) == nullptr;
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
    TweenHandle h = Allocate(Kind::Value);
    Record& r = mRecords[h.index];
    // The variant's alternatives are ordered by how many floats they hold.
    r.components = static_cast<std::uint8_t>(access.index());
    r.access = std::move(access);
    std::copy(end, end + 4, r.end);
    r.duration = std::max(0.0f, duration);
    r.angles = angles;
    SetTarget(h, target);
    return h;
}

TweenHandle TweenManager::CreateCounter(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenHandle h = Allocate(Kind::Value);
    Record& r = mRecords[h.index];
    r.access = Access<float>{nullptr, std::move(onValue)};
    r.components = 1;
    r.hasFixedStart = true;
    r.start[0] = from;
    r.end[0] = to;
    r.duration = std::max(0.0f, duration);
    return h;
}

TweenHandle TweenManager::CreateDelayedCall(float delay, std::function<void()> callback, bool realTime) {
    TweenHandle h = Allocate(Kind::Value);
    Record& r = mRecords[h.index];
    r.duration = std::max(0.0f, delay);
    r.realTime = realTime;
    r.onComplete = std::move(callback);
    return h;
}

TweenHandle TweenManager::CreateSequence() { return Allocate(Kind::Sequence); }

// ---- settings ----

bool TweenManager::IsActive(TweenHandle h) const {
    const Record* r = Resolve(h);
    return r && !TargetGone(*r);
}

bool TweenManager::IsPlaying(TweenHandle h) const {
    const Record* r = Resolve(h);
    return r && !r->paused && !TargetGone(*r);
}

void TweenManager::Kill(TweenHandle h, bool complete) {
    if (!Resolve(h)) return;
    if (complete) {
        CompleteRecord(h.index);
    } else {
        Release(h.index);
    }
}

void TweenManager::SetPaused(TweenHandle h, bool paused) {
    if (Record* r = Resolve(h)) r->paused = paused;
}
void TweenManager::SetDelay(TweenHandle h, float seconds) {
    if (Record* r = Resolve(h)) r->delay = std::max(0.0f, seconds);
}
void TweenManager::SetRealTime(TweenHandle h, bool realTime) {
    if (Record* r = Resolve(h)) r->realTime = realTime;
}
void TweenManager::SetId(TweenHandle h, std::string id) {
    if (Record* r = Resolve(h)) r->id = std::move(id);
}
void TweenManager::SetTarget(TweenHandle h, const Object* target) {
    if (Record* r = Resolve(h)) {
        r->hasTarget = target != nullptr;
        r->target = target ? target->Id() : ObjectId{};
    }
}
void TweenManager::SetOnStart(TweenHandle h, std::function<void()> callback) {
    if (Record* r = Resolve(h)) r->onStart = std::move(callback);
}
void TweenManager::SetOnUpdate(TweenHandle h, std::function<void()> callback) {
    if (Record* r = Resolve(h)) r->onUpdate = std::move(callback);
}
void TweenManager::SetOnComplete(TweenHandle h, std::function<void()> callback) {
    if (Record* r = Resolve(h)) r->onComplete = std::move(callback);
}
void TweenManager::SetEase(TweenHandle h, Ease ease, float overshoot) {
    Record* r = Resolve(h);
    if (!r) return;
    TV_ASSERT(r->kind == Kind::Value, "eases apply to tweens, not to sequences: ease the tweens inside");
    r->ease = ease;
    r->overshoot = overshoot;
    r->curve = nullptr;
}
void TweenManager::SetEase(TweenHandle h, std::function<float(float)> curve) {
    Record* r = Resolve(h);
    if (!r) return;
    TV_ASSERT(r->kind == Kind::Value, "eases apply to tweens, not to sequences: ease the tweens inside");
    r->curve = std::move(curve);
}
void TweenManager::SetLoops(TweenHandle h, int loops, LoopType loopType) {
    Record* r = Resolve(h);
    if (!r) return;
    TV_ASSERT(r->kind == Kind::Value, "loops apply to tweens, not to sequences");
    TV_ASSERT(loops >= 0 || r->parent == NoParent, "a tween inside a sequence cannot loop forever");
    // A zero-length tween cannot repeat forever: it would never finish nor move.
    r->loops = loops == 0 || (loops < 0 && r->duration <= 0.0f) ? 1 : loops;
    r->loopType = loopType;
}
void TweenManager::SetRelative(TweenHandle h, bool relative) {
    if (Record* r = Resolve(h)) r->relative = relative;
}
void TweenManager::SetFrom(TweenHandle h) {
    if (Record* r = Resolve(h)) r->from = true;
}

// ---- sequences ----

void TweenManager::SequenceAdd(TweenHandle sequence, TweenHandle child, Placement placement, float atSeconds) {
    Record* s = Resolve(sequence);
    Record* c = Resolve(child);
    if (!s || !c) return;
    bool ok = s->kind == Kind::Sequence && !s->started && !(sequence == child);
    TV_ASSERT(ok, "add tweens to a sequence created by Sequence::Create, before it starts");
    bool placeable = c->parent == NoParent && !c->started && c->loops >= 0;
    TV_ASSERT(placeable, "a tween goes into one sequence, before it starts, and without infinite loops");
    for (std::uint32_t p = s->parent; ok && p != NoParent; p = mRecords[p].parent) ok = p != child.index;
    TV_ASSERT(ok, "a sequence cannot contain a sequence that contains it");
    if (!ok || !placeable) return;
    c->parent = sequence.index;
    c->position = 0.0;
    SequenceItem item;
    item.placement = placement;
    item.at = std::max(0.0f, atSeconds);
    item.child = child;
    s->items.push_back(std::move(item));
}

void TweenManager::SequenceInterval(TweenHandle sequence, float seconds) {
    Record* s = Resolve(sequence);
    if (!s) return;
    const bool ok = s->kind == Kind::Sequence && !s->started;
    TV_ASSERT(ok, "add intervals to a sequence before it starts");
    if (!ok) return;
    SequenceItem item;
    item.isInterval = true;
    item.at = std::max(0.0f, seconds);
    s->items.push_back(std::move(item));
}

void TweenManager::SequenceCallback(TweenHandle sequence, std::function<void()> callback, Placement placement,
                                    float atSeconds) {
    Record* s = Resolve(sequence);
    if (!s || !callback) return;
    const bool ok = s->kind == Kind::Sequence && !s->started;
    TV_ASSERT(ok, "add callbacks to a sequence before it starts");
    if (!ok) return;
    SequenceItem item;
    item.placement = placement;
    item.at = std::max(0.0f, atSeconds);
    item.callback = std::move(callback);
    s->items.push_back(std::move(item));
}

double TweenManager::TotalLength(std::uint32_t index) {
    Record& r = mRecords[index];
    if (r.kind == Kind::Sequence) return r.delay + LayOut(index);
    return r.delay + static_cast<double>(r.duration) * std::max(1, r.loops);
}

double TweenManager::LayOut(std::uint32_t index) {
    Record& r = mRecords[index];
    double duration = 0.0;
    double lastStart = 0.0;
    for (SequenceItem& item : r.items) {
        if (item.isInterval) {
            duration += item.at;
            continue;
        }
        if (item.callback) {
            item.start = item.placement == Placement::Insert ? item.at : duration;
            duration = std::max(duration, item.start);
            continue;
        }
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
    FlushReleased();
    const double delta = Time::DeltaTime();
    const double unscaledDelta = Time::UnscaledDeltaTime();
    // Records created from here on (by callbacks) wait for the next frame.
    const std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ActiveEntry entry = mActive[i];
        const Record& r = mRecords[entry.index];
        if (!r.alive || r.generation != entry.generation || r.parent != NoParent || r.paused) continue;
        Advance(entry.index, r.position + (r.realTime ? unscaledDelta : delta));
    }
    std::erase_if(mActive, [this](const ActiveEntry& e) {
        const Record& r = mRecords[e.index];
        return !r.alive || r.generation != e.generation || r.parent != NoParent;
    });
    FlushReleased();
}

bool TweenManager::Fire(std::uint32_t index, std::uint32_t generation, std::function<void()>& callback) {
    callback();
    return Alive(index, generation);
}

void TweenManager::Finish(std::uint32_t index) {
    // Released before the last callbacks so that they see it finished and cannot complete it again;
    // the record, callbacks included, stays intact until the update is over.
    Release(index);
    Record& r = mRecords[index];
    if (r.onUpdate) r.onUpdate();
    if (r.onComplete) r.onComplete();
}

void TweenManager::Advance(std::uint32_t index, double position) {
    Record& r = mRecords[index];
    if (TargetGone(r)) {
        Release(index);
        return;
    }
    if (r.kind == Kind::Value) {
        AdvanceValue(index, position);
    } else {
        AdvanceSequence(index, position);
    }
}

void TweenManager::AdvanceValue(std::uint32_t index, double position) {
    Record& r = mRecords[index];
    const std::uint32_t generation = r.generation;
    r.position = position;
    if (position + kTimeEpsilon < r.delay) return;
    if (!r.started) {
        r.started = true;
        StartValue(r);
        if (r.onStart && !Fire(index, generation, r.onStart)) return;
    }
    const double local = position - r.delay;
    const bool forever = r.loops < 0;
    if (!forever && local + kTimeEpsilon >= static_cast<double>(r.duration) * r.loops) {
        WriteFinal(r);
        Finish(index);
        return;
    }
    const double cycles = local / r.duration;
    float t;
    if (r.loops == 1) {
        // The common single run: no cycle arithmetic.
        t = static_cast<float>(cycles);
    } else {
        const double cycle = std::floor(cycles);
        t = static_cast<float>(cycles - cycle);
        if (r.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) >= 1.0) t = 1.0f - t;
    }
    WriteProgress(r, t);
    if (r.onUpdate) r.onUpdate();
}

void TweenManager::AdvanceSequence(std::uint32_t index, double position) {
    Record& r = mRecords[index];
    const std::uint32_t generation = r.generation;
    r.position = position;
    if (position + kTimeEpsilon < r.delay) return;
    if (!r.started) {
        r.started = true;
        LayOut(index);
        if (r.onStart && !Fire(index, generation, r.onStart)) return;
    }
    const double local = position - r.delay;
    // The item list is fixed once the sequence has started, so references into it stay valid.
    for (SequenceItem& item : r.items) {
        if (item.isInterval || local + kTimeEpsilon < item.start) continue;
        if (item.callback) {
            if (!item.fired) {
                item.fired = true;
                if (!Fire(index, generation, item.callback)) return;
            }
            continue;
        }
        if (!Alive(item.child.index, item.child.generation)) continue;
        Advance(item.child.index, local - item.start);
        if (!Alive(index, generation)) return;
    }
    if (local + kTimeEpsilon >= r.sequenceDuration) {
        Finish(index);
    } else if (r.onUpdate) {
        r.onUpdate();
    }
}

void TweenManager::StartValue(Record& r) {
    const int n = r.components;
    if (!r.hasFixedStart) {
        std::visit(
            [&r](const auto& a) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) Read(a.get(), r.start);
            },
            r.access);
    }
    for (int c = 0; c < n; ++c) {
        if (r.relative) {
            r.end[c] += r.start[c];
        } else if (r.angles) {
            r.end[c] = r.start[c] + DeltaAngle(r.start[c], r.end[c]);
        }
    }
    if (r.from) std::swap(r.start, r.end);
}

void TweenManager::WriteValue(Record& r, const float* value) {
    switch (r.access.index()) {
        case 1: {
            auto& a = *std::get_if<Access<float>>(&r.access);
            if (a.set) a.set(Build<float>(value));
            break;
        }
        case 2: std::get_if<Access<Vector2>>(&r.access)->set(Build<Vector2>(value)); break;
        case 3: std::get_if<Access<Vector3>>(&r.access)->set(Build<Vector3>(value)); break;
        case 4: std::get_if<Access<Color>>(&r.access)->set(Build<Color>(value)); break;
        default: break;
    }
}

void TweenManager::WriteProgress(Record& r, float progress) {
    if (r.components == 0) return;
    const float e = r.curve ? r.curve(progress) : Easing::Evaluate(r.ease, progress, r.overshoot);
    float value[4];
    for (int c = 0; c < 4; ++c) value[c] = r.start[c] + (r.end[c] - r.start[c]) * e;
    WriteValue(r, value);
}

void TweenManager::WriteFinal(Record& r) {
    if (r.components == 0) return;
    // A yoyo with an even number of cycles ends where it began.
    const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops % 2 == 0;
    WriteValue(r, backAtStart ? r.start : r.end);
}

void TweenManager::CompleteRecord(std::uint32_t index) {
    Record& r = mRecords[index];
    if (TargetGone(r)) {
        Release(index);
        return;
    }
    if (r.kind == Kind::Sequence) {
        AdvanceSequence(index, r.delay + LayOut(index));
        return;
    }
    if (r.loops < 0) r.loops = 1;
    AdvanceValue(index, r.delay + static_cast<double>(r.duration) * r.loops);
}

// ---- by target and id ----

template <class Predicate>
int TweenManager::KillMatching(Predicate predicate, bool complete) {
    if (static_cast<std::size_t>(mKillDepth) == mMatchLists.size()) mMatchLists.emplace_back();
    std::vector<Match>& matches = mMatchLists[static_cast<std::size_t>(mKillDepth)];
    ++mKillDepth;
    matches.clear();
    for (std::uint32_t i = 0; i < mRecords.size(); ++i) {
        const Record& r = mRecords[i];
        if (r.alive && predicate(r)) matches.push_back({r.serial, i, r.generation});
    }
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.serial < b.serial; });
    int stopped = 0;
    for (const Match& m : matches) {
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
    if (!target) return 0;
    const ObjectId id = target->Id();
    return KillMatching([id](const Record& r) { return r.hasTarget && r.target == id; }, complete);
}

int TweenManager::KillId(std::string_view id, bool complete) {
    if (id.empty()) return 0;
    return KillMatching([id](const Record& r) { return r.id == id; }, complete);
}

int TweenManager::KillEvery(bool complete) {
    return KillMatching([](const Record&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const ObjectId id = target->Id();
    for (const Record& r : mRecords) {
        if (r.alive && r.hasTarget && r.target == id) return true;
    }
    return false;
}

bool TweenManager::IsTweening(std::string_view id) const {
    if (id.empty()) return false;
    for (const Record& r : mRecords) {
        if (r.alive && r.id == id && !TargetGone(r)) return true;
    }
    return false;
}

}  // namespace engine
