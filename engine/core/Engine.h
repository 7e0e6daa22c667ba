#pragma once
// The frame loop and what it owns: the world of scene objects, input, scenes, the main-thread
// dispatcher, and the subsystems installed into it (tasks, tweens, physics, UI, rendering), which
// run at their phase of the frame:
//   1 Input      platform events, pointer events to the UI, back key, pause/resume
//   2 Physics    fixed 1/60 s steps for the scaled time elapsed (hooks run once per step)
//   3 Update     Start of new components, then Update of every enabled component
//   4 Tasks      frame tasks resume
//   5 Tweens     tweens and delayed calls advance
//   6 LateUpdate
//   7 Dispatch   jobs queued by other threads
//   8 Destroy    deferred destroys, then scene loads
//   9 Render
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

enum class FramePhase { Input, Physics, Update, Tasks, Tweens, LateUpdate, Dispatch, Destroy, Render };

class Engine {
public:
    // One engine at a time; it becomes the current one until destroyed.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    World& GetWorld() { return mWorld; }
    Input& GetInput() { return mInput; }
    SceneManager& Scenes() { return mScenes; }
    MainThreadDispatcher& Dispatcher() { return mDispatcher; }

    // Runs one frame that took `unscaledSeconds` of real time.
    void Step(double unscaledSeconds);

    using Hook = std::function<void()>;
    // Hooks of one phase run in the order they were added. Returns an id for RemoveHook. A hook may add
    // and remove hooks, itself included: a removed hook runs no more, every other hook of the phase
    // still runs that frame, and one added for the running phase runs in it after the others.
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

    // App focus lost or regained; delivered as OnApplicationPause at the start of the next frame.
    void QueueApplicationPause(bool paused);

    int TargetFrameRate() const { return mTargetFrameRate; }
    void SetTargetFrameRate(int fps) { mTargetFrameRate = fps; }
    void Quit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }

    // Subsystems owned by the engine, one per type, destroyed after the world is cleared, newest first.
    template <class T>
    T& InstallService(std::unique_ptr<T> service) {
        T& ref = *service;
        mServices.push_back({TypeKey<T>(), std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    template <class T>
    T* GetService() const {
        for (const auto& [key, service] : mServices) {
            if (key == TypeKey<T>()) return static_cast<T*>(service.get());
        }
        return nullptr;
    }

private:
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    void RunHooks(FramePhase phase);

    struct HookEntry {
        int id;
        FramePhase phase;
        Hook hook;
        bool removed = false;  // removed while hooks ran; dropped once they are done
    };

    World mWorld;
    Input mInput;
    SceneManager mScenes;
    MainThreadDispatcher mDispatcher;
    std::deque<HookEntry> mHooks;  // a deque: adding a hook leaves the running one where it is
    std::vector<std::pair<const void*, std::shared_ptr<void>>> mServices;
    std::vector<bool> mQueuedPauses;
    double mFixedAccumulator = 0.0;
    int mNextHookId = 1;
    int mHookRuns = 0;  // RunHooks calls under way: more than one only if a hook steps the engine
    int mTargetFrameRate = 60;
    bool mQuitRequested = false;
};

// Shorthands over the current engine's world.
SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
void Destroy(SceneObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(SceneObject* object);

}  // namespace engine
