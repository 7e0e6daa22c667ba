#pragma once
// Owns every tween, sequence and delayed call, and advances them once a frame in FramePhase::Tweens:
// game-time ones by Time::DeltaTime(), real-time ones by Time::UnscaledDeltaTime(), in creation order.
// Records live in a pool and are reused, so after warm-up a frame allocates nothing. A record killed
// or finished is reused only after the running update and callbacks are over, so callbacks may kill
// and create tweens freely. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;
class Transform;

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Creates the manager as a service of `engine` and hooks it into the frame.
    static TweenManager& Install(Engine& engine);
    // The current engine's manager; asserts when none is installed.
    static TweenManager& Get();
    // The current engine's manager, or null (no engine, or none installed).
    static TweenManager* Find();

    // One frame of tween time; called by the frame hook.
    void Update();

    // Pool records in use (active tweens and sequences, nested ones included).
    int ActiveCount() const { return mActiveCount; }
    // Pool records ever created; stays flat once the pool has warmed up.
    int PoolSize() const { return static_cast<int>(mCold.size()); }

    // Creation, for Tween, Sequence and Tweens.
    template <class T>
    struct Access {
        std::function<T()> get;
        std::function<void(T)> set;
    };
    // Ordered by how many floats each value holds (0 to 4): the pool relies on it.
    using ValueAccess = std::variant<std::monostate, Access<float>, Access<Vector2>, Access<Vector3>, Access<Color>>;
    TweenHandle CreateValue(const Object* target, ValueAccess access, const float* end, float duration, bool angles);
    // The transform shortcuts write straight into the transform (no getter or setter calls). `axis`
    // -1 moves x, y and z (`end` holds 3 floats); 0, 1 or 2 moves only x, y or z (`end` holds 1).
    // The Euler channels are in degrees and go the short way round.
    enum class TransformChannel : std::uint8_t { Position, LocalPosition, LocalScale, EulerAngles, LocalEulerAngles };
    TweenHandle CreateTransform(Transform& transform, TransformChannel channel, int axis, const float* end,
                                float duration);
    TweenHandle CreateCounter(float from, float to, float duration, std::function<void(float)> onValue);
    TweenHandle CreateDelayedCall(float delay, std::function<void()> callback, bool realTime);
    TweenHandle CreateSequence();

    // Handle operations; an inactive handle is ignored.
    bool IsActive(TweenHandle h) const;
    bool IsPlaying(TweenHandle h) const;
    void Kill(TweenHandle h, bool complete);
    void SetPaused(TweenHandle h, bool paused);
    void SetDelay(TweenHandle h, float seconds);
    void SetRealTime(TweenHandle h, bool realTime);
    void SetId(TweenHandle h, std::string id);
    void SetTarget(TweenHandle h, const Object* target);
    void SetOnStart(TweenHandle h, std::function<void()> callback);
    void SetOnUpdate(TweenHandle h, std::function<void()> callback);
    void SetOnComplete(TweenHandle h, std::function<void()> callback);
    void SetEase(TweenHandle h, Ease ease, float overshoot);
    void SetEase(TweenHandle h, std::function<float(float)> curve);
    void SetLoops(TweenHandle h, int loops, LoopType loopType);
    void SetRelative(TweenHandle h, bool relative);
    void SetFrom(TweenHandle h);

    enum class Placement { Append, Join, Insert };
    void SequenceAdd(TweenHandle sequence, TweenHandle child, Placement placement, float atSeconds);
    void SequenceInterval(TweenHandle sequence, float seconds);
    void SequenceCallback(TweenHandle sequence, std::function<void()> callback, Placement placement, float atSeconds);

    // By target or id; return how many were stopped.
    int KillTarget(const Object* target, bool complete);
    int KillId(std::string_view id, bool complete);
    int KillEvery(bool complete);
    bool IsTweening(const Object* target) const;
    bool IsTweening(std::string_view id) const;

