/*
 * Forwards tween control by target or id to the current engine's TweenManager and keeps no state
 * of its own. Kills, completions and queries look the manager up on each call and give 0 or false
 * when there is none. DelayedCall has to return a live handle, so it needs an installed manager.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillTarget(target, complete) : 0;
}
int Tweens::Kill(const Transform& transform, bool complete) { return Kill(&transform.Owner(), complete); }
int Tweens::KillById(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillId(id, complete) : 0;
}
// Integer ids are matched as decimal text, so 7 and "7" reach the same tweens.
int Tweens::KillById(int id, bool complete) { return KillById(std::to_string(id), complete); }
int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillEvery(complete) : 0;
}
int Tweens::Complete(std::string_view id) { return KillById(id, true); }
int Tweens::Complete(int id) { return KillById(std::to_string(id), true); }

bool Tweens::IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Find();
    return m && m->IsTweening(target);
}
bool Tweens::IsTweening(std::string_view id) {
    TweenManager* m = TweenManager::Find();
    return m && m->IsTweening(id);
}
int Tweens::ActiveCount() {
    TweenManager* m = TweenManager::Find();
    return m ? m->ActiveCount() : 0;
}

// Uses Get, which asserts without a manager, where the calls above use Find.
Tween Tweens::DelayedCall(float delaySeconds, std::function<void()> callback, bool realTime) {
    return Tween(TweenManager::Get().CreateDelayedCall(delaySeconds, std::move(callback), realTime));
}

}  // namespace engine
