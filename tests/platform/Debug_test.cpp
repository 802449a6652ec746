// The log: levels, handlers with owners, and handlers that never outlive their owner.
#include "PlatformTestLog.h"

#include "platform/Reflect.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

// Registers itself as the owner of a log handler when it is created. What the handler records is
// static, so tests can still read it after the component and its world are gone.
class DebugWindow : public Component {
    ENGINE_COMPONENT(DebugWindow)
public:
    static inline int received = 0;
    static inline std::vector<std::string> lines;
    void OnCreate() override {
        // Here this serves only as the owner key; the lambda captures nothing and writes to the
        // statics.
        Debug::AddHandler(this, [](const std::string& m, const std::string&, LogType t) {
            ++received;
            lines.push_back(std::to_string(static_cast<int>(t)) + ":" + m);
        });
    }
};
ENGINE_REFLECT(DebugWindow, t) {}

namespace {

class DebugTest : public ::testing::Test {
protected:
    // The statics outlive each test, so counts from one would leak into the next without this
    // reset.
    void SetUp() override {
        DebugWindow::received = 0;
        DebugWindow::lines.clear();
    }
};

TEST_F(DebugTest, HandlersReceiveEveryLineWithItsType) {
    PlatformTestLog log;
    Debug::Log("info line");
    Debug::LogWarning("No groups found");
    Debug::LogError("Shapes Container is undefined");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], (std::pair{LogType::Log, std::string("info line")}));
    EXPECT_EQ(log.lines[1], (std::pair{LogType::Warning, std::string("No groups found")}));
    EXPECT_EQ(log.lines[2], (std::pair{LogType::Error, std::string("Shapes Container is undefined")}));
}

TEST_F(DebugTest, HandlerIsRemovedWhenItsOwnerIsDestroyed) {
    World world;
    SceneObject* obj = SceneObject::Create("Log Window");
    obj->AddComponent<DebugWindow>();
    Debug::Log("one");
    EXPECT_EQ(DebugWindow::received, 1);
    Destroy(obj);
    // Destroy is deferred, so this line still raises the count to 2. The step ends the frame and
    // removes the handler, and "three" leaves the count at 2.
    Debug::Log("two"); // still there until the end of the frame
    EXPECT_EQ(DebugWindow::received, 2);
    world.Step(0.1f);
    Debug::Log("three");
    EXPECT_EQ(DebugWindow::received, 2);
}

TEST_F(DebugTest, SecondRegistrationOfAnOwnerReplacesTheFirst) {
    World world;
    SceneObject* obj = SceneObject::Create("Log Window");
    auto* w = obj->AddComponent<DebugWindow>();
    // AddComponent has already run OnCreate once. Registering again under the same owner must not
    // add a second handler, or one line would count 2.
    w->OnCreate(); // registers again
    Debug::Log("once");
    EXPECT_EQ(DebugWindow::received, 1);
}

TEST_F(DebugTest, HandlerOutlivingItsWorldIsNeverCalled) {
    {
        World world;
        // The temporary scope ends the world before anything is logged, so a count above 0 could
        // only come from a handler that survived it.
        SceneObject::Create("Log Window")->AddComponent<DebugWindow>();
    }
    Debug::LogError("after the world");
    EXPECT_EQ(DebugWindow::received, 0);
}

TEST_F(DebugTest, HandlerThatLogsDoesNotRecurse) {
    Object owner;
    int calls = 0;
    // The handler holds calls by reference, so it has to be removed before the test returns. Its
    // own Log call would enter it again without end if handlers were run for lines logged from
    // inside a handler; the count of 1 shows they are not.
    Debug::AddHandler(&owner, [&](const std::string& m, const std::string&, LogType) {
        ++calls;
        Debug::Log("echo of " + m);
    });
    Debug::Log("first");
    EXPECT_EQ(calls, 1);
    Debug::RemoveHandler(&owner);
    Debug::Log("second");
    EXPECT_EQ(calls, 1);
}

} // namespace
