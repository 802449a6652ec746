/*
 * Drives a component that eases the second point and the end width of the LineRenderer beside it
 * toward set targets. The fixture puts both on one object, and Start hands over widths, speeds and
 * points before Begin shows the first state. From then on each world step is one frame of easing,
 * and the tests compare the renderer with values worked out by hand.
 */
#include "core/VimbaQorviPaintLine.h"

#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using SVimba::Zorrin::Logic::VimbaQorviPaintLine;

namespace {

class VimbaQorviPaintLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The renderer goes on before the paint line, which must already hold it when AddComponent
        // returns: one test checks this without stepping the world.
        SceneObject* o = SceneObject::Create("PaintLine");
        renderer = o->AddComponent<LineRenderer>();
        paintLine = o->AddComponent<VimbaQorviPaintLine>();
    }

    // The usual stroke hand-over: a drop straight down from the stroke point.
    void Start(Vector3 first, float drop, float startWidth, float targetWidth, float speed) {
        // Everything is set before Begin, because Begin copies the first point and the start width
        // to the renderer at once.
        paintLine->SetWidthDetails(startWidth, targetWidth);
        paintLine->SetMoveLerpSpeed(speed);
        paintLine->SetWidthLerpSpeed(speed);
        paintLine->SetPointsDetails(first, {first.x, first.y - drop, first.z});
        paintLine->Begin();
    }

    World world;
    LineRenderer* renderer = nullptr;
    VimbaQorviPaintLine* paintLine = nullptr;
};

} // namespace

TEST_F(VimbaQorviPaintLineTest, TakesItsOwnLineRendererAtCreation) {
    EXPECT_EQ(paintLine->GetLineRenderer(), renderer);
}

TEST_F(VimbaQorviPaintLineTest, WaitsUntilBegin) {
    // Three points and odd values are planted so that a write by the waiting component would show.
    // At speed 100 and a 0.1 frame the fraction would be capped at one, so a single active frame
    // would already reach the targets.
    renderer->SetPositionCount(3);
    renderer->SetPosition(1, {7, 7, 7});
    renderer->startWidth = 0.9f;
    paintLine->SetPointsDetails({1, 2, 0}, {1, 0, 0});
    paintLine->SetWidthDetails(0.5f, 0.1f);
    paintLine->SetMoveLerpSpeed(100);
    paintLine->SetWidthLerpSpeed(100);
    for (int i = 0; i < 3; ++i) world.Step(0.1f, 0.1f);
    EXPECT_FALSE(paintLine->IsLerping());
    EXPECT_EQ(renderer->positionCount(), 3);
    EXPECT_EQ(renderer->GetPosition(1), (Vector3{7, 7, 7}));
    EXPECT_FLOAT_EQ(renderer->startWidth, 0.9f);
}

TEST_F(VimbaQorviPaintLineTest, BeginShowsAZeroLengthSegmentAtTheFirstPoint) {
    Start({2, 3, 0.5f}, 1.0f, 0.4f, 0.1f, 2);
    EXPECT_TRUE(paintLine->IsLerping());
    ASSERT_EQ(renderer->positionCount(), 2);
    EXPECT_EQ(renderer->GetPosition(0), (Vector3{2, 3, 0.5f}));
    // The second point starts on the first one, not on the target (2, 2, 0.5); only later steps
    // move it.
    EXPECT_EQ(renderer->GetPosition(1), (Vector3{2, 3, 0.5f}));
    EXPECT_FLOAT_EQ(renderer->startWidth, 0.4f);
    EXPECT_FLOAT_EQ(renderer->endWidth, 0.4f);
}

// One row of the easing table. The fraction is written out by hand and has to equal speed times
// smoothDt, capped at one.
struct EaseCase {
    const char* name;
    float speed;
    float smoothDt;
    float startWidth, targetWidth;
    float fraction; // of the remaining distance covered per frame
};

TEST_F(VimbaQorviPaintLineTest, EasesEndAndWidthByTheClampedFraction) {
    const EaseCase cases[] = {
        {"rate times time of one reaches the target", 6, 1 / 6.f, 0.5f, 0.2f, 1},
        {"rate times time above one is clamped", 6, 0.5f, 0.5f, 0.2f, 1},
        {"half the distance, end width shrinking", 5, 0.1f, 0.6f, 0.2f, 0.5f},
        {"a quarter of the distance, end width growing", 2.5f, 0.1f, 0.2f, 0.6f, 0.25f},
        {"zero rate stays put", 0, 0.1f, 0.4f, 0.1f, 0},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once; calling it again gives each row a fresh
        // object. Objects of earlier rows stay in the world, but the pointers no longer refer to
        // them.
        SetUp();
        const Vector3 first{1, 2, 0.25f};
        const float drop = 0.8f;
        Start(first, drop, c.startWidth, c.targetWidth, c.speed);
        float expectedY = first.y, expectedWidth = c.startWidth;
        for (int frame = 0; frame < 3; ++frame) {
            world.Step(c.smoothDt, c.smoothDt);
            // The expected values follow the same recurrence as the component. In the third row, y
            // goes from 2 toward 1.2 as 1.6, 1.4, 1.3, and the width from 0.6 toward 0.2 as 0.4,
            // 0.3, 0.25.
            expectedY += (first.y - drop - expectedY) * c.fraction;
            expectedWidth += (c.targetWidth - expectedWidth) * c.fraction;
            Vector3 end = renderer->GetPosition(1);
            EXPECT_NEAR(end.y, expectedY, 1e-5f) << "frame " << frame;
            EXPECT_FLOAT_EQ(end.x, first.x) << "a drip never moves sideways";
            EXPECT_FLOAT_EQ(end.z, first.z);
            EXPECT_NEAR(renderer->endWidth, expectedWidth, 1e-5f) << "frame " << frame;
            EXPECT_FLOAT_EQ(renderer->startWidth, c.startWidth);
            EXPECT_EQ(renderer->GetPosition(0), first);
        }
    }
}

TEST_F(VimbaQorviPaintLineTest, UsesTheSmoothedFrameTimeNotThePlainOne) {
    Start({0, 0, 0}, 1, 0.5f, 0.1f, 5);
    world.Step(1.0f, 0.1f); // plain time alone would finish the ease
    // Speed 5 times the smoothed 0.1 gives one half, so y is halfway to -1 and the width halfway
    // from 0.5 to 0.1. The plain time of 1.0 would have given -1 and 0.1.
    EXPECT_NEAR(renderer->GetPosition(1).y, -0.5f, 1e-5f);
    EXPECT_NEAR(renderer->endWidth, 0.3f, 1e-5f);
}
