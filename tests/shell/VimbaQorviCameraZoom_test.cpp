/*
 * Steps a small world with simulated wheel, finger and button input and checks how
 * VimbaQorviCameraZoom moves its target size and eases the camera toward it. The input changes the
 * static currentOrthographicSize, which is clamped to the range 2 to 5 before the camera follows.
 * The zoom also shares static flags with the drag component: a pinch sets isCameraZooming and
 * zoomStartedBefore, and the zoom buttons switch VimbaQorviCameraDrag::isRunning. The frame time
 * drives the input steps, while the smoothed frame time, the second argument of Step, drives the
 * easing.
 */
#include "shell/VimbaQorviCameraZoom.h"

#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviTool.h"
#include "platform/Application.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "shell/VimbaQorviCameraDrag.h"

#include <gtest/gtest.h>

#include <optional>

using namespace SVimba::Zorrin::Logic;
using Zoom = VimbaQorviCameraZoom;

namespace {

constexpr float kDt = 1 / 60.f;

class CameraZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::isMobilePlatform = false;
        VimbaJalkGameManager::pointerInDrawArea = true;
        VimbaQorviCameraDrag::isRunning = false;
        auto* camObject = Engine::SceneObject::Create("DrawCamera");
        camera = camObject->AddComponent<Engine::Camera>();
        // Lies inside the range 2 to 5, so the target has room to move both ways.
        camera->orthographicSize = 4;
        auto* zoomObject = Engine::SceneObject::Create("Zoom");
        zoom = zoomObject->AddComponent<Zoom>();
        zoom->targetCamera = camera;
        // The first frame lets the component start and take the camera's size as its target;
        // without it the tests would meet static values from an earlier test.
        world.Step(kDt, kDt);
    }
    // These flags are static and outlive the fixture, so they are put back for whichever test runs
    // next.
    void TearDown() override {
        VimbaJalkGameManager::pointerInDrawArea = false;
        VimbaQorviCameraDrag::isRunning = false;
    }
    // A game manager whose current tool has the given feature; it sits on an inactive object so
    // that none of its own hooks run.
    void UseTool(std::optional<VimbaQorviTool::ToolFeature> feature) {
        auto* holder = Engine::SceneObject::Create("Holder");
        holder->SetActive(false);
        auto* gm = holder->AddComponent<VimbaJalkGameManager>();
        // Without a feature the manager exists but has no current tool, which is a different case
        // from having no manager at all.
        if (feature) {
            auto* tool = holder->AddComponent<VimbaQorviTool>();
            tool->feature = *feature;
            gm->currentTool = tool;
        }
        zoom->gameManager = gm;
    }
    // Only queues the touches; the caller must step the world afterwards. Both fingers share the
    // same y, so their distance is exactly the given number of pixels.
    void TwoFingers(float distance) {
        auto& in = world.NextInput();
        in.fingers.push_back({0, {100, 100}, true});
        in.fingers.push_back({1, {100 + distance, 100}, true});
    }

    Engine::World world;
    Engine::Camera* camera = nullptr;
    Zoom* zoom = nullptr;
};

TEST_F(CameraZoomTest, StartTakesTheCameraSizeAsTargetAndResetValue) {
    EXPECT_TRUE(Zoom::isRunning);
    EXPECT_FLOAT_EQ(Zoom::currentOrthographicSize, 4);
    Zoom::currentOrthographicSize = 2.5f;
    Zoom::ResetZoom();
    // No frame runs in between, so the reset itself writes the target; the camera only follows in
    // later frames.
    EXPECT_FLOAT_EQ(Zoom::currentOrthographicSize, 4);
}

TEST_F(CameraZoomTest, TargetIsClampedToTheScopeBeforeTheCameraEases) {
    struct Case {
        float target, smoothDt, clamped, cameraAfter;
    };
    // speed 5: a smoothed frame of 0.1 s eases half-way, one of 0.2 s or more jumps to the target.
    const Case cases[] = {
        {1.0f, 0.2f, 2.0f, 2.0f}, {9.0f, 0.2f, 5.0f, 5.0f}, {3.5f, 0.2f, 3.5f, 3.5f},
        {1.0f, 0.1f, 2.0f, 3.0f}, {9.0f, 0.1f, 5.0f, 4.5f}, {3.0f, 0.5f, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Each case starts again from 4. With target 1 and 0.1 s, the target clamps to 2 and the
        // camera covers 5 x 0.1 = half of the way, from 4 to 3. With 0.5 s the factor would be
        // 2.5, yet the camera stops at its target and does not overshoot.
        camera->orthographicSize = 4;
        Zoom::currentOrthographicSize = c.target;
        world.Step(kDt, c.smoothDt);
        EXPECT_FLOAT_EQ(Zoom::currentOrthographicSize, c.clamped);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.cameraAfter);
    }
}

