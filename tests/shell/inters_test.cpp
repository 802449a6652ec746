/*
 * Steps a world holding one inters component against a recording ad service, checking that
 * initialisation is requested once and that its callback can run before and after the object is
 * destroyed.
 */
#include "shell/inters.h"

#include "SceneFlowTestSupport.h"
#include "platform/World.h"

#include <gtest/gtest.h>

namespace {

TEST(Inters, InitialisesTheServiceOnceAtStartAndSurvivesALateAnswer) {
    SceneFlowTest::RecordingAds ads;
    Engine::AdService::Set(&ads);
    {
        Engine::World world;
        auto* o = Engine::SceneObject::Create("Ads");
        o->AddComponent<inters>();
        EXPECT_TRUE(ads.calls.empty()) << "initialised before the first frame, not at creation";
        world.Step(0.1f);
        // A second frame would add another entry if the request were repeated per step.
        world.Step(0.1f);
        EXPECT_EQ(ads.calls, std::vector<std::string>{"Initialize"});
        ASSERT_TRUE(ads.pendingInit);
        ads.pendingInit(); // an answer while the object lives
        Engine::Destroy(o);
        world.Step(0.1f);
        // Nothing is asserted afterwards; the check is that this call returns without crashing.
        ads.pendingInit(); // and one after it is gone
    }
    // Cleared after the inner scope has ended the world, while the local recorder still exists.
    Engine::AdService::Set(nullptr);
}

} // namespace
