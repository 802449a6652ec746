#include "platform/Gradient.h"

namespace Engine {

namespace {
// The keys around t and how far t lies between them (keys in time order, as gradients keep them).
template <class Key> float Bracket(const std::vector<Key>& keys, float t, const Key*& a, const Key*& b) {
    a = b = &keys.front();
    for (auto& k : keys) {
        if (k.time <= t) a = &k;
        b = &k;
        if (k.time >= t) break;
    }
    float span = b->time - a->time;
    return Mathf::Clamp01(span > 0 ? (t - a->time) / span : 0);
}
} // namespace

Color Gradient::Evaluate(float t) const {
    Color out{1, 1, 1, 1};
    if (!colorKeys.empty()) {
        const GradientColorKey *a, *b;
        float f = Bracket(colorKeys, t, a, b);
        Color c = Color::Lerp(a->color, b->color, f);
        out.r = c.r, out.g = c.g, out.b = c.b;
    }
    if (!alphaKeys.empty()) {
        const GradientAlphaKey *a, *b;
        float f = Bracket(alphaKeys, t, a, b);
        out.a = a->alpha + (b->alpha - a->alpha) * f;
    }
    return out;
}

} // namespace Engine
