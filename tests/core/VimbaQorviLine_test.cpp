/*
 * Tests freehand strokes copied from a template: creation applies the template's settings,
 * AddPoint filters points by spacing, and the renderer gets either the raw points or a smoothed
 * curve through them. Strokes may also spawn paint lines, child objects that take over the
 * stroke's style and ease downward, limited by game time. The fixture holds one template for
 * strokes and one for paint lines, and tests change the template before making a stroke. The last
 * tests compare the stroke's curve with a fresh fit of the same points and feed it coordinates
 * that cannot be drawn.
 */
#include "core/VimbaQorviLine.h"

#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviBezierPath.h"
#include "core/VimbaQorviPaintLine.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/SceneFile.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace Engine;
using SVimba::Zorrin::Logic::VimbaJalkGameManager;
using SVimba::Zorrin::Logic::VimbaQorviLine;
using SVimba::Zorrin::Logic::VimbaQorviPaintLine;
using SVimba::Zorrin::Logic::VimbaQorviTool;

namespace {

class VimbaQorviLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Strokes share class-wide state, such as the drawing points of the last refit, which must
        // not carry over from an earlier test.
        VimbaQorviLine::ResetStatics();
        strokeTemplate = world.CreateObject("LineTemplate", true);
        strokeTemplate->AddComponent<RectTransform>();
        strokeTemplate->AddComponent<LineRenderer>();
        templateLine = strokeTemplate->AddComponent<VimbaQorviLine>();

        dropTemplate = world.CreateObject("PaintLineTemplate", true);
        dropTemplate->AddComponent<RectTransform>();
        dropTemplate->AddComponent<LineRenderer>();
        dropTemplate->AddComponent<VimbaQorviPaintLine>();
    }

    // Copies the template as it is now, so fields of templateLine have to be set before the call;
    // later changes to it do not reach strokes already made.
    VimbaQorviLine* NewStroke() {
        SceneObject* o = Engine::Instantiate(strokeTemplate, Vector3{0, 0, 0}, Quaternion::identity());
        return o->GetComponent<VimbaQorviLine>();
    }

    // Takes the stroke's children as its paint lines, which holds as long as nothing else is
    // parented to a stroke. The list is a snapshot in child order.
    static std::vector<SceneObject*> PaintLinesOf(VimbaQorviLine* line) {
        std::vector<SceneObject*> out;
        Transform* t = line->transform();
        for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject());
        return out;
    }

    // Counts the warnings written while it lives.
    struct LogCaptureForLine {
        // The handler is registered under the address of owner and captures this, so the struct
        // must stay where it was built; the destructor removes the handler by the same address.
        LogCaptureForLine() {
            Debug::AddHandler(&owner, [this](const std::string&, const std::string&, LogType t) {
                warnings += t == LogType::Warning;
            });
        }
        ~LogCaptureForLine() { Debug::RemoveHandler(&owner); }
        Object owner;
        int warnings = 0;
    };

    World world;
    SceneObject* strokeTemplate = nullptr;
    SceneObject* dropTemplate = nullptr;
    VimbaQorviLine* templateLine = nullptr;
};

} // namespace

TEST_F(VimbaQorviLineTest, CreationMakesADefaultMaterialAndAppliesWidths) {
    templateLine->startWidth = 0.3f;
    templateLine->endWidth = 0.1f;
    // Moves the template off the origin to show that creation puts the copy's anchored position
    // back to zero.
    static_cast<RectTransform*>(strokeTemplate->transform())->SetAnchoredPosition3D({5, 6, 7});
    VimbaQorviLine* line = NewStroke();
    ASSERT_TRUE(line->material);
    ASSERT_TRUE(line->material->shader);
    EXPECT_EQ(line->material->shader->name, "Sprites/Default");
    ASSERT_TRUE(line->lineRenderer);
    EXPECT_EQ(line->lineRenderer.Get(), line->GetComponent<LineRenderer>());
    EXPECT_EQ(line->lineRenderer->material, line->material);
    EXPECT_FLOAT_EQ(line->lineRenderer->startWidth, 0.3f);
    EXPECT_FLOAT_EQ(line->lineRenderer->endWidth, 0.1f);
    EXPECT_EQ(static_cast<RectTransform*>(line->transform())->anchoredPosition3D(), (Vector3{0, 0, 0}));
    EXPECT_EQ(line->GetPointsCount(), 0);
}

