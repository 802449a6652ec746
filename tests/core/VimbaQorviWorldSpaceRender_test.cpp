/*
 * Checks a component that switches the canvas on its own object to world space and leaves the
 * authored layout as it was. Each case writes scene text with another render mode, loads it into a
 * new world, runs the creation hooks and steps two frames before comparing. An object without a
 * canvas must come through unchanged.
 */
#include "core/VimbaQorviWorldSpaceRender.h"

#include "platform/Rendering.h"
#include "platform/SceneFile.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using SVimba::Zorrin::Logic::VimbaQorviWorldSpaceRender;

namespace {

// The mode is held as an integer because the scene text stores the number of the enum value.
struct CanvasCase {
    const char* name;
    int renderMode;
};

// Puts the mode into otherwise fixed scene text. The size, offset and scale are the ones the test
// expects afterwards, so a change here needs the same change there.
std::string CanvasScene(int renderMode) {
    return R"({"objects": [{"id": 1, "name": "Canvas",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [800, 600],
                 "anchoredPosition": [10, 20], "z": 0, "scale": [0.01, 0.01, 0.01]},
        "components": [{"type": "Canvas", "renderMode": )" +
           std::to_string(renderMode) +
           R"(}, {"type": "CanvasScaler"}, {"type": "VimbaQorviWorldSpaceRender"}]}]})";
}

} // namespace

TEST(VimbaQorviWorldSpaceRender, SwitchesToWorldSpaceKeepingTheLayout) {
    const CanvasCase cases[] = {
        {"screen-space overlay", static_cast<int>(RenderMode::ScreenSpaceOverlay)},
        {"screen-space camera", static_cast<int>(RenderMode::ScreenSpaceCamera)},
        {"already world space", static_cast<int>(RenderMode::WorldSpace)},
    };
    for (const CanvasCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that the search by name cannot find the canvas of an
        // earlier one.
        World world;
        for (SceneObject* root : SceneFile::LoadSceneText(world, CanvasScene(c.renderMode), "canvas.json"))
            world.RunCreateHooks(root);
        // Two frames, so that a change made after the first update would be seen too.
        world.Step(1 / 60.f);
        world.Step(1 / 60.f);
        SceneObject* canvasObject = world.FindByName("Canvas");
        ASSERT_NE(canvasObject, nullptr);
        EXPECT_EQ(canvasObject->GetComponent<Canvas>()->renderMode, RenderMode::WorldSpace);
        auto* rect = dynamic_cast<RectTransform*>(canvasObject->transform());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->anchoredPosition3D(), (Vector3{10, 20, 0}));
        EXPECT_EQ(rect->sizeDelta, (Vector2{800, 600}));
        EXPECT_EQ(rect->anchorMin, (Vector2{0, 0}));
        EXPECT_EQ(rect->anchorMax, (Vector2{1, 1}));
        EXPECT_EQ(rect->pivot, (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(rect->localScale(), (Vector3{0.01f, 0.01f, 0.01f}));
    }
}

TEST(VimbaQorviWorldSpaceRender, WithoutACanvasNothingChanges) {
    World world;
    SceneObject* o = SceneObject::Create("NoCanvas");
    // A scale other than one, so that a reset of the transform would show.
    o->transform()->SetLocalScale({2, 2, 2});
    o->AddComponent<VimbaQorviWorldSpaceRender>();
    world.Step(0.1f);
    EXPECT_EQ(o->transform()->localScale(), (Vector3{2, 2, 2}));
}
