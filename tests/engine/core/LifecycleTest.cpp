// Component lifecycle across activation, enabling and destruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {
using engine::Engine;

// Writes each callback it receives as "name:callback" into a log that several recorders can share,
// so the order of entries is the order in which the engine called them across components and
// objects.
struct Recorder : engine::Component {
    // Set at construction: AddComponent runs Awake and OnEnable before it returns.
    Recorder(std::vector<std::string>* log_, std::string name_) : log(log_), name(std::move(name_)) {}
    std::vector<std::string>* log;
    std::string name;
    void Say(const char* what) {
        if (log) log->push_back(name + ":" + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

Recorder* AddRecorder(engine::SceneObject* o, std::vector<std::string>& log, std::string name) {
    return o->AddComponent<Recorder>(&log, std::move(name));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still reports
    Engine e;
    auto* parent = e.GetWorld().CreateObject("parent");
    auto* child = e.GetWorld().CreateObject("child", parent);
    // Only the parent is switched off, so the child keeps its own flag (ActiveSelf) and is
    // inactive through the hierarchy alone. The recorder added next must therefore stay silent: no
    // Awake, no OnEnable, and nothing from a step.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    AddRecorder(child, log, "c");
    e.Step(1.0 / 60.0);
    EXPECT_TRUE(log.empty());

    parent->SetActive(true);
    // Awake and OnEnable arrive inside SetActive itself, before any step. Start is left for the
    // next step.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    e.Step(1.0 / 60.0);
    EXPECT_EQ(log.back(), "c:Update");
    // Two entries were logged before the step, so index 2 is the first one the step added: Start
    // comes ahead of the first Update.
    EXPECT_EQ(log[2], "c:Start");

    log.clear();
    // Both switches take effect at once, so the log gets a full OnDisable and OnEnable pair even
    // though no step ran while the parent was off.
    parent->SetActive(false);
    parent->SetActive(true);
    e.Step(1.0 / 60.0);
    // Awake and Start run once in a component's life.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnEnable", "c:Update"}));
}

TEST(Lifecycle, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still reports
    Engine e;
    auto* o = e.GetWorld().CreateObject("o");
    Recorder* r = AddRecorder(o, log, "r");
    // Disabled after OnEnable but before its first step, so Start is still owed. The step below
    // must add nothing, and Start comes with the first step after enabling, right before Update.
    r->SetEnabled(false);
    e.Step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable"}));
    log.clear();
    r->SetEnabled(true);
    e.Step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update"}));
}

TEST(Lifecycle, DestroyTakesChildrenAndHandlersMayDestroyMore) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still reports
    Engine e;
    auto* a = e.GetWorld().CreateObject("a");
    auto* b = e.GetWorld().CreateObject("b", a);
    auto* other = e.GetWorld().CreateObject("other");
    AddRecorder(a, log, "a");
    AddRecorder(b, log, "b");
    AddRecorder(other, log, "other");

    // Asks for another object's destruction from inside the pass that is already destroying its
    // own, so the request arrives while that pass is under way.
    struct DestroyOther : engine::Component {
        engine::SceneObject* victim = nullptr;
        void OnDestroy() override { engine::Destroy(victim); }
    };
    a->AddComponent<DestroyOther>()->victim = other;
    e.Step(1.0 / 60.0);
    log.clear();

    engine::Destroy(a);
    EXPECT_EQ(e.GetWorld().ObjectCount(), 3u);  // deferred to the end of the frame
    e.Step(1.0 / 60.0);
    EXPECT_EQ(e.GetWorld().ObjectCount(), 0u);
    // The objects waiting for destruction get no Update, while "other", not yet asked for, still
    // does. Its destruction is requested during a's OnDestroy, so it follows b:OnDestroy as a
    // separate round, yet within the same step.
    EXPECT_EQ(log, (std::vector<std::string>{"other:Update", "a:OnDisable", "b:OnDisable", "a:OnDestroy",
                                             "b:OnDestroy", "other:OnDisable", "other:OnDestroy"}));
}

TEST(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still reports
    Engine e;
    // A local class cannot use the enclosing function's local variables, so the log is handed over
    // through a pointer member.
    struct Spawner : engine::Component {
        std::vector<std::string>* log = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // The object is created in the middle of the Update pass. AddComponent wakes and
            // enables it immediately, but Start and Update must wait for the next step.
            AddRecorder(engine::CreateObject("late"), *log, "late");
        }
    };
    e.GetWorld().CreateObject("s")->AddComponent<Spawner>()->log = &log;
    e.Step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    e.Step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start", "late:Update"}));
}

TEST(Lifecycle, FindObjectOfTypeSkipsInactive) {
    Engine e;
    struct Marker : engine::Component {};
    auto* first = e.GetWorld().CreateObject("first");
    first->AddComponent<Marker>();
    auto* second = e.GetWorld().CreateObject("second");
    auto* wanted = second->AddComponent<Marker>();
    first->SetActive(false);
    // Both objects carry a Marker and the inactive one was created first, so the result has to be
    // compared with the exact component; a non-null check would also pass for the wrong one.
    EXPECT_EQ(e.GetWorld().FindObjectOfType<Marker>(), wanted);
    EXPECT_EQ(e.GetWorld().Find("first"), nullptr);
    EXPECT_EQ(e.GetWorld().Find("second"), second);
}
}  // namespace

