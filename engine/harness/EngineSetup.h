#pragma once
// The engine's standard subsystems, installed the same way by the game, the headless harness and
// the tools, so that every run has the same frame.
namespace engine {

class Engine;

// Frame tasks, tweens, physics and the UI event system, each hooked into its phase of the frame.
void InstallEngineSubsystems(Engine& engine);

}  // namespace engine
