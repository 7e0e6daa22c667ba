#pragma once
// The single instance of a component class that registers itself. The first T to wake (Awake, when
// its object is first active) registers; later ones stay unregistered; the registration is cleared
// when the registered T is destroyed. The accessor returns the registration, which may be null.
//
//   class RestorePanel : public ManualSingletonMono<RestorePanel> { ... };
//   if (RestorePanel* panel = RestorePanel::I()) panel->Show("LOADING...");
//
// A class that overrides Awake or OnDestroy calls the base's first. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

template <class T>
class ManualSingletonMono : public engine::Component {
public:
    static T* instance() { return sInstance.Get(); }
    static T* I() { return instance(); }

    void Awake() override {
        if (!sInstance) sInstance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (sInstance.Get() == static_cast<T*>(this)) sInstance.Reset();
    }

private:
    inline static engine::Ref<T> sInstance;
};

}  // namespace game