namespace {
// A child's OnDisable moves its own object elsewhere (as returning an object to the pool does): the
// siblings after it still go inactive.
TEST(Lifecycle, DeactivationStaysRightWhenACallbackReparentsAChild) {
    engine::Engine e;
    auto* parent = e.GetWorld().CreateObject("parent");
    auto* pool = e.GetWorld().CreateObject("pool");
    auto* first = e.GetWorld().CreateObject("first", parent);
    auto* second = e.GetWorld().CreateObject("second", parent);
    auto* third = e.GetWorld().CreateObject("third", parent);
    struct MoveSibling : engine::Component {
        engine::SceneObject* sibling = nullptr;
        engine::SceneObject* to = nullptr;
        void OnDisable() override {
            // The parent check makes a repeated OnDisable harmless: once the object sits under its
            // target, nothing is moved again.
            if (sibling && sibling->Parent() != to) sibling->SetParent(to, false);
        }
    };
    auto* mover = first->AddComponent<MoveSibling>();
    mover->sibling = first;
    mover->to = pool;
    // Taking "first" out changes the parent's child list while it is being walked. With children
    // first, second, third, the removal shifts "second" to index 0, so a plain walk moving on to
    // index 1 would pass it by and leave it active.
    parent->SetActive(false);
    EXPECT_EQ(first->Parent(), pool);
    EXPECT_FALSE(second->ActiveInHierarchy());
    EXPECT_FALSE(third->ActiveInHierarchy());
}
}  // namespace

namespace {
// Objects destroyed in one frame, in every order, each hear OnDisable once and OnDestroy once: all the
// OnDisables of a batch first, then its OnDestroys, parents before children.
struct Counted : engine::Component {
    Counted(std::vector<std::string>* log_, std::string name_) : log(log_), name(std::move(name_)) {}
    std::vector<std::string>* log;
    std::string name;
    // Optional extra work, empty unless a case sets it. It runs after the OnDestroy entry is
    // logged, so whatever it requests shows up later in the log.
    std::function<void()> onDestroy;
    void OnDisable() override { log->push_back(name + ":OnDisable"); }
    void OnDestroy() override {
        log->push_back(name + ":OnDestroy");
        if (onDestroy) onDestroy();
    }
};

// Non-owning pointers into the engine's world, usable only until the step that carries out the
// destruction.
struct Tree {
    engine::SceneObject* root;
    engine::SceneObject* child;
    engine::SceneObject* grandchild;
    Counted* childCounter;
};

TEST(Lifecycle, EveryDestroyOrderCallsEachObjectOnce) {
    using Log = std::vector<std::string>;
    // The result for each case that ends up destroying the root in one batch: the tree's order
    // decides, not the order of the requests.
    const Log wholeTree = {"root:OnDisable",  "child:OnDisable",  "grandchild:OnDisable",
                           "root:OnDestroy", "child:OnDestroy", "grandchild:OnDestroy"};
    struct Case {
        const char* name;
        std::function<void(Tree&)> destroy;
        Log expected;
    };
    const Case cases[] = {
        {"child then parent", [](Tree& t) { engine::Destroy(t.child); engine::Destroy(t.root); }, wholeTree},
        {"parent then child", [](Tree& t) { engine::Destroy(t.root); engine::Destroy(t.child); }, wholeTree},
        {"grandchild then root", [](Tree& t) { engine::Destroy(t.grandchild); engine::Destroy(t.root); },
         wholeTree},
        {"bottom up",
         [](Tree& t) {
             engine::Destroy(t.grandchild);
             engine::Destroy(t.child);
             engine::Destroy(t.root);
         },
         wholeTree},
        {"a component, then its object's root",
         [](Tree& t) {
             // The component is requested by itself and again through its object, but must still
             // hear each callback once.
             engine::Destroy(t.childCounter);
             engine::Destroy(t.root);
         },
         wholeTree},
        // The parent goes in a second batch, after the one whose OnDestroy asked for it.
        {"the parent from a child's OnDestroy",
         [](Tree& t) {
             // The handler keeps a reference to the caller's Tree, which has to stay alive until
             // the step has run it.
             t.childCounter->onDestroy = [&t] {
                 engine::Destroy(t.root);
                 // The grandchild is already in the running batch, so this second request must not
                 // produce another pair of calls.
                 engine::Destroy(t.grandchild);
             };
             // The child is requested last here but reported first, because a parent precedes its
             // children within a batch. The root is not part of this batch, so its OnDisable waits
             // until grandchild:OnDestroy is done.
             engine::Destroy(t.grandchild);
             engine::Destroy(t.child);
         },
         {"child:OnDisable", "grandchild:OnDisable", "child:OnDestroy", "grandchild:OnDestroy", "root:OnDisable",
          "root:OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;  // outlives the engine, whose shutdown still reports
        Engine e;
        Tree t;
        t.root = e.GetWorld().CreateObject("root");
        t.child = e.GetWorld().CreateObject("child", t.root);
        t.grandchild = e.GetWorld().CreateObject("grandchild", t.child);
        t.root->AddComponent<Counted>(&log, "root");
        t.childCounter = t.child->AddComponent<Counted>(&log, "child");
        t.grandchild->AddComponent<Counted>(&log, "grandchild");
        // Counted notes neither Awake, Start nor Update, so the log is still empty after this step
        // and needs no clearing.
        e.Step(1.0 / 60.0);

        c.destroy(t);
        e.Step(1.0 / 60.0);
        EXPECT_EQ(log, c.expected);
        // Zero after a single step shows that the follow-up batch is also finished within the
        // frame.
        EXPECT_EQ(e.GetWorld().ObjectCount(), 0u);
    }
}
}  // namespace
