// The frame loop and the object lifecycle: hook order, synchronous creation, deferred start and
// destruction, execution order, copies, keep-across-loads and lookups.
#include "PlatformTestLog.h"

#include "CaseName.h"
#include "platform/Application.h"
#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/SceneFile.h"
#include "platform/Time.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace Engine;

namespace {

// Runs small probe components through a World and checks the order of the hooks they receive.
// Probes and the frame recorder append strings to this one shared journal, which the fixture
// empties before each test and tests clear again between phases. A test constructs its World
// first, since creating objects and stepping both use the current world without naming it. Further
// tests cover destruction, copies, references, lookups and time, and the scene tests write small
// JSON files to a directory of their own and load them by name.
std::vector<std::string> journal;

bool Has(const std::string& entry) {
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}
// Gives the position of the first match, or -1 if there is none; later repeats of the same entry
// do not matter.
long IndexOf(const std::string& entry) {
    auto it = std::find(journal.begin(), journal.end(), entry);
    return it == journal.end() ? -1 : it - journal.begin();
}

} // namespace

// Writes every hook it receives to the journal as "label:hook".
class WorldProbe : public Component {
    ENGINE_COMPONENT(WorldProbe)
public:
    // This default is what the journal shows for hooks that run inside AddComponent, before a test
    // has had a chance to set the label.
    std::string label = "p";
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const std::string& hook) { journal.push_back(label + ":" + hook); }
};

ENGINE_REFLECT(WorldProbe, t) {
    t.Field("label", &WorldProbe::label);
}

class WorldEarly : public WorldProbe {
    ENGINE_COMPONENT(WorldEarly)
};
ENGINE_REFLECT(WorldEarly, t) {
    t.Field("label", &WorldProbe::label);
    // Below the plain probe, which sets no order, so this one starts ahead of plain probes that
    // were added earlier.
    t.ExecutionOrder(-10);
}

class WorldLate : public WorldProbe {
    ENGINE_COMPONENT(WorldLate)
};
ENGINE_REFLECT(WorldLate, t) {
    t.Field("label", &WorldProbe::label);
    t.ExecutionOrder(10);
}

// Activates another object from its start, as the game manager shows the shape parts.
class WorldActivator : public Component {
    ENGINE_COMPONENT(WorldActivator)
public:
    Ref<SceneObject> target;
    void OnStart() override {
        journal.push_back("activator:start");
        // Runs in the middle of the start pass. The target's creation and enable hooks run inside
        // this call, so they follow "activator:start" directly in the journal.
        if (target) target->SetActive(true);
    }
};
ENGINE_REFLECT(WorldActivator, t) {
    t.Field("target", &WorldActivator::target);
}

// References for the copy tests.
class WorldLinker : public Component {
    ENGINE_COMPONENT(WorldLinker)
public:
    Ref<SceneObject> child;
    Ref<WorldProbe> sibling;
    Ref<SceneObject> external;
    Ref<WorldLinker> self;
    std::vector<Ref<Transform>> list;
    Event onPing;
    int value = 0;
    void Ping() { journal.push_back("ping:" + std::to_string(value)); }
};
// The members self, list and onPing are not registered here, although the copy test checks them in
// the copy as well.
ENGINE_REFLECT(WorldLinker, t) {
    t.Field("child", &WorldLinker::child);
    t.Field("sibling", &WorldLinker::sibling);
    t.Field("external", &WorldLinker::external);
    t.Field("value", &WorldLinker::value);
    // Makes Ping reachable by name; the persistent calls in the copy tests store only the target
    // and the text "Ping".
    t.Method("Ping", &WorldLinker::Ping);
}

// Listens to its object's linker from code, as game code subscribes to a button when it wakes.
class WorldListener : public Component {
    ENGINE_COMPONENT(WorldListener)
public:
    // Subscribes only if the linker is already on the object when this hook runs, so tests add the
    // linker first. Without one it does nothing.
    void OnCreate() override {
        if (auto* linker = GetComponent<WorldLinker>())
            linker->onPing.AddListener([self = Ref<WorldLinker>(linker)] {
                journal.push_back("heard:" + std::to_string(self ? self->value : -1));
            });
    }
};
ENGINE_REFLECT(WorldListener, t) {}

