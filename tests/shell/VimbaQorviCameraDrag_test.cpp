#include "shell/VimbaQorviCameraDrag.h"

#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviTool.h"
#include "platform/Application.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "shell/VimbaQorviCameraZoom.h"

#include <gtest/gtest.h>

#include <optional>

using namespace SVimba::Zorrin::Logic;
using Drag = VimbaQorviCameraDrag;
using Zoom = VimbaQorviCameraZoom;

namespace {

// speed 10 with a smoothed frame of 0.1 s: the camera takes its aim at once while pressed, and
// goes half-way per frame after a release (half speed).
constexpr float kDt = 1 / 60.f;
constexpr float kSmooth = 0.1f;
// 1280 x 720 screen, main camera of size 5 at the origin: 72 pixels per world unit.
constexpr float kPx = 72;
constexpr float kCx = 640, kCy = 360;

class CameraDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::width = 1280;
        Engine::Screen::height = 720;
        Engine::Application::isMobilePlatform = false;
        VimbaJalkGameManager::pointerInDrawArea = true;
        Zoom::isCameraZooming = Zoom::zoomStartedBefore = false;

        auto* mainObject = Engine::SceneObject::Create("MainCamera");
        mainObject->tag = "MainCamera";
        mainCamera = mainObject->AddComponent<Engine::Camera>();
        mainCamera->orthographicSize = 5;
        auto* drawObject = Engine::SceneObject::Create("DrawCamera");
        drawObject->transform()->SetPosition({0, 0, -10});
        drawCamera = drawObject->AddComponent<Engine::Camera>();
        drawCamera->orthographicSize = 5;

        auto* dragObject = Engine::SceneObject::Create("Drag");
        drag = dragObject->AddComponent<Drag>();
        drag->targetCamera = drawCamera;
        Zoom::currentOrthographicSize = 5;
        world.Step(kDt, kSmooth);
    }
    void TearDown() override {
        Engine::Application::isMobilePlatform = false;
        VimbaJalkGameManager::pointerInDrawArea = false;
        Drag::isRunning = Drag::touchBegan = false;
        Zoom::isCameraZooming = Zoom::zoomStartedBefore = false;
    }
    void UseTool(std::optional<VimbaQorviTool::ToolFeature> feature) {
        auto* holder = Engine::SceneObject::Create("Holder");
        holder->SetActive(false); // keeps the game manager's own hooks out of the way
        auto* gm = holder->AddComponent<VimbaJalkGameManager>();
        if (feature) {
            auto* tool = holder->AddComponent<VimbaQorviTool>();
            tool->feature = *feature;
            gm->currentTool = tool;
        }
        drag->gameManager = gm;
    }
    // One frame with the mouse at (x, y) world units of the main camera, and optional button edges.
    void Mouse(float wx, float wy, std::optional<std::pair<int, bool>> button = std::nullopt) {
        auto& in = world.NextInput();
        in.hasMouse = true;
        in.mousePosition = {kCx + wx * kPx, kCy + wy * kPx, 0};
        if (button) in.buttons.push_back({button->first, button->second});
        world.Step(kDt, kSmooth);
    }
    void Finger(float wx, float wy, bool down) {
        world.NextInput().fingers.push_back({0, {kCx + wx * kPx, kCy + wy * kPx}, down});
        world.Step(kDt, kSmooth);
    }
    Engine::Vector3 CameraPosition() const { return drawCamera->transform()->position(); }

    Engine::World world;
    Engine::Camera* mainCamera = nullptr;
    Engine::Camera* drawCamera = nullptr;
    Drag* drag = nullptr;
};

