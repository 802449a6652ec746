// Retained drawing gives the pixels of a full redraw: one scripted session through the real scenes
// (strokes with every brush, fills, stamps, undo and redo, shape changes, zoom and pan, the
// magnifier, the trash dialog, a scene change) is played twice, once retained and once with every
// frame drawn from scratch, and every frame's screen is compared byte for byte (through a 64-bit
// hash of its bytes; a frame that differs is written next to the build as PNGs).
#include "tests/app/SceneDriver.h"

#include "platform/backends/sdl/SdlPlatform.h"
#include "platform/backends/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace E2e;

constexpr int kWidth = 640, kHeight = 360;

// Hashes the screen after every frame (after the renderer's AfterFrame).
class FrameRecorder : public Engine::Subsystem {
public:
    explicit FrameRecorder(std::vector<std::uint64_t>& h) : hashes(h) {}
    int Order() const override { return 2000; }
    void AfterFrame() override {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        if (!Engine::Sdl::ReadScreen(rgba, w, h)) return;
        // FNV-1a over 8-byte words (the rows are a whole number of words).
        std::uint64_t x = 1469598103934665603ull;
        for (std::size_t i = 0; i + 8 <= rgba.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, rgba.data() + i, 8);
            x = (x ^ word) * 1099511628211ull;
        }
        hashes.push_back(x);
        kept += !Engine::Sdl::LastFrameChanged();
        auto* sub = Engine::Sdl::SdlRenderSubsystem::Current();
        mended += sub && !sub->LastScreenMended().empty();
        blitted += sub && sub->LastScreenBlitted() > 0;
        layered += sub && sub->LastLayeredCameras() > 0;
        if (static_cast<int>(hashes.size()) - 1 == saveFrame) saved = rgba;
    }
    std::vector<std::uint64_t>& hashes;
    int saveFrame = -1;
    std::vector<std::uint8_t> saved;
    int kept = 0;    // frames whose picture was kept as it was
    int mended = 0;  // frames whose picture was mended in place (the pulse, the cursor)
    int blitted = 0; // frames that drew quads with the pixel blitter
    int layered = 0; // frames that drew a camera (the magnifier) through its layer
};

Vector2 Middle() {
    return {kWidth * 0.5f, kHeight * 0.5f};
}

void Stroke(SceneDriver& d, Vector2 from, Vector2 to) {
    d.Drag(from, to, 10);
}

// The session; false when a widget it needs could not be reached.
bool PlaySession(SceneDriver& d) {
    if (!d.StartAtAlbum() || !d.OpenShownEntry()) return false;
    Vector2 m = Middle();
    // Every brush, each in a colour of its own; the magnifier shows while a stroke is drawn.
    const char* brushes[][2] = {
        {"Pencil", "Pencil-red"}, {"Brush", "Brush-rainbow"}, {"Crayon", "Crayon-blue"}};
    float dy = -40;
    for (auto& [tool, colour] : brushes) {
        if (!d.TapTool(tool) || !d.TapObject(colour)) return false;
        Stroke(d, {m.x - 50, m.y + dy}, {m.x + 40, m.y + dy + 30});
        dy += 30;
    }
    // A fill easing to its colour, then a stamp on top.
    if (!d.TapTool("Fill") || !d.TapObject("Fill-green")) return false;
    Vector2 at;
    SceneObject* part = nullptr;
    if (!d.FindPartPoint("", at, part)) return false;
    d.Tap(at);
    d.Step(20);
    if (!d.TapTool("Stamp")) return false;
    d.Tap({m.x + 20, m.y - 30});
    // Undo twice, redo once.
    if (!d.TapObject("UndoButton") || !d.TapObject("UndoButton") || !d.TapObject("RedoButton")) return false;
    // Zoom in with the wheel and a button, pan with the hand, reset.
    d.MoveTo(m);
    d.Wheel(1);
    d.Wheel(1);
    if (!d.TapObject("ZoomInButton")) return false;
    if (!d.TapTool("Hand")) return false;
    d.Drag({m.x, m.y}, {m.x + 40, m.y - 20}, 6);
    if (!d.TapTool("Pencil")) return false;
    Stroke(d, {m.x - 30, m.y}, {m.x + 30, m.y + 10});
    if (!d.TapObject("ZoomResetButton")) return false;
    d.Step(5);
    // The next shape and back.
    if (!d.TapObject("NextShapeButton")) return false;
    Stroke(d, {m.x - 30, m.y - 20}, {m.x + 30, m.y + 20});
    if (!d.TapObject("PreviousShapeButton")) return false;
    // The trash dialog: no, then yes.
    if (!d.TapObject("TrashButton")) return false;
    d.Step(15);
    if (!d.TapObject("NoButton")) return false;
    d.Step(15);
    if (!d.TapObject("TrashButton")) return false;
    d.Step(15);
    if (!d.TapObject("YesButton")) return false;
    d.Step(15);
    // To the album.
    if (!d.TapObject("AlbumButton")) return false;
    if (!d.StepUntil([&] { return d.SceneName() == "Album"; }, 60)) return false;
    d.Step(20);
    return true;
}