// A singleton kept across scene loads; a later copy hands over its camera and destroys itself in
// its creation hook, as the kept canvases do.
class WorldKeeper : public WorldProbe {
    ENGINE_COMPONENT(WorldKeeper)
public:
    // Static, so it outlives each test's world; the fixture clears it both before and after a
    // test.
    static inline Ref<WorldKeeper> instance;
    Ref<Camera> worldCamera;
    // The first keeper takes the instance slot and asks to be kept across loads. A later one notes
    // its creation, passes on its camera, destroys itself and returns before it could replace the
    // instance.
    void OnCreate() override {
        WorldProbe::OnCreate();
        if (instance && instance.Get() != this) {
            // The kept keeper's camera belonged to the old scene and reads as unset once that
            // scene is gone. A camera that is still alive is left in place.
            if (!instance->worldCamera) instance->worldCamera = worldCamera;
            // Destruction is deferred, so the object still exists while this hook finishes.
            Destroy(gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
};
ENGINE_REFLECT(WorldKeeper, t) {
    t.Field("label", &WorldProbe::label);
    t.Field("worldCamera", &WorldKeeper::worldCamera);
}

// Gives another object a rect transform from its update, which replaces that object's transform.
class WorldRectAdder : public Component {
    ENGINE_COMPONENT(WorldRectAdder)
public:
    Ref<SceneObject> target;
    void OnUpdate() override {
        if (target) target->AddComponent<RectTransform>();
        // Cleared so that the replacement happens in one frame only; later updates find no target.
        target = nullptr;
    }
};
ENGINE_REFLECT(WorldRectAdder, t) {}

// Writes each of its steps to the journal, so a test sees the order of one frame's steps.
class WorldFrameRecorder : public Subsystem {
public:
    // Lets a test act in the middle of a frame, after the start pass and before the updates. It
    // may be left empty.
    std::function<void()> onUIDispatch;
    void InputStep() override { journal.push_back("input"); }
    void TriggerStep() override { journal.push_back("triggers"); }
    void UIDispatch() override {
        journal.push_back("ui");
        if (onUIDispatch) onUIDispatch();
    }
    void Layout() override { journal.push_back("layout"); }
    void Render() override { journal.push_back("render"); }
    void GUI() override { journal.push_back("gui"); }
    void AfterFrame() override { journal.push_back("after"); }
};

// A probe that also waits for the end of its first frame.
class WorldEndOfFrameProbe : public WorldProbe {
    ENGINE_COMPONENT(WorldEndOfFrameProbe)
public:
    // Calls the base first so that "start" is noted before the coroutine begins to wait.
    void OnStart() override {
        WorldProbe::OnStart();
        StartCoroutine(WaitForTheEnd());
    }
    // Resumes after the GUI step and before the after-frame step, as the frame order test checks.
    Routine WaitForTheEnd() {
        co_await WaitForEndOfFrame{};
        Note("end-of-frame");
    }
};
ENGINE_REFLECT(WorldEndOfFrameProbe, t) {}

// Destroys a target object from its update.
class WorldDestroyer : public Component {
    ENGINE_COMPONENT(WorldDestroyer)
public:
    Ref<SceneObject> target;
    // Called right after Destroy within the same update, while the target still exists, so a test
    // can look at it before the frame ends.
    std::function<void()> afterDestroy;
    void OnUpdate() override {
        if (!target) return;
        Destroy(target.Get());
        target = nullptr;
        if (afterDestroy) afterDestroy();
    }
};
ENGINE_REFLECT(WorldDestroyer, t) {}

namespace {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        WorldKeeper::instance = nullptr;
    }
    void TearDown() override { WorldKeeper::instance = nullptr; }

    // On an active object the creation and enable hooks run inside AddComponent, before the label
    // is set, and are noted under "p". ProbeOnInactive avoids this.
    template <class T = WorldProbe> T* Probe(SceneObject* obj, const std::string& label) {
        T* p = obj->AddComponent<T>();
        p->label = label;
        return p;
    }
    // Adds a probe to an inactive object, so the label is set before any hook runs.
    template <class T = WorldProbe> T* ProbeOnInactive(SceneObject* obj, const std::string& label) {
        bool was = obj->activeSelf();
        obj->SetActive(false);
        T* p = Probe<T>(obj, label);
        // Restores the earlier state and does not simply activate: an object that was inactive
        // stays so, and its hooks keep waiting.
        obj->SetActive(was);
        return p;
    }
    // A step of 0.25 s is exact in binary floating point, so delays such as 1.0 s fall on a whole
    // number of frames without rounding. It steps the current world, so a test must have
    // constructed one.
    static void Step(int frames = 1, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) World::Current().Step(dt);
    }
};

TEST_F(WorldTest, HooksRunInLifecycleOrderAndCreateIsSynchronous) {
    World world;
    SceneObject* obj = SceneObject::Create("A");
    ProbeOnInactive(obj, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable"}))
        << "creation runs inside SetActive";
    journal.clear();
    obj->AddComponent<WorldProbe>(); // label "p", added to an active object
    EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:enable"}))
        << "creation runs inside AddComponent";
    journal.clear();

    Step();
    // Each pass visits all components before the next pass begins: both starts, then both updates,
    // then both late updates.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:start", "p:start", "a:update", "p:update", "a:late", "p:late"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "p:update", "a:late", "p:late"}))
        << "start runs once";
    journal.clear();

    // Switching off and on repeats only disable and enable; creation and start are not run again.
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:disable", "p:disable", "a:enable", "p:enable"}));
    journal.clear();
    Destroy(obj);
    Step();
    // Destruction goes component by component, disable then destroy, whereas SetActive above ran
    // one hook over both components before the next.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:disable", "a:destroy", "p:disable", "p:destroy"}))
        << "a pending object gets no update";
}

TEST_F(WorldTest, InstantiateCreatesTheCopySynchronously) {
    World world;
    SceneObject* original = SceneObject::Create("Stroke");
    ProbeOnInactive(original, "s");
    journal.clear();
    SceneObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // The entries already carry the label "s", so the copy has its field values before its first
    // hook runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"s:create", "s:enable"}));
    EXPECT_EQ(copy->name, "Stroke(Clone)");
}

// Adding a component to an inactive object runs no hooks at all. Creation waits for the first
// activation, and start for the frame after it.
TEST_F(WorldTest, ObjectCreatedInactiveStartsWhenFirstActivated) {
    World world;
    SceneObject* obj = SceneObject::Create("Parts");
    obj->SetActive(false);
    Probe(obj, "part");
    Step(3);
    EXPECT_TRUE(journal.empty()) << "no hook for an object that never was active";

    obj->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"part:create", "part:enable"}));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"part:create", "part:enable", "part:start", "part:update",
                                                 "part:late"}));
}

