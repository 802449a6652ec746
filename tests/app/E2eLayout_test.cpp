// Every button a player needs can be pressed: on a 16:9 desktop window and on a phone held upright,
// the centre of each shown button of the album and of the game (with each tool's palette shown)
// is not covered by another widget, and the button is at least a finger wide.
#include "tests/app/SceneDriver.h"

#include "platform/ui/CanvasLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace E2e;

struct ScreenCase {
    const char* name;
    int width, height;
    // Faults of the scene data already reported and not yet fixed, tolerated so the rest of the
    // check keeps running: "Button (covered)" or "A overlaps B" as listed by the check.
    std::set<std::string> knownSceneFaults;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class E2eLayout : public ::testing::TestWithParam<ScreenCase> {};

struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float ShortSide() const { return std::min(x1 - x0, y1 - y0); }
    // Overlap by more than a hair (anti-aliased rims may touch).
    bool Overlaps(const ScreenBox& o) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > 2 && std::min(y1, o.y1) - std::max(y0, o.y0) > 2;
    }
};

ScreenBox BoxOf(const SceneObject* o) {
    auto* rt = dynamic_cast<const Engine::RectTransform*>(o->transform());
    Engine::Canvas* canvas = Engine::CanvasLayout::RootCanvas(o);
    if (!rt || !canvas) return {};
    Vector2 c[4];
    Engine::CanvasLayout::ScreenCorners(canvas, rt, c);
    ScreenBox b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector2& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// The shown buttons whose centre another widget covers, that are narrower than minSide pixels or
// that overlap another shown button; known faults are left out.
std::vector<std::string> Unreachable(const SceneDriver& d, float minSide,
                                     const std::set<std::string>& known) {
    std::vector<std::string> out;
    auto report = [&](const std::string& fault) {
        if (!known.count(fault)) out.push_back(fault);
    };
    std::vector<SceneObject*> shown;
    for (Engine::Button* b : d.world().FindObjectsOfType<Engine::Button>()) {
        SceneObject* o = b->gameObject();
        // Not on a canvas, or faded out (the hidden trash dialog): not shown.
        if (!Engine::CanvasLayout::RootCanvas(o) || Engine::Animator::AlphaInHierarchy(o) < 0.01f) continue;
        shown.push_back(o);
        if (!d.UiHitReaches(d.ScreenCenter(o), o))
            report(o->name + " (covered)");
        else if (BoxOf(o).ShortSide() < minSide)
            report(o->name + " (" + std::to_string(static_cast<int>(BoxOf(o).ShortSide())) + " px)");
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (BoxOf(shown[i]).Overlaps(BoxOf(shown[j])))
                report(shown[i]->name + " overlaps " + shown[j]->name);
    return out;
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

TEST_P(E2eLayout, EveryShownButtonCanBePressed) {
    const ScreenCase& sc = GetParam();
    SceneDriver d(sc.width, sc.height);
    // A finger is about 48 reference pixels of the 1920 x 1080 design; on a smaller screen the
    // canvas scaler shrinks everything, so the floor scales with the shorter side of the screen.
    const float minSide = 40.f * static_cast<float>(std::min(sc.width, sc.height)) / 1080.f;
    ASSERT_TRUE(d.StartAtAlbum());
    EXPECT_EQ(Join(Unreachable(d, minSide, sc.knownSceneFaults)), "") << "album";
    ASSERT_TRUE(d.OpenShownEntry());
    SceneObject* bar = d.Find("Tools");
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->transform()->childCount(); ++i) {
        SceneObject* tool = bar->transform()->GetChild(i)->gameObject();
        Vector2 c = d.ScreenCenter(tool);
        ASSERT_TRUE(d.UiHitReaches(c, tool)) << tool->name << " is covered";
        d.Tap(c);
        d.Step(20);
        EXPECT_EQ(Join(Unreachable(d, minSide, sc.knownSceneFaults)), "") << "game, tool " << tool->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, E2eLayout,
                         ::testing::Values(ScreenCase{"Desktop1280x720", 1280, 720, {}},
                                           ScreenCase{"Desktop1920x1080", 1920, 1080, {}},
                                           ScreenCase{"PhoneUpright720x1280", 720, 1280, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
