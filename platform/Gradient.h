// A colour gradient: colour keys and separate alpha keys, each with a time in [0, 1].
#pragma once

#include "platform/Math.h"

#include <vector>

namespace Engine {

struct GradientColorKey {
    Color color{1, 1, 1, 1}; // full RGBA, as stored; Evaluate takes alpha from the alpha keys
    float time = 0;
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    bool operator==(const GradientAlphaKey&) const = default;
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys{{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}};
    std::vector<GradientAlphaKey> alphaKeys{{1, 0}, {1, 1}};

    void SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
        colorKeys = std::move(c);
        alphaKeys = std::move(a);
    }
    bool operator==(const Gradient&) const = default;
    // Colour at time t: RGB from the colour keys, alpha from the alpha keys, both linear.
    Color Evaluate(float t) const;
};

} // namespace Engine
