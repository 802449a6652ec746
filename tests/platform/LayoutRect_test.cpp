// The rect-transform layout computed by the UI subsystem: anchors, pivots and offsets on an overlay
// canvas, the canvas scaler, grid layouts (also fitting their content), placements that switch with
// the canvas shape and slider fills, against rectangles worked out by hand.
#include "CaseName.h"
#include "UiTestHelpers.h"
#include "platform/ui/AspectLayout.h"
#include "platform/ui/CanvasLayout.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace UiTest;

namespace {

// Edges in screen pixels, with y growing upwards from the bottom of the screen.
struct ScreenRect {
    float xMin, yMin, xMax, yMax;
};

ScreenRect Corners(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corner 0 is the bottom left and corner 2 the top right. Two corners describe the rect only
    // while it is not rotated, which holds for all the rects here.
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Compares edge by edge and names the object in the failure. Cases that go through a scale factor
// pass a wider eps, because their edges carry more rounding.
void ExpectRect(const RectTransform* rt, ScreenRect e, float eps = 1e-3f) {
    ScreenRect r = Corners(rt);
    EXPECT_NEAR(r.xMin, e.xMin, eps) << rt->gameObject()->name;
    EXPECT_NEAR(r.yMin, e.yMin, eps) << rt->gameObject()->name;
    EXPECT_NEAR(r.xMax, e.xMax, eps) << rt->gameObject()->name;
    EXPECT_NEAR(r.yMax, e.yMax, eps) << rt->gameObject()->name;
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        // The screen size is global and the tests change it, so it is put back for the tests that
        // follow.
        Screen::width = 1280;
        Screen::height = 720;
    }
};

// The inputs of one rect and the edges they must give. Where the anchors coincide on an axis,
// sizeDelta is the size on it; where they are apart, it is added to the distance between them.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    ScreenRect expected; // on an 800 x 600 overlay canvas
};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceRectsOnTheCanvas) {
    // The stretched case has size 800 - 20 by 600 - 20, centred, hence 10..790 and 10..590. For
    // the top-right case the pivot corner lands at (795, 595) and the rect extends 200 left and
    // 100 down from it. The strip is centred on x = 400, so it spans 250..550.
    const AnchorCase cases[] = {
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 110, 70}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {10, 10, 790, 590}},
        {"top-right by its corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-5, -5}, {595, 495, 795, 595}},
        {"bottom-centre strip", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 40}, {0, 8}, {250, 8, 550, 48}},
        {"right half, pivot left", {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {400, 0, 800, 600}},
    };
    World world;
    Canvas* canvas = MakeCanvas(800, 600);
    std::vector<RectTransform*> rts;
    for (auto& c : cases)
        rts.push_back(MakeRect(c.name, canvas->transform(), c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta,
                               c.anchoredPosition));
    // All the rects are siblings laid out in one frame, so the check also shows that they do not
    // affect one another.
    world.Step(1.f / 60);
    for (std::size_t i = 0; i < rts.size(); ++i) ExpectRect(rts[i], cases[i].expected);

    // Nested: a band across the middle half of the stretched rect.
    RectTransform* band = MakeRect("band", rts[1], {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 100});
    // Lays out the new rect without stepping the world.
    Canvas::ForceUpdateCanvases();
    // The parent is 780 x 580 with its corner at (10, 10). A quarter of 780 is 195, so x runs from
    // 205 to 595. Its middle is y = 300, and the height of 100 gives 250..350.
    ExpectRect(band, {205, 250, 595, 350});
}

