/*
 * Checks that one catalogue at a time is the shared instance and that its records can be read from
 * scene text. The first one created takes the place and survives a scene load, and a later one
 * destroys itself without touching it. Once the kept one is gone, the next catalogue takes over.
 */
#include "GameFixture.h"

#include "platform/SceneFile.h"

#include <gtest/gtest.h>

using namespace CoreTest;

TEST(VimbaQorviShapesManager, ALaterCatalogueDestroysItselfAndLeavesTheFirstAlone) {
    GameFixture f;
    f.Step();
    // Marks the first catalogue, so that a reset or an overwrite by the second would show.
    f.catalogue->lastSelectedShape = 2;
    auto* before = f.Shape(1);
    SceneObject* second = SceneObject::Create("ShapesManager");
    Engine::Ref<L::VimbaQorviShapesManager> other = second->AddComponent<L::VimbaQorviShapesManager>();
    f.Step();
    EXPECT_EQ(L::VimbaQorviShapesManager::instance.Get(), f.catalogue);
    EXPECT_FALSE(other); // destroyed at the end of the frame
    EXPECT_EQ(f.catalogue->lastSelectedShape, 2);
    EXPECT_EQ(f.Shape(1), before);
}

TEST(VimbaQorviShapesManager, ACatalogueCreatedAfterTheKeptOneWasDestroyedTakesItsPlace) {
    GameFixture f;
    f.Step();
    Engine::Destroy(f.catalogue->gameObject());
    // Lets the destruction finish, so that the next catalogue finds no live instance and does not
    // give way to it.
    f.Step();
    ASSERT_FALSE(L::VimbaQorviShapesManager::instance);
    auto* next = SceneObject::Create("ShapesManager")->AddComponent<L::VimbaQorviShapesManager>();
    f.Step();
    EXPECT_EQ(L::VimbaQorviShapesManager::instance.Get(), next);
    EXPECT_TRUE(next->gameObject()->activeSelf());
}

TEST(VimbaQorviShapesManager, CatalogueSurvivesASceneLoad) {
    GameFixture f;
    f.Step();
    f.LeaveGameScene();
    EXPECT_TRUE(L::VimbaQorviShapesManager::instance);
    EXPECT_EQ(f.catalogue->shapes.size(), 3u);
}

TEST(VimbaQorviShapesManager, RecordsAreReadFromSceneData) {
    Engine::World world;
    ResetCoreStatics();
    const char* json = R"({ "objects": [
        { "id": 1, "name": "Bird" },
        { "id": 2, "name": "ShapesManager", "components": [
            { "type": "VimbaQorviShapesManager",
              "shapes": [ { "gamePrefab": 1 }, { "showContents": false, "gamePrefab": null } ] } ] }
    ] })";
    auto roots = Engine::SceneFile::LoadSceneText(world, json, "catalogue.json");
    // The creation hooks are run by hand for each root, and the catalogue becomes the shared
    // instance in them.
    for (auto* r : roots) world.RunCreateHooks(r);
    ASSERT_TRUE(L::VimbaQorviShapesManager::instance);
    auto& shapes = L::VimbaQorviShapesManager::instance->shapes;
    ASSERT_EQ(shapes.size(), 2u);
    // The first record leaves this setting out, so true is the default.
    EXPECT_TRUE(shapes[0].showContents);
    // The number in the scene text is an object id, resolved here to the first root.
    EXPECT_EQ(shapes[0].gamePrefab.Get(), roots[0]);
    EXPECT_FALSE(shapes[1].showContents);
    EXPECT_FALSE(shapes[1].gamePrefab); // an empty record
    ResetCoreStatics();
}