TEST_F(CameraZoomTest, CameraStartingOutsideTheScopeEasesIntoIt) {
    camera->orthographicSize = 8;
    auto* o = Engine::SceneObject::Create("Zoom2");
    auto* z = o->AddComponent<Zoom>();
    z->targetCamera = camera;
    // Both components would write the same static target and the same camera, so the first is
    // switched off before the second starts.
    zoom->gameObject()->SetActive(false);
    world.Step(kDt, 0.1f);
    EXPECT_FLOAT_EQ(Zoom::currentOrthographicSize, 5);
    // The target clamps from 8 to 5, and half of that distance leaves the camera at 6.5: only the
    // target is clamped, the camera is eased.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.5f);
    Zoom::ResetZoom(); // the reset value is the unclamped start size, clamped like any target
    world.Step(kDt, 0.1f);
    EXPECT_FLOAT_EQ(Zoom::currentOrthographicSize, 5);
}

TEST_F(CameraZoomTest, WheelMovesTheTargetByItsSignOnly) {
    struct Case {
        float wheel;
        bool inDrawArea, wheelEnabled;
        float expectedChange;
    };
    // Comes to 0.01 x 1200 / 60 = 0.2 per frame, whatever the size of the wheel value: 0.05 and
    // 1.0 both zoom in by 0.2.
    const float step = 0.01f * 1200 * kDt;
    const Case cases[] = {
        {1.0f, true, true, -step}, {0.05f, true, true, -step}, {-3.0f, true, true, step},
        {-0.1f, true, true, step}, {0.0f, true, true, 0},      {1.0f, false, true, 0},
        {-1.0f, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheel);
        // One step of 0.2 either way stays within 2 to 5, so clamping can't hide a wrong change.
        Zoom::currentOrthographicSize = 3.5f;
        VimbaJalkGameManager::pointerInDrawArea = c.inDrawArea;
        zoom->enableWheelZoom = c.wheelEnabled;
        world.NextInput().wheel = c.wheel;
        world.Step(kDt, kDt);
        EXPECT_NEAR(Zoom::currentOrthographicSize, 3.5f + c.expectedChange, 1e-5f);
    }
}

TEST_F(CameraZoomTest, PinchFollowsTheFrameToFrameDistanceChange) {
    struct Frame {
        float distance;
        float expectedTarget;
    };
    // Each pixel counts for 0.01, and the change is measured from the previous frame, not from the
    // start of the gesture: 100 to 150 gives 3 - 0.5 = 2.5, then 150 to 120 gives 2.5 + 0.3 = 2.8.
    Zoom::currentOrthographicSize = 3;
    const Frame frames[] = {
        {100, 3.0f}, // first frame of the gesture: reference only
        {150, 2.5f}, // fingers spread by 50 px: zoom in by 0.5
        {150, 2.5f}, // unchanged distance: nothing, reference kept
        {120, 2.8f}, // closed by 30 px: zoom out by 0.3
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.distance);
        TwoFingers(f.distance);
        world.Step(kDt, kDt);
        EXPECT_NEAR(Zoom::currentOrthographicSize, f.expectedTarget, 1e-5f);
        EXPECT_TRUE(Zoom::isCameraZooming);
        EXPECT_TRUE(Zoom::zoomStartedBefore);
    }
    // Lifting the fingers ends the gesture; zoomStartedBefore waits for the drag to consume it.
    world.NextInput().fingers = {{0, {100, 100}, false}, {1, {220, 100}, false}};
    world.Step(kDt, kDt); // the lift frame still counts two (ended) touches
    world.Step(kDt, kDt);
    EXPECT_FALSE(Zoom::isCameraZooming);
    EXPECT_TRUE(Zoom::zoomStartedBefore);

    // A new gesture takes a new reference on its first frame.
    TwoFingers(40);
    // Had the old distance of 120 survived, closing to 40 would have zoomed out by 0.8 to 3.6.
    world.Step(kDt, kDt);
    EXPECT_NEAR(Zoom::currentOrthographicSize, 2.8f, 1e-5f);
}

TEST_F(CameraZoomTest, OutsideTheDrawAreaPinchIsIgnoredAndTheFlagKeepsItsValue) {
    Zoom::currentOrthographicSize = 3;
    TwoFingers(100);
    world.Step(kDt, kDt);
    ASSERT_TRUE(Zoom::isCameraZooming);
    VimbaJalkGameManager::pointerInDrawArea = false;
    // If it were counted, this spread of 100 pixels would take the target from 3 to 2.
    TwoFingers(200);
    world.Step(kDt, kDt);
    EXPECT_TRUE(Zoom::isCameraZooming);
    EXPECT_FLOAT_EQ(Zoom::currentOrthographicSize, 3);
}

