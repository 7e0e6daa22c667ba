// Generation-checked handles: empty after destroy, never aliasing a reused slot.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace {
using engine::Engine;
using engine::Ref;

struct Thing : engine::Component {};

TEST(Ref, ReadsEmptyOnceTheObjectIsDestroyed) {
    Engine e;
    auto* o = e.GetWorld().CreateObject("o");
    Thing* t = o->AddComponent<Thing>();
    Ref<engine::SceneObject> objectRef = o;
    Ref<Thing> componentRef = t;
    Ref<engine::Component> baseRef = componentRef;
    EXPECT_EQ(objectRef.Get(), o);
    EXPECT_TRUE(componentRef);
    EXPECT_EQ(baseRef.Get(), t);

    engine::Destroy(o);
    EXPECT_TRUE(objectRef);  // still there until the end of the frame
    e.Step(1.0 / 60.0);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST(Ref, NeverAliasesAnObjectThatReusesTheSlot) {
    Engine e;
    auto* first = e.GetWorld().CreateObject("first");
    Ref<engine::SceneObject> stale = first;
    const auto slot = stale.Id().slot;
    engine::Destroy(first);
    e.Step(1.0 / 60.0);

    auto* second = e.GetWorld().CreateObject("second");
    Ref<engine::SceneObject> fresh = second;
    ASSERT_EQ(fresh.Id().slot, slot);  // the freed slot is handed out again...
    EXPECT_FALSE(stale);               // ...but the old handle does not see the new object
    EXPECT_EQ(fresh.Get(), second);
    EXPECT_FALSE(stale == fresh);
}

TEST(Ref, DereferencingAnEmptyRefIsReportedAsAProgrammerError) {
    Engine e;
    std::string message;
    auto previous = engine::SetAssertHandler(
        [&](std::string_view, std::string_view m, std::string_view, int) { message = std::string(m); });
    Ref<Thing> empty;
    (void)empty.operator->();
    engine::SetAssertHandler(previous);
    EXPECT_NE(message.find("check the Ref"), std::string::npos);
}
}  // namespace
