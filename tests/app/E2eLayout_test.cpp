// Every screen shape a player may have, wide and upright, from the smallest to 4K: in the album and
// in the game (with each tool's palette shown), at rest,
//  - every shown button lies whole on the screen, its centre is not covered by another widget, its
//    press area is at least 48 x 48 px, and it overlaps no other button;
//  - the panels (the screen canvas's own children: bars, buttons, texts, as far as they show
//    something) overlap neither each other nor the picture, and an empty grid panel shows nothing.
#include "tests/app/SceneDriver.h"

#include "platform/ui/CanvasLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace E2e;

struct ScreenCase {
    const char* name;
    int width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class E2eLayout : public ::testing::TestWithParam<ScreenCase> {};

constexpr float kFingerPx = 48;

struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    bool Empty() const { return Width() < 1 || Height() < 1; }
    // Overlap by more than a hair (anti-aliased rims may touch).
    bool Overlaps(const ScreenBox& o) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > 2 && std::min(y1, o.y1) - std::max(y0, o.y0) > 2;
    }
    bool Inside(float w, float h) const { return x0 >= -1 && y0 >= -1 && x1 <= w + 1 && y1 <= h + 1; }
};

// The screen box of a UI object at rest: without the scale a running pulse (the selection mark of a
// tool or palette entry) adds for a moment.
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
    for (const Engine::Animator* an : o->GetComponents<Engine::Animator>()) {
        auto base = an->baseScale.find(o);
        Vector3 now = rt->localScale();
        if (base == an->baseScale.end() || now.x == 0 || now.y == 0) continue;
        Vector2 pivot = Engine::CanvasLayout::WorldToScreen(canvas, rt->position());
        float fx = base->second.x / now.x, fy = base->second.y / now.y;
        b = {pivot.x + (b.x0 - pivot.x) * fx, pivot.y + (b.y0 - pivot.y) * fy,
             pivot.x + (b.x1 - pivot.x) * fx, pivot.y + (b.y1 - pivot.y) * fy};
    }
    return b;
}

