// What the player sees, read back from the headless software screen: a brush stroke shows on the
// picture, and golden pictures (the album's first page, a coloured picture in the game, every tool,
// the picture at the largest zoom) match within a tolerance. BRUSHWIX_UPDATE_GOLDENS=1 rewrites the
// goldens (after a deliberate change of the scenes or the art); on a mismatch the drawn picture is
// written next to the build as golden-actual/<name>.png.
#include "tests/app/SceneDriver.h"

#include "core/VimbaQorviTool.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Rendering.h"
#include "platform/backends/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace E2e;

const std::filesystem::path kGoldenDir =
    std::filesystem::path(BRUSHWIX_ASSETS_DIR) / ".." / "tests" / "app" / "golden";

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Pixel at a screen point (y from the bottom).
    Color At(Vector2 s) const {
        int x = static_cast<int>(s.x), y = height - 1 - static_cast<int>(s.y);
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
    }
};

Picture Capture(const SceneDriver& d) {
    Picture p;
    EXPECT_TRUE(d.ReadScreen(p.rgba, p.width, p.height));
    return p;
}

void WritePng(const std::filesystem::path& path, const Picture& p) {
    std::filesystem::create_directories(path.parent_path());
    std::vector<std::uint8_t> png = Engine::Sdl::EncodePng(p.rgba.data(), p.width, p.height);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Compares with the golden of that name: channel differences above 24 count as a differing pixel;
// up to 1 % of the pixels may differ (edges, text shading between library builds).
void ExpectMatchesGolden(const Picture& actual, const std::string& name) {
    std::filesystem::path golden = kGoldenDir / (name + ".png");
    if (const char* update = std::getenv("BRUSHWIX_UPDATE_GOLDENS"); update && std::string(update) == "1") {
        WritePng(golden, actual);
        GTEST_SKIP() << "golden written: " << golden;
    }
    ASSERT_TRUE(std::filesystem::exists(golden))
        << "missing golden " << golden << " (run with BRUSHWIX_UPDATE_GOLDENS=1 to write it)";
    Engine::Texture expected;
    ASSERT_TRUE(Engine::Sdl::DecodeImage(expected, golden.string(), 0, 0));
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    int off = 0;
    for (std::size_t i = 0; i + 3 < actual.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t k = 0; k < 4; ++k)
            worst = std::max(worst, std::abs(int(actual.rgba[i + k]) - int(expected.pixels[i + k])));
        off += worst > 24;
    }
    int allowed = static_cast<int>(actual.rgba.size() / 4 / 100);
    if (off > allowed)
        WritePng(std::filesystem::path(BRUSHWIX_BINARY_DIR) / "golden-actual" / golden.filename(), actual);
    EXPECT_LE(off, allowed) << name << ": " << off << " pixels differ";
}

TEST(E2eScreenshot, ABrushStrokeShowsOnThePicture) {
    SceneDriver d(640, 360);
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    if (!d.EnableScreen()) GTEST_SKIP() << "no render backend in this build";
    // The pointer rests far from the stroke, so the cursor does not cover it.
    Vector2 rest{d.ScreenCenter(d.Find("Tools")).x + 80, 40};
    d.MoveTo(rest);
    d.Step(2);
    Picture before = Capture(d);

    d.Drag({280, 150}, {360, 210}, 10);
    d.MoveTo(rest);
    d.Step(2);
    Picture after = Capture(d);

    L::VimbaQorviDrawingContents* contents = d.CurrentContents();
    ASSERT_EQ(SceneDriver::CountShown(contents, "QorviLine"), 1);
    auto* line = contents->transform()->Find("QorviLine")->gameObject()->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->positionCount(), 2);
    // Along the stroke the picture changed, mostly to the stroke's colour (the outline of the
    // picture stays on top where the stroke crosses it).
    int samples = 0, changed = 0, strokeColoured = 0;
    for (int i = 0; i < line->positionCount(); ++i) {
        Vector3 p = line->GetPosition(i);
        if (!line->useWorldSpace) p = line->transform()->TransformPoint(p);
        Vector2 s = d.WorldToScreen(p);
        ++samples;
        changed += ColorDistance(before.At(s), after.At(s)) > 0.01f;
        Color c = after.At(s);
        Color stroke = line->colorGradient->Evaluate(static_cast<float>(i) /
                                                     static_cast<float>(line->positionCount() - 1));
        strokeColoured += ColorDistance({c.r, c.g, c.b, 1}, {stroke.r, stroke.g, stroke.b, 1}) < 0.05f;
    }
    EXPECT_GE(changed * 10, samples * 8) << changed << " of " << samples << " stroke points changed";
    EXPECT_GE(strokeColoured * 10, samples * 6)
        << strokeColoured << " of " << samples << " show the stroke colour";
}

