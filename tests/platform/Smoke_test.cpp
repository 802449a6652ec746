/*
 * Steps a world once and checks, against earlier readings, that the static clock advances one
 * frame and 0.1 seconds.
 */
#include "platform/Time.h"
#include "platform/World.h"

#include <gtest/gtest.h>

TEST(Smoke, Step) {
    Engine::World w;
    const auto frames = Engine::Time::frameCount;
    const float time = Engine::Time::time;
    w.Step(0.1f);
    EXPECT_EQ(Engine::Time::frameCount, frames + 1);
    EXPECT_FLOAT_EQ(Engine::Time::time, time + 0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::deltaTime, 0.1f);
}
