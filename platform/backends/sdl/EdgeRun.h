// Where one edge of a triangle lets a row's pixels in, for the software renderer's fillers: the
// edge value at pixel x of row y is value + x * step, and a pixel is inside when that is at least
// `least`. A rising edge (step > 0) gives the first pixel in, ceil((least - value) / step); a
// falling one the last, floor((value - least) / -step); the quotient and its remainder move by a
// fixed amount per row, so no row divides.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Engine::Sdl {

// A corner in the fillers' half-pixel fixed point.
struct FixedPoint {
    std::int64_t x, y;
};

// AB x AC: twice the signed area, and the edge function of AB at C.
inline std::int64_t Cross(const FixedPoint& a, const FixedPoint& b, std::int64_t cx, std::int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Whether edge AB is a top or left edge (its pixels on the line are in) for the triangle's winding.
inline bool IsTopLeft(const FixedPoint& a, const FixedPoint& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// a / b rounded down, for b > 0.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

struct EdgeRun {
    std::int64_t step, value, least, rowStep;
    std::int64_t bound = 0, rest = 0, boundStep = 0, restStep = 0, divisor = 1;

    EdgeRun(std::int64_t step_, std::int64_t value_, std::int64_t least_, std::int64_t rowStep_)
        : step(step_), value(value_), least(least_), rowStep(rowStep_) {
        if (step > 0) {
            // least - value = bound * step - rest, 0 <= rest < step; each row it falls by rowStep.
            divisor = step;
            std::int64_t n = least - value;
            bound = -FloorDiv(-n, step);
            rest = bound * step - n;
            boundStep = FloorDiv(rowStep, step);
            restStep = rowStep - boundStep * step;
        } else if (step < 0) {
            // value - least = bound * -step + rest, 0 <= rest < -step; each row it rises by rowStep.
            divisor = -step;
            std::int64_t m = value - least;
            bound = FloorDiv(m, divisor);
            rest = m - bound * divisor;
            boundStep = FloorDiv(rowStep, divisor);
            restStep = rowStep - boundStep * divisor;
        }
    }
    // Narrows [lo, hi) to this edge's pixels of the current row.
    void Clip(std::int64_t& lo, std::int64_t& hi) const {
        if (step > 0)
            lo = std::max(lo, bound);
        else if (step < 0)
            hi = std::min(hi, bound + 1);
        else if (value < least)
            hi = lo;
    }
    void NextRow() {
        value += rowStep;
        if (step > 0) {
            bound -= boundStep;
            rest += restStep;
            if (rest >= divisor) {
                --bound;
                rest -= divisor;
            }
        } else if (step < 0) {
            bound += boundStep;
            rest += restStep;
            if (rest >= divisor) {
                ++bound;
                rest -= divisor;
            }
        }
    }
};

} // namespace Engine::Sdl