TEST_F(VimbaQorviLineTest, CreationKeepsATemplateMaterial) {
    auto own = std::make_shared<Material>();
    templateLine->material = own;
    VimbaQorviLine* line = NewStroke();
    // Compares pointers: the stroke and its renderer share the template's material instead of
    // getting a copy.
    EXPECT_EQ(line->material, own);
    EXPECT_EQ(line->lineRenderer->material, own);
}

struct SpacingCase {
    const char* name;
    std::vector<Vector3> offered;
    int accepted;
};

TEST_F(VimbaQorviLineTest, AcceptsPointsBySpacing) {
    // offsetBetweenPoints 0.5: exactly representable, so "exactly at the spacing" is exact.
    const SpacingCase cases[] = {
        {"a still pointer keeps two points", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 2},
        {"the first two are kept whatever their distance", {{0, 0, 0}, {0.1f, 0, 0}}, 2},
        {"closer than the spacing is dropped", {{0, 0, 0}, {1, 0, 0}, {1.25f, 0, 0}}, 2},
        {"exactly at the spacing is accepted", {{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}}, 3},
        {"spacing is measured from the last accepted point",
         {{0, 0, 0}, {1, 0, 0}, {1.25f, 0, 0}, {1.375f, 0, 0}, {1.5f, 0, 0}},
         3},
    };
    // In the last case 1.25 and 1.375 are refused and 1.5 is measured from 1, a distance of 0.5,
    // so it is the third point. Measured from the last offered point, the gap would be 0.125 and
    // it would be lost. The still pointer ends with two points because the second is taken without
    // a distance check.
    for (const SpacingCase& c : cases) {
        templateLine->offsetBetweenPoints = 0.5f;
        VimbaQorviLine* line = NewStroke();
        for (Vector3 p : c.offered) line->AddPoint(p);
        EXPECT_EQ(line->GetPointsCount(), c.accepted) << c.name;
    }
}

TEST_F(VimbaQorviLineTest, PointsTakeTheStrokeDepth) {
    templateLine->pointZPosition = -2;
    VimbaQorviLine* line = NewStroke();
    line->AddPoint({1, 2, 9});
    ASSERT_EQ(line->points.size(), 1u);
    // Only z is replaced, 9 by the stroke's -2; x and y pass through.
    EXPECT_EQ(line->points[0], (Vector3{1, 2, -2}));
}

TEST_F(VimbaQorviLineTest, WithoutBezierTheVerticesAreThePoints) {
    templateLine->useBezier = false;
    VimbaQorviLine* line = NewStroke();
    const std::vector<Vector3> offered = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // The points lie 1 apart so that the spacing rule refuses none and the offered list can be
    // compared directly.
    for (Vector3 p : offered) line->AddPoint(p);
    EXPECT_EQ(line->lineRenderer->Positions(), offered);
}

TEST_F(VimbaQorviLineTest, WithBezierTheVerticesAreTheSmoothedCurveOfAllPoints) {
    VimbaQorviLine* line = NewStroke();
    line->AddPoint({0, 0, 0});
    EXPECT_EQ(line->lineRenderer->positionCount(), 0) << "one point has no curve";
    line->AddPoint({1, 0, 0});
    line->AddPoint({1, 1, 0});
    VimbaQorviBezierPath path;
    // The 0.3 has to match the scale the stroke uses for its own fit, or the two curves differ.
    path.Interpolate(line->points, 0.3f);
    EXPECT_EQ(line->lineRenderer->Positions(), path.GetDrawingPoints2());
    // A fixed count also catches a change in sampling, which would alter both sides of the
    // comparison above alike.
    EXPECT_EQ(line->lineRenderer->positionCount(), 11);
    EXPECT_EQ(VimbaQorviLine::BezierDrawingPoints(), path.GetDrawingPoints2());
}

// A segment of no length has no direction, yet the curve must still give both its ends, so that a
// tap leaves something to draw.
TEST_F(VimbaQorviLineTest, TwoPointsAtOnePlaceGiveTwoEqualVertices) {
    VimbaQorviLine* line = NewStroke();
    line->AddPoint({2, 3, 0});
    line->AddPoint({2, 3, 0});
    EXPECT_EQ(line->lineRenderer->Positions(), (std::vector<Vector3>{{2, 3, 0}, {2, 3, 0}}));
}