// Strokes across the picture, then one drawn across all of them, a point a frame: the magnifier's
// view moves over strokes that lie partly inside it and partly outside, every frame.
bool PlayManyStrokes(SceneDriver& d) {
    if (!d.StartAtAlbum() || !d.OpenShownEntry() || !d.TapTool("Pencil")) return false;
    Vector2 m = Middle();
    for (int i = 0; i < 24; ++i) {
        float y = m.y - 80 + 7 * static_cast<float>(i);
        Stroke(d, {m.x - 130, y}, {m.x + 130, y + (i % 2 ? 30.f : -30.f)});
    }
    Vector2 from{m.x - 120, m.y - 90};
    d.Press(from);
    for (int k = 1; k <= 50; ++k)
        d.MoveTo({from.x + 4.8f * static_cast<float>(k), from.y + 3.6f * static_cast<float>(k)});
    d.Release({from.x + 240, from.y + 180});
    d.Step(5);
    return true;
}

void WritePng(const std::string& name, const std::vector<std::uint8_t>& rgba) {
    auto path = std::filesystem::path(BRUSHWIX_BINARY_DIR) / "retained-render" / name;
    std::filesystem::create_directories(path.parent_path());
    std::vector<std::uint8_t> png = Engine::Sdl::EncodePng(rgba.data(), kWidth, kHeight);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Plays the session with the given drawing mode; the hashes of every frame, and the screen of
// frame saveFrame when it is set.
using Session = bool (*)(SceneDriver&);

struct PlayCounts {
    int kept = 0, mended = 0, blitted = 0, layered = 0;
};

std::vector<std::uint64_t> Play(Session session, bool fullRedraw, int saveFrame = -1,
                                std::vector<std::uint8_t>* saved = nullptr, PlayCounts* counts = nullptr) {
    std::vector<std::uint64_t> hashes;
    Engine::Sdl::SetFullRedraw(fullRedraw);
    {
        SceneDriver d(kWidth, kHeight);
        EXPECT_TRUE(d.EnableScreen());
        auto recorder = std::make_unique<FrameRecorder>(hashes);
        recorder->saveFrame = saveFrame;
        FrameRecorder* r = recorder.get();
        d.world().AddSubsystem(std::move(recorder));
        EXPECT_TRUE(session(d)) << "the session could not be played to its end";
        if (saved) *saved = r->saved;
        if (counts) *counts = {r->kept, r->mended, r->blitted, r->layered};
    }
    Engine::Sdl::SetFullRedraw(false);
    return hashes;
}

// Plays a session both ways and compares every frame; a frame that differs is written as PNGs.
void ExpectSameFrames(Session session, const std::string& name, std::size_t minFrames, int minKept,
                      int minMended, int minLayered) {
    PlayCounts retainedCounts, fullCounts;
    std::vector<std::uint64_t> retained = Play(session, false, -1, nullptr, &retainedCounts);
    std::vector<std::uint64_t> full = Play(session, true, -1, nullptr, &fullCounts);
    ASSERT_GT(retained.size(), minFrames);
    // The retained run did keep pictures and mend them in place (else the comparison proves
    // nothing); the full one never.
    EXPECT_GT(retainedCounts.kept, minKept);
    EXPECT_GT(retainedCounts.mended, minMended);
    EXPECT_EQ(fullCounts.kept, 0);
    EXPECT_EQ(fullCounts.mended, 0);
    // The pulse's quads were mended by the pixel blitter; the full redraw never blits.
    if (minMended > 0) {
        EXPECT_GT(retainedCounts.blitted, minMended / 2);
    }
    EXPECT_EQ(fullCounts.blitted, 0);
    // Both drew the magnifier through its layer while it showed.
    EXPECT_GT(retainedCounts.layered, minLayered);
    EXPECT_GT(fullCounts.layered, minLayered);
    ASSERT_EQ(retained.size(), full.size()) << "the two runs did not play the same frames";
    std::size_t first = retained.size();
    int differing = 0;
    for (std::size_t i = 0; i < retained.size(); ++i)
        if (retained[i] != full[i]) {
            if (first == retained.size()) first = i;
            ++differing;
        }
    if (differing > 0) {
        std::vector<std::uint8_t> a, b;
        Play(session, false, static_cast<int>(first), &a);
        Play(session, true, static_cast<int>(first), &b);
        WritePng(name + "-retained.png", a);
        WritePng(name + "-full.png", b);
    }
    EXPECT_EQ(differing, 0) << "first differing frame: " << first << " of " << retained.size();
}

TEST(RetainedRender, EveryFrameOfASessionMatchesAFullRedraw) {
    ExpectSameFrames(&PlaySession, "session", 200, 20, 100, 20);
}

TEST(RetainedRender, TheMagnifierMovingOverManyStrokesMatchesAFullRedraw) {
    ExpectSameFrames(&PlayManyStrokes, "many-strokes", 100, 5, 0, 40);
}

} // namespace
