#pragma once
// The single instance of a plain (non-component) class, made with T's parameterless constructor the
// first time it is asked for and never replaced. A class names itself as T:
//
//   class SaveGameManager : public Singleton<SaveGameManager> {
//       friend class Singleton<SaveGameManager>;
//       SaveGameManager() = default;
//   };
//   SaveGameManager::I().Load();
//
// Main thread only, like everything in the game.

namespace game {

template <class T>
class Singleton {
public:
    static T& instance() {
        static T sInstance;
        return sInstance;
    }
    static T& I() { return instance(); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;
};

}  // namespace game