TEST_F(WorldTest, ChildOfInactiveParentStartsWhenTheParentIsActivated) {
    World world;
    SceneObject* parent = SceneObject::Create("Shape");
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("Part");
    // The child's own active flag stays on; only its parent keeps it from running.
    child->transform()->SetParent(parent->transform());
    Probe(child, "c");
    Step();
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    Step();
    EXPECT_EQ(IndexOf("c:create"), 0);
    EXPECT_TRUE(Has("c:start"));
}

TEST_F(WorldTest, PendingDestroyObjectsNeverStart) {
    World world;
    // Destroyed while inactive, then activated in the same frame (the album's thumbnail "Parts").
    SceneObject* inactive = SceneObject::Create("Parts");
    inactive->SetActive(false);
    Probe(inactive, "parts");
    Destroy(inactive);
    // Only start and update are checked for this object; whether the activation still runs its
    // creation hooks is left open.
    inactive->SetActive(true);
    // Created active and destroyed before its first frame (a self-destroying later duplicate).
    SceneObject* fresh = SceneObject::Create("Dup");
    Probe(fresh, "dup");
    Destroy(fresh);
    Step(2);
    EXPECT_FALSE(Has("parts:start"));
    EXPECT_FALSE(Has("parts:update"));
    EXPECT_FALSE(Has("dup:start"));
    EXPECT_FALSE(Has("dup:update"));
    // This probe was added to an active object and so was created; it must therefore get its
    // destroy hook although it never started.
    EXPECT_TRUE(Has("dup:destroy"));
}

// The object is active throughout, so the component's own enabled flag is what holds back its
// start, until the first frame after it is set.
TEST_F(WorldTest, DisabledComponentStartsWhenEnabled) {
    World world;
    SceneObject* obj = SceneObject::Create("A");
    WorldProbe* p = ProbeOnInactive(obj, "a");
    p->enabled = false;
    Step();
    EXPECT_FALSE(Has("a:start"));
    p->enabled = true;
    Step();
    EXPECT_TRUE(Has("a:start"));
    EXPECT_TRUE(Has("a:update"));
}

// Components are added in a different order from the one expected: 10, none, -10, none. The two
// plain probes tie and keep the order in which they were created.
TEST_F(WorldTest, LowerExecutionOrderStartsFirstThenCreationOrder) {
    World world;
    SceneObject* obj = SceneObject::Create("Table");
    obj->SetActive(false);
    Probe<WorldLate>(obj, "slider");
    Probe<WorldProbe>(obj, "plain1");
    Probe<WorldEarly>(obj, "table");
    Probe<WorldProbe>(obj, "plain2");
    obj->SetActive(true);
    journal.clear();
    Step();
    std::vector<std::string> starts;
    // Only the starts are compared, because the same frame also writes updates and late updates.
    for (auto& e : journal)
        if (e.ends_with(":start")) starts.push_back(e);
    EXPECT_EQ(starts,
              (std::vector<std::string>{"table:start", "plain1:start", "plain2:start", "slider:start"}));
}

// The target wakes during the start pass of the same frame. Its start must still come before its
// update, so the pass has to pick up components that appear while it is running.
TEST_F(WorldTest, ComponentsActivatedDuringStartPassStartBeforeTheirFirstUpdate) {
    World world;
    SceneObject* hidden = SceneObject::Create("Contents");
    hidden->SetActive(false);
    Probe(hidden, "contents");
    SceneObject* manager = SceneObject::Create("GameManager");
    manager->SetActive(false);
    manager->AddComponent<WorldActivator>()->target = hidden;
    manager->SetActive(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"activator:start", "contents:create", "contents:enable",
                                                 "contents:start", "contents:update", "contents:late"}));
}