TEST_F(LayoutTest, OffsetsMoveTheEdgesOfAStretchedRect) {
    World world;
    Canvas* canvas = MakeCanvas(800, 600);
    RectTransform* rt = MakeRect("panel", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Each offset is the distance of a corner from its own anchor: (30, 40) from the bottom left,
    // and (800 - 50, 600 - 60) = (750, 540) at the top right. Setting the second must leave the
    // first corner where it was.
    rt->SetOffsetMin({30, 40});
    rt->SetOffsetMax({-50, -60});
    world.Step(1.f / 60);
    ExpectRect(rt, {30, 40, 750, 540});
}

// A match of 0 follows the width ratio and 1 the height ratio; values between blend the two.
struct ScalerCase {
    int screenW, screenH;
    float match;
    float scale;
};

TEST_F(LayoutTest, CanvasScalerFitsTheReferenceResolution) {
    // For the phone the ratios are 1080 / 1920 = 0.5625 and 1920 / 1080 = 1.778. Blended halfway
    // in log space they give sqrt(0.5625 * 1.778) = 1, where a plain average would give 1.17.
    const ScalerCase cases[] = {
        {1280, 720, 0.5f, 2.f / 3}, // 16:9 desktop, same aspect: plain ratio
        {1080, 1920, 0.5f, 1.f},    // phone in portrait: width and height ratios cancel in log space
        {1080, 1920, 0.f, 0.5625f}, // matching width
        {1080, 1920, 1.f, 1920.f / 1080},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + " match " +
                     std::to_string(c.match));
        // A new world for each case, so one case's canvas is gone before the next is made.
        World world;
        Canvas* canvas = MakeCanvas(c.screenW, c.screenH);
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = c.match;
        // A 100-unit square in the top-right corner.
        RectTransform* corner = MakeRect("corner", canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {100, 100});
        world.Step(1.f / 60);
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4f);
        auto* rt = dynamic_cast<RectTransform*>(canvas->transform());
        // The canvas measures itself in its own units, which are pixels divided by the scale: 1280
        // / (2/3) = 1920.
        EXPECT_NEAR(rt->rect().width, c.screenW / c.scale, 1e-2f);
        // The square is 100 canvas units, so its size in pixels follows the scale, about 66.7 at
        // 2/3, while its top-right corner stays at the corner of the screen.
        float side = 100 * c.scale;
        ExpectRect(corner, {c.screenW - side, c.screenH - side, float(c.screenW), float(c.screenH)}, 1e-2f);
    }
}

struct GridCase {
    bool centerChildren;
    float left, top; // of the first cell
};

TEST_F(LayoutTest, GridPlacesActiveChildrenInChildOrder) {
    // Four active cells in three columns make a block of 320 x 120. Centred in the 400 x 300 rect
    // it starts at 200 + 80 / 2 = 240 and 450 - 180 / 2 = 360.
    for (GridCase g : {GridCase{false, 200, 450}, GridCase{true, 240, 360}}) {
        SCOPED_TRACE(g.centerChildren ? "centred" : "top-left");
        World world;
        Canvas* canvas = MakeCanvas(800, 600);
        // The grid's rect spans (200, 150) .. (600, 450).
        RectTransform* panel =
            MakeRect("grid", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
        auto* grid = panel->gameObject()->AddComponent<GridLayout>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        grid->constraint = GridConstraint::FixedColumnCount;
        grid->constraintCount = 3;
        grid->centerChildren = g.centerChildren;
        std::vector<RectTransform*> items;
        // The cells start as 10 x 10 squares at the panel's corner, so both the size and the
        // position checked below must come from the grid.
        for (int i = 0; i < 5; ++i)
            items.push_back(
                MakeRect("cell" + std::to_string(i), panel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}));
        items[2]->gameObject()->SetActive(false); // skipped: the others close up
        world.Step(1.f / 60);
        // The slot each child ends up in, with -1 for the inactive one. Child 3 takes slot 2 at
        // the end of the first row, and child 4 starts the second row.
        const int slot[] = {0, 1, -1, 2, 3};
        for (int i = 0; i < 5; ++i) {
            if (slot[i] < 0) continue;
            // Columns are 100 + 10 apart and rows 50 + 20. Rows go downwards from the top, so y
            // falls as the slot grows.
            float x = g.left + (slot[i] % 3) * 110.f, y = g.top - (slot[i] / 3) * 70.f;
            ExpectRect(items[static_cast<std::size_t>(i)], {x, y - 50, x + 100, y});
        }
        // Four cells need 3 * 100 + 2 * 10 = 320 across and 2 * 50 + 20 = 120 down. The padding is
        // left at its default here.
        EXPECT_EQ(grid->PreferredSize(4), (Vector2{320, 120}));
    }
}

