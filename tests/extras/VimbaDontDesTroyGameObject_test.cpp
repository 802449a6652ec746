/*
 * Writes two small scene files, loads one, then the other, then the first again, and counts active
 * objects by name after each load. The same steps run for both scripts, since the type name is put
 * into the scene text as the test parameter.
 */
#include "extras/VimbaDontDesTroyGameObject.h"

#include "CaseName.h"
#include "platform/Debug.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Engine;

namespace {

// Both keep-alive scripts behave alike; each case names one by its type.
class KeepAliveTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Each script gets its own folder, so the cases do not overwrite one another's scene
        // files.
        root = std::filesystem::path(BRUSHWIX_BINARY_DIR) / "extras-keepalive" / GetParam();
        std::filesystem::create_directories(root);
        Write("Keep.json",
              std::string(R"({"objects": [{"id": 1, "name": "Keeper", "components": [{"type": ")") +
                  GetParam() + R"("}]}, {"id": 2, "name": "Plain"}]})");
        Write("Other.json", R"({"objects": [{"id": 1, "name": "Elsewhere"}]})");
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    int Count(World& world, const std::string& name) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        world.ForEachActive([&](SceneObject* o) { n += o->name == name; });
        return n;
    }
    std::filesystem::path root;
};

TEST_P(KeepAliveTest, ObjectSurvivesSceneLoadsAndALaterLoadAddsACopy) {
    WorldDef def;
    def.defaultSubsystems = false;
    def.assetsRoot = root.string();
    World world(def);
    world.RegisterScene("Keep", "Keep.json");
    world.RegisterScene("Other", "Other.json");
    ASSERT_TRUE(world.LoadSceneNow("Keep"));
    world.Step(0.1f);
    ASSERT_EQ(Count(world, "Keeper"), 1);

    ASSERT_TRUE(world.LoadSceneNow("Other"));
    world.Step(0.1f);
    EXPECT_EQ(Count(world, "Keeper"), 1);
    // The plain object from the same scene is gone, which shows that the load does clear objects
    // and that the script made the difference.
    EXPECT_EQ(Count(world, "Plain"), 0);
    EXPECT_EQ(Count(world, "Elsewhere"), 1);

    ASSERT_TRUE(world.LoadSceneNow("Keep"));
    world.Step(0.1f);
    // One keeper survived and the file brings another, since the script does not look for an
    // earlier copy.
    EXPECT_EQ(Count(world, "Keeper"), 2);
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeepAliveTest, ::testing::Values("VimbaDontDesTroyGameObject", "VimbaDDOL"),
                         [](const auto& info) { return CaseNames::Verbatim(info.param); });

} // namespace