TEST(E2eScreenshot, GoldenAlbumPage) {
    SceneDriver d(320, 180);
    ASSERT_TRUE(d.StartAtAlbum());
    if (!d.EnableScreen()) GTEST_SKIP() << "no render backend in this build";
    d.Step(2);
    ExpectMatchesGolden(Capture(d), "album_first_page");
}

TEST(E2eScreenshot, GoldenColouredPicture) {
    SceneDriver d(320, 180);
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    d.Drag({140, 75}, {180, 105}, 8);
    ASSERT_TRUE(d.TapTool("Fill"));
    ASSERT_TRUE(d.TapObject("Fill-green"));
    Vector2 at;
    SceneObject* part = nullptr;
    ASSERT_TRUE(d.FindPartPoint("", at, part));
    d.Tap(at);
    ASSERT_TRUE(d.TapTool("Stamp"));
    d.Tap({170, 60});
    d.MoveTo({5, 5});
    d.Step(90); // the fill's easing, the buttons' animations
    if (!d.EnableScreen()) GTEST_SKIP() << "no render backend in this build";
    d.Step(2);
    ExpectMatchesGolden(Capture(d), "game_coloured_picture");
}

// A hash of what a session leaves behind: every active object's name and place, the points of its
// line and the colour of its sprite, depth first in scene order.
std::uint64_t StateHash(const Engine::World& world, int& objects) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto mixVector = [&mix](Vector3 v) {
        const float f[3] = {v.x, v.y, v.z};
        mix(f, sizeof f);
    };
    objects = 0;
    world.ForEachActive([&](SceneObject* o) {
        ++objects;
        mix(o->name.data(), o->name.size());
        mixVector(o->transform()->position());
        if (auto* line = o->GetComponent<Engine::LineRenderer>())
            for (int i = 0; i < line->positionCount(); ++i) mixVector(line->GetPosition(i));
        if (auto* sprite = o->GetComponent<Engine::SpriteRenderer>()) {
            const float c[4] = {sprite->color->r, sprite->color->g, sprite->color->b, sprite->color->a};
            mix(c, sizeof c);
        }
    });
    return h;
}

// Every tool once, in a fixed script: three drawing tools with their own colours, a fill, a stamp,
// a pan with the hand, then an undo and a redo. The picture and the state it leaves are pinned, so
// a change in how frames are drawn or how passes run shows here.
TEST(E2eScreenshot, GoldenAndStateAfterEveryTool) {
    SceneDriver d(320, 180);
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    d.Drag({120, 70}, {170, 110}, 8); // the starting brush
    ASSERT_TRUE(d.TapTool("Crayon"));
    ASSERT_TRUE(d.TapObject("Crayon-red"));
    d.Drag({130, 120}, {190, 80}, 8);
    ASSERT_TRUE(d.TapTool("Pencil"));
    ASSERT_TRUE(d.TapObject("Pencil-blue"));
    d.Drag({150, 60}, {200, 65}, 6);
    ASSERT_TRUE(d.TapTool("Fill"));
    SceneObject* yellowEntry = d.Find("Fill-yellow");
    ASSERT_NE(yellowEntry, nullptr);
    auto* yellowContent = yellowEntry->GetComponent<L::VimbaQorviToolContent>();
    ASSERT_TRUE(yellowContent && !yellowContent->gradientColor.colorKeys.empty());
    const Color yellow = yellowContent->gradientColor.colorKeys.front().color;
    ASSERT_TRUE(d.TapObject("Fill-yellow"));
    Vector2 at;
    SceneObject* part = nullptr;
    ASSERT_TRUE(d.FindPartPoint("", at, part));
    d.Tap(at);
    ASSERT_TRUE(d.TapTool("Stamp"));
    d.Tap({175, 55});
    ASSERT_TRUE(d.TapTool("Hand"));
    d.Drag({160, 90}, {150, 95}, 5);
    ASSERT_TRUE(d.TapObject("UndoButton"));
    ASSERT_TRUE(d.TapObject("RedoButton"));
    d.MoveTo({5, 5});
    d.Step(90); // the fill's easing, the buttons' animations
    L::VimbaQorviDrawingContents* contents = d.CurrentContents();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(SceneDriver::CountShown(contents, "QorviLine"), 3);
    EXPECT_EQ(SceneDriver::CountShown(contents, "Stamp"), 1) << "the undone stamp is back";
    EXPECT_LT(ColorDistance(part->GetComponent<Engine::SpriteRenderer>()->color, yellow), 1e-3f)
        << part->name;

    int objects = 0;
    const std::uint64_t hash = StateHash(d.world(), objects);
    EXPECT_EQ(hash, 0x9715b74068fea9caull)
        << std::hex << "got 0x" << hash << std::dec << " with " << objects << " objects";
    if (!d.EnableScreen()) GTEST_SKIP() << "no render backend in this build";
    d.Step(2);
    ExpectMatchesGolden(Capture(d), "game_every_tool");
}

