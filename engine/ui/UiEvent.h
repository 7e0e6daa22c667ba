#pragma once
// A list of callbacks invoked in the order they were added: a button's onClick, an input field's
// onValueChanged. Invoke calls the listeners present when it starts, so a listener may add or remove
// listeners (the change applies from the next Invoke).
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = mNextId++;
        mListeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        mListeners.erase(std::remove_if(mListeners.begin(), mListeners.end(),
                                        [id](const Entry& e) { return e.id == id; }),
                         mListeners.end());
    }
    void RemoveAllListeners() { mListeners.clear(); }
    int ListenerCount() const { return static_cast<int>(mListeners.size()); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = mListeners;
        for (const Entry& e : snapshot) {
            if (e.listener) e.listener(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> mListeners;
    int mNextId = 1;
};

}  // namespace engine::ui
