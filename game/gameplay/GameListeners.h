#pragma once
// The listeners registered with GameManager, told in registration order. Listeners that are gone are
// skipped. Main thread only.
#include <vector>

#include "engine/core/Ref.h"
#include "game/gameplay/IGameListener.h"

namespace game {

class GameListeners {
public:
    void Add(IGameListener& listener) { mListeners.emplace_back(&listener); }

    // Notify(&IGameListener::OnMilestone, index) calls it on every live listener.
    template <class... Params, class... Args>
    void Notify(void (IGameListener::*event)(Params...), const Args&... args) const {
        for (const engine::Ref<IGameListener>& listener : mListeners) {
            if (IGameListener* live = listener.Get()) (live->*event)(args...);
        }
    }

private:
    std::vector<engine::Ref<IGameListener>> mListeners;
};

}  // namespace game
