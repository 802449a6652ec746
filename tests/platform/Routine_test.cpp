// Routines and delayed calls: when they run, when they resume, and when they die.
#include "PlatformTestLog.h"

#include "CaseName.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Engine;

namespace {
// Checks on which frame, and where within it, coroutines, delayed calls and messages by name run.
// Test bodies start work on a RoutineHost and advance the current World with the fixture's Step;
// the host's steps append marks such as "begin@0" to this shared trace, and assertions then look
// for marks or compare the whole order. The trace is a global that outlives a single test, so the
// fixture empties it before the next one. Marks made between frames carry the number of the frame
// that ran last, so the order of Step, trace.clear and StartCoroutine in a test decides the
// numbers it expects.
std::vector<std::string> trace;

// Records the frame at each step, so a test can check on which frame a wait ended.
void Mark(const std::string& what) {
    trace.push_back(what + "@" + std::to_string(Time::frameCount));
}

// Lives as a local of a coroutine that loops forever, so its destructor can run only when the
// coroutine's frame is destroyed. The mark has no frame number, so tests look for the bare word.
struct ScopeMark {
    ~ScopeMark() { trace.push_back("unwound"); }
};
} // namespace

// The component under test. Its update and late marks bracket the point where waiting routines
// resume, and its coroutines cover one kind of wait or nesting apiece. They are member coroutines
// that read the host's fields as they run, not copies taken at the call.
class RoutineHost : public Component {
    ENGINE_COMPONENT(RoutineHost)
public:
    float seconds = 0;
    // Starts the wait from within frame 1's start pass instead of from the test body between
    // frames, so the wait's first frame is a running one.
    bool startInStart = false;

    void OnStart() override {
        if (startInStart) StartCoroutine(WaitSeconds());
    }
    void OnUpdate() override { Mark("update"); }
    void OnLateUpdate() override { Mark("late"); }

    Routine WaitSeconds() {
        Mark("begin");
        // Reads the field when the wait is reached, so a test must set it before starting the
        // routine.
        co_await WaitForSeconds{seconds};
        Mark("end");
    }
    Routine Frames() {
        Mark("begin");
        co_await NextFrame{};
        Mark("next");
        co_await NextFrame{};
        Mark("next");
    }
    Routine EndOfFrame() {
        Mark("begin");
        co_await WaitForEndOfFrame{};
        Mark("eof");
        // This wait begins after the late updates, so it resumes in the following frame's routine
        // pass, between that frame's update and late marks.
        co_await NextFrame{};
        Mark("next");
    }
    Routine EndOfFrameChain() {
        co_await WaitForEndOfFrame{};
        Mark("first-eof");
        StartCoroutine(EndOfFrame()); // its wait for the end of a frame begins at this frame's end
    }
    Routine Forever() {
        ScopeMark guard;
        for (;;) {
            Mark("tick");
            co_await NextFrame{};
        }
    }
    Routine Chain() {
        Mark("chain");
        // The zero wait moves the rest into the next frame's routine pass, so Frames is started
        // while routines are being resumed.
        co_await WaitForSeconds{0};
        StartCoroutine(Frames());
        Mark("chain-end");
    }
    Routine StopsItself() {
        Mark("begin");
        co_await NextFrame{};
        StopAllCoroutines();
        Mark("after-stop"); // still runs: stopping takes effect when the step returns
        co_await NextFrame{};
        Mark("never");
    }

    int calls = 0;
    std::string lastText;
    void Count() {
        ++calls;
        Mark("count");
    }
    void Text(std::string s) { lastText = s; }
};
// The names here are what the by-name calls can find. Plain methods and coroutines are registered
// separately, and the tests for unknown names rely on theirs being absent from this list.
ENGINE_REFLECT(RoutineHost, t) {
    t.Field("seconds", &RoutineHost::seconds);
    t.Method("Count", &RoutineHost::Count);
    t.Method("Text", &RoutineHost::Text);
    t.Routine("Frames", &RoutineHost::Frames);
    t.Routine("Forever", &RoutineHost::Forever);
}

