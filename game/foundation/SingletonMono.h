#pragma once
// The single instance of a component class, found or made on demand. A class names itself as T:
//
//   class GameManager : public SingletonMono<GameManager> { ... };
//   GameManager::I().Shoot();
//
// Reading the accessor always yields an instance: the cached one while its object lives; otherwise
// the first enabled T on an active object of the loaded scenes (World::FindObjectOfType); otherwise
// a new top-level object named "[@" + T's plain class name + "]" (e.g. "[@GameManager]", see
// PlainTypeName) carrying a new T. The cache is a Ref, so it empties by itself when the object is
// destroyed (at the end of the frame of the Destroy call) and the next read searches again.
//
// Needs a current engine::Engine. Main thread only.
#include <string>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/foundation/TypeName.h"

namespace game {

template <class T>
class SingletonMono : public engine::Component {
public:
    static T& instance() {
        if (T* cached = sInstance.Get()) return *cached;
        TV_ASSERT(engine::Engine::HasCurrent(), "create the engine before reading a scene-object singleton");
        engine::World& world = engine::Engine::Current().GetWorld();
        T* found = world.FindObjectOfType<T>();
        if (found == nullptr) {
            engine::SceneObject* object = world.CreateObject("[@" + PlainTypeName(typeid(T)) + "]");
            found = object->AddComponent<T>();
        }
        sInstance = found;
        return *found;
    }
    static T& I() { return instance(); }

    // A live instance is cached; neither searches nor creates.
    static bool IsInstanceValid() { return static_cast<bool>(sInstance); }

private:
    inline static engine::Ref<T> sInstance;
};

}  // namespace game