TEST_F(CameraZoomTest, HeldButtonsZoomEveryFrameAndZoomInWins) {
    struct Case {
        bool in, out;
        float perFrame;
    };
    // About 0.083 per frame, so three held frames move the target by 0.25, from 3.5 to 3.25 or
    // 3.75.
    const float step = 0.01f * 500 * kDt;
    for (Case c : {Case{true, false, -step}, Case{false, true, step}, Case{true, true, -step}}) {
        SCOPED_TRACE(testing::Message() << c.in << c.out);
        Zoom::currentOrthographicSize = 3.5f;
        VimbaJalkGameManager::pointerInDrawArea = false; // held buttons work anywhere
        if (c.in) zoom->OnZoomInPress();
        if (c.out) zoom->OnZoomOutPress();
        for (int i = 0; i < 3; ++i) world.Step(kDt, kDt);
        EXPECT_NEAR(Zoom::currentOrthographicSize, 3.5f + 3 * c.perFrame, 1e-5f);
        zoom->OnZoomInPressRelease();
        zoom->OnZoomOutPressRelease();
        // One more frame after the release must leave the target where it was, which shows that
        // the held state really ended.
        world.Step(kDt, kDt);
        EXPECT_NEAR(Zoom::currentOrthographicSize, 3.5f + 3 * c.perFrame, 1e-5f);
    }
}

TEST_F(CameraZoomTest, ButtonsSuspendAndResumeTheDrag) {
    using F = VimbaQorviTool::ToolFeature;
    enum Handler { InPress, InRelease, OutPress, OutRelease };
    struct Case {
        Handler handler;
        std::optional<F> tool;
        bool dragBefore, dragAfter;
    };
    // A zoom-in press stops the drag only with the Hand tool, while a zoom-out press stops it in
    // all the listed cases. Either release turns the drag back on only with Hand, and otherwise
    // leaves it as it was.
    const Case cases[] = {
        {InPress, F::Hand, true, false},       {InPress, F::Line, true, true},
        {InPress, std::nullopt, true, true},   {InRelease, F::Hand, false, true},
        {InRelease, F::Fill, false, false},    {InRelease, std::nullopt, false, false},
        {OutPress, F::Hand, true, false},      {OutPress, F::Stamp, true, false},
        {OutPress, std::nullopt, true, false}, {OutRelease, F::Hand, false, true},
        {OutRelease, F::Line, false, false},   {OutRelease, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.handler << " tool " << (c.tool ? static_cast<int>(*c.tool) : -1));
        UseTool(c.tool);
        VimbaQorviCameraDrag::isRunning = c.dragBefore;
        switch (c.handler) {
        case InPress:
            zoom->OnZoomInPress();
            break;
        case InRelease:
            zoom->OnZoomInPressRelease();
            break;
        case OutPress:
            zoom->OnZoomOutPress();
            break;
        case OutRelease:
            zoom->OnZoomOutPressRelease();
            break;
        }
        EXPECT_EQ(VimbaQorviCameraDrag::isRunning, c.dragAfter);
        // Clears the held flags so that they don't reach the next case. This has to follow the
        // check, because with Hand the releases switch the drag on themselves.
        zoom->OnZoomInPressRelease();
        zoom->OnZoomOutPressRelease();
    }
    // Without any game manager the handlers still set their flags.
    zoom->gameManager = {};
    VimbaQorviCameraDrag::isRunning = true;
    zoom->OnZoomInPress();
    EXPECT_TRUE(VimbaQorviCameraDrag::isRunning);
    Zoom::currentOrthographicSize = 3.5f;
    world.Step(kDt, kDt);
    EXPECT_LT(Zoom::currentOrthographicSize, 3.5f);
    zoom->OnZoomInPressRelease();
}

TEST_F(CameraZoomTest, DestroyedGameManagerCountsAsNoHandTool) {
    UseTool(VimbaQorviTool::ToolFeature::Hand);
    // Destroys the holder but leaves the component's reference in place; after the next frame that
    // reference must test as false.
    Engine::Destroy(zoom->gameManager->gameObject());
    world.Step(kDt, kDt);
    ASSERT_FALSE(zoom->gameManager);
    VimbaQorviCameraDrag::isRunning = true;
    zoom->OnZoomInPress();
    // A Hand tool still in effect would have switched the drag off here, and the releases below
    // would have switched it on.
    EXPECT_TRUE(VimbaQorviCameraDrag::isRunning);
    VimbaQorviCameraDrag::isRunning = false;
    zoom->OnZoomInPressRelease();
    zoom->OnZoomOutPressRelease();
    EXPECT_FALSE(VimbaQorviCameraDrag::isRunning);
}

TEST_F(CameraZoomTest, ResetEasesTheCameraBack) {
    Zoom::currentOrthographicSize = 2;
    // A smoothed frame of 0.2 s makes the factor 5 x 0.2 = 1, so the camera reaches 2 at once and
    // the way back starts from a known size.
    world.Step(kDt, 0.2f);
    ASSERT_FLOAT_EQ(camera->orthographicSize, 2);
    Zoom::ResetZoom();
    // Each 0.1 s frame covers half of what is left to the start size of 4: from 2 to 3, then from
    // 3 to 3.5.
    world.Step(kDt, 0.1f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
    world.Step(kDt, 0.1f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.5f);
}

} // namespace