TEST_F(VimbaQorviLineTest, SettersApplyToTheRendererAndStore) {
    VimbaQorviLine* line = NewStroke();
    auto material = std::make_shared<Material>();
    Gradient gradient;
    gradient.SetKeys({{{1, 0, 0, 1}, 0}}, {{1, 0}});
    line->SetMaterial(material);
    line->SetWidth(0.4f, 0.6f);
    line->SetColor(gradient);
    line->SetSortingOrder(12);
    LineRenderer* r = line->lineRenderer.Get();
    EXPECT_EQ(r->material, material);
    EXPECT_FLOAT_EQ(r->startWidth, 0.4f);
    EXPECT_FLOAT_EQ(r->endWidth, 0.6f);
    EXPECT_EQ(r->colorGradient->colorKeys[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(r->sortingOrder, 12);
    // The fields must hold the values too, since they are all that a setter leaves behind on a
    // stroke without a renderer.
    EXPECT_EQ(line->material, material);
    EXPECT_FLOAT_EQ(line->startWidth, 0.4f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.6f);
    EXPECT_EQ(line->sortingOrder, 12);
}

TEST_F(VimbaQorviLineTest, WithoutALineRendererPointsAreIgnoredAndSettersOnlyStore) {
    SceneObject* bare = world.CreateObject("BareTemplate", true);
    // This template has neither a LineRenderer nor a RectTransform, so creation has to cope
    // without both.
    bare->AddComponent<VimbaQorviLine>();
    SceneObject* o = Engine::Instantiate(bare, Vector3{0, 0, 0}, Quaternion::identity());
    auto* line = o->GetComponent<VimbaQorviLine>();
    EXPECT_FALSE(line->lineRenderer);
    line->AddPoint({0, 0, 0});
    line->AddPoint({1, 0, 0});
    // The points are not even stored, so a stroke that cannot draw does not count as having any.
    EXPECT_EQ(line->GetPointsCount(), 0);
    line->SetWidth(0.7f, 0.8f);
    line->SetSortingOrder(3);
    EXPECT_FLOAT_EQ(line->startWidth, 0.7f);
    EXPECT_EQ(line->sortingOrder, 3);
}

TEST_F(VimbaQorviLineTest, PaintLinesComeAtMostEveryFifteenHundredthsOfGameTime) {
    templateLine->paintLinePrefab = dropTemplate;
    templateLine->createPaintLines = true;
    // Points will come 0.1 apart, above this spacing, so refusals cannot disturb the timing.
    templateLine->offsetBetweenPoints = 0.05f;
    // Makes the game time non-zero before creation, so the interval has to be counted from the
    // stroke's creation and not from time 0.
    world.Step(0.05f);
    VimbaQorviLine* line = NewStroke();
    line->AddPoint({0, 0, 0}); // press frame: no paint line
    EXPECT_TRUE(PaintLinesOf(line).empty());

    // Frames of 0.05 s; one new point per frame. Creation at t0: spawns at t0+0.15, t0+0.30, ...
    float x = 0;
    // Six frames of 0.05 s make 0.3 s, so the third and sixth frames spawn one each.
    for (int frame = 1; frame <= 6; ++frame) {
        world.Step(0.05f);
        x += 0.1f;
        line->AddPoint({x, 0, 0});
    }
    EXPECT_EQ(PaintLinesOf(line).size(), 2u);

    // A still pointer adds no point and so spawns nothing, however long it waits.
    for (int frame = 0; frame < 10; ++frame) {
        world.Step(0.05f);
        line->AddPoint({x, 0, 0});
    }
    EXPECT_EQ(PaintLinesOf(line).size(), 2u);
    // By now 0.55 s have passed without a paint line, more than three intervals, yet the next
    // accepted point brings just one: waiting builds up no backlog.
    world.Step(0.05f);
    line->AddPoint({x + 0.1f, 0, 0});
    EXPECT_EQ(PaintLinesOf(line).size(), 3u);
}

TEST_F(VimbaQorviLineTest, NoPaintLinesWhenSwitchedOffOrWithoutTemplate) {
    // The two strokes fail one condition each: the first has the prefab but is switched off, the
    // second is switched on but has no prefab.
    templateLine->createPaintLines = false;
    templateLine->paintLinePrefab = dropTemplate;
    VimbaQorviLine* off = NewStroke();
    templateLine->createPaintLines = true;
    templateLine->paintLinePrefab = nullptr;
    VimbaQorviLine* noTemplate = NewStroke();
    for (int frame = 1; frame <= 5; ++frame) {
        // Frames of 0.2 s are longer than the 0.15 s interval and the points lie 1 apart, so a
        // stroke allowed to spawn would do so here.
        world.Step(0.2f);
        off->AddPoint({frame * 1.f, 0, 0});
        noTemplate->AddPoint({frame * 1.f, 0, 0});
    }
    EXPECT_TRUE(PaintLinesOf(off).empty());
    EXPECT_TRUE(PaintLinesOf(noTemplate).empty());
}

TEST_F(VimbaQorviLineTest, PaintLineTakesTheStrokeStyleAndDropsStraightDown) {
    templateLine->paintLinePrefab = dropTemplate;
    templateLine->createPaintLines = true;
    // The paint line's widths and length are random, so the bounds below are tried with twenty
    // seeds.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        VimbaQorviLine* line = NewStroke();
        auto material = std::make_shared<Material>();
        Gradient gradient;
        gradient.SetKeys({{{0, 0, 1, 1}, 0}}, {{1, 0}});
        line->SetMaterial(material);
        line->SetColor(gradient);
        line->SetSortingOrder(7);
        line->SetWidth(1, 1);
        // Passes the 0.15 s interval, so the stroke's very first point already brings a paint
        // line. The style is set before this, as the paint line takes it over when it is made.
        world.Step(0.2f);
        const Vector3 point{3, 4, 0};
        line->AddPoint(point);
        std::vector<SceneObject*> drops = PaintLinesOf(line);
        ASSERT_EQ(drops.size(), 1u);
        SceneObject* drop = drops[0];
        EXPECT_EQ(drop->name, "PaintLine");
        EXPECT_EQ(static_cast<RectTransform*>(drop->transform())->anchoredPosition3D(), (Vector3{0, 0, 0}));
        auto* r = drop->GetComponent<LineRenderer>();
        EXPECT_EQ(r->material, material);
        EXPECT_EQ(r->colorGradient->colorKeys[0].color, (Color{0, 0, 1, 1}));
        EXPECT_EQ(r->sortingOrder, 7);
        ASSERT_EQ(r->positionCount(), 2);
        // Both ends start on the accepted point; the ease then moves only the second one.
        EXPECT_EQ(r->GetPosition(0), point);
        EXPECT_EQ(r->GetPosition(1), point) << "starts as a zero-length segment";
        EXPECT_GE(r->startWidth, 0.2f);
        EXPECT_LE(r->startWidth, 0.7f);

        // A long smoothed frame finishes the ease: the end sits at the drop and the target width.
        world.Step(0.01f, 100.f);
        // The end may move down by 0.2 to 1.3 but not sideways. The small tolerances absorb float
        // rounding in the subtraction and the ease.
        Vector3 end = r->GetPosition(1);
        EXPECT_FLOAT_EQ(end.x, point.x);
        EXPECT_GE(point.y - end.y, 0.2f - 1e-5f);
        EXPECT_LE(point.y - end.y, 1.3f + 1e-5f);
        EXPECT_GE(r->endWidth, 0.1f - 1e-6f);
        EXPECT_LE(r->endWidth, 0.4f + 1e-6f);
        // Removes the stroke with its paint line, so that the next seed starts without them.
        Engine::Destroy(line->gameObject());
    }
}

TEST_F(VimbaQorviLineTest, PaintLineTemplateWithoutComponentIsMadeButLeftUnconfigured) {
    // Has a renderer to look at but no paint line component, so the object is made and named while
    // nothing gives it points or style.
    SceneObject* plain = world.CreateObject("PlainDrop", true);
    plain->AddComponent<RectTransform>();
    plain->AddComponent<LineRenderer>();
    templateLine->paintLinePrefab = plain;
    templateLine->createPaintLines = true;
    VimbaQorviLine* line = NewStroke();
    world.Step(0.2f);
    line->AddPoint({1, 1, 0});
    std::vector<SceneObject*> drops = PaintLinesOf(line);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->name, "PaintLine");
    // Zero positions show that the stroke did not write to the renderer directly.
    EXPECT_EQ(drops[0]->GetComponent<LineRenderer>()->positionCount(), 0);
}