// Zoomed all the way in, the picture's outline and parts are drawn far larger than the screen:
// they must still show at the camera's scale, the outline on the parts.
TEST(E2eScreenshot, GoldenPictureAtTheLargestZoom) {
    SceneDriver d(1280, 720);
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    d.MoveTo({640, 360});
    for (int i = 0; i < 16; ++i) d.Wheel(1);
    d.MoveTo({5, 5});
    d.Step(60); // the zoom's easing
    Engine::Camera* cam = Engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    ASSERT_NEAR(cam->orthographicSize, 2, 0.01f) << "not at the largest zoom";
    if (!d.EnableScreen()) GTEST_SKIP() << "no render backend in this build";
    d.Step(2);
    ExpectMatchesGolden(Capture(d), "game_largest_zoom");
}

// Pixels around a point that differ between two frames by more than a faint shade.
struct ChangedPixels {
    int count = 0;
    Vector2 centroid; // relative to the point
};
ChangedPixels ChangedAround(const Picture& a, const Picture& b, Vector2 at, int radius) {
    ChangedPixels out;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            Vector2 p{at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)};
            if (ColorDistance(a.At(p), b.At(p)) <= 0.05f) continue;
            ++out.count;
            out.centroid = out.centroid + Vector2{static_cast<float>(dx), static_cast<float>(dy)};
        }
    if (out.count > 0) out.centroid = out.centroid * (1.f / static_cast<float>(out.count));
    return out;
}

TEST(E2eScreenshot, TheCursorIsDrawnAboveTheButtons) {
    SceneDriver d(1280, 720);
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    if (!d.EnableScreen()) GTEST_SKIP() << "no render backend in this build";
    for (const char* name : {"Brush", "Thickness-3", "Pencil-orange", "UndoButton"}) {
        SCOPED_TRACE(name);
        SceneObject* button = d.Find(name);
        ASSERT_NE(button, nullptr);
        Vector2 at = d.ScreenCenter(button);
        d.MoveTo(at);
        d.Step(2);
        Picture over = Capture(d);
        d.MoveTo({at.x, at.y < 360 ? at.y + 200 : at.y - 200});
        d.Step(2);
        Picture away = Capture(d);
        // The arrow (about 40 px) shows in full over the button.
        EXPECT_GE(ChangedAround(over, away, at, 30).count, 300);
    }
}

TEST(E2eScreenshot, EachDrawingToolsCursorPointsWithItsTip) {
    SceneDriver d(1280, 720);
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    if (!d.EnableScreen()) GTEST_SKIP() << "no render backend in this build";
    // Beside the picture, away from every panel: the cursor shows the tool's picture there.
    const Vector2 at{300, 250}, away{300, 420};
    for (const char* tool : {"Pencil", "Brush", "Crayon", "Fill"}) {
        SCOPED_TRACE(tool);
        ASSERT_TRUE(d.TapTool(tool));
        d.MoveTo(at);
        d.Step(2);
        Picture shown = Capture(d);
        d.MoveTo(away);
        d.Step(2);
        ChangedPixels cursor = ChangedAround(shown, Capture(d), at, 45);
        ASSERT_GE(cursor.count, 300) << "no cursor at the pointer";
        // The tip is at the pointer: the picture lies to one side of it, not around it, and the
        // pixel under the pointer is the dark tip.
        EXPECT_GE(cursor.centroid.Magnitude(), 10.f) << cursor.centroid.x << ", " << cursor.centroid.y;
        bool dark = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                Color c = shown.At({at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)});
                dark = dark || (c.r < 0.3f && c.g < 0.3f && c.b < 0.35f);
            }
        EXPECT_TRUE(dark) << "the pointer is not on the tool's tip";
    }
}

} // namespace
