// Where one edge of a triangle lets a row's pixels in, for the software renderer's fillers: the
// edge value at pixel x of row y is value + x * step, and a pixel is inside when that is at least
// `least`. A rising edge (step > 0) gives the first pixel in, ceil((least - value) / step); a
// falling one the last, floor((value - least) / -step); the quotient and its remainder move by a
// fixed amount per row, so no row divides.
#pragma once

#include "platform/backends/sdl/SoftwareTriangles.h"

#include <SDL.h>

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

// A triangle as both fillers set it up: each corner truncated to a whole pixel and doubled, its box
// clipped to `bounds`, and its three edge functions w0 (edge 1-2), w1 (2-0), w2 (0-1) at the centre
// of the box's first pixel, with their steps per pixel and per row, turned so that the inside is not
// negative whatever the winding, and each edge's top-left bias.
struct SnappedTriangle {
    SDL_Rect box{};
    std::int64_t areaAbs = 0;                        // twice the area
    std::int64_t w0Step = 0, w1Step = 0, w2Step = 0; // along a row
    std::int64_t w0RowStep = 0, w1RowStep = 0, w2RowStep = 0;
    std::int64_t w0Row = 0, w1Row = 0, w2Row = 0; // at the box's first pixel
    std::int64_t bias0 = 0, bias1 = 0, bias2 = 0;

    // False when the triangle draws nothing: no area, or no pixel inside bounds.
    bool Set(const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2, const SDL_Rect& bounds) {
        auto fixed = [](const SDL_Vertex& v) {
            return FixedPoint{std::int64_t{static_cast<int>(v.position.x)} * 2,
                              std::int64_t{static_cast<int>(v.position.y)} * 2};
        };
        FixedPoint d0 = fixed(v0), d1 = fixed(v1), d2 = fixed(v2);
        std::int64_t area2 = Cross(d0, d1, d2.x, d2.y);
        if (area2 == 0) return false;
        std::int64_t minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
        std::int64_t minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
        SDL_Rect all{static_cast<int>(minX >> 1), static_cast<int>(minY >> 1),
                     static_cast<int>((maxX - minX) >> 1), static_cast<int>((maxY - minY) >> 1)};
        box = SoftwareTriangles::Intersect(all, bounds);
        if (box.w <= 0 || box.h <= 0) return false;
        bool clockwise = area2 > 0;
        std::int64_t sign = clockwise ? 1 : -1;
        areaAbs = area2 * sign;
        w0Step = (d1.y - d2.y) * 2 * sign;
        w1Step = (d2.y - d0.y) * 2 * sign;
        w2Step = (d0.y - d1.y) * 2 * sign;
        w0RowStep = (d2.x - d1.x) * 2 * sign;
        w1RowStep = (d0.x - d2.x) * 2 * sign;
        w2RowStep = (d1.x - d0.x) * 2 * sign;
        std::int64_t px = std::int64_t{box.x} * 2 + 1, py = std::int64_t{box.y} * 2 + 1;
        w0Row = Cross(d1, d2, px, py) * sign;
        w1Row = Cross(d2, d0, px, py) * sign;
        w2Row = Cross(d0, d1, px, py) * sign;
        bias0 = IsTopLeft(d1, d2, clockwise) ? 0 : -1;
        bias1 = IsTopLeft(d2, d0, clockwise) ? 0 : -1;
        bias2 = IsTopLeft(d0, d1, clockwise) ? 0 : -1;
        return true;
    }
    // Where each edge lets a row's pixels in, from the box's first row down.
    EdgeRun Edge0() const { return {w0Step, w0Row, -bias0, w0RowStep}; }
    EdgeRun Edge1() const { return {w1Step, w1Row, -bias1, w1RowStep}; }
    EdgeRun Edge2() const { return {w2Step, w2Row, -bias2, w2RowStep}; }
};

} // namespace Engine::Sdl