namespace {

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { trace.clear(); }
    // The unnamed World parameter is not read; it makes a caller have a world before an object is
    // created.
    RoutineHost* Host(World&, const std::string& name = "Host") {
        SceneObject* obj = SceneObject::Create(name);
        return obj->AddComponent<RoutineHost>();
    }
    // A step of 0.25 is exact in binary, so sums of frames are exact too. Cases whose time runs
    // out right on a frame, such as a 0.5 s delay on frame 2, depend on that.
    static void Step(int frames = 1, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) World::Current().Step(dt);
    }
    static bool Has(const std::string& e) { return std::find(trace.begin(), trace.end(), e) != trace.end(); }
};

TEST_F(RoutineTest, RunsSynchronouslyUpToItsFirstWait) {
    World world;
    RoutineHost* h = Host(world);
    h->seconds = 1;
    h->StartCoroutine(h->WaitSeconds());
    // No Step has run, so the first part must have run inside StartCoroutine itself, still in
    // frame 0.
    EXPECT_EQ(trace, (std::vector<std::string>{"begin@0"}));
}

struct SecondsCase {
    float seconds;
    int endFrame; // 0.25 s per frame, started in frame 1's start pass
};

class RoutineSeconds : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(RoutineSeconds, ResumeOnTheFrameTheWaitRunsOutNeverTheFrameItBegan) {
    World world;
    SceneObject* obj = SceneObject::Create("Host");
    // Kept inactive until both fields are set, so OnStart cannot see their defaults.
    obj->SetActive(false);
    auto* h = obj->AddComponent<RoutineHost>();
    h->seconds = GetParam().seconds;
    h->startInStart = true;
    obj->SetActive(true);
    Step(8);
    std::string end = "end@" + std::to_string(GetParam().endFrame);
    ASSERT_TRUE(Has(end)) << "seconds " << GetParam().seconds;
    // Routines resume after the updates and before the late updates.
    auto at = std::find(trace.begin(), trace.end(), end);
    // Both neighbours exist: the begin mark and earlier updates come before the end mark, and the
    // late update of the same frame follows it.
    EXPECT_EQ(*(at - 1), "update@" + std::to_string(GetParam().endFrame));
    EXPECT_EQ(*(at + 1), "late@" + std::to_string(GetParam().endFrame));
}

// The wait begins in frame 1 at 0.25 s. A wait of 0.3 s is due at 0.55 s, which frame 2 (0.5 s)
// misses and frame 3 (0.75 s) reaches; 1 s is due at 1.25 s, exactly frame 5. Waits of 0 and 0.1 s
// still take until frame 2.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineSeconds,
                         ::testing::Values(SecondsCase{0, 2}, SecondsCase{0.1f, 2}, SecondsCase{0.25f, 2},
                                           SecondsCase{0.3f, 3}, SecondsCase{1.0f, 5}),
                         [](const auto& info) { return "Wait" + CaseNames::Number(info.param.seconds); });

TEST_F(RoutineTest, ZeroSecondWaitStartedInAnUpdateResumesOnTheNextFrame) {
    World world;
    RoutineHost* h = Host(world);
    Step();
    trace.clear();
    h->seconds = 0;
    h->StartCoroutine(h->WaitSeconds()); // frame 1 is over; now between frames
    Step();
    EXPECT_TRUE(Has("end@2"));
}

TEST_F(RoutineTest, NextFrameWaitsOneFrameEach) {
    World world;
    RoutineHost* h = Host(world);
    Step();
    trace.clear();
    h->StartCoroutine(h->Frames());
    Step(3);
    EXPECT_TRUE(Has("begin@1"));
    EXPECT_TRUE(Has("next@2"));
    EXPECT_TRUE(Has("next@3"));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheLateUpdatesOfTheSameFrame) {
    World world;
    RoutineHost* h = Host(world);
    Step();
    trace.clear();
    h->StartCoroutine(h->EndOfFrame());
    Step(2);
    // Compares the whole trace, so an extra mark or a changed order fails as well as a wrong
    // frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"begin@1", "update@2", "late@2", "eof@2", "update@3", "next@3",
                                               "late@3"}));
}