namespace {

// A game manager that only carries a current tool: disabled, so no frame of it runs.
VimbaJalkGameManager* ManagerWithTool(bool roundedEdges) {
    SceneObject* toolObject = SceneObject::Create("Tool");
    auto* tool = toolObject->AddComponent<VimbaQorviTool>();
    tool->roundedEdges = roundedEdges;
    SceneObject* o = SceneObject::Create("GameManager");
    auto* manager = o->AddComponent<VimbaJalkGameManager>();
    // Set before the world steps, so the manager can be found for its tool without running its own
    // frame logic in this bare scene.
    manager->enabled = false;
    manager->currentTool = tool;
    return manager;
}

// Gives -1 when no paint line exists, so that a missing one is not mistaken for one with 0 cap
// vertices.
int CapVerticesOfFirstPaintLine(VimbaQorviLine* line) {
    if (line->transform()->childCount() == 0) return -1;
    return line->transform()->GetChild(0)->GetComponent<LineRenderer>()->numCapVertices;
}

} // namespace

TEST_F(VimbaQorviLineTest, PaintLineCapsFollowTheCurrentToolOfTheFoundGameManager) {
    // A non-zero count in the template separates the two outcomes: a square tool forces it to 0, a
    // rounded one leaves the 5.
    dropTemplate->GetComponent<LineRenderer>()->numCapVertices = 5;
    templateLine->paintLinePrefab = dropTemplate;
    templateLine->createPaintLines = true;

    VimbaJalkGameManager* square = ManagerWithTool(false);
    VimbaQorviLine* first = NewStroke();
    world.Step(0.2f);
    first->AddPoint({1, 1, 0});
    EXPECT_EQ(CapVerticesOfFirstPaintLine(first), 0) << "a tool without rounded edges has square drips";

    // The kept manager is looked up again once it is gone.
    Engine::Destroy(square->gameObject());
    // Lets the destruction take effect before the second manager is made, so the new lookup can
    // find only the one with the rounded tool.
    world.Step(0.01f);
    ManagerWithTool(true);
    VimbaQorviLine* second = NewStroke();
    world.Step(0.2f);
    second->AddPoint({1, 1, 0});
    EXPECT_EQ(CapVerticesOfFirstPaintLine(second), 5);
}

