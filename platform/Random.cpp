#include "platform/Random.h"

namespace Engine {

namespace {
std::uint32_t s[4] = {123456789u, 362436069u, 521288629u, 88675123u};
}

void Random::InitState(std::uint32_t seed) {
    // Spread the seed over the state so that nearby seeds give unrelated sequences.
    std::uint32_t v = seed;
    for (auto& w : s) {
        v = 1812433253u * (v ^ (v >> 30)) + 1u;
        w = v;
    }
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

std::uint32_t Random::Next() {
    std::uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

float Random::value() {
    return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF);
}

float Random::Range(float min, float max) {
    // min + span * t can round past an end (0.1 + 0.2 * 1 > 0.3 in float): clamp to the range.
    float v = min + (max - min) * value();
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Next() % span);
}

} // namespace Engine
