#include "engine/task/Task.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (mCoroutine) mCoroutine.destroy();
        mCoroutine = other.mCoroutine;
        other.mCoroutine = nullptr;
    }
    return *this;
}

Task::~Task() {
    if (mCoroutine) mCoroutine.destroy();
}

// Runs inside the coroutine's implicit catch block, so the exception is rethrown here to read it.
// Afterwards the routine goes to its final suspension: the task ends and nothing reaches the loop.
void Task::promise_type::unhandled_exception() const noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Task]>>Exception in task: ") + e.what());
    } catch (...) {
        Log::Error("[Task]>>Exception in task: unknown exception");
    }
}

}  // namespace engine