TEST(VimbaQorviLineSettings, ReadFromSceneData) {
    World world;
    VimbaQorviLine::ResetStatics();
    // Numbers in reference fields are ids from the same scene: the paint line's renderer is
    // component 2 and the stroke's prefab is object 1.
    const char* scene = R"({"objects": [
        {"id": 1, "name": "Drop", "components": [{"type": "LineRenderer", "id": 2},
                                                   {"type": "VimbaQorviPaintLine", "lineRenderer": 2}]},
        {"id": 3, "name": "Stroke", "rect": {"sizeDelta": [1, 1]},
         "components": [{"type": "LineRenderer"},
                        {"type": "VimbaQorviLine", "paintLinePrefab": 1, "startWidth": 0.5, "endWidth": 0.25,
                         "offsetBetweenPoints": 0.1, "pointZPosition": -1, "sortingOrder": 4,
                         "useBezier": false, "createPaintLines": true,
                         "color": {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0}],
                                   "alphaKeys": [{"alpha": 1, "time": 0}]}}]}
    ]})";
    // The creation hooks run after the whole scene has been read, so the fields and references are
    // filled in when creation applies them to the renderer.
    for (SceneObject* root : SceneFile::LoadSceneText(world, scene, "stroke.json"))
        world.RunCreateHooks(root);
    auto* line = world.FindByName("Stroke")->GetComponent<VimbaQorviLine>();
    EXPECT_EQ(line->paintLinePrefab.Get(), world.FindByName("Drop"));
    EXPECT_FLOAT_EQ(line->startWidth, 0.5f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.25f);
    EXPECT_FLOAT_EQ(line->offsetBetweenPoints, 0.1f);
    EXPECT_FLOAT_EQ(line->pointZPosition, -1);
    EXPECT_EQ(line->sortingOrder, 4);
    EXPECT_FALSE(line->useBezier);
    EXPECT_TRUE(line->createPaintLines);
    EXPECT_EQ(line->color.colorKeys.at(0).color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(line->lineRenderer->startWidth, 0.5f) << "creation applied the scene's widths";
    auto* drop = world.FindByName("Drop")->GetComponent<VimbaQorviPaintLine>();
    // The reference by id must resolve to the very component on the Drop object, not to the
    // stroke's renderer.
    EXPECT_EQ(drop->GetLineRenderer(), world.FindByName("Drop")->GetComponent<LineRenderer>());
}

