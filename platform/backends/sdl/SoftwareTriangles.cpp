/*
 * Fills triangles row by row. Fill cuts the clip rectangle to the target once, then FillOne sets
 * up each triangle's edge values and box, narrows every row to the one run of pixels inside all
 * three edges, and paints that run by the cheapest loop its colours allow. DrawnAsTriangles is a
 * separate check on the same vertices and indices, for the caller to make before choosing Fill.
 */
#include "platform/backends/sdl/SoftwareTriangles.h"

#include "platform/backends/sdl/EdgeRun.h"

#include <algorithm>
#include <cstring>

namespace Engine::Sdl {

namespace {

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The shift divides by 256, not 255, so results come out slightly low. Red 200 at alpha 128 over
// 100 gives 100 + 49 = 149, and an opaque target's alpha becomes 127 + 126 = 253.
void Blend(std::uint8_t* d, int r, int g, int b, int a) {
    if (a == 0) return;
    // More than a shortcut: the shifts below would turn 200 into 200 * 255 >> 8 = 199.
    if (a == 255) {
        d[0] = static_cast<std::uint8_t>(r);
        d[1] = static_cast<std::uint8_t>(g);
        d[2] = static_cast<std::uint8_t>(b);
        d[3] = 255;
        return;
    }
    int rest = 255 - a;
    d[0] = static_cast<std::uint8_t>(((r * a) >> 8) + ((d[0] * rest) >> 8));
    d[1] = static_cast<std::uint8_t>(((g * a) >> 8) + ((d[1] * rest) >> 8));
    d[2] = static_cast<std::uint8_t>(((b * a) >> 8) + ((d[2] * rest) >> 8));
    d[3] = static_cast<std::uint8_t>(((a * 255) >> 8) + ((d[3] * rest) >> 8));
}

void FillOne(std::uint8_t* pixels, int pitch, const SDL_Rect& area, const SDL_Rect& bounds,
             const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2) {
    SnappedTriangle tri;
    if (!tri.Set(v0, v1, v2, bounds)) return;
    const SDL_Rect& r = tri.box;
    const std::int64_t areaAbs = tri.areaAbs;
    const std::int64_t d2d1y = tri.w0Step, d0d2y = tri.w1Step, d1d0y = tri.w2Step;
    const std::int64_t d1d2x = tri.w0RowStep, d2d0x = tri.w1RowStep, d0d1x = tri.w2RowStep;
    std::int64_t w0Row = tri.w0Row, w1Row = tri.w1Row, w2Row = tri.w2Row;
    const SDL_Color c0 = v0.color, c1 = v1.color, c2 = v2.color;
    bool uniform = SameColor(c0, c1) && SameColor(c1, c2);
    if (uniform && c0.a == 0) return; // blends to nothing
    std::uint8_t solid[4] = {c0.r, c0.g, c0.b, 255};
    std::uint32_t solidPixel;
    std::memcpy(&solidPixel, solid, 4);
    // pixels starts at area's corner, not the target's: with area.x 100, a box at x 130 begins 30
    // * 4 = 120 bytes into its row.
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(r.y - area.y) * pitch +
                        static_cast<std::ptrdiff_t>(r.x - area.x) * 4;
    EdgeRun edges[3] = {tri.Edge0(), tri.Edge1(), tri.Edge2()};
    for (int y = 0; y < r.h; ++y, row += pitch, w0Row += d1d2x, w1Row += d2d0x, w2Row += d0d1x) {
        // The pixels of the row inside all three edges: one run.
        std::int64_t lo = 0, hi = r.w;
        // Every edge steps on each row, even one whose run turns out empty, or it would fall
        // behind the row being drawn.
        for (EdgeRun& e : edges) {
            e.Clip(lo, hi);
            e.NextRow();
        }
        if (lo >= hi) continue;
        std::uint8_t* d = row + lo * 4;
        if (uniform && c0.a == 255) {
            for (std::int64_t x = lo; x < hi; ++x, d += 4) std::memcpy(d, &solidPixel, 4);
            continue;
        }
        if (uniform) {
            for (std::int64_t x = lo; x < hi; ++x, d += 4) Blend(d, c0.r, c0.g, c0.b, c0.a);
            continue;
        }
        // The run may start inside the box, so the corner weights skip lo columns at once.
        std::int64_t w0 = w0Row + lo * d2d1y, w1 = w1Row + lo * d0d2y, w2 = w2Row + lo * d1d0y;
        for (std::int64_t x = lo; x < hi; ++x, d += 4, w0 += d2d1y, w1 += d0d2y, w2 += d1d0y) {
            auto mix = [&](int a, int b, int c) {
                return static_cast<int>(static_cast<std::uint8_t>((w0 * a + w1 * b + w2 * c) / areaAbs));
            };
            Blend(d, mix(c0.r, c1.r, c2.r), mix(c0.g, c1.g, c2.g), mix(c0.b, c1.b, c2.b),
                  mix(c0.a, c1.a, c2.a));
        }
    }
}

} // namespace

// Rectangles that lie apart give a negative size, not zero: x 0..10 and 20..30 give x 20, w -10.
// Test for w <= 0, not w == 0.
SDL_Rect SoftwareTriangles::Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {a.x, a.y, 0, 0};
    int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
    int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Each triangle is compared with the one before it, so overlapping pairs are all seen; a single
// triangle always passes. Indices are not range-checked here.
bool SoftwareTriangles::DrawnAsTriangles(const SDL_Vertex* vertices, const int* indices, int indexCount) {
    for (int i = 3; i + 2 < indexCount; i += 3) {
        const SDL_Vertex* corners[6];
        for (int k = 0; k < 6; ++k) corners[k] = &vertices[indices[i - 3 + k]];
        // At most two distinct x, two distinct y and one colour over both triangles' corners.
        float xs[2] = {corners[0]->position.x, corners[0]->position.x};
        float ys[2] = {corners[0]->position.y, corners[0]->position.y};
        bool rectangle = true;
        for (int k = 1; k < 6 && rectangle; ++k) {
            const SDL_Vertex& v = *corners[k];
            if (v.position.x != xs[0] && v.position.x != xs[1]) {
                // Equal slots mean the second is still free. Columns 10, 50, 10 fit; a following
                // 30 finds both taken and rules the rectangle out.
                rectangle = xs[0] == xs[1];
                xs[1] = v.position.x;
            }
            if (v.position.y != ys[0] && v.position.y != ys[1]) {
                rectangle = rectangle && ys[0] == ys[1];
                ys[1] = v.position.y;
            }
            rectangle = rectangle && SameColor(v.color, corners[0]->color);
        }
        if (rectangle) return false;
    }
    return true;
}

void SoftwareTriangles::Fill(std::uint8_t* pixels, int pitch, SDL_Rect area, int targetW, int targetH,
                             SDL_Rect clip, const SDL_Vertex* vertices, const int* indices, int indexCount) {
    // The filler clips each triangle's box to the target, then to the clip rectangle: the same
    // pixels as clipping it once to both.
    SDL_Rect bounds = Intersect({0, 0, targetW, targetH}, clip);
    // One or two indices left over at the end are ignored. Order matters, as later triangles blend
    // over earlier ones.
    for (int i = 0; i + 2 < indexCount; i += 3)
        FillOne(pixels, pitch, area, bounds, vertices[indices[i]], vertices[indices[i + 1]],
                vertices[indices[i + 2]]);
}

} // namespace Engine::Sdl
