/*
 * Starts two canvases one after the other and checks that the shared instance follows the later
 * one, while colour calls change just the canvas they are made on.
 */
#include "extras/VimbaCurrentRoomCanvas.h"

#include "platform/Debug.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(CurrentRoomCanvasTest, InstanceNamesTheLastStartedAndTheButtonsSetTheColourOfTheirOwnCanvas) {
    World world;
    // The instance is static and outlives a world, so whatever an earlier test left there is
    // cleared first.
    VimbaCurrentRoomCanvas::Instance.Reset();
    auto* first = SceneObject::Create("First")->AddComponent<VimbaCurrentRoomCanvas>();
    world.Step(0.1f);
    auto* second = SceneObject::Create("Second")->AddComponent<VimbaCurrentRoomCanvas>();
    second->red = false; // the scene's value gives way at the start
    world.Step(0.1f);
    EXPECT_EQ(VimbaCurrentRoomCanvas::Instance.Get(), second);
    EXPECT_TRUE(first->red);
    EXPECT_TRUE(second->red);

    // The shared instance names the second canvas here, so a handler that went through it would
    // change the wrong one.
    ASSERT_TRUE(World::CallByName(*first, "SLNVBlue"));
    EXPECT_FALSE(first->red);
    EXPECT_TRUE(second->red);
    ASSERT_TRUE(World::CallByName(*first, "SLNVRed"));
    EXPECT_TRUE(first->red);
    EXPECT_TRUE(World::CallByName(*first, "OnClickStartSync"));
    EXPECT_TRUE(World::CallByName(*first, "OnClickStartDelayed"));
}

} // namespace