TEST_F(RoutineTest, EndOfFrameWaitBegunAtTheEndOfAFrameWaitsForTheNextFrame) {
    World world;
    RoutineHost* h = Host(world);
    Step();
    trace.clear();
    h->StartCoroutine(h->EndOfFrameChain());
    Step(2);
    EXPECT_TRUE(Has("first-eof@2"));
    EXPECT_TRUE(Has("begin@2"));
    // The inner routine begins at the end of frame 2. Resuming it in the same pass would give
    // eof@2, and a routine that keeps waiting for the frame's end could then hold that frame open.
    EXPECT_FALSE(Has("eof@2"));
    EXPECT_TRUE(Has("eof@3"));
}

TEST_F(RoutineTest, ARoutineStartedByARoutineWaitsItsOwnFrame) {
    World world;
    RoutineHost* h = Host(world);
    Step();
    trace.clear();
    h->StartCoroutine(h->Chain());
    Step(3);
    EXPECT_TRUE(Has("chain@1"));
    // The inner routine runs up to its first wait inside StartCoroutine, so it begins in frame 2,
    // before chain-end; its NextFrame then counts from frame 2 and resumes in frame 3.
    EXPECT_TRUE(Has("begin@2"));
    EXPECT_TRUE(Has("chain-end@2"));
    EXPECT_TRUE(Has("next@3"));
}

TEST_F(RoutineTest, DiesWithItsHost) {
    World world;
    RoutineHost* h = Host(world);
    h->StartCoroutine(h->Forever());
    Step(2);
    Destroy(h);
    Step(); // still ticks in the frame of the destroy
    // Counted after the frame of the destroy, so the later comparison sees only ticks made once
    // the host is gone.
    size_t ticks = std::count_if(trace.begin(), trace.end(), [](auto& e) { return e.starts_with("tick"); });
    Step(3);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& e) { return e.starts_with("tick"); }),
              static_cast<long>(ticks));
    EXPECT_TRUE(Has("unwound")) << "the routine's frame is destroyed, so its locals unwind";
}

TEST_F(RoutineTest, DiesWithItsHostsObject) {
    World world;
    RoutineHost* h = Host(world);
    h->StartCoroutine(h->Forever());
    Destroy(h->gameObject());
    Step(3);
    EXPECT_TRUE(Has("unwound"));
    // The two are tick@0, made inside StartCoroutine, and tick@1; the object goes at the end of
    // frame 1.
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& e) { return e.starts_with("tick"); }), 2)
        << "the start and the frame of the destroy";
}

TEST_F(RoutineTest, DiesWhenItsHostIsDeactivatedAndDoesNotComeBack) {
    World world;
    SceneObject* parent = SceneObject::Create("Dialog");
    RoutineHost* h = Host(world, "Child");
    h->transform()->SetParent(parent->transform());
    h->StartCoroutine(h->Forever());
    parent->SetActive(false); // deactivating an ancestor counts
    // Checked without a Step: the routine is destroyed within SetActive, not at the end of a
    // frame.
    EXPECT_TRUE(Has("unwound"));
    parent->SetActive(true);
    trace.clear();
    Step(2);
    EXPECT_FALSE(Has("tick@1"));
    EXPECT_FALSE(Has("tick@2"));
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    World world;
    PlatformTestLog log;
    RoutineHost* h = Host(world);
    h->gameObject()->SetActive(false);
    h->StartCoroutine(h->Forever());
    // Calling Forever creates the coroutine before StartCoroutine can refuse it. Dropping it may
    // or may not leave an unwound mark, and both are accepted; a tick is not.
    EXPECT_TRUE(trace.empty() || trace == std::vector<std::string>{"unwound"});
    EXPECT_EQ(log.Matching(LogType::Error, {"Host", "inactive"}), 1);
}

