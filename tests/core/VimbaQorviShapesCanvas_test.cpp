/*
 * Follows catalogue templates as they become live objects. The shapes canvas replaces the template
 * in each record with an inactive copy under its container, the singleton manager copies listed
 * templates whose names are not yet in use, and both canvas classes keep their first instance and
 * drop later ones. That state lives in statics, so tests that build their own world reset them
 * before adding core components. Objects are often filled in while inactive, because creation
 * hooks run as soon as a component is on an active object.
 */
#include "GameFixture.h"

#include <gtest/gtest.h>

using namespace CoreTest;

TEST(VimbaQorviShapesCanvas, RecordsHoldInactiveLiveCopiesUnderTheContainer) {
    GameFixture f;
    // The names follow the order of the catalogue records, since each index is used for both.
    const char* names[] = {"Bird", "Fish", "Star"};
    for (int i = 0; i < 3; ++i) {
        SceneObject* copy = f.Shape(i);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->IsTemplate());
        EXPECT_EQ(copy->name, names[i]);
        EXPECT_EQ(copy->transform()->parent(), f.shapesCanvas->shapesContainer.Get());
        EXPECT_FALSE(copy->activeSelf()) << names[i];
        auto* rect = dynamic_cast<Engine::RectTransform*>(copy->transform());
        ASSERT_NE(rect, nullptr);
        // Position and scale are relative to the container, so a copy sits exactly on it at its
        // natural size.
        EXPECT_EQ(rect->anchoredPosition3D(), Vector3::zero());
        EXPECT_EQ(copy->transform()->localScale(), Vector3::one());
    }
}

TEST(VimbaQorviShapesCanvas, FreeAreaCopyHasItsImageDisabled) {
    Engine::World world;
    ResetCoreStatics();
    auto* catalogue = SceneObject::Create("ShapesManager")->AddComponent<L::VimbaQorviShapesManager>();
    // The two templates differ only in name, so the name alone decides whose image is switched
    // off.
    for (const char* name : {"FreeArea", "Other"}) {
        SceneObject* t = world.CreateObject(name, true);
        t->AddComponent<Engine::RectTransform>();
        t->AddComponent<Engine::Image>();
        L::VimbaQorviShapesManager::VimbaQorviShape record;
        record.gamePrefab = t;
        catalogue->shapes.push_back(record);
    }
    SceneObject* canvas = SceneObject::Create("ShapesCanvas");
    // Kept inactive while it is built. On an active object AddComponent would run the creation
    // hook at once, before the container is assigned.
    canvas->SetActive(false);
    auto* shapesCanvas = canvas->AddComponent<L::VimbaQorviShapesCanvas>();
    shapesCanvas->shapesContainer = SceneObject::Create("Container")->transform();
    canvas->SetActive(true);
    // The record no longer refers to the template at this point: activating the canvas replaced it
    // with the live copy, and it is the copy whose image is checked.
    EXPECT_FALSE(catalogue->shapes[0].gamePrefab->GetComponent<Engine::Image>()->enabled);
    EXPECT_TRUE(catalogue->shapes[1].gamePrefab->GetComponent<Engine::Image>()->enabled);
    // Runs before the world goes out of scope, so the statics are cleared while its objects still
    // exist.
    ResetCoreStatics();
}

TEST(VimbaQorviShapesCanvas, MissingContainerLogsAndKeepsTemplates) {
    Engine::World world;
    ResetCoreStatics();
    LogCapture log;
    auto* catalogue = SceneObject::Create("ShapesManager")->AddComponent<L::VimbaQorviShapesManager>();
    SceneObject* t = world.CreateObject("Bird", true);
    catalogue->shapes.push_back({});
    catalogue->shapes[0].gamePrefab = t;
    // The object is active, so the hook runs inside this call with the container still unset,
    // which is the case under test.
    SceneObject::Create("ShapesCanvas")->AddComponent<L::VimbaQorviShapesCanvas>();
    EXPECT_TRUE(log.Has(Engine::LogType::Error, "Shapes Container is undefined"));
    // The record must still hold the original template, not a copy or null.
    EXPECT_EQ(catalogue->shapes[0].gamePrefab.Get(), t);
    ResetCoreStatics();
}