bool IsAncestorOf(const SceneObject* a, const SceneObject* o) {
    for (Engine::Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

bool DrawsItself(const SceneObject* o) {
    for (const Engine::Graphic* g : o->GetComponents<Engine::Graphic>())
        if (g->enabled && g->color->a > 0.01f) return true;
    return false;
}

// What an object shows on the screen: its own box when it draws itself, else the union of what its
// children show (a layout holder or an invisible drag area is as large as its visible content).
bool ShownBox(const SceneObject* o, const ScreenBox& screen, ScreenBox& out) {
    if (!o->activeInHierarchy() || Engine::Animator::AlphaInHierarchy(o) < 0.01f) return false;
    if (DrawsItself(o)) {
        out = BoxOf(o);
        return out.Overlaps(screen) || out.Empty();
    }
    bool any = false;
    for (int i = 0; i < o->transform()->childCount(); ++i) {
        ScreenBox b;
        if (!ShownBox(o->transform()->GetChild(i)->gameObject(), screen, b) || b.Empty()) continue;
        out = any ? ScreenBox{std::min(out.x0, b.x0), std::min(out.y0, b.y0), std::max(out.x1, b.x1),
                              std::max(out.y1, b.y1)}
                  : b;
        any = true;
    }
    return any;
}

// What a player would trip over on the shown screen, one text per fault; empty when all is well.
std::vector<std::string> LayoutFaults(const SceneDriver& d, const ScreenCase& sc, const SceneObject* canvas,
                                      const SceneObject* picture) {
    std::vector<std::string> out;
    const float w = static_cast<float>(sc.width), h = static_cast<float>(sc.height);
    const ScreenBox screen{0, 0, w, h};

    std::vector<std::pair<SceneObject*, ScreenBox>> buttons;
    for (Engine::Button* b : d.world().FindObjectsOfType<Engine::Button>()) {
        SceneObject* o = b->gameObject();
        // Not on a canvas, faded out (the hidden trash dialog) or wholly off the screen: not shown.
        if (!Engine::CanvasLayout::RootCanvas(o) || Engine::Animator::AlphaInHierarchy(o) < 0.01f) continue;
        ScreenBox box = BoxOf(o);
        if (!box.Overlaps(screen)) continue;
        buttons.emplace_back(o, box);
        if (!box.Inside(w, h))
            out.push_back(o->name + " (partly off the screen)");
        else if (!d.UiHitReaches(d.ScreenCenter(o), o))
            out.push_back(o->name + " (covered)");
        if (box.Width() < kFingerPx || box.Height() < kFingerPx)
            out.push_back(o->name + " (" + std::to_string(static_cast<int>(box.Width())) + " x " +
                          std::to_string(static_cast<int>(box.Height())) + " px)");
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (buttons[i].second.Overlaps(buttons[j].second))
                out.push_back(buttons[i].first->name + " overlaps " + buttons[j].first->name);

    // Panels: the canvas's children that show something, less the full-screen layers.
    std::vector<std::pair<SceneObject*, ScreenBox>> panels;
    ScreenBox pictureBox = BoxOf(picture);
    for (int i = 0; i < canvas->transform()->childCount(); ++i) {
        SceneObject* o = canvas->transform()->GetChild(i)->gameObject();
        auto* rt = dynamic_cast<const Engine::RectTransform*>(o->transform());
        ScreenBox box;
        if (!rt || rt->anchorMin != rt->anchorMax || !ShownBox(o, screen, box)) continue;
        bool hasChild = false;
        for (int k = 0; k < o->transform()->childCount(); ++k)
            hasChild = hasChild || o->transform()->GetChild(k)->gameObject()->activeSelf();
        if (o->GetComponent<Engine::GridLayout>() && !hasChild) {
            if (!box.Empty()) out.push_back(o->name + " (empty panel shown)");
            continue;
        }
        if (box.Empty()) continue;
        if (!box.Inside(w, h)) out.push_back(o->name + " (panel partly off the screen)");
        if (!IsAncestorOf(o, picture) && box.Overlaps(pictureBox))
            out.push_back(o->name + " overlaps the picture");
        panels.emplace_back(o, box);
    }
    for (std::size_t i = 0; i < panels.size(); ++i)
        for (std::size_t j = i + 1; j < panels.size(); ++j)
            if (panels[i].second.Overlaps(panels[j].second))
                out.push_back(panels[i].first->name + " overlaps " + panels[j].first->name);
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
    ASSERT_TRUE(d.StartAtAlbum());
    SceneObject* albumCanvas = d.Find("AlbumCanvas");
    SceneObject* entry = d.Find("QorviShape-" + std::to_string(d.AlbumPage() + 1));
    ASSERT_NE(albumCanvas, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Join(LayoutFaults(d, sc, albumCanvas, entry)), "") << "album";

    ASSERT_TRUE(d.OpenShownEntry());
    SceneObject* gameCanvas = d.Find("GameCanvas");
    SceneObject* bar = d.Find("Tools");
    ASSERT_NE(gameCanvas, nullptr);
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->transform()->childCount(); ++i) {
        SceneObject* tool = bar->transform()->GetChild(i)->gameObject();
        Vector2 c = d.ScreenCenter(tool);
        ASSERT_TRUE(d.UiHitReaches(c, tool)) << tool->name << " is covered";
        d.Tap(c);
        d.Step(20);
        EXPECT_EQ(Join(LayoutFaults(d, sc, gameCanvas, d.ShapeAt(d.CurrentShapeIndex()))), "")
            << "game, tool " << tool->name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, E2eLayout,
    ::testing::Values(ScreenCase{"Wide800x450", 800, 450}, ScreenCase{"Wide1280x450", 1280, 450},
                      ScreenCase{"Wide1280x580", 1280, 580}, ScreenCase{"Wide1280x720", 1280, 720},
                      ScreenCase{"Wide900x700", 900, 700}, ScreenCase{"Wide1920x1080", 1920, 1080},
                      ScreenCase{"Wide2560x1080", 2560, 1080}, ScreenCase{"Wide3840x2160", 3840, 2160},
                      ScreenCase{"Upright450x800", 450, 800}, ScreenCase{"Upright720x1280", 720, 1280},
                      ScreenCase{"Upright1080x1920", 1080, 1920}, ScreenCase{"Upright2160x3840", 2160, 3840},
                      // 4:3 and other near-square screens, ultra-wide and the narrowest phones.
                      ScreenCase{"Wide800x600", 800, 600}, ScreenCase{"Wide1024x768", 1024, 768},
                      ScreenCase{"Wide1366x768", 1366, 768}, ScreenCase{"Square1000x1000", 1000, 1000},
                      ScreenCase{"UprightTablet768x1024", 768, 1024},
                      ScreenCase{"TallPhone1080x2340", 1080, 2340},
                      ScreenCase{"TallPhone1440x3200", 1440, 3200},
                      // Between the shapes named above: 2:3, 10:16, nearly square upright, 6:5.
                      ScreenCase{"Upright600x900", 600, 900}, ScreenCase{"Upright800x1280", 800, 1280},
                      ScreenCase{"Upright900x1000", 900, 1000}, ScreenCase{"Wide1200x1000", 1200, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
