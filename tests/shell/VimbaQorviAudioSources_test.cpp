/*
 * Checks that the first VimbaQorviAudioSources to appear stays the single instance across scene
 * loads, while copies brought in by later scenes are removed. It also checks that once the
 * instance is destroyed, a new one can take its place. Both tests step the world so that component
 * hooks and pending destruction run before anything is compared.
 */
#include "shell/VimbaQorviAudioSources.h"

#include "SceneFlowTestSupport.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/World.h"

#include <gtest/gtest.h>

namespace {

using SVimba::Zorrin::Logic::VimbaQorviAudioSources;

class AudioSourcesTest : public ::testing::Test {
protected:
    // The instance is static and outlives a test's world, so it is cleared at both ends to keep
    // one test's reference out of the next.
    void SetUp() override { VimbaQorviAudioSources::audioSourcesInstance = {}; }
    void TearDown() override { VimbaQorviAudioSources::audioSourcesInstance = {}; }
};

constexpr const char* kScene = R"({"objects": [{"id": 1, "name": "AudioSources", "components": [
    {"type": "VimbaQorviAudioSources", "id": 2}, {"type": "AudioSource", "id": 3, "playOnAwake": false}]}]})";

TEST_F(AudioSourcesTest, FirstInstanceSurvivesSceneLoadsAndLaterCopiesAreDestroyed) {
    SceneFlowTest::AssetsDir dir("shellA-audio");
    Engine::World world(Engine::WorldDef{.assetsRoot = dir.Root()});
    world.RegisterScene("A", dir.Scene("A", kScene));
    // Both names hold the same content, so loading either one brings in a new copy to compete with
    // the kept one.
    world.RegisterScene("B", dir.Scene("B", kScene));
    ASSERT_TRUE(world.LoadSceneNow("A"));
    world.Step(0.1f);
    auto first = Engine::FindObjectsOfType<VimbaQorviAudioSources>();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(VimbaQorviAudioSources::audioSourcesInstance.Get(), first[0]);
    Engine::Ref<Engine::SceneObject> kept(first[0]->gameObject());

    for (const char* scene : {"B", "A"}) {
        SCOPED_TRACE(scene);
        Engine::SceneManager::LoadScene(scene);
        world.Step(0.1f);
        auto now = Engine::FindObjectsOfType<VimbaQorviAudioSources>();
        ASSERT_EQ(now.size(), 1u);
        // The count alone would also pass if the new copy had replaced the old one, so identity is
        // checked too.
        EXPECT_EQ(now[0]->gameObject(), kept.Get());
        EXPECT_NE(kept->GetComponent<Engine::AudioSource>(), nullptr) << "its sound players stay";
    }
}

TEST_F(AudioSourcesTest, ADestroyedInstanceCountsAsUnset) {
    Engine::World world;
    auto* a = Engine::SceneObject::Create("First");
    a->AddComponent<VimbaQorviAudioSources>();
    Engine::Destroy(a);
    // Lets the destruction take effect before the second component appears; nothing clears the
    // static reference by hand.
    world.Step(0.1f);
    auto* b = Engine::SceneObject::Create("Second");
    auto* c = b->AddComponent<VimbaQorviAudioSources>();
    world.Step(0.1f);
    EXPECT_EQ(VimbaQorviAudioSources::audioSourcesInstance.Get(), c);
    EXPECT_FALSE(b->IsPendingDestroy());
}

} // namespace