TEST(VimbaQorviShapesCanvas, EmptyCatalogueWarnsAndStillClearsTheContainer) {
    Engine::World world;
    ResetCoreStatics();
    LogCapture log;
    SceneObject::Create("ShapesManager")->AddComponent<L::VimbaQorviShapesManager>();
    SceneObject* container = SceneObject::Create("Container");
    // A leftover child that the canvas has to remove even though it has no shapes to put in its
    // place.
    SceneObject* old = SceneObject::Create("Old");
    old->transform()->SetParent(container->transform());
    SceneObject* canvas = SceneObject::Create("ShapesCanvas");
    canvas->SetActive(false);
    canvas->AddComponent<L::VimbaQorviShapesCanvas>()->shapesContainer = container->transform();
    canvas->SetActive(true);
    // Destruction takes effect at the end of a frame, so the child count is only meaningful after
    // a step.
    world.Step(kDt);
    EXPECT_TRUE(log.Has(Engine::LogType::Warning, "No Shapes Found in the list"));
    EXPECT_EQ(container->transform()->childCount(), 0);
    ResetCoreStatics();
}

TEST(VimbaQorviShapesCanvas, SecondInstantiateReplacesCopiesUnderTheSameNames) {
    GameFixture f;
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Engine::Ref<SceneObject> first = f.Shape(0);
    f.shapesCanvas->InstantiateShapes();
    SceneObject* second = f.Shape(0);
    // The record points to the new copy at once, before the old one is gone.
    EXPECT_NE(first.Get(), second);
    EXPECT_EQ(second->name, "Bird");
    // The step lets the old copies go. Before it, they could still be counted under the container
    // together with the three new ones.
    f.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(f.shapesCanvas->shapesContainer->childCount(), 3);
}

TEST(VimbaQorviShapesCanvas, LaterCanvasGivesCameraOnlyWhenMissingAndRefindsCounterOnlyWhenGone) {
    GameFixture f;
    f.Step();
    auto* kept = f.shapesCanvas->GetComponent<Engine::Canvas>();
    EXPECT_EQ(kept->worldCamera.Get(), f.camera); // the game scene's later copy gave it
    Engine::Text* heldText = L::VimbaQorviShapesCanvas::shapeOrder.Get();
    ASSERT_EQ(heldText, f.shapeOrder);

    // Another scene with another main camera and another counter text: nothing changes.
    auto* cam2 = SceneObject::Create("MainCamera2");
    cam2->tag = "MainCamera";
    cam2->AddComponent<Engine::Camera>()->depth = -1;
    SceneObject::Create("ShapeOrder")->AddComponent<Engine::Text>();
    Engine::Ref<SceneObject> later = SceneObject::Create("ShapesCanvas");
    // The hook of this duplicate runs here. The kept canvas still has a live camera and counter
    // text, so neither may be replaced by the ones just created.
    later->AddComponent<L::VimbaQorviShapesCanvas>();
    EXPECT_EQ(kept->worldCamera.Get(), f.camera);
    EXPECT_EQ(L::VimbaQorviShapesCanvas::shapeOrder.Get(), heldText);
    // The duplicate removes itself only at the end of the frame, while the kept instance must
    // remain.
    f.Step();
    EXPECT_FALSE(later);
    EXPECT_TRUE(L::VimbaQorviShapesCanvas::instance);
}

