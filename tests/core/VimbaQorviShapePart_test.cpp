/*
 * Checks a component that moves its sprite's colour toward a target a little each frame and
 * remembers the sorting order it was authored with. Setting a colour changes only the target; the
 * world steps then ease the renderer toward it. One test uses the full game fixture, where
 * recorded entries keyed by object name decide the start, and most of the others use a single part
 * in a world of its own.
 */
#include "GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CoreTest;

namespace {

// Alpha counts like the other channels, and no square root is taken, so the result can be compared
// directly with the component's threshold.
float SquaredDistance(Color a, Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}

// A blue part with sorting order 4 that has already been through its start. The world is the first
// member, so it exists before the constructor body creates objects.
struct LonePart {
    Engine::World world;
    Engine::SpriteRenderer* renderer;
    L::VimbaQorviShapePart* part;
    LonePart() {
        ResetCoreStatics();
        SceneObject* o = SceneObject::Create("PartA");
        renderer = o->AddComponent<Engine::SpriteRenderer>();
        // Colour and order are set before the part is added, because the part takes the order it
        // finds as its initial one.
        renderer->color = kBlue;
        renderer->sortingOrder = 4;
        part = o->AddComponent<L::VimbaQorviShapePart>();
        // The smoothed time of zero makes the easing fraction zero, so this frame runs the start
        // without moving the colour.
        world.Step(kDt, 0.f); // start: keeps its colour without a drawing contents
    }
};

} // namespace

TEST(VimbaQorviShapePart, RecordedColourAndOrderAreRestoredAtStart) {
    GameFixture f;
    // Recorded entries decide the start; the order entry is optional.
    f.Contents(0)->shapePartsSortingOrder.erase("PartA");
    f.Contents(0)->shapePartsSortingOrder["PartB"] = 8;
    // The start happens in this step, so the entries had to be changed before it. PartA now has no
    // recorded order and falls back to its authored 1, while PartB has 8 recorded against an
    // authored 2.
    f.Step();
    auto* a = f.ShapePart(0, "PartA");
    auto* b = f.ShapePart(0, "PartB");
    auto* bRenderer = b->GetComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(b->targetColor, kRed);
    EXPECT_EQ(bRenderer->color, kRed);
    EXPECT_EQ(bRenderer->sortingOrder, 8);
    EXPECT_EQ(b->initialSortingOrder, 2); // the authored order, also when an entry was applied
    EXPECT_EQ(a->GetComponent<Engine::SpriteRenderer>()->sortingOrder, 1);
    EXPECT_EQ(a->initialSortingOrder, 1);
    for (int i = 0; i < 30; ++i) f.Step();
    EXPECT_EQ(bRenderer->color, kRed); // stays red: its target is red, not the white default
}

TEST(VimbaQorviShapePart, EasingStepDependsOnTheSmoothedFrameDuration) {
    struct Case {
        float smoothDt;
        float expectedRed; // from 0 toward 1
    };
    // The fraction is 7 times the smoothed time, capped at one: 1/60 gives 7/60, 1/7 just reaches
    // the target, and 0.5 would give 3.5 but stops at 1.
    const Case cases[] = {{0.f, 0.f}, {1.f / 60.f, 7.f / 60.f}, {1.f / 7.f, 1.f}, {0.5f, 1.f}};
    for (const Case& c : cases) {
        LonePart p;
        p.renderer->color = {0, 0, 0, 1};
        p.part->targetColor = {1, 0, 0, 1};
        // The plain time is the same in each row, so only the smoothed time can explain a
        // different result.
        p.world.Step(kDt, c.smoothDt);
        EXPECT_NEAR(p.renderer->color->r, c.expectedRed, 1e-6f) << c.smoothDt;
    }
}