TEST_F(CameraDragTest, BoundsGrowWithTheZoomAndHoldTheCamera) {
    const float aspect = 1280.f / 720.f;
    struct Case {
        float targetSize, halfHeight;
    };
    // A target above the start size bounds like the equal step below it.
    for (Case c : {Case{5, 0}, Case{4, 1}, Case{3, 2}, Case{7, 2}, Case{2, 3}}) {
        SCOPED_TRACE(c.targetSize);
        Zoom::currentOrthographicSize = c.targetSize;
        Mouse(0, 0, std::pair{1, true});
        // Dragging far to the lower left pushes the camera to the upper right corner of the bounds.
        for (int i = 0; i < 3; ++i) Mouse(-8, -4.9f);
        EXPECT_NEAR(CameraPosition().x, c.halfHeight * aspect, 1e-4f);
        EXPECT_NEAR(CameraPosition().y, c.halfHeight, 1e-4f);
        EXPECT_FLOAT_EQ(CameraPosition().z, -10);
        Mouse(-8, -4.9f, std::pair{1, false});
        // Back to the start size: the bounds close at once and put the camera at the origin.
        Zoom::currentOrthographicSize = 5;
        Mouse(0, 0);
        EXPECT_FLOAT_EQ(CameraPosition().x, 0);
        EXPECT_FLOAT_EQ(CameraPosition().y, 0);
    }
}

TEST_F(CameraDragTest, PushingPastAnEdgeBuildsUpNothing) {
    Zoom::currentOrthographicSize = 4; // y within [-1, 1]
    Mouse(0, 0, std::pair{1, true});
    Mouse(0, -3); // far past the upper edge
    ASSERT_FLOAT_EQ(CameraPosition().y, 1);
    Mouse(0, -2.5f); // half a unit back moves the camera at once
    EXPECT_NEAR(CameraPosition().y, 0.5f, 1e-4f);
}

TEST_F(CameraDragTest, ReleaseGlidesOnByFiveTimesTheLastMove) {
    struct Case {
        int stillFrames;
        float aim;
    };
    // A move of -0.5 then a release: aim 0.5 + 5 x 0.5. A held frame without motion kills the glide.
    for (Case c : {Case{0, 3.0f}, Case{1, 0.5f}}) {
        SCOPED_TRACE(c.stillFrames);
        Zoom::currentOrthographicSize = 2; // wide bounds
        drawCamera->transform()->SetPosition({0, 0, -10});
        Drag::isRunning = true;
        Mouse(0, 0, std::pair{0, true});
        Mouse(-0.5f, 0);
        EXPECT_NEAR(CameraPosition().x, 0.5f, 1e-4f);
        for (int i = 0; i < c.stillFrames; ++i) Mouse(-0.5f, 0);
        Mouse(-0.5f, 0, std::pair{0, false});
        EXPECT_FALSE(Drag::touchBegan);
        EXPECT_NEAR(CameraPosition().x, 0.5f + (c.aim - 0.5f) * 0.5f, 1e-4f) << "half speed after release";
        for (int i = 0; i < 30; ++i) Mouse(-0.5f, 0);
        EXPECT_NEAR(CameraPosition().x, c.aim, 1e-3f);
        EXPECT_NEAR(drag->GetTargetPosition().x, CameraPosition().x, 1e-6f);
    }
}

TEST_F(CameraDragTest, RightButtonPansWithAnyToolAndItsReleaseEndsTheSwitchUnlessHand) {
    using F = VimbaQorviTool::ToolFeature;
    struct Case {
        std::optional<F> tool;
        bool runningAfterRelease;
    };
    for (Case c :
         {Case{F::Line, false}, Case{F::Fill, false}, Case{std::nullopt, false}, Case{F::Hand, true}}) {
        SCOPED_TRACE(c.tool ? static_cast<int>(*c.tool) : -1);
        UseTool(c.tool);
        Drag::isRunning = false;
        Zoom::currentOrthographicSize = 2;
        drawCamera->transform()->SetPosition({0, 0, -10});
        Mouse(0, 0, std::pair{1, true});
        EXPECT_TRUE(Drag::isRunning);
        Mouse(0, -1);
        EXPECT_NEAR(CameraPosition().y, 1, 1e-4f);
        Mouse(0, -1, std::pair{1, false});
        EXPECT_EQ(Drag::isRunning, c.runningAfterRelease);
    }
}

TEST_F(CameraDragTest, DestroyedGameManagerCountsAsNoHandTool) {
    UseTool(VimbaQorviTool::ToolFeature::Hand);
    Engine::Destroy(drag->gameManager->gameObject());
    world.Step(kDt, kSmooth);
    ASSERT_FALSE(drag->gameManager);
    Drag::isRunning = false;
    Mouse(0, 0, std::pair{1, true});
    EXPECT_TRUE(Drag::isRunning);
    Mouse(0, 0, std::pair{1, false});
    EXPECT_FALSE(Drag::isRunning);
}