TEST_F(WorldTest, FrameStepsRunInTheDocumentedOrder) {
    WorldDef def;
    // Without the default subsystems the recorder is the only one that the test adds, and the
    // journal shows its steps among the hooks.
    def.defaultSubsystems = false;
    World world(def);
    auto recorder = std::make_unique<WorldFrameRecorder>();
    // Taken before the move, since the world owns the recorder from then on; the pointer is used
    // to set the callback afterwards.
    WorldFrameRecorder* rec = recorder.get();
    world.AddSubsystem(std::move(recorder));
    ProbeOnInactive<WorldEndOfFrameProbe>(SceneObject::Create("A"), "a");
    SceneObject* doomed = SceneObject::Create("Doomed");
    ProbeOnInactive(doomed, "doomed");
    // Destroyed after its start and before the updates: "doomed" gets no update or late update,
    // and its disable and destroy hooks wait until after the last step of the frame.
    rec->onUIDispatch = [doomed] { Destroy(doomed); };
    journal.clear();
    Step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"input", "triggers", "a:start", "doomed:start", "ui", "a:update",
                                        "a:late", "layout", "render", "gui", "a:end-of-frame", "after",
                                        "doomed:disable", "doomed:destroy"}));
}

// The object appears after the frame's starts have run, so the starts must be run again between UI
// dispatch and the updates for it to have a complete first frame.
TEST_F(WorldTest, ComponentCreatedDuringUIDispatchRunsItsWholeFirstFrame) {
    WorldDef def;
    def.defaultSubsystems = false;
    World world(def);
    auto recorder = std::make_unique<WorldFrameRecorder>();
    recorder->onUIDispatch = [this] { ProbeOnInactive(SceneObject::Create("Opened"), "opened"); };
    world.AddSubsystem(std::move(recorder));
    Step();
    // Cuts off the steps that came before the dispatch, so the comparison begins at "ui".
    std::vector<std::string> fromDispatch(journal.begin() + IndexOf("ui"), journal.end());
    EXPECT_EQ(fromDispatch,
              (std::vector<std::string>{"ui", "opened:create", "opened:enable", "opened:start",
                                        "opened:update", "opened:late", "layout", "render", "gui", "after"}));
}

TEST_F(WorldTest, DestroyingAnObjectMarksItsWholeSubtreePending) {
    World world;
    SceneObject* destroyer = SceneObject::Create("Manager");
    SceneObject* root = SceneObject::Create("Shape");
    SceneObject* child = SceneObject::Create("Part");
    child->transform()->SetParent(root->transform());
    SceneObject* grandchild = SceneObject::Create("Outline");
    grandchild->transform()->SetParent(child->transform());
    ProbeOnInactive(root, "root");
    ProbeOnInactive(child, "child");
    ProbeOnInactive(grandchild, "grandchild");
    Step();
    journal.clear();

    std::vector<bool> pendingAfterDestroy;
    auto* d = destroyer->AddComponent<WorldDestroyer>();
    d->target = root;
    d->afterDestroy = [&] {
        // The flags have to be read here, during the update; by the time Step returns, the three
        // objects are gone.
        for (SceneObject* o : {root, child, grandchild}) pendingAfterDestroy.push_back(o->IsPendingDestroy());
    };
    Step();
    EXPECT_EQ(pendingAfterDestroy, (std::vector<bool>{true, true, true}));
    for (const char* label : {"root", "child", "grandchild"}) {
        // Late update is the hook to check, because a probe may already have had its update in
        // this pass before the destroyer ran.
        EXPECT_FALSE(Has(std::string(label) + ":late")) << label << " is pending: no late update";
        EXPECT_TRUE(Has(std::string(label) + ":destroy")) << label;
    }
}

TEST_F(WorldTest, ReplacingATransformDuringTheUpdatePassIsSafe) {
    World world;
    SceneObject* adder = SceneObject::Create("Manager");
    SceneObject* target = SceneObject::Create("Contents");
    ProbeOnInactive(target, "contents");
    adder->AddComponent<WorldRectAdder>()->target = target;
    Step(2);
    EXPECT_NE(dynamic_cast<RectTransform*>(target->transform()), nullptr);
    // Two frames must give exactly two updates: the probe is neither skipped nor visited twice in
    // the frame that replaces its object's transform.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "contents:update"), 2);
}

