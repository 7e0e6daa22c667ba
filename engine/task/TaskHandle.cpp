/*
 * Liveness is looked up on each call, since a handle holds just slot and serial.
 */
#include "engine/task/TaskHandle.h"

#include "engine/task/TaskScheduler.h"

namespace engine {

bool TaskHandle::IsRunning() const {
    const TaskScheduler* scheduler = TaskScheduler::Find();
    return scheduler != nullptr && scheduler->IsRunning(*this);
}

}  // namespace engine