namespace {

// The plain path: a fresh fit and sampling of every point.
std::vector<Vector3> WholeRefit(const std::vector<Vector3>& points) {
    // The path is new on every call, so nothing of an earlier fit can slip into the expected
    // curve. The 0.3 must equal the stroke's own scale, as the callers compare without tolerance.
    VimbaQorviBezierPath path;
    path.Interpolate(points, 0.3f);
    return path.GetDrawingPoints2();
}

} // namespace

// A few hundred random strokes, two drawn at a time in turns so the class-wide drawing points change
// hands: after every offered point (accepted or refused by the spacing rule) the vertices equal a
// whole refit, to the bit, and so do the class-wide drawing points of the stroke refitted last.
TEST_F(VimbaQorviLineTest, GrownRefitEqualsTheWholeRefitToTheBit) {
    // The fixed seed gives the same strokes on every run, so a failure can be repeated from the
    // pair, line and point in its message.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(-0.3f, 0.3f), coin(0, 1);
    // Holds the expected class-wide drawing points, which belong to whichever stroke was refitted
    // last, across both lines and from one pair to the next.
    std::vector<Vector3> lastRefit;
    for (int pair = 0; pair < 150; ++pair) {
        VimbaQorviLine* lines[2] = {NewStroke(), NewStroke()};
        Vector3 at[2] = {{step(rng) * 10, step(rng) * 10, 0}, {step(rng) * 10, step(rng) * 10, 0}};
        // Between 1 and 80 points, so very short strokes occur as well as long ones.
        const int offered = 1 + static_cast<int>(rng() % 80);
        for (int i = 0; i < offered; ++i) {
            for (int k = 0; k < 2; ++k) {
                // Now and then a point held still or closer than the spacing.
                float scale = coin(rng) < 0.2f ? 0.05f : 1.f;
                // The pointer moves on even when its point is refused, so several small moves can
                // add up to one that is accepted.
                at[k] += Vector3{step(rng) * scale, step(rng) * scale, 0};
                const std::size_t before = lines[k]->points.size();
                lines[k]->AddPoint(at[k]);
                const std::vector<Vector3> expected = WholeRefit(lines[k]->points);
                // A refused point causes no refit, so the class-wide points must stay as they were
                // and may still be those of the other stroke.
                if (lines[k]->points.size() != before) lastRefit = expected;
                // Exact equality is intended: a curve grown point by point may not drift from the
                // whole fit by even a rounding step.
                ASSERT_EQ(lines[k]->lineRenderer->Positions(), expected)
                    << "stroke pair " << pair << ", line " << k << ", point " << i;
                ASSERT_EQ(VimbaQorviLine::BezierDrawingPoints(), lastRefit)
                    << "pair " << pair << ", point " << i;
            }
        }
    }
}

// Points the game can be handed by a pointer or a camera far outside float range: skipped with one
// log line per stroke, the stroke's other points drawn exactly as without them.
TEST_F(VimbaQorviLineTest, PointsBeyondTheDrawableRangeAreSkipped) {
    const float inf = std::numeric_limits<float>::infinity();
    // 1.4e20 and 1e30 are finite, but their squares exceed the float maximum of about 3.4e38, so a
    // squared distance overflows to infinity. A nan makes ordered comparisons false, so a plain
    // distance check does not reliably stop it.
    const Vector3 wild[] = {
        {1.4e20f, 300, 0}, {inf, 0, 0}, {0, -inf, 0}, {std::nanf(""), 1, 0}, {1e30f, 1e30f, 0}};
    const std::vector<Vector3> good = {{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}, {3, 1, 0}};
    for (Vector3 w : wild) {
        // Opened before the stroke is made and closed after each value, so warnings are counted
        // for one stroke at a time.
        LogCaptureForLine log;
        VimbaQorviLine* line = NewStroke();
        line->AddPoint(good[0]);
        line->AddPoint(good[1]);
        // The wild point comes once right after the first two points and once later. Had it been
        // stored, the spacing of the next good point would be measured from it.
        line->AddPoint(w);
        line->AddPoint(good[2]);
        line->AddPoint(w);
        line->AddPoint(good[3]);
        // The stored points must match too, since a wild point kept in the list would spoil every
        // later fit even if this curve looked right.
        EXPECT_EQ(line->points, good) << w.x;
        EXPECT_EQ(line->lineRenderer->Positions(), WholeRefit(good)) << w.x;
        EXPECT_EQ(log.warnings, 1) << w.x;
    }
}