TEST_F(WorldTest, DestroyedObjectStaysUsableUntilTheEndOfTheFrame) {
    World world;
    SceneObject* obj = SceneObject::Create("Shape");
    SceneObject* child = SceneObject::Create("Part");
    child->transform()->SetParent(obj->transform());
    Probe(child, "part");
    // References and not plain pointers, because only these can tell after the step that their
    // objects are gone.
    Ref<SceneObject> ref(obj), childRef(child);
    Ref<WorldProbe> probeRef(child->GetComponent<WorldProbe>());

    Destroy(obj);
    Destroy(obj); // twice is harmless
    EXPECT_TRUE(ref) << "pending objects still test present";
    EXPECT_TRUE(obj->IsPendingDestroy());
    EXPECT_EQ(ref->name, "Shape");
    SceneObject* copy = Instantiate(obj); // copy after destroy, in the same frame
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->childCount(), 1);
    // The pending mark is not copied along with the object, otherwise the copy would vanish in the
    // step below.
    EXPECT_FALSE(copy->IsPendingDestroy());

    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "the subtree goes with its root";
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(ref.Get(), nullptr);
    // One entry, although Destroy was called twice. The copy carries the same label but is still
    // alive, so it adds none.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "part:destroy"), 1);
    EXPECT_EQ(copy->transform()->Find("Part")->gameObject()->name, "Part") << "the copy survives";
    Destroy(ref.Get()); // destroying an unset reference is harmless
    Step();
}

TEST_F(WorldTest, DestroyedComponentGoesAtTheEndOfTheFrame) {
    World world;
    SceneObject* obj = SceneObject::Create("Line");
    WorldProbe* p = ProbeOnInactive(obj, "line");
    Step();
    journal.clear();
    Ref<WorldProbe> ref(p);
    Destroy(p);
    Destroy(obj); // destroy then remove a component of the same object, in either order
    // A component waiting for destruction is still found until the frame ends, just like an
    // object.
    EXPECT_EQ(obj->GetComponent<WorldProbe>(), p);
    Step();
    EXPECT_FALSE(ref);
    // Both the component and its object were marked, yet each hook runs only once.
    EXPECT_EQ(journal, (std::vector<std::string>{"line:disable", "line:destroy"}));
}

TEST_F(WorldTest, DestroyComponentLeavesTheObject) {
    World world;
    SceneObject* obj = SceneObject::Create("Line");
    WorldProbe* p = ProbeOnInactive(obj, "line");
    Ref<SceneObject> objRef(obj);
    Destroy(p);
    Destroy(obj->transform()); // refused with a log line
    Step();
    EXPECT_TRUE(objRef);
    EXPECT_EQ(obj->GetComponent<WorldProbe>(), nullptr);
    EXPECT_NE(obj->transform(), nullptr);
    // Destroyed before its first frame, so the component never reaches an update although its
    // object lives on.
    EXPECT_FALSE(Has("line:update"));
}

struct DelayCase {
    // Delays in seconds; a negative second delay means that there is no second call.
    float first, second;
    // The earliest delay divided by 0.25: delays of 2.0 and 1.0 give 1.0 / 0.25 = 4 frames. A
    // delay of 0 still lasts until the end of the first frame.
    int framesUntilGone; // at 0.25 s per frame
};

class WorldDelayedDestroy : public WorldTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(WorldDelayedDestroy, KeepsTheEarliestDueTime) {
    World world;
    SceneObject* obj = SceneObject::Create("Effect");
    Ref<SceneObject> ref(obj);
    Destroy(obj, GetParam().first);
    if (GetParam().second >= 0) Destroy(obj, GetParam().second);
    // Twelve frames reach past the longest delay, 2.0 s or 8 frames. With 4 frames expected, the
    // reference must hold after frames 1 to 3 and be unset from frame 4 on.
    for (int frame = 1; frame <= 12; ++frame) {
        Step();
        EXPECT_EQ(static_cast<bool>(ref), frame < GetParam().framesUntilGone) << "frame " << frame;
    }
}

// The cases cover a single call, a later time that must not extend the first, an earlier time that
// must replace it, an immediate call after a delayed one, and two equal delays.
INSTANTIATE_TEST_SUITE_P(Delays, WorldDelayedDestroy,
                         ::testing::Values(DelayCase{1.0f, -1, 4}, DelayCase{1.0f, 2.0f, 4},
                                           DelayCase{2.0f, 1.0f, 4}, DelayCase{2.0f, 0.0f, 1},
                                           DelayCase{0.5f, 0.5f, 2}),
                         [](const auto& info) {
                             const DelayCase& c = info.param;
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, so the delays go through CaseNames::Number, and the
                             // second is added only when there is one.
                             return "After" + CaseNames::Number(c.first) +
                                    (c.second < 0 ? std::string() : "Then" + CaseNames::Number(c.second));
                         });

