// The one shared random generator (xorshift128), seedable for tests and reproducible runs.
#pragma once

#include <cstdint>

namespace Engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform integer in [min, max), upper end excluded; min when the range is empty.
    static int Range(int min, int max);
    static float value(); // uniform in [0, 1]

private:
    static std::uint32_t Next();
};

} // namespace Engine
