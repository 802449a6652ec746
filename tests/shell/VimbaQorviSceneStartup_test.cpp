#include "shell/VimbaQorviSceneStartup.h"

#include "SceneFlowTestSupport.h"
#include "platform/Application.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SceneFlowTest::AssetsDir;
using SceneFlowTest::RecordingAds;
using Calls = std::vector<std::string>;

class SceneStartupTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::AdService::Set(&ads); }
    void TearDown() override { Engine::AdService::Set(nullptr); }
    RecordingAds ads;
};

constexpr const char* kStartupScene = R"({"objects": [{"id": 1, "name": "Startup",
    "components": [{"type": "VimbaQorviSceneStartup", "id": 2}]}]})";

TEST_F(SceneStartupTest, FromTheLogoThroughAlbumAndGameTheBannerFollowsTheScenes) {
    AssetsDir dir("shellA-flow");
    std::string logo = dir.Scene("Logo", R"({"objects": [{"id": 1, "name": "Logo", "components": [
        {"type": "VimbaQorviLogo", "id": 2, "nextSceneName": "Album"},
        {"type": "VimbaQorviSceneStartup", "id": 3}]}]})");
    Engine::World world(Engine::WorldDef{.assetsRoot = dir.Root()});
    world.RegisterScene("Logo", logo);
    world.RegisterScene("Album", dir.Scene("Album", kStartupScene));
    world.RegisterScene("Game", dir.Scene("Game", kStartupScene));
    ASSERT_TRUE(world.LoadSceneNow("Logo"));

    for (int i = 0; i < 38; ++i) world.Step(0.125f); // 4.75 s
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name, "Logo");
    EXPECT_EQ(ads.calls, Calls{}) << "the logo scene is neither album nor game";
    for (int i = 0; i < 4; ++i) world.Step(0.125f);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene().name, "Album");
    EXPECT_EQ(ads.calls, Calls{"ShowBanner(Top,Standard)"});

    Engine::SceneManager::LoadScene("Game");
    world.Step(0.125f);
    Engine::SceneManager::LoadScene("Album");
    world.Step(0.125f);
    EXPECT_EQ(ads.calls, (Calls{"ShowBanner(Top,Standard)", "HideBanner", "ShowBanner(Top,Standard)"}));
}

TEST_F(SceneStartupTest, OnlyTheExactSceneNamesCount) {
    AssetsDir dir("shellA-names");
    Engine::World world(Engine::WorldDef{.assetsRoot = dir.Root()});
    for (const char* name : {"album", "GAME", "Album ", "Menu"}) {
        SCOPED_TRACE(name);
        world.RegisterScene(name, dir.Scene(name, kStartupScene));
        ASSERT_TRUE(world.LoadSceneNow(name));
        world.Step(0.1f);
        EXPECT_EQ(ads.calls, Calls{});
    }
}

TEST_F(SceneStartupTest, ShowAdCanBeCalledAgain) {
    AssetsDir dir("shellA-again");
    Engine::World world(Engine::WorldDef{.assetsRoot = dir.Root()});
    world.RegisterScene("Album", dir.Scene("Album", kStartupScene));
    ASSERT_TRUE(world.LoadSceneNow("Album"));
    world.Step(0.1f);
    Engine::SceneObject::Find("Startup")
        ->GetComponent<SVimba::Zorrin::Logic::VimbaQorviSceneStartup>()
        ->ShowAd();
    EXPECT_EQ(ads.calls, (Calls{"ShowBanner(Top,Standard)", "ShowBanner(Top,Standard)"}));
}

} // namespace