TEST(VimbaQorviShapePart, EasingStopsOnceBelowTheColourEqualityThreshold) {
    LonePart p;
    p.part->targetColor = kWhite;
    Color previous = p.renderer->color;
    int frames = 0;
    float lastMovingDistance = 0;
    // Runs until a frame leaves the colour unchanged. The limit turns an easing that never settles
    // into a failed assertion instead of a hang.
    while (frames < 1000) {
        p.world.Step(kDt, kDt);
        ++frames;
        if (p.renderer->color == previous) break;
        // This is the distance before the step that just moved the colour, so after the loop it
        // tells where the last real move began. That must be at or above the threshold, while the
        // final colour lies below it.
        lastMovingDistance = SquaredDistance(previous, kWhite);
        previous = p.renderer->color;
    }
    ASSERT_LT(frames, 1000);
    EXPECT_GT(frames, 20); // it eased over many frames
    EXPECT_GE(lastMovingDistance, L::VimbaQorviShapePart::colorEqualityThreshold);
    EXPECT_LT(SquaredDistance(p.renderer->color, kWhite), 9.99999944e-11f);
    EXPECT_NE(p.renderer->color, kWhite); // close enough counts as equal: it never lands exactly
    for (int i = 0; i < 10; ++i) p.world.Step(kDt, kDt);
    EXPECT_EQ(p.renderer->color, previous);
}

TEST(VimbaQorviShapePart, ColourEqualityIsTheSquaredDistanceBelowTheThreshold) {
    // Only alpha will differ, so the squared distance is the square of this offset: about 0.98 of
    // the threshold for the first value and 1.02 for the second.
    const float justBelow = std::sqrt(9.99999944e-11f) * 0.99f;
    const float justAbove = std::sqrt(9.99999944e-11f) * 1.01f;
    EXPECT_TRUE(L::VimbaQorviShapePart::ColorsEqual(kRed, kRed));
    EXPECT_TRUE(L::VimbaQorviShapePart::ColorsEqual(kRed, {1, 0, 0, 1 - justBelow}));
    EXPECT_FALSE(L::VimbaQorviShapePart::ColorsEqual(kRed, {1, 0, 0, 1 - justAbove}));
}

TEST(VimbaQorviShapePart, InitialColourIsWhiteAndInitialOrderIsTheAuthoredOne) {
    LonePart p;
    p.renderer->sortingOrder = 12; // as a fill would leave it
    p.part->ApplyInitialSortingOrder();
    // 4 is the order LonePart gave the renderer before adding the part.
    EXPECT_EQ(p.renderer->sortingOrder, 4);
    p.part->ApplyInitialColor();
    EXPECT_EQ(p.part->targetColor, kWhite);
    p.part->SetColor(kGreen);
    EXPECT_EQ(p.part->targetColor, kGreen);
    EXPECT_EQ(p.renderer->color, kBlue); // only the target changed
}

TEST(VimbaQorviShapePart, NoRendererMeansNoEasing) {
    Engine::World world;
    ResetCoreStatics();
    SceneObject* bare = SceneObject::Create("Bare");
    auto* part = bare->AddComponent<L::VimbaQorviShapePart>();
    // Renderers near the part, but not on it: none of them is the part's to ease.
    SceneObject* child = SceneObject::Create("Child");
    child->transform()->SetParent(bare->transform());
    auto* childRenderer = child->AddComponent<Engine::SpriteRenderer>();
    // Blue here and green on the neighbour both differ from the red target, so easing either
    // renderer by mistake would show.
    childRenderer->color = kBlue;
    auto* neighbour = SceneObject::Create("Neighbour")->AddComponent<Engine::SpriteRenderer>();
    neighbour->color = kGreen;
    world.Step(kDt, kDt);
    part->SetColor(kRed);
    for (int i = 0; i < 10; ++i) world.Step(kDt, kDt);
    // Called directly as well, so that the missing renderer is also met outside the frame loop.
    part->LerpToColor();
    EXPECT_EQ(childRenderer->color, kBlue);
    EXPECT_EQ(neighbour->color, kGreen);
    EXPECT_EQ(part->targetColor, kRed);
    EXPECT_EQ(bare->GetComponent<Engine::SpriteRenderer>(), nullptr) << "no renderer was added";
}
