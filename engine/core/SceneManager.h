#pragma once
// Scenes by build index: 0 is the start-up scene, 1 the game scene. A scene is a builder that makes
// its objects. Loading one destroys every object not kept across loads (with its tasks and tweens)
// and runs the builder. Loads take effect at the end of the frame that asked for them, after the
// deferred destroys. A load asked for during a switch (from OnDestroy or from the builder) takes
// effect at the end of the next frame, after the switch in progress.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// The handle of an asynchronous load. Progress stops at 0.9 while activation is held back.
class AsyncOperation {
public:
    float Progress() const { return mProgress; }
    bool IsDone() const { return mDone; }
    bool AllowSceneActivation() const { return mAllowActivation; }
    void SetAllowSceneActivation(bool allow) { mAllowActivation = allow; }

private:
    friend class SceneManager;
    float mProgress = 0.0f;
    bool mDone = false;
    bool mAllowActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    void RegisterScene(int buildIndex, std::string name, Builder builder);
    // Switches at the end of this frame.
    void LoadScene(int buildIndex);
    // Loads in the background; the switch waits until the operation allows activation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    int ActiveSceneIndex() const { return mActiveIndex; }
    std::string ActiveSceneName() const;
    int SceneCountInBuildSettings() const { return static_cast<int>(mScenes.size()); }

    // Frame loop, after the deferred destroys.
    void ProcessLoads(World& world);

private:
    struct SceneEntry {
        int buildIndex;
        std::string name;
        Builder builder;
    };
    const SceneEntry* FindScene(int buildIndex) const;

    std::vector<SceneEntry> mScenes;
    int mActiveIndex = -1;
    int mPendingIndex = -1;
    std::shared_ptr<AsyncOperation> mPending;
};

}  // namespace engine
