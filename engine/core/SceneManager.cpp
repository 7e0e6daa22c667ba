#include "engine/core/SceneManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
    // Registering an index again replaces its entry, so each index stays unique.
    for (SceneEntry& entry : mScenes) {
        if (entry.buildIndex == buildIndex) {
            entry = {buildIndex, std::move(name), std::move(builder)};
            return;
        }
    }
    mScenes.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::SceneEntry* SceneManager::FindScene(int buildIndex) const {
    for (const SceneEntry& entry : mScenes) {
        if (entry.buildIndex == buildIndex) return &entry;
    }
    return nullptr;
}

std::string SceneManager::ActiveSceneName() const {
    const SceneEntry* entry = FindScene(mActiveIndex);
    return entry ? entry->name : std::string();
}

void SceneManager::LoadScene(int buildIndex) {
    auto op = LoadSceneAsync(buildIndex);
    if (op) op->SetAllowSceneActivation(true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!FindScene(buildIndex)) {
        Log::Error("[SceneManager]>>LoadScene>>no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    if (mPending) Log::Warning("[SceneManager]>>LoadScene>>a newer load replaces the one in progress");
    // A replaced operation never reaches IsDone, since ProcessLoads only sees the newest.
    mPending = std::make_shared<AsyncOperation>();
    mPendingIndex = buildIndex;
    return mPending;
}

void SceneManager::ProcessLoads(World& world) {
    if (!mPending) return;
    // The scene "finishes loading" at the end of the frame that asked; it then waits for activation.
    mPending->mProgress = 0.9f;
    if (!mPending->mAllowActivation) return;
    // Taken off the queue before the old scene goes: an OnDestroy (or the new builder) may ask for
    // another load, which stays queued for the next frame and has the last word.
    std::shared_ptr<AsyncOperation> op = std::move(mPending);
    mPending.reset();
    const int index = mPendingIndex;
    mPendingIndex = -1;
    world.DestroySceneObjects();
    mActiveIndex = index;
    // Found and copied only now: the destroyed objects and the builder itself may register scenes.
    const SceneEntry* entry = FindScene(index);
    const Builder builder = entry ? entry->builder : Builder{};
    if (builder) builder();
    op->mProgress = 1.0f;
    op->mDone = true;
}

}  // namespace engine
