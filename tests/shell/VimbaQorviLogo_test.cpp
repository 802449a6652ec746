#include "shell/VimbaQorviLogo.h"

#include "CaseName.h"
#include "SceneFlowTestSupport.h"
#include "platform/Application.h"
#include "platform/Time.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using SceneFlowTest::AssetsDir;

struct Case {
    const char* logoSettings;
    float loadsAfter; // seconds; < 0: stays in the logo scene
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "settings{" << c.logoSettings << "}";
}

class LogoTest : public ::testing::TestWithParam<Case> {};

TEST_P(LogoTest, LoadsTheNextSceneAfterItsDelay) {
    AssetsDir dir("shellA-logo");
    std::string logo = dir.Scene("Logo", std::string(R"({"objects": [{"id": 1, "name": "Logo",
        "components": [{"type": "VimbaQorviLogo", "id": 2)") +
                                             GetParam().logoSettings + "}]}]}");
    std::string next = dir.Scene("Next", R"({"objects": [{"id": 1, "name": "Marker"}]})");
    Engine::World world(Engine::WorldDef{.assetsRoot = dir.Root()});
    world.RegisterScene("Logo", logo);
    world.RegisterScene("Next", next);
    ASSERT_TRUE(world.LoadSceneNow("Logo"));

    const float dt = 0.125f;
    float loadedAt = -1;
    for (int i = 0; i < 80 && loadedAt < 0; ++i) {
        world.Step(dt);
        if (Engine::SceneManager::GetActiveScene().name == "Next") loadedAt = Engine::Time::time;
    }
    if (GetParam().loadsAfter < 0) {
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().name, "Logo");
    } else {
        ASSERT_GE(loadedAt, 0);
        EXPECT_NEAR(loadedAt, GetParam().loadsAfter, 2 * dt + 1e-4f);
        EXPECT_NE(Engine::SceneObject::Find("Marker"), nullptr);
        EXPECT_EQ(Engine::SceneObject::Find("Logo"), nullptr) << "the load replaces the logo scene";
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, LogoTest,
                         ::testing::Values(Case{R"(, "nextSceneName": "Next")", 5.0f},
                                           Case{R"(, "nextSceneName": "Next", "sleepTime": 2)", 2.0f},
                                           Case{R"(, "nextSceneName": "Next", "sleepTime": 0)", 0.0f},
                                           Case{R"(, "nextSceneName": "")", -1}, Case{"", -1}),
                         CaseNames::ByField(&Case::logoSettings));

} // namespace
