// Vector comparison with a tolerance, for positions that go through camera mappings.
#pragma once

#include "platform/Math.h"

#include <gtest/gtest.h>

namespace CoreTest {

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace CoreTest