TEST_F(WorldTest, InstantiateDeepCopiesAndRemapsInternalReferences) {
    World world;
    SceneObject* outside = SceneObject::Create("Outside");
    SceneObject* root = SceneObject::Create("Hub");
    root->transform()->SetPosition({1, 2, 0});
    SceneObject* child = SceneObject::Create("Content");
    child->transform()->SetParent(root->transform());
    SceneObject* hiddenChild = SceneObject::Create("Hidden");
    hiddenChild->transform()->SetParent(root->transform());
    hiddenChild->SetActive(false);
    WorldProbe* probe = Probe(root, "hub");
    auto* linker = root->AddComponent<WorldLinker>();
    linker->child = child;
    linker->sibling = probe;
    linker->external = outside;
    linker->self = linker;
    // One entry lies inside the copied subtree and one outside, so a single list shows both rules:
    // the first must be redirected and the second kept.
    linker->list = {child->transform(), outside->transform()};
    linker->value = 7;
    // A persistent call, bound to this component by reference and method name. Its target has to
    // be redirected in the copy like the other references.
    linker->onPing.calls.push_back({Ref<Component>(linker), {}, "Ping", {}});

    SceneObject* copy = Instantiate(root);
    ASSERT_NE(copy, root);
    auto* cl = copy->GetComponent<WorldLinker>();
    ASSERT_NE(cl, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 2);
    SceneObject* copyChild = copy->transform()->Find("Content")->gameObject();
    SceneObject* copyHidden = copy->transform()->Find("Hidden")->gameObject();
    EXPECT_NE(copyChild, child);
    EXPECT_EQ(cl->child.Get(), copyChild) << "a reference to a child points into the copy";
    EXPECT_EQ(cl->sibling.Get(), copy->GetComponent<WorldProbe>())
        << "a reference to a sibling component too";
    EXPECT_EQ(cl->self.Get(), cl);
    EXPECT_EQ(cl->external.Get(), outside) << "references outside the copied subtree are kept";
    ASSERT_EQ(cl->list.size(), 2u);
    EXPECT_EQ(cl->list[0].Get(), copyChild->transform());
    EXPECT_EQ(cl->list[1].Get(), outside->transform());
    EXPECT_EQ(cl->value, 7);
    EXPECT_EQ(copy->GetComponent<WorldProbe>()->label, "hub");
    EXPECT_FALSE(copyHidden->activeSelf()) << "own active flags are kept";
    EXPECT_TRUE(copyChild->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, 0}));
    // The original is untouched.
    EXPECT_EQ(linker->child.Get(), child);
    EXPECT_EQ(linker->sibling.Get(), probe);
    // A persistent call bound to its own component calls the copy's.
    journal.clear();
    // The original keeps 7, so "ping:8" proves that the copy's own component was called.
    cl->value = 8;
    cl->onPing.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"ping:8"}));
}

// A copy takes the calls bound as settings, not the listeners code added to the original: the
// copy's own code subscribes again, so one press runs each handler once.
TEST_F(WorldTest, CopiesTakeBoundCallsButNotListenersAddedInCode) {
    World world;
    SceneObject* original = SceneObject::Create("Button");
    auto* linker = original->AddComponent<WorldLinker>();
    linker->value = 1;
    linker->onPing.calls.push_back({Ref<Component>(linker), {}, "Ping", {}});
    original->AddComponent<WorldListener>();
    // The persistent call pushed above is not part of this count; only the listener added in code
    // is.
    ASSERT_EQ(linker->onPing.ListenerCount(), 1u);

    SceneObject* copy = Instantiate(original);
    auto* cl = copy->GetComponent<WorldLinker>();
    // A copy of a copy makes carried listeners pile up visibly: if copying took them along, the
    // counts would be 1, 2 and 3 and not 1 each.
    SceneObject* copyOfCopy = Instantiate(copy);
    auto* ccl = copyOfCopy->GetComponent<WorldLinker>();
    cl->value = 2;
    ccl->value = 3;
    for (WorldLinker* l : {linker, cl, ccl}) {
        EXPECT_EQ(l->onPing.GetPersistentEventCount(), 1);
        EXPECT_EQ(l->onPing.ListenerCount(), 1u) << l->gameObject()->name;
    }
    journal.clear();
    ccl->onPing.Invoke();
    // One entry from each kind of call, with the persistent call running before the listener added
    // in code.
    EXPECT_EQ(journal, (std::vector<std::string>{"ping:3", "heard:3"}));
    journal.clear();
    linker->onPing.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"ping:1", "heard:1"}));
}

// Copying an inactive object runs no hooks. The original stays inactive to the end, so the entries
// at the bottom all come from the copy.
TEST_F(WorldTest, CopyOfAnInactiveObjectStartsInactive) {
    World world;
    SceneObject* original = SceneObject::Create("Shape");
    original->SetActive(false);
    Probe(original, "shape");
    SceneObject* copy = Instantiate(original);
    EXPECT_FALSE(copy->activeSelf());
    Step();
    EXPECT_TRUE(journal.empty());
    copy->SetActive(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"shape:create", "shape:enable", "shape:start",
                                                 "shape:update", "shape:late"}));
}

