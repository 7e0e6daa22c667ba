#pragma once
// An engine with the tween manager installed, stepped on the 1/60 s virtual clock.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace tweentest {

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : manager(engine::TweenManager::Install(engine)) {}

    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            engine.Step(seconds);
        }
    }
    engine::Transform& NewTransform(const char* name = "o") {
        return engine.GetWorld().CreateObject(name)->GetTransform();
    }

    engine::Engine engine;
    engine::TweenManager& manager;
    int frame = 0;  // frames stepped so far; callbacks read it to say when they ran
};

}  // namespace tweentest