TEST_F(CameraDragTest, LeftButtonPansOnlyWhileSwitchedOn) {
    Zoom::currentOrthographicSize = 2;
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        drawCamera->transform()->SetPosition({0, 0, -10});
        Drag::isRunning = running;
        Mouse(0, 0, std::pair{0, true});
        Mouse(0.5f, 0.5f);
        EXPECT_NEAR(CameraPosition().x, running ? -0.5f : 0, 1e-4f);
        Mouse(0.5f, 0.5f, std::pair{0, false});
        EXPECT_EQ(Drag::isRunning, running);
    }
}

TEST_F(CameraDragTest, OutsideTheDrawAreaNothingIsTakenButTheCameraKeepsFollowing) {
    Zoom::currentOrthographicSize = 2;
    Drag::isRunning = true;
    Mouse(0, 0, std::pair{0, true});
    Mouse(-1, 0);
    Mouse(-1, 0, std::pair{0, false}); // released: glides on toward 6
    VimbaJalkGameManager::pointerInDrawArea = false;
    float before = CameraPosition().x;
    Mouse(2, 2, std::pair{0, true}); // not taken
    EXPECT_FALSE(Drag::touchBegan);
    EXPECT_GT(CameraPosition().x, before);
    EXPECT_GT(CameraPosition().y, -1e-6f);
}

TEST_F(CameraDragTest, MobileSingleFingerPanNeedsTheSwitchAndRespectsThePinch) {
    Engine::Application::isMobilePlatform = true;
    Zoom::currentOrthographicSize = 2;

    // Switched off (no Hand tool): a finger does nothing.
    Finger(0, 0, true);
    Finger(-1, 0, true);
    EXPECT_FLOAT_EQ(CameraPosition().x, 0);
    Finger(-1, 0, false);

    Drag::isRunning = true;
    Finger(0, 0, true);  // began
    Finger(-1, 0, true); // moved
    EXPECT_NEAR(CameraPosition().x, 1, 1e-4f);

    // While two fingers pinch, single-touch phases are ignored.
    Zoom::isCameraZooming = true;
    Finger(-2, 0, true);
    EXPECT_NEAR(CameraPosition().x, 1, 1e-4f);
    Zoom::isCameraZooming = false;

    // The first move after a pinch re-anchors where the finger is, instead of jumping.
    Zoom::zoomStartedBefore = true;
    Finger(-1.5f, 0, true);
    EXPECT_FALSE(Zoom::zoomStartedBefore);
    EXPECT_NEAR(CameraPosition().x, 1, 1e-4f);
    Finger(-2, 0, true);
    EXPECT_NEAR(CameraPosition().x, 1.5f, 1e-4f);

    // A lift right after a pinch does not glide.
    Zoom::zoomStartedBefore = true;
    Finger(-2, 0, false);
    EXPECT_TRUE(Drag::touchBegan);
    EXPECT_NEAR(CameraPosition().x, 1.5f, 1e-4f);
}

TEST_F(CameraDragTest, MobileGlideUsesTheLastMovedPhaseEvenAfterTheFingerRested) {
    Engine::Application::isMobilePlatform = true;
    Zoom::currentOrthographicSize = 2;
    Drag::isRunning = true;
    Finger(0, 0, true);
    Finger(-0.5f, 0, true);
    world.Step(kDt, kSmooth); // stationary
    Finger(-0.5f, 0, false);  // ended
    for (int i = 0; i < 30; ++i) world.Step(kDt, kSmooth);
    EXPECT_NEAR(CameraPosition().x, 3.0f, 1e-3f);
}

TEST_F(CameraDragTest, StartClearsTheSwitches) {
    Drag::isRunning = Drag::touchBegan = true;
    auto* o = Engine::SceneObject::Create("Drag2");
    o->AddComponent<Drag>()->targetCamera = drawCamera;
    world.Step(kDt, kSmooth);
    EXPECT_FALSE(Drag::isRunning);
    EXPECT_FALSE(Drag::touchBegan);
}

} // namespace
