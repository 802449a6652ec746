/*
 * Checks the state a component has after its first frame, then raises one network serialisation
 * and checks that a receiver answers although the stream and the buffer stay as they were.
 */
#include "extras/VimbaCubeInter.h"

#include "platform/Network.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

struct VimbaCubeInterProbe {
    static const std::vector<VimbaCubeInter::State>& Buffer(const VimbaCubeInter& c) {
        return c.m_BufferedState;
    }
    static int Count(const VimbaCubeInter& c) { return c.m_TimestampCount; }
};

namespace {

TEST(CubeInterTest, ANewCubeHasTwentyZeroStatesAndSerialisesNothing) {
    World world;
    auto* cube = SceneObject::Create("Cube")->AddComponent<VimbaCubeInter>();
    world.Step(0.1f);
    const auto& buffer = VimbaCubeInterProbe::Buffer(*cube);
    ASSERT_EQ(buffer.size(), 20u);
    for (const VimbaCubeInter::State& s : buffer) {
        EXPECT_EQ(s.timestamp, 0);
        EXPECT_EQ(s.pos, (Vector3{0, 0, 0}));
        // All four parts are zero, which differs from the identity rotation with w = 1, so an
        // unfilled entry holds no usable rotation.
        EXPECT_EQ(s.rot, (Quaternion{0, 0, 0, 0}));
    }
    EXPECT_EQ(VimbaCubeInterProbe::Count(*cube), 0);
    EXPECT_DOUBLE_EQ(cube->InterpolationDelay, 0.15);

    NetworkStream stream(true);
    EXPECT_EQ(Network::RaiseSerializeState(stream), 1);
    EXPECT_EQ(stream.Count(), 0u);
    EXPECT_EQ(VimbaCubeInterProbe::Buffer(*cube).size(), 20u);
}

} // namespace
