/*
 * Checks that a notification reaches live listeners in the order they were added and passes over
 * destroyed ones. The listeners are components on scene objects and append to one shared log, so
 * the order of its lines shows the order of calls across them. Each holds only a raw pointer to
 * that log, which must stay alive while notifications are sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/GameListeners.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes what it heard, with its own name, to a shared log.
class RecordingListener : public IGameListener {
public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    void OnMilestone(int index) override { log->push_back(name + " milestone " + std::to_string(index)); }
    void OnScoreChanged() override { log->push_back(name + " score"); }
};

RecordingListener* MakeListener(const char* name, std::vector<std::string>& log) {
    auto* listener = engine::CreateObject(name)->AddComponent<RecordingListener>();
    listener->name = name;
    listener->log = &log;
    return listener;
}

TEST(GameListeners, TellsEveryLiveListenerInRegistrationOrderAndSkipsDestroyedOnes) {
    engine::Engine e;
    std::vector<std::string> log;
    GameListeners listeners;
    RecordingListener* screens = MakeListener("screens", log);
    RecordingListener* ads = MakeListener("ads", log);
    listeners.Add(*screens);
    listeners.Add(*ads);

    listeners.Notify(&IGameListener::OnMilestone, 7);
    listeners.Notify(&IGameListener::OnScoreChanged);
    // A listener that takes only some events stays silent on the others.
    listeners.Notify(&IGameListener::OnContinueOffered);
    EXPECT_EQ(log, (std::vector<std::string>{"screens milestone 7", "ads milestone 7", "screens score", "ads score"}));

    log.clear();
    // No call here takes screens out of the list, so the next Notify has to pass over it unaided.
    // One frame runs in between.
    engine::Destroy(&screens->GetSceneObject());
    e.Step(kFrame);
    listeners.Notify(&IGameListener::OnMilestone, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"ads milestone 8"}));
}

}  // namespace
}  // namespace game