TEST(VimbaQorviDrawCanvas, FirstIsKeptLaterOnesGiveTheCameraAndGo) {
    GameFixture f;
    f.Step();
    L::VimbaQorviDrawCanvas* kept = L::VimbaQorviDrawCanvas::instance.Get();
    ASSERT_NE(kept, nullptr);
    auto* canvas = kept->GetComponent<Engine::Canvas>();
    // The first draw canvas has no camera of its own. It gets one when a later copy is created,
    // within that AddComponent call and without a step.
    EXPECT_FALSE(canvas->worldCamera);
    Engine::Ref<SceneObject> later = SceneObject::Create("DrawCanvas");
    later->AddComponent<L::VimbaQorviDrawCanvas>();
    EXPECT_EQ(canvas->worldCamera.Get(), f.camera);
    f.Step();
    EXPECT_FALSE(later);
    // Leaving the scene must not destroy the kept canvas or change which one is the instance.
    f.LeaveGameScene();
    EXPECT_EQ(L::VimbaQorviDrawCanvas::instance.Get(), kept);
}

TEST(VimbaQorviSingletonManager, CopiesOnlyTemplatesWhoseNameNoActiveObjectBears) {
    Engine::World world;
    ResetCoreStatics();
    SceneObject* a = world.CreateObject("AudioSources", true);
    SceneObject* b = world.CreateObject("Helpers", true);
    SceneObject::Create("AudioSources");              // active: no copy
    SceneObject::Create("Helpers")->SetActive(false); // inactive only: a copy
    SceneObject* managerObj = SceneObject::Create("Managers");
    // Inactive until the list is filled, because the manager makes its copies when it is
    // activated.
    managerObj->SetActive(false);
    managerObj->AddComponent<L::VimbaQorviSingletonManager>()->values = {a, b};
    managerObj->SetActive(true);
    int audio = 0, helpers = 0;
    // Inactive objects are not visited, so the count for Helpers comes from the new copy alone,
    // and the single AudioSources is the one that was there before.
    world.ForEachActive([&](SceneObject* o) {
        audio += o->name == "AudioSources";
        helpers += o->name == "Helpers";
    });
    EXPECT_EQ(audio, 1);
    EXPECT_EQ(helpers, 1);
    SceneObject* copy = SceneObject::Find("Helpers");
    ASSERT_NE(copy, nullptr);
    // The copy stands at the root of the scene, not under the manager that made it.
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3::zero());
}

TEST(VimbaQorviSingletonManager, CatalogueListedFirstIsThereForTheShapesCanvas) {
    Engine::World world;
    ResetCoreStatics();
    SceneObject* shape = world.CreateObject("Bird", true);
    shape->AddComponent<Engine::RectTransform>();
    SceneObject* cat = world.CreateObject("ShapesManager", true);
    cat->AddComponent<L::VimbaQorviShapesManager>()->shapes.push_back({});
    cat->GetComponent<L::VimbaQorviShapesManager>()->shapes[0].gamePrefab = shape;
    SceneObject* canvas = world.CreateObject("ShapesCanvas", true);
    auto* sc = canvas->AddComponent<L::VimbaQorviShapesCanvas>();
    SceneObject* container = world.CreateObject("Container", true);
    // The container is a child of the canvas template, so it is copied together with the canvas.
    container->transform()->SetParent(canvas->transform());
    sc->shapesContainer = container->transform();

    SceneObject* managerObj = SceneObject::Create("Managers");
    managerObj->SetActive(false);
    // The order matters: the canvas looks for the catalogue when it is created, so the catalogue
    // has to be copied first.
    managerObj->AddComponent<L::VimbaQorviSingletonManager>()->values = {cat, canvas};
    managerObj->SetActive(true);
    ASSERT_TRUE(L::VimbaQorviShapesManager::instance);
    SceneObject* live = L::VimbaQorviShapesManager::instance->shapes[0].gamePrefab.Get();
    ASSERT_NE(live, nullptr);
    // A record that differs from its template proves that the canvas found the catalogue and put
    // in its copy.
    EXPECT_NE(live, shape);
    EXPECT_EQ(live->name, "Bird");
    ResetCoreStatics();
}