TEST_F(RoutineTest, StopAllCoroutinesEndsThemAfterTheCurrentStep) {
    World world;
    RoutineHost* h = Host(world);
    h->StartCoroutine(h->StopsItself());
    Step(3);
    EXPECT_TRUE(Has("after-stop@1"));
    // The second wait would have resumed in frame 2, which the three steps pass.
    EXPECT_FALSE(Has("never@2"));
}

TEST_F(RoutineTest, StartCoroutineByName) {
    World world;
    PlatformTestLog log;
    RoutineHost* h = Host(world);
    h->StartCoroutine(std::string("Frames"));
    EXPECT_TRUE(Has("begin@0"));
    Step();
    EXPECT_TRUE(Has("next@1"));
    h->StartCoroutine(std::string("NoSuchRoutine"));
    EXPECT_EQ(log.Matching(LogType::Error, {"NoSuchRoutine"}), 1);
}

// ---- delayed calls and messages ------------------------------------------------------------

struct InvokeCase {
    // Counted from time 0, as the call is made before the first frame.
    float delay;
    int frame; // at 0.25 s per frame, asked for before frame 1
};

class RoutineInvoke : public RoutineTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(RoutineInvoke, FiresOnceWhenDueOnGameTime) {
    World world;
    RoutineHost* h = Host(world);
    h->Invoke("Count", GetParam().delay);
    Step(8);
    EXPECT_EQ(h->calls, 1);
    EXPECT_TRUE(Has("count@" + std::to_string(GetParam().frame))) << "delay " << GetParam().delay;
}

// Unlike a wait begun inside frame 1, these count from 0, so 0.25 s is due in frame 1 itself. A
// delay of 0.6 s misses frame 2 (0.5 s) and fires in frame 3 (0.75 s).
INSTANTIATE_TEST_SUITE_P(Delays, RoutineInvoke,
                         ::testing::Values(InvokeCase{0, 1}, InvokeCase{0.25f, 1}, InvokeCase{0.5f, 2},
                                           InvokeCase{0.6f, 3}, InvokeCase{1.5f, 6}),
                         [](const auto& info) { return "Delay" + CaseNames::Number(info.param.delay); });

TEST_F(RoutineTest, InvokeDiesWithItsHostAndCanBeCancelled) {
    World world;
    RoutineHost* a = Host(world, "A");
    RoutineHost* b = Host(world, "B");
    a->Invoke("Count", 0.5f);
    b->Invoke("Count", 0.5f);
    // The object goes at the end of frame 1, before the call is due at 0.5 s in frame 2.
    Destroy(a->gameObject());
    b->CancelInvoke();
    Step(4);
    EXPECT_EQ(b->calls, 0);
    // Covers A, whose own counter can no longer be read once it is destroyed.
    EXPECT_FALSE(Has("count@2"));
}

TEST_F(RoutineTest, InvokeOfAnUnknownNameIsLogged) {
    World world;
    PlatformTestLog log;
    RoutineHost* h = Host(world);
    h->Invoke("LoadScene", 0.25f);
    // Two frames reach past the due time of 0.25 s, so the single error also shows that the failed
    // call is not repeated.
    Step(2);
    EXPECT_EQ(log.Matching(LogType::Error, {"RoutineHost", "LoadScene"}), 1);
}