private:
    enum class Kind : std::uint8_t { Value, Sequence };
    static constexpr std::uint32_t NoParent = TweenHandle::InvalidIndex;

    struct SequenceItem {
        Placement placement = Placement::Append;
        bool isInterval = false;
        bool fired = false;        // callback items
        float at = 0.0f;           // Insert position or interval length, seconds
        double start = 0.0;        // laid out when the sequence starts, seconds from its start
        TweenHandle child;         // tween items
        std::function<void()> callback;
    };

    // A record is split in two, both indexed by the record's pool index. Hot holds what a frame of
    // a running tween reads (88 bytes on 64-bit), so 500 tweens walk about 44 KB; Cold holds the
    // callbacks, id, accessors and sequence items, read when a tween starts or finishes, or each
    // frame only for what has an OnUpdate, a custom curve or a getter and setter.
    struct Hot {
        double position = 0.0;             // seconds since the record began, delay included
        // Transform shortcuts write here; null: through Cold::access. The transform lives as long as
        // its object (Cold::owner), which is the target unless SetTarget chose another; then
        // `ownerApart` has both checked before every write.
        Transform* transform = nullptr;
        ObjectId target;
        std::uint32_t generation = 1;
        int loops = 1;
        float delay = 0.0f;
        float duration = 0.0f;
        float overshoot = Easing::DefaultOvershoot;
        float start[4] = {};
        float end[4] = {};
        Ease ease = Ease::OutQuad;
        Kind kind = Kind::Value;
        TransformChannel channel = TransformChannel::Position;
        std::int8_t axis = -1;             // transform shortcuts: -1 all of x, y, z; else that one
        std::uint8_t components = 0;       // floats used in start/end: 1 float, 2 Vector2, 3 Vector3, 4 Color
        // One bit each, so that the per-frame checks read a single word.
        bool alive : 1 = false;
        bool paused : 1 = false;
        bool realTime : 1 = false;
        bool started : 1 = false;
        bool hasTarget : 1 = false;
        bool ownerApart : 1 = false;
        bool inSequence : 1 = false;
        bool yoyo : 1 = false;
        bool hasCurve : 1 = false;
        bool hasOnUpdate : 1 = false;
    };

    struct Cold {
        bool relative = false;
        bool from = false;
        bool angles = false;         // Euler degrees: go the short way round
        bool hasFixedStart = false;  // counters: the start value is given, not read
        std::uint32_t parent = NoParent;
        ObjectId owner;              // transform shortcuts: the object whose transform they move
        std::uint64_t serial = 0;    // creation order
        ValueAccess access;
        std::function<float(float)> curve;
        std::string id;
        std::function<void()> onStart;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
        // Sequences.
        std::vector<SequenceItem> items;
        double sequenceDuration = 0.0;
    };

    struct ActiveEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    struct Match {
        std::uint64_t serial;
        std::uint32_t index;
        std::uint32_t generation;
    };

    // Hot records live in fixed blocks that never move, so a reference taken before a callback that
    // grows the pool stays valid.
    static constexpr std::uint32_t BlockBits = 6;
    static constexpr std::uint32_t BlockSize = 1u << BlockBits;
    Hot& HotAt(std::uint32_t index) { return mHot[index >> BlockBits][index & (BlockSize - 1)]; }
    const Hot& HotAt(std::uint32_t index) const { return mHot[index >> BlockBits][index & (BlockSize - 1)]; }

    Hot* Resolve(TweenHandle h);
    const Hot* Resolve(TweenHandle h) const;
    TweenHandle Allocate(Kind kind);
    void Release(std::uint32_t index);
    void Recycle(std::uint32_t index);
    void FlushReleased();
    // The target, or the object whose transform a shortcut moves, was destroyed: the tween is dead.
    bool ObjectsGone(std::uint32_t index, const Hot& h) const;
    bool Alive(std::uint32_t index, std::uint32_t generation) const;

    // Moves a record to `position` seconds since it began, firing what it passes; releases it when
    // it finishes.
    void Advance(std::uint32_t index, double position);
    void AdvanceValue(std::uint32_t index, Hot& h, double position);
    void AdvanceSequence(std::uint32_t index, Hot& h, double position);
    void StartValue(std::uint32_t index, Hot& h);
    void ReadValue(std::uint32_t index, const Hot& h, float* out);
    void WriteValue(std::uint32_t index, const Hot& h, const float* value);
    void WriteProgress(std::uint32_t index, const Hot& h, float progress);
    void WriteFinal(std::uint32_t index, const Hot& h);
    double LayOut(std::uint32_t index);
    double TotalLength(std::uint32_t index);
    void CompleteRecord(std::uint32_t index);
    // The end was reached (and written): releases the record, then fires OnUpdate and OnComplete.
    void Finish(std::uint32_t index);
    // Fires `callback` of record `index`; false when the record died during the call.
    bool Fire(std::uint32_t index, std::uint32_t generation, std::function<void()>& callback);
    template <class Predicate>
    int KillMatching(Predicate predicate, bool complete);

    Engine& mEngine;
    int mHookId = 0;
    std::vector<std::unique_ptr<Hot[]>> mHot;
    // A deque keeps cold records in place while the pool grows from inside a callback.
    std::deque<Cold> mCold;
    std::vector<std::uint32_t> mFree;
    // Records that have held a sequence keep their item list's storage; new sequences take these
    // first, so a warning played again and again allocates nothing.
    std::vector<std::uint32_t> mFreeWithItems;
    std::vector<std::uint32_t> mReleased;
    // Top-level records in creation order.
    std::vector<ActiveEntry> mActive;
    // One match list per nesting level of KillMatching (callbacks may kill again); a deque so that a
    // deeper level never moves the list a shallower one is walking.
    std::deque<std::vector<Match>> mMatchLists;
    int mKillDepth = 0;
    int mActiveCount = 0;
    std::uint64_t mNextSerial = 1;
};

}  // namespace engine
