/*
 * Drives VimbaAdPokkt through its VimbaAdNetwork base and checks that both availability queries
 * answer true while the other calls leave its observed state alone. A second test pins the banner
 * status numbers and loads the component's fields from scene text. Members that are not read
 * directly go through VimbaAdPokktTestAccess.
 */
#include "shell/VimbaAdPokkt.h"

#include "platform/SceneFile.h"
#include "platform/World.h"

#include <gtest/gtest.h>

// Must stay outside the unnamed namespace: declared inside it, this would be a different type from
// the global VimbaAdPokktTestAccess.
struct VimbaAdPokktTestAccess {
    static std::int32_t LoadFailedCount(const VimbaAdPokkt& p) { return p.loadFailedCount; }
    static bool ListenerAttached(const VimbaAdPokkt& p) { return p._listenerAttached; }
    static void FailedVideo(VimbaAdPokkt& p) { p.FailedVideo(); }
};

namespace {

using Access = VimbaAdPokktTestAccess;

TEST(VimbaAdPokkt, IsInertWhateverIsCalled) {
    Engine::World world;
    auto* o = Engine::SceneObject::Create("Pokkt");
    auto* p = o->AddComponent<VimbaAdPokkt>();
    VimbaAdNetwork* network = p;
    EXPECT_TRUE(network->isAdVideoAvailable());
    EXPECT_TRUE(network->isInterstitialVideoAvailable());
    EXPECT_EQ(p->screenName, "Default");
    EXPECT_EQ(p->bannerStatus, VimbaAdNetwork::BANNER_STATUS::LOADING);
    EXPECT_EQ(Access::LoadFailedCount(*p), 0);

    network->hideBanner();
    network->init();
    network->showInterstitialVideo();
    network->cacheAdVideo();
    network->showBanner();
    network->loadBanner();
    network->showAdVideo();
    network->cacheInterstitialVideo();
    // A frame runs before the comparison, so work put off until an update would show up too.
    world.Step(0.1f);
    EXPECT_EQ(p->bannerStatus, VimbaAdNetwork::BANNER_STATUS::LOADING);
    EXPECT_EQ(p->screenName, "Default");
    EXPECT_TRUE(p->androidPokktAppId.empty());
    EXPECT_FALSE(Access::ListenerAttached(*p));
    EXPECT_EQ(Access::LoadFailedCount(*p), 0);

    // Two direct calls take the counter from 0 to 2, which shows that the zero above is not just a
    // counter that never moves.
    Access::FailedVideo(*p);
    Access::FailedVideo(*p);
    EXPECT_EQ(Access::LoadFailedCount(*p), 2);
}

TEST(VimbaAdPokkt, BannerStatusValuesAndSceneSettings) {
    using S = VimbaAdNetwork::BANNER_STATUS;
    // Scene data stores the status as a plain number, so renumbering changes what saved scenes
    // mean: the 3 loaded below has to arrive as HIDE.
    EXPECT_EQ(
        (std::vector<int>{int(S::LOADING), int(S::LOADED), int(S::SHOWED), int(S::HIDE), int(S::FAILED)}),
        (std::vector<int>{0, 1, 2, 3, 4}));
    Engine::World world;
    auto roots =
        Engine::SceneFile::LoadSceneText(world, R"({"objects": [{"id": 1, "name": "Ads", "components": [
        {"type": "VimbaAdPokkt", "id": 2, "bannerStatus": 3, "androidPokktAppId": "app",
         "androidPokktSecurityKey": "key", "screenName": "Album"}]}]})",
                                         "pokkt.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* p = roots[0]->GetComponent<VimbaAdPokkt>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->bannerStatus, S::HIDE);
    EXPECT_EQ(p->androidPokktAppId, "app");
    EXPECT_EQ(p->androidPokktSecurityKey, "key");
    EXPECT_EQ(p->screenName, "Album");
}

} // namespace
