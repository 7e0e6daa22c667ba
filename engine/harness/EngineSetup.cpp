/*
 * Calls each subsystem's Install on the caller's engine in one fixed sequence, so a new standard
 * subsystem needs adding here alone.
 */
#include "engine/harness/EngineSetup.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void InstallEngineSubsystems(Engine& engine) {
    TaskScheduler::Install(engine);
    TweenManager::Install(engine);
    physics::PhysicsWorld::Install(engine);
    ui::EventSystem::Install(engine);
}

}  // namespace engine
