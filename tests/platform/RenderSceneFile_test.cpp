// A scene file with a sprite, a stroke and a grid of buttons, drawn headless: everything shows,
// and a press reaches the button under it.
#include "PlatformTestLog.h"
#include "RenderTestScenes.h"
#include "UiTestHelpers.h"
#include "platform/SceneFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace RenderTest;

namespace {

// Loads a scene from JSON text into a headless 160 x 120 world, steps it once and checks the
// captured pixels, then clicks and checks which buttons answered. The positions tested follow from
// the scene's own numbers: an orthographic size of 6 spreads 12 units over 120 pixels, so one unit
// is 10 pixels and the world's origin lies at pixel (80, 60). Changing the camera, the target's
// size or a rect in the text means working the sampled points out again.
const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
    "components": [ { "type": "Camera", "orthographicSize": 6, "backgroundColor": "#808080" } ] },
  { "id": 2, "name": "Picture", "transform": { "position": [-5, 3, 0] },
    "components": [ { "type": "SpriteRenderer", "sortingOrder": 0,
                      "sprite": { "path": "art/ui/home.svg", "pixelsPerUnit": 10, "size": [40, 40] } } ] },
  { "id": 3, "name": "QorviLine",
    "components": [ { "type": "LineRenderer", "sortingOrder": 1, "startWidth": 1, "endWidth": 1,
                      "numCapVertices": 4, "positions": [[-6, -4, 0], [6, -4, 0]] } ] },
  { "id": 4, "name": "Canvas", "rect": {}, "components": [ { "type": "Canvas" } ],
    "children": [
      { "id": 5, "name": "Grid", "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [120, 40],
                                           "anchoredPosition": [20, 10] },
        "components": [ { "type": "GridLayout", "cellSize": [30, 30], "spacing": [10, 0],
                          "constraint": 1, "constraintCount": 3 } ],
        "children": [
          { "id": 6, "name": "Button0", "rect": {}, "components": [ { "type": "Image", "color": "#ff0000" }, { "type": "Button" } ] },
          { "id": 7, "name": "Button1", "rect": {}, "components": [ { "type": "Image", "color": "#00ff00" }, { "type": "Button" } ] },
          { "id": 8, "name": "Button2", "rect": {}, "components": [ { "type": "Image", "color": "#0000ff" }, { "type": "Button" } ] }
        ] }
    ] }
] })";

TEST(RenderSceneFile, SpritesStrokesAndButtonsShowAndTakePresses) {
    Input::Reset();
    World world;
    ASSERT_TRUE(Sdl::CreateHeadless(world, 160, 120));
    PlatformTestLog log;
    // The whole text is loaded before the first create hook runs, and the error count is read
    // after the last, so it covers both stages.
    for (SceneObject* root : SceneFile::LoadSceneText(world, kScene, "test.json")) world.RunCreateHooks(root);
    EXPECT_EQ(log.Errors(), 0);
    std::vector<std::string> clicked;
    for (const char* name : {"Button0", "Button1", "Button2"})
        world.FindByName(name)->GetComponent<Button>()->onClick.AddListener(
            [&clicked, name] { clicked.push_back(name); });
    // One step comes before the capture and the clicks, so both see a world that has run a frame.
    world.Step(1.f / 60);
    Picture p = Capture();

    // The picture, 4 x 4 units around (-5, 3): pixels unlike the grey background there.
    auto isBackground = [](Color c) { return std::abs(c.r - 0.5f) < 0.02f && std::abs(c.g - 0.5f) < 0.02f; };
    // At 10 pixels a unit the sprite's centre (-5, 3) lands on (30, 30), and its 40 pixels a side
    // span 10 to 50.
    int drawn = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x) drawn += !isBackground(p.At(x, y));
    EXPECT_GT(drawn, 40);
    EXPECT_TRUE(isBackground(p.At(75, 20)));
    // The white stroke along y = -4 with its round ends.
    EXPECT_GT(p.At(80, 100).r, 0.95f);
    // The line ends at x = -6, pixel 20; a cap of half the width reaches 5 pixels further, to 15.
    // So 16 is white only with the cap, and 8 lies beyond it.
    EXPECT_GT(p.At(16, 100).r, 0.95f);
    EXPECT_TRUE(isBackground(p.At(8, 100)));
    // Grid cells: 30 x 30, from x = 80 + 20 - 60 = 40, at y = 60 + 10 (centre) in screen space.
    Color c0 = p.At(55, 120 - 70), c2 = p.At(135, 120 - 70);
    EXPECT_GT(c0.r, 0.9f);
    EXPECT_LT(c0.b, 0.1f);
    EXPECT_GT(c2.b, 0.9f);

    // The pointer counts y from the bottom, so the row is at 70 here and at 50 in the capture. The
    // cells span x 40 to 70, 80 to 110 and 120 to 150; (20, 20) misses them all and must add no
    // name.
    UiTest::Pointer pointer{world};
    pointer.Click({135, 70});
    pointer.Click({95, 70});
    pointer.Click({20, 20});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Button2", "Button1"}));
    Screen::width = 1280;
    Screen::height = 720;
}

} // namespace
