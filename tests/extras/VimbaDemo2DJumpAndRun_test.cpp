/*
 * Steps one frame, raises the joined-room callback and checks that one receiver answers while the
 * object keeps the components it had.
 */
#include "extras/VimbaDemo2DJumpAndRun.h"

#include "platform/Network.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(Demo2DJumpAndRunTest, ReceivesTheRoomJoinedCallback) {
    World world;
    SceneObject* obj = SceneObject::Create("Demo");
    obj->AddComponent<VimbaDemo2DJumpAndRun>();
    world.Step(0.1f);
    EXPECT_EQ(Network::RaiseJoinedRoom(), 1);
    EXPECT_EQ(obj->Components().size(), 2u); // its transform and itself: joining adds nothing
}

} // namespace