TEST_F(WorldTest, InstantiateKeepsTheOriginalsWorldPlacementOrTakesTheGivenOne) {
    World world;
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    SceneObject* original = SceneObject::Create("Stamp");
    original->transform()->SetParent(parent->transform());
    original->transform()->SetLocalPosition({1, 2, 0});

    SceneObject* plain = Instantiate(original);
    EXPECT_EQ(plain->transform()->parent(), nullptr);
    // The copy has no parent, so the parent's offset goes into its position: 10 + 1 gives 11.
    EXPECT_EQ(plain->transform()->position(), (Vector3{11, 2, 0}));

    SceneObject* placed = Instantiate(original, Vector3{3, 4, 5}, Quaternion::identity());
    EXPECT_EQ(placed->transform()->position(), (Vector3{3, 4, 5}));

    // With a parent given, the local position is kept and not the world one, and the copy is added
    // after the original, which is child 0.
    SceneObject* under = Instantiate(original, parent->transform());
    EXPECT_EQ(under->transform()->parent(), parent->transform());
    EXPECT_EQ(under->transform()->localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(parent->transform()->GetChild(1), under->transform());
}

// ---- scenes --------------------------------------------------------------------------------

class WorldSceneTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir = PlatformTestDir("world_scenes_");
        std::filesystem::create_directories(dir / "scenes");
    }
    // The directory can go here because each world is local to its test body and has ended by now.
    void TearDown() override {
        WorldTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(dir / "scenes" / (name + ".json")) << json;
    }
    // With the assets root at the test directory, "scenes" in the tests means the folder that
    // Write fills.
    WorldDef Def() const {
        WorldDef d;
        d.defaultSubsystems = false;
        d.assetsRoot = dir.string();
        return d;
    }
    std::filesystem::path dir;
};

// The scene name prefixes both labels, so the journal tells which scene's camera or keeper
// received a hook. The keeper names its camera by the object id 1, which loading turns into a
// reference to the Camera on that object.
std::string SceneWithKeeper(const std::string& scene) {
    return R"({"objects": [
        {"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "WorldProbe", "label": ")" +
           scene + R"(-camera"}]},
        {"id": 2, "name": "DrawCanvas", "components": [{"type": "WorldKeeper", "label": ")" +
           scene +
           R"(-keeper", "worldCamera": 1}]}
    ]})";
}

TEST_F(WorldSceneTest, KeptSingletonSurvivesLoadsAndItsLaterCopyDestroysItself) {
    Write("A", SceneWithKeeper("A"));
    Write("B", SceneWithKeeper("B"));
    Write("Empty", R"({"objects": [{"name": "Nothing"}]})");
    World world(Def());
    world.RegisterScenesIn("scenes");
    ASSERT_TRUE(world.HasScene("A"));
    ASSERT_TRUE(world.LoadSceneNow("A"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    Step();
    Ref<WorldKeeper> kept = WorldKeeper::instance;
    ASSERT_TRUE(kept);
    // Held separately from the keeper, so the test can still see scene A's camera go after the
    // keeper has been given a new one.
    Ref<Camera> cameraA = kept->worldCamera;
    ASSERT_TRUE(cameraA);

    journal.clear();
    // Only requests the load, which happens inside the next Step; LoadSceneNow above loads before
    // it returns.
    SceneManager::LoadScene("B");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A") << "the load waits for the frame boundary";
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    EXPECT_FALSE(cameraA) << "the old scene's camera is gone";
    EXPECT_LT(IndexOf("A-camera:destroy"), IndexOf("B-camera:create"))
        << "old objects go before new ones come";
    EXPECT_FALSE(Has("A-keeper:destroy"));
    EXPECT_TRUE(Has("B-keeper:create"));
    EXPECT_FALSE(Has("B-keeper:start")) << "a self-destroying later duplicate never starts";
    EXPECT_TRUE(Has("B-camera:start")) << "the new scene starts in the frame of the load";
    EXPECT_EQ(WorldKeeper::instance, kept);
    // The old camera went first, so the kept keeper's reference read as unset when the duplicate's
    // creation hook ran, and the new camera was taken over.
    ASSERT_TRUE(kept->worldCamera) << "the duplicate handed over the new camera";
    EXPECT_EQ(kept->worldCamera->gameObject()->name, "Main Camera");
    Step();
    EXPECT_EQ(FindObjectsOfType<WorldKeeper>().size(), 1u);
    // The journal was cleared after scene A's first frame, so a count of 0 means that the keeper
    // did not start a second time.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A-keeper:start"), 0) << "the kept one started once";

    // This scene has no keeper, so nothing hands over another camera.
    SceneManager::LoadScene("Empty");
    Step();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->worldCamera) << "a camera destroyed with the old scene reads as unset";
}

TEST_F(WorldSceneTest, UnknownSceneNameIsRefusedWithALogLine) {
    World world(Def());
    // Created ahead of the refused loads, so that their error lines are collected.
    PlatformTestLog log;
    world.RegisterScene("Game", "scenes/Game.json");
    SceneManager::LoadScene("game"); // names are exact
    EXPECT_FALSE(world.LoadSceneNow("../Game"));
    Step();
    EXPECT_EQ(log.Matching(LogType::Error, {"'game'"}), 1);
    EXPECT_EQ(log.Matching(LogType::Error, {"'../Game'"}), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "");
}

// ---- lookups -------------------------------------------------------------------------------

TEST_F(WorldTest, LookupsSeeOnlyActiveObjectsInSceneOrder) {
    World world;
    SceneObject* a = SceneObject::Create("Group");
    a->tag = "Group";
    Probe(a, "a");
    SceneObject* hiddenParent = SceneObject::Create("HiddenParent");
    SceneObject* hiddenChild = SceneObject::Create("Group");
    hiddenChild->tag = "Group";
    // This child is active itself but sits under an inactive parent; lookups must go by the state
    // of the whole chain.
    hiddenChild->transform()->SetParent(hiddenParent->transform());
    Probe(hiddenChild, "hidden");
    hiddenParent->SetActive(false);
    SceneObject* b = SceneObject::Create("Other");
    SceneObject* bChild = SceneObject::Create("Group");
    bChild->tag = "Group";
    bChild->transform()->SetParent(b->transform());
    Probe(bChild, "b");
    SceneObject* off = SceneObject::Create("Off");
    off->SetActive(false);
    Probe(off, "off");

    auto all = FindObjectsOfType<WorldProbe>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->label, "a");
    EXPECT_EQ(all[1]->label, "b");
    EXPECT_EQ(FindObjectOfType<WorldProbe>()->label, "a");
    EXPECT_EQ(SceneObject::Find("Group"), a);
    EXPECT_EQ(SceneObject::Find("Off"), nullptr);
    EXPECT_EQ(SceneObject::Find("group"), nullptr) << "names are exact";
    // The tagged child of the hidden parent was created before bChild, yet it is missing from the
    // result.
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Group"), (std::vector<SceneObject*>{a, bChild}));

    // Child-by-name and get-component see inactive objects.
    EXPECT_EQ(hiddenParent->transform()->Find("Group"), hiddenChild->transform());
    EXPECT_NE(off->GetComponent<WorldProbe>(), nullptr);
    EXPECT_NE(hiddenChild->GetComponent<WorldProbe>(), nullptr);

    // Pending objects are still found until the end of the frame.
    Destroy(a);
    EXPECT_EQ(SceneObject::Find("Group"), a);
    Step();
    // With the first match gone, the search moves on to bChild and still passes over the hidden
    // child of the same name.
    EXPECT_EQ(SceneObject::Find("Group"), bChild);
}

