// Frame hooks that add and remove hooks while they run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {
using engine::Engine;
using engine::FramePhase;

// Three Update hooks "a", "b", "c"; `remover` takes `removed` out (then still notes its own name,
// its captures intact). Each frame's calls are noted as a string of names.
TEST(Hooks, RemovingAHookWhileHooksRunSkipsOnlyThatHook) {
    struct Case {
        char remover;
        char removed;
        std::string firstFrame;
        std::string nextFrame;
    };
    const Case cases[] = {
        {'a', 'a', "abc", "bc"}, {'b', 'b', "abc", "ac"}, {'b', 'a', "abc", "bc"},
        {'a', 'c', "ab", "ab"},  {'c', 'b', "abc", "ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string{c.remover} + " removes " + c.removed);
        Engine e;
        std::string calls;
        std::vector<int> ids;
        bool removedOnce = false;
        for (const std::string name : {"a", "b", "c"}) {
            ids.push_back(e.AddHook(FramePhase::Update, [&, name] {
                if (name[0] == c.remover && !removedOnce) {
                    removedOnce = true;
                    e.RemoveHook(ids[c.removed - 'a']);
                }
                calls += name;
            }));
        }
        e.Step(1.0 / 60.0);
        EXPECT_EQ(calls, c.firstFrame);
        calls.clear();
        e.Step(1.0 / 60.0);
        EXPECT_EQ(calls, c.nextFrame);
    }
}

// A hook small enough to live inside its std::function (two references) keeps working after it adds
// more hooks, and the ones added for its phase run after it in the same frame.
TEST(Hooks, HookAddedByAHookJoinsItsPhaseAndLeavesTheRunningOneIntact) {
    Engine e;
    struct Notes {
        std::vector<std::string> calls;
        bool added = false;
    } notes;
    e.AddHook(FramePhase::Update, [&e, &notes] {
        if (!notes.added) {
            notes.added = true;
            for (int i = 0; i < 16; ++i) {
                e.AddHook(FramePhase::Update, [&notes] { notes.calls.push_back("added"); });
            }
            e.AddHook(FramePhase::Render, [&notes] { notes.calls.push_back("render"); });
        }
        notes.calls.push_back("first");
    });
    e.Step(1.0 / 60.0);
    std::vector<std::string> expected{"first"};
    expected.insert(expected.end(), 16, "added");
    expected.push_back("render");
    EXPECT_EQ(notes.calls, expected);
}
}  // namespace