TEST_F(RoutineTest, SendMessageReachesEveryReceiverAndNoReceiverIsNoError) {
    World world;
    PlatformTestLog log;
    RoutineHost* h = Host(world);
    // A second component of the same type on one object, so a message that stopped at the first
    // receiver would be caught.
    auto* second = h->gameObject()->AddComponent<RoutineHost>();
    h->gameObject()->SendMessage("Count");
    EXPECT_EQ(h->calls, 1);
    EXPECT_EQ(second->calls, 1);
    h->gameObject()->SendMessage("Text", std::string("hello"));
    EXPECT_EQ(h->lastText, "hello");
    h->gameObject()->SendMessage("NobodyListens");
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(RoutineTest, CallByNameChecksTheArgument) {
    World world;
    PlatformTestLog log;
    RoutineHost* h = Host(world);
    EXPECT_TRUE(World::CallByName(*h, "Count"));
    EXPECT_FALSE(World::CallByName(*h, "Missing"));
    // The result tells whether the name was found, not whether the method ran.
    EXPECT_TRUE(World::CallByName(*h, "Text", 5)); // found, but the argument does not fit: skipped and logged
    EXPECT_EQ(h->lastText, "");
    EXPECT_EQ(log.Matching(LogType::Error, {"Text", "argument"}), 1);
    EXPECT_TRUE(World::CallByName(*h, "Frames")) << "a routine is callable by name too";
    EXPECT_TRUE(Has("begin@0"));
}

// ---- scheduled work, for a loop that sleeps while nothing moves --------------------------------

struct ScheduleCase {
    const char* name;
    std::function<void(RoutineHost&)> schedule;
    // What is left after the 0.25 s frame that the test runs first: a call asked for at 2.25 s
    // leaves 2.
    float seconds;     // until the world's own work, after one frame
    std::string after; // in the trace once that time has passed and a frame ran; empty: nothing due
};

class RoutineSchedule : public RoutineTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(RoutineSchedule, NamesWhenTheWorldHasWorkAndIdleTimeBringsItDue) {
    World world;
    RoutineHost* h = Host(world);
    GetParam().schedule(*h);
    Step(1, 0.25f);
    float until = world.SecondsUntilScheduledWork();
    // Infinity needs its own branch, since the difference of two infinities is NaN and a nearness
    // check would fail on it.
    if (std::isinf(GetParam().seconds))
        EXPECT_TRUE(std::isinf(until)) << until;
    else
        EXPECT_NEAR(until, GetParam().seconds, 1e-4f);
    // Cases without a mark end here; the destroyed hosts have nothing left to record.
    if (GetParam().after.empty()) return;
    auto marks = [&] {
        return std::count_if(trace.begin(), trace.end(),
                             [&](const std::string& e) { return e.starts_with(GetParam().after + "@"); });
    };
    // Compared as a difference because a mark may already be there: the frame wait has made next@1
    // by now, and the last step adds next@2.
    auto before = marks();
    if (until > 0) {
        // With 2 s left, 1.8 s pass idle and the short step brings 1.801 s, still too early. The
        // other 0.2 s and a second short step reach 2.002 s, and that small surplus absorbs
        // rounding in the two fractions.
        world.PassIdleTime(until * 0.9f);
        Step(1, 0.001f);
        EXPECT_EQ(marks(), before) << "not due before its time";
        world.PassIdleTime(until * 0.1f);
    }
    Step(1, 0.001f);
    EXPECT_EQ(marks(), before + 1) << "due once the time passed";
}

const float kInfinite = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Work, RoutineSchedule,
    ::testing::Values(
        ScheduleCase{"nothing", [](RoutineHost&) {}, kInfinite, ""},
        ScheduleCase{"delayedCall", [](RoutineHost& h) { h.Invoke("Count", 2.25f); }, 2, "count"},
        ScheduleCase{"timedWait",
                     [](RoutineHost& h) {
                         h.seconds = 3;
                         h.StartCoroutine(h.WaitSeconds());
                     },
                     2.75f, "end"},
        ScheduleCase{"earliestOfTwo",
                     [](RoutineHost& h) {
                         h.seconds = 3;
                         h.StartCoroutine(h.WaitSeconds());
                         h.Invoke("Count", 1.25f);
                     },
                     1, "count"},
        ScheduleCase{"frameWait", [](RoutineHost& h) { h.StartCoroutine(h.Frames()); }, 0, "next"},
        ScheduleCase{"delayedDestruction", [](RoutineHost& h) { Destroy(h.gameObject(), 0.75f); }, 0.5f, ""},
        // The next frame draws the scene without it: that frame has work.
        ScheduleCase{"destroyedAtTheFrameEnd", [](RoutineHost& h) { Destroy(h.gameObject()); }, 0, ""}),
    CaseNames::ByField(&ScheduleCase::name));

} // namespace