TEST_F(WorldTest, TemplatesAreNeverFound) {
    World world;
    // The second argument makes the object a template: active or not, it gets no hooks and no
    // lookup returns it.
    SceneObject* tmpl = world.CreateObject("Template", true);
    tmpl->AddComponent<WorldProbe>();
    Step();
    EXPECT_EQ(SceneObject::Find("Template"), nullptr);
    EXPECT_EQ(FindObjectOfType<WorldProbe>(), nullptr);
    EXPECT_TRUE(journal.empty()) << "templates get no hooks";
    SceneObject* copy = Instantiate(tmpl);
    // The template has a probe too, so this also shows that the copy, an ordinary object, is the
    // only one found.
    EXPECT_EQ(FindObjectOfType<WorldProbe>(), copy->GetComponent<WorldProbe>());
    EXPECT_FALSE(copy->IsTemplate());
}

// The inner block ends the world while the journal is still there to read. Clearing it as the last
// statement means that the destroy entries can only come from the shutdown, and the object kept
// across loads must be among them.
TEST_F(WorldTest, WorldShutdownRunsDestroyHooksOfEveryObject) {
    {
        World world;
        SceneObject* kept = SceneObject::Create("Kept");
        Probe(kept, "kept");
        DontDestroyOnLoad(kept);
        Probe(SceneObject::Create("Plain"), "plain");
        Step();
        journal.clear();
    }
    EXPECT_TRUE(Has("kept:destroy"));
    EXPECT_TRUE(Has("plain:destroy"));
}

TEST_F(WorldTest, TimeAdvancesByTheFixedStepAndSmoothedDurationCanBePinned) {
    World world;
    world.Step(0.25f);
    // The second argument sets only the smoothed duration of this frame; time still advances by
    // the first, which gives 0.25 + 0.25 = 0.5.
    world.Step(0.25f, 0.125f);
    EXPECT_FLOAT_EQ(Time::time, 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.25f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime, 0.125f);
    EXPECT_EQ(Time::frameCount, 2);
    world.Step(0.25f);
    // The pinned 0.125 must leave no trace: all three real durations were 0.25, and so is the
    // smoothed one.
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime, 0.25f) << "an unpinned frame follows the real durations";
}

} // namespace
