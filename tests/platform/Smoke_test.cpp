#include "platform/World.h"
#include <gtest/gtest.h>
TEST(Smoke, Step) {
    Engine::World w;
    w.Step(0.1f);
}
