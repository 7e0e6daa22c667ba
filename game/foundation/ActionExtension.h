#pragma once
// Guarded calls of callbacks that may be unset.
#include <functional>
#include <utility>

namespace game {

class ActionExtension {
public:
    static void Execute(const std::function<void()>& action) {
        if (action) action();
    }
    template <class Argument, class Value>
    static void Execute(const std::function<void(Argument)>& action, Value&& argument) {
        if (action) action(std::forward<Value>(argument));
    }
};

}  // namespace game
