/*
 * Raises the network's event for a failed room creation with different values and checks the
 * single log line that the component writes. The fixture collects log lines and their types
 * through a handler for the length of each test. A separate test checks that the button command
 * and the text setting can be found by name.
 */
#include "extras/VimbaCreateRoom.h"

#include "platform/Debug.h"
#include "platform/Network.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// The first value is the code and the second the message. Either may be absent, and the line must
// still start with the prefix.
struct FailureCase {
    const char* name;
    std::vector<DynamicValue> codeAndMessage;
    std::string line;
};

class CreateRoomFailedTest : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override {
        // The echo setting is static and would carry over into other tests, so TearDown turns it
        // back on.
        Debug::echoToStderr = false;
        // The address of the token identifies the handler when it is removed. The handler captures
        // the fixture, so it must be gone before the fixture is destroyed.
        Debug::AddHandler(&token, [this](const std::string& m, const std::string&, LogType t) {
            lines.push_back(m);
            types.push_back(t);
        });
    }
    void TearDown() override {
        Debug::RemoveHandler(&token);
        Debug::echoToStderr = true;
    }
    World world;
    Object token;
    std::vector<std::string> lines;
    std::vector<LogType> types;
};

TEST_P(CreateRoomFailedTest, LogsTheMessageAfterThePrefix) {
    SceneObject::Create("Panel")->AddComponent<VimbaCreateRoom>();
    world.Step(0.1f);
    // The result of 1 matches the one component in the world.
    EXPECT_EQ(Network::RaiseCreateRoomFailed(GetParam().codeAndMessage), 1);
    // Comparing the whole list also fails on an extra line, including one written during the step
    // before the event.
    EXPECT_EQ(lines, std::vector<std::string>{GetParam().line});
    EXPECT_EQ(types, std::vector<LogType>{LogType::Log});
}

// Numbers print in short form, true prints as True, and a missing or absent message leaves just
// the prefix with its trailing space. Values after the second are ignored. The case names become
// test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Messages, CreateRoomFailedTest,
    ::testing::Values(FailureCase{"Number", {32766, 5}, "create room failed: 5"},
                      FailureCase{"Text",
                                  {32766, "A game with the name exists"},
                                  "create room failed: A game with the name exists"},
                      FailureCase{"Fraction", {1, 0.5}, "create room failed: 0.5"},
                      FailureCase{"Bool", {1, true}, "create room failed: True"},
                      FailureCase{"AbsentMessage", {32766, DynamicValue{}}, "create room failed: "},
                      FailureCase{"CodeOnly", {32766}, "create room failed: "},
                      FailureCase{"Empty", {}, "create room failed: "},
                      FailureCase{"ExtraValuesIgnored", {1, "m", "extra"}, "create room failed: m"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateRoomTest, TheButtonCommandAndTheTextSettingExist) {
    World world;
    auto* panel = SceneObject::Create("Panel")->AddComponent<VimbaCreateRoom>();
    // The command is looked up by its text, so renaming the method breaks the lookup without a
    // compile error.
    EXPECT_TRUE(World::CallByName(*panel, "OnClick_CreateRoom"));
    EXPECT_NE(VimbaCreateRoom::StaticType().FindField("_roomName"), nullptr);
}

} // namespace