TEST_F(LayoutTest, GridCellsAreTheSameWhateverTheChildsPivot) {
    // Cells of 100 x 50, 10 x 20 apart, three to a row, from the top-left corner (200, 450).
    const ScreenRect cells[] = {
        {200, 400, 300, 450}, {310, 400, 410, 450}, {420, 400, 520, 450}, {200, 330, 300, 380}};
    // The anchored position refers to the pivot, so the grid has to shift it for each pivot to
    // keep the cell's edges in place. The uneven pivot (0.2, 0.9) would show the axes swapped or
    // one of them mirrored.
    for (Vector2 pivot : {Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{1, 1}, Vector2{0.2f, 0.9f}}) {
        SCOPED_TRACE("pivot " + std::to_string(pivot.x) + ", " + std::to_string(pivot.y));
        World world;
        Canvas* canvas = MakeCanvas(800, 600);
        RectTransform* panel =
            MakeRect("grid", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
        auto* grid = panel->gameObject()->AddComponent<GridLayout>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        grid->constraint = GridConstraint::FixedColumnCount;
        grid->constraintCount = 3;
        grid->centerChildren = false;
        std::vector<RectTransform*> items;
        for (int i = 0; i < 4; ++i)
            items.push_back(MakeRect("cell" + std::to_string(i), panel, {0, 0}, {0, 0}, pivot, {10, 10}));
        world.Step(1.f / 60);
        for (std::size_t i = 0; i < items.size(); ++i) ExpectRect(items[i], cells[i]);
    }
}

TEST_F(LayoutTest, SliderFillFollowsTheValue) {
    World world;
    Canvas* canvas = MakeCanvas(800, 600);
    RectTransform* bar = MakeRect("bar", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {200, 20}, {100, 100});
    // Stretched over the whole bar, so any shorter fill below is the slider's doing.
    RectTransform* fill = MakeRect("fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->maxValue = 8;
    // Includes both ends and a value above the maximum, which must fill the bar and not run past
    // it.
    for (float v : {0.f, 2.f, 8.f, 12.f}) {
        slider->value = v;
        world.Step(1.f / 60);
        // The bar is 200 wide, so 2 of 8 shows 50 pixels and the fill ends at x = 150. A value of
        // 12 counts as 8.
        float shown = std::min(v, 8.f) / 8 * 200;
        ExpectRect(fill, {100, 100, 100 + shown, 120});
    }
}

TEST_F(LayoutTest, CameraCanvasFillsTheCameraView) {
    World world;
    Screen::width = 800;
    Screen::height = 600;
    SceneObject* camObj = SceneObject::Create("Main Camera");
    camObj->transform()->SetPosition({2, 1, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // This is half the visible height, so the view is 6 units high for 600 pixels, or 100 pixels
    // to a unit. At 4:3 it is 8 units wide.
    cam->orthographicSize = 3;
    Canvas* canvas = MakeCanvas(800, 600);
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 5;
    RectTransform* corner = MakeRect("corner", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {80, 60});
    world.Step(1.f / 60);
    // World corners project back to the pixels the layout asked for.
    Vector2 q[4];
    // Here the world corners are units in front of the camera and not pixels, so they are
    // projected back to the screen before being compared with the 80 x 60 layout.
    CanvasLayout::ScreenCorners(canvas, corner, q);
    EXPECT_NEAR(q[0].x, 0, 1e-3f);
    EXPECT_NEAR(q[0].y, 0, 1e-3f);
    EXPECT_NEAR(q[2].x, 80, 1e-3f);
    EXPECT_NEAR(q[2].y, 60, 1e-3f);
    // The canvas plane lies planeDistance in front of the camera: -10 + 5 = -5.
    EXPECT_NEAR(corner->position().z, -5, 1e-4f);
    Vector3 wc[4];
    corner->GetWorldCorners(wc);
    EXPECT_NEAR(wc[0].x, 2 - 4, 1e-4f); // half width 3 * 4/3 left of the camera
    // Half the view height below the camera's y. The bottom-left corner of the canvas is the
    // bottom-left corner of the view.
    EXPECT_NEAR(wc[0].y, 1 - 3, 1e-4f);
}

TEST_F(LayoutTest, GridThatFitsItsContentTakesTheSizeOfItsCellsAndVanishesWhenEmpty) {
    World world;
    Canvas* canvas = MakeCanvas(800, 600);
    // Pinned by its bottom-right corner at (780, 20): it grows up and to the left.
    RectTransform* panel =
        MakeRect("panel", canvas->transform(), {1, 0}, {1, 0}, {1, 0}, {50, 50}, {-20, 20});
    auto* grid = panel->gameObject()->AddComponent<GridLayout>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 10};
    grid->padding = {5, 5, 5, 5};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    // From here on the grid sets the panel's size, so the 50 x 50 it was made with must not show
    // in any case.
    grid->fitContent = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(MakeRect("cell" + std::to_string(i), panel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}));
    // How many of the four cells are active, and the panel's edges after the next frame.
    struct Case {
        int active;
        ScreenRect panel;
    };
    // Three columns of 100 + 2 * 10 + padding: 330 wide; rows of 100 apart by 10, + padding.
    for (Case c : {Case{4, {450, 20, 780, 240}}, Case{2, {560, 20, 780, 130}}, Case{0, {780, 20, 780, 20}}}) {
        SCOPED_TRACE(std::to_string(c.active) + " active cells");
        // The same panel goes from four cells to two to none, so each case also checks that the
        // size of the one before does not stick.
        for (int i = 0; i < 4; ++i) cells[static_cast<std::size_t>(i)]->gameObject()->SetActive(i < c.active);
        world.Step(1.f / 60);
        // Two cells fill only two of the three columns: 2 * 100 + 10 + 10 = 220 wide, hence x from
        // 780 - 220 = 560. Four need two rows, 220 high. With none the panel shrinks to a point at
        // its pinned corner, without even the padding.
        ExpectRect(panel, c.panel);
        // With no active cell there is nothing placed to check. Otherwise the first cell sits at
        // the top left, 5 in from the padding.
        if (c.active > 0)
            ExpectRect(cells[0],
                       {c.panel.xMin + 5, c.panel.yMax - 105, c.panel.xMin + 105, c.panel.yMax - 5});
    }
}

// A flexible, centred grid of five cells in a panel that stretches over the middle of the canvas.
struct QuietGrid {
    // The initializers build on one another, canvas then panel then grid, so the order of these
    // members matters. A World has to exist before a QuietGrid is made.
    Canvas* canvas = MakeCanvas(800, 600);
    RectTransform* panel =
        MakeRect("grid", canvas->transform(), {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {});
    GridLayout* grid = panel->gameObject()->AddComponent<GridLayout>();
    std::vector<RectTransform*> cells;
    QuietGrid() {
        // The panel is 400 wide, which holds three cells (320 with their gaps) but not four (430).
        // The five cells make rows of three and two.
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        for (int i = 0; i < 5; ++i)
            cells.push_back(
                MakeRect("cell" + std::to_string(i), panel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}));
    }
};

struct QuietGridCase {
    const char* what;
    // A plain function pointer, so the cases cannot capture anything and reach the scene only
    // through the two arguments.
    void (*change)(World& world, QuietGrid& g);
    bool moves; // the change moves some cell (else it is put back where it was)
};

class LayoutAfterQuietFrames : public ::testing::TestWithParam<QuietGridCase> {
protected:
    void TearDown() override {
        // One of the cases changes the screen width.
        Screen::width = 1280;
        Screen::height = 720;
    }
};

// Quiet frames pass the grid over; after a change of any of its inputs a frame lays it out as a
// layout from scratch does.
TEST_P(LayoutAfterQuietFrames, AChangeIsLaidOutAsFromScratch) {
    World world;
    QuietGrid g;
    // The first frame lays the grid out, and the next two have nothing to do. The change then
    // meets a grid that has settled.
    for (int i = 0; i < 3; ++i) world.Step(1.f / 60);
    std::vector<ScreenRect> before;
    for (RectTransform* c : g.cells) before.push_back(Corners(c));
    GetParam().change(world, g);
    // Exactly one frame, so a change picked up a frame late fails the test.
    world.Step(1.f / 60);
    // The four values compared for each cell. They are compared exactly, because the same inputs
    // must give the same result bit for bit.
    struct Left {
        Vector2 anchorMin, anchorMax, sizeDelta, anchoredPosition;
        bool operator==(const Left&) const = default;
    };
    std::vector<Left> laid;
    bool moved = false;
    for (std::size_t i = 0; i < g.cells.size(); ++i) {
        // A destroyed cell leaves a null in its slot. The slots stay in place so that the index
        // still matches the positions taken before the change.
        if (!g.cells[i]) continue;
        RectTransform* c = g.cells[i];
        laid.push_back({c->anchorMin, c->anchorMax, c->sizeDelta, c->anchoredPosition});
        ScreenRect r = Corners(c);
        moved = moved || r.xMin != before[i].xMin || r.yMax != before[i].yMax || r.xMax != before[i].xMax;
    }
    // Guards against a case that tests nothing: a change meant to move cells has to move at least
    // one, and the others must leave every cell where it was.
    EXPECT_EQ(moved, GetParam().moves);
    // Runs the layout directly, whatever the grid made of the last frame. If the frame had missed
    // a changed input, the cells would shift now and differ from the values recorded.
    g.grid->Apply(); // from scratch: nothing moves
    // The recorded values are packed without the null slots, so they need an index of their own
    // that advances only for living cells.
    std::size_t k = 0;
    for (RectTransform* c : g.cells) {
        if (!c) continue;
        EXPECT_TRUE((Left{c->anchorMin, c->anchorMax, c->sizeDelta, c->anchoredPosition} == laid[k++]))
            << c->gameObject()->name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutAfterQuietFrames,
    ::testing::Values(QuietGridCase{"nothing", [](World&, QuietGrid&) {}, false},
                      QuietGridCase{"cell size",
                                    [](World&, QuietGrid& g) {
                                        // Three cells still fit, 3 * 120 + 20 = 380, so the rows
                                        // stay as they are and only the widths and places change.
                                        g.grid->cellSize = {120, 50};
                                    },
                                    true},
                      QuietGridCase{"spacing", [](World&, QuietGrid& g) { g.grid->spacing.x = 30; }, true},
                      QuietGridCase{"padding", [](World&, QuietGrid& g) { g.grid->padding.x = 40; }, true},
                      QuietGridCase{"constraint",
                                    [](World&, QuietGrid& g) {
                                        g.grid->constraint = GridConstraint::FixedColumnCount;
                                        // Rows of two replace the rows of three that the flexible
                                        // layout chose.
                                        g.grid->constraintCount = 2;
                                    },
                                    true},
                      QuietGridCase{"panel resized in place",
                                    [](World&, QuietGrid& g) { g.panel->sizeDelta.Edit().x = -150; }, true},
                      QuietGridCase{"screen resized", [](World&, QuietGrid&) { Screen::width = 500; }, true},
                      QuietGridCase{"a cell's pivot",
                                    [](World&, QuietGrid& g) {
                                        // The pivot is an input of the layout although the edges
                                        // do not move: the anchored position has to be worked out
                                        // again to keep the cell in place.
                                        g.cells[1]->pivot = {0, 0};
                                    },
                                    false},
                      QuietGridCase{"a cell moved by other code",
                                    [](World&, QuietGrid& g) {
                                        // Overwrites what the grid itself had set. The next frame
                                        // must notice and put the cell back, so nothing has moved
                                        // in the end.
                                        g.cells[1]->anchoredPosition = {0, 0};
                                    },
                                    false},
                      QuietGridCase{"a cell deactivated",
                                    [](World&, QuietGrid& g) { g.cells[0]->gameObject()->SetActive(false); },
                                    true},
                      QuietGridCase{"a cell destroyed",
                                    [](World& w, QuietGrid& g) {
                                        Destroy(g.cells[0]->gameObject());
                                        w.Step(1.f / 60);
                                        // Cleared after a frame has run, so that the loops of the
                                        // test skip this cell and do not follow a stale pointer.
                                        // The next cell takes its slot, which counts as a move.
                                        g.cells[0] = nullptr;
                                    },
                                    true}),
    CaseNames::ByField(&QuietGridCase::what));

struct AspectCase {
    int screenW, screenH;
    bool tall;
};

TEST_F(LayoutTest, AspectLayoutSwitchesPlacementAndGridWithTheCanvasShape) {
    World world;
    Canvas* canvas = MakeCanvas(800, 600);
    // Wide: a column pinned to the left middle. Tall: a row along the top, scaled by 2.
    RectTransform* bar =
        MakeRect("bar", canvas->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 200}, {10, 0});
    auto* grid = bar->gameObject()->AddComponent<GridLayout>();
    grid->cellSize = {40, 40};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 1;
    auto* sw = bar->gameObject()->AddComponent<AspectLayout>();
    // The bound is exclusive. 600 x 600 has an aspect of exactly 1 and stays wide, while 599 x 600
    // is just below and turns tall.
    sw->tallBelowAspect = 1;
    sw->anchorMin = sw->anchorMax = {0.5f, 1};
    sw->pivot = {0.5f, 1};
    sw->sizeDelta = {200, 40};
    sw->anchoredPosition = {0, -10};
    sw->scale = {2, 2};
    // The switch covers the grid as well: the single column becomes a single row, so the cells run
    // along the bar in both shapes.
    sw->gridConstraint = GridConstraint::FixedRowCount;
    sw->gridConstraintCount = 1;
    // Back and forth: the wide placement is the scene's, restored exactly.
    for (AspectCase c : {AspectCase{800, 600, false}, AspectCase{600, 800, true}, AspectCase{800, 600, false},
                         AspectCase{600, 600, false}, AspectCase{599, 600, true}}) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        Screen::width = c.screenW;
        Screen::height = c.screenH;
        world.Step(1.f / 60);
        EXPECT_EQ(sw->Tall(), c.tall);
        float w = static_cast<float>(c.screenW), h = static_cast<float>(c.screenH);
        if (c.tall) {
            // The tall bar is 200 x 40 scaled by 2, so 400 x 80, hanging 10 below the top. On 600
            // x 800 that is x 100..500 and y 710..790.
            ExpectRect(bar, {w / 2 - 200, h - 10 - 80, w / 2 + 200, h - 10}, 1e-2f);
            EXPECT_EQ(grid->constraint, GridConstraint::FixedRowCount);
        } else {
            ExpectRect(bar, {10, h / 2 - 100, 50, h / 2 + 100}, 1e-2f);
            EXPECT_EQ(grid->constraint, GridConstraint::FixedColumnCount);
            // The wide shape has no scale of its own to set, so the 2 from the tall placement must
            // be undone on the way back.
            EXPECT_EQ(bar->localScale(), (Vector3{1, 1, 1}));
        }
    }
}

// Several placements: the one with the lowest bound above the canvas's shape wins, whatever their
// order; above every bound the scene's own values come back.
TEST_F(LayoutTest, AspectLayoutTakesThePlacementWithTheLowestBoundAboveTheCanvasShape) {
    World world;
    Canvas* canvas = MakeCanvas(800, 600);
    // Every placement in this test has a different anchored x, which serves as its label. The
    // scene's own is 1.
    RectTransform* box = MakeRect("box", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {40, 40}, {1, 0});
    auto* sw = box->gameObject()->AddComponent<AspectLayout>();
    // The component's own fields act as one more placement, with bound 0.75 and label 2, competing
    // with those in the list.
    sw->tallBelowAspect = 0.75f;
    sw->anchorMin = sw->anchorMax = sw->pivot = {0, 0};
    sw->sizeDelta = {40, 40};
    sw->anchoredPosition = {2, 0};
    auto placement = [](float below, float x) {
        AspectPlacement p;
        p.belowAspect = below;
        p.anchorMin = p.anchorMax = p.pivot = {0, 0};
        p.sizeDelta = {40, 40};
        p.anchoredPosition = {x, 0};
        return p;
    };
    // Deliberately out of order, so taking the first match in the list would give wrong answers.
    sw->placements = {placement(1.25f, 4), placement(0.5f, 3), placement(1.0f, 5)};
    struct Case {
        int w, h;
        float x;
    };
    // 900 x 1000 is 0.9, below both 1.0 and 1.25, and the lower bound wins: label 5. 1000 x 1000
    // is not below 1.0, so 1.25 applies: label 4. 450 x 1000 is under every bound and takes 0.5:
    // label 3. 1250 x 1000 equals the highest bound and falls back to the scene's 1.
    for (Case c : {Case{800, 600, 1}, Case{1100, 1000, 4}, Case{1000, 1000, 4}, Case{900, 1000, 5},
                   Case{740, 1000, 2}, Case{600, 1000, 2}, Case{450, 1000, 3}, Case{1250, 1000, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::width = c.w;
        Screen::height = c.h;
        // The same world runs through all the shapes, so each case also has to replace the
        // placement left by the one before.
        world.Step(1.f / 60);
        EXPECT_FLOAT_EQ(box->anchoredPosition->x, c.x);
    }
}

} // namespace
