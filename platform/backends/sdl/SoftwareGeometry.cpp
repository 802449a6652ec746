#include "platform/backends/sdl/SoftwareGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Engine::Sdl {

namespace {

// Half of the filler's int range: the rounding of the vertices and the texel steps keep clear of it.
constexpr std::int64_t kLimit = std::int64_t{1} << 30;
constexpr std::int64_t kMaxExtent = 8192; // pixels across, for the edge functions
constexpr float kMaxCoordinate = 1 << 22;

// A vertex while it is cut: position in target pixels, colour 0..255, and the texel it samples as
// the filler would for the whole triangle (its last texel column and row drawn at the far corners).
struct Point {
    double x, y, r, g, b, a, s, t;
};

Point Lerp(const Point& p, const Point& q, double k) {
    return {p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k, p.r + (q.r - p.r) * k, p.g + (q.g - p.g) * k,
            p.b + (q.b - p.b) * k, p.a + (q.a - p.a) * k, p.s + (q.s - p.s) * k, p.t + (q.t - p.t) * k};
}

// Where the edge p-q crosses x (axis 0) or y (axis 1) = value; the same point from either direction,
// so two triangles sharing the edge are cut at one place.
Point Cross(Point p, Point q, int axis, double value) {
    if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
    double from = axis == 0 ? p.x : p.y, to = axis == 0 ? q.x : q.y;
    Point c = Lerp(p, q, (value - from) / (to - from));
    (axis == 0 ? c.x : c.y) = value;
    return c;
}

// Keeps the part of a convex polygon on one side of an axis line.
void ClipTo(std::vector<Point>& poly, std::vector<Point>& scratch, int axis, double value, bool keepAbove) {
    scratch.clear();
    auto inside = [&](const Point& p) {
        double c = axis == 0 ? p.x : p.y;
        return keepAbove ? c >= value : c <= value;
    };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point& p = poly[i];
        const Point& q = poly[(i + 1) % poly.size()];
        bool pin = inside(p), qin = inside(q);
        if (pin) scratch.push_back(p);
        if (pin != qin) scratch.push_back(Cross(p, q, axis, value));
    }
    poly.swap(scratch);
}

int Snap(double texel, int size) {
    return std::clamp(static_cast<int>(std::floor(texel)), 0, std::max(0, size - 1));
}

// The texel coordinates the filler takes for a triangle's corners: the vertex's uv times the size,
// the largest of each axis one less (it interpolates up to that value included).
void FillerTexels(const SDL_Vertex* v[3], int texW, int texH, double s[3], double t[3]) {
    int si[3], ti[3];
    for (int i = 0; i < 3; ++i) {
        si[i] = static_cast<int>(v[i]->tex_coord.x * static_cast<float>(texW));
        ti[i] = static_cast<int>(v[i]->tex_coord.y * static_cast<float>(texH));
    }
    int smax = std::max({si[0], si[1], si[2]}), smin = std::min({si[0], si[1], si[2]});
    int tmax = std::max({ti[0], ti[1], ti[2]}), tmin = std::min({ti[0], ti[1], ti[2]});
    for (int i = 0; i < 3; ++i) {
        s[i] = si[i] - (smax > smin && si[i] == smax ? 1 : 0);
        t[i] = ti[i] - (tmax > tmin && ti[i] == tmax ? 1 : 0);
    }
}

// The uv whose texel the filler takes is `texel`: its middle, or the far edge (SDL refuses uv
// beyond 1).
float TexelToUv(int texel, int size) {
    if (size <= 0) return 0;
    if (texel >= size) return 1;
    return (static_cast<float>(texel) + 0.5f) / static_cast<float>(size);
}

// A piece's corners as vertices. Their uv name whole texels; the corners at a piece's largest texel
// get one more, which the filler takes off again, so the pieces sample as the whole triangle would.
void Emit(const Point* p[3], int texW, int texH, std::vector<SDL_Vertex>& out, std::vector<int>& indices) {
    int s[3] = {0, 0, 0}, t[3] = {0, 0, 0};
    if (texW > 0 && texH > 0) {
        for (int i = 0; i < 3; ++i) {
            s[i] = Snap(p[i]->s, texW);
            t[i] = Snap(p[i]->t, texH);
        }
        int smax = std::max({s[0], s[1], s[2]}), smin = std::min({s[0], s[1], s[2]});
        int tmax = std::max({t[0], t[1], t[2]}), tmin = std::min({t[0], t[1], t[2]});
        for (int i = 0; i < 3; ++i) {
            if (smax > smin && s[i] == smax) ++s[i];
            if (tmax > tmin && t[i] == tmax) ++t[i];
        }
    }
    auto byte = [](double c) { return static_cast<Uint8>(std::clamp(std::lround(c), 0l, 255l)); };
    for (int i = 0; i < 3; ++i) {
        SDL_Vertex v;
        v.position = {static_cast<float>(p[i]->x), static_cast<float>(p[i]->y)};
        v.color = {byte(p[i]->r), byte(p[i]->g), byte(p[i]->b), byte(p[i]->a)};
        v.tex_coord = {TexelToUv(s[i], texW), TexelToUv(t[i], texH)};
        indices.push_back(static_cast<int>(out.size()));
        out.push_back(v);
    }
}

// The largest tile whose pieces stay Safe for texel coordinates up to `texels`: a piece lies in a
// box two pixels wider than its tile (the snapping), and its doubled fixed-point area is at most
// four times that box's area.
int TileSize(std::int64_t texels) {
    int tile = 1024;
    while (tile > 8 && 4 * std::int64_t{tile + 2} * (tile + 2) * texels >= kLimit) tile /= 2;
    return tile;
}

} // namespace

bool SoftwareGeometry::Safe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texW,
                            int texH) {
    const SDL_Vertex* v[3] = {&a, &b, &c};
    std::int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        float px = v[i]->position.x, py = v[i]->position.y;
        if (!(std::fabs(px) < kMaxCoordinate && std::fabs(py) < kMaxCoordinate)) return false;
        x[i] = std::int64_t{static_cast<int>(px)} * 2;
        y[i] = std::int64_t{static_cast<int>(py)} * 2;
    }
    if (std::max({x[0], x[1], x[2]}) - std::min({x[0], x[1], x[2]}) > 2 * kMaxExtent ||
        std::max({y[0], y[1], y[2]}) - std::min({y[0], y[1], y[2]}) > 2 * kMaxExtent)
        return false;
    std::int64_t area = std::llabs((x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]));
    if (texW <= 0 || texH <= 0) return area < kLimit;
    std::int64_t texels = 1;
    for (int i = 0; i < 3; ++i) {
        float s = v[i]->tex_coord.x * static_cast<float>(texW),
              t = v[i]->tex_coord.y * static_cast<float>(texH);
        if (!(std::fabs(s) < kMaxCoordinate && std::fabs(t) < kMaxCoordinate)) return false;
        std::int64_t si = std::abs(static_cast<int>(s)), ti = std::abs(static_cast<int>(t));
        texels = std::max({texels, si + 1, ti + 1});
    }
    return area * texels < kLimit;
}

void SoftwareGeometry::Cut(const SDL_Vertex* vertices, const int* indices, int indexCount, SDL_Rect bounds,
                           int texW, int texH, std::vector<SDL_Vertex>& out, std::vector<int>& outIndices) {
    bool textured = texW > 0 && texH > 0;
    int tile = TileSize(textured ? std::int64_t{std::max(texW, texH)} + 1 : 1);
    std::vector<Point> poly, scratch;
    double left = bounds.x, top = bounds.y, right = bounds.x + bounds.w, bottom = bounds.y + bounds.h;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const SDL_Vertex* v[3] = {&vertices[indices[i]], &vertices[indices[i + 1]],
                                  &vertices[indices[i + 2]]};
        double s[3] = {0, 0, 0}, t[3] = {0, 0, 0};
        if (textured) FillerTexels(v, texW, texH, s, t);
        double x0 = right, x1 = left, y0 = bottom, y1 = top;
        Point corner[3];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            double px = v[k]->position.x, py = v[k]->position.y;
            finite = finite && std::isfinite(px) && std::isfinite(py);
            corner[k] = {px,
                         py,
                         double(v[k]->color.r),
                         double(v[k]->color.g),
                         double(v[k]->color.b),
                         double(v[k]->color.a),
                         s[k],
                         t[k]};
            x0 = std::min(x0, px);
            x1 = std::max(x1, px);
            y0 = std::min(y0, py);
            y1 = std::max(y1, py);
        }
        x0 = std::max(x0, left);
        x1 = std::min(x1, right);
        y0 = std::max(y0, top);
        y1 = std::min(y1, bottom);
        if (!finite || x0 >= x1 || y0 >= y1) continue;
        int cx0 = static_cast<int>((x0 - left) / tile), cx1 = static_cast<int>((x1 - left) / tile);
        int cy0 = static_cast<int>((y0 - top) / tile), cy1 = static_cast<int>((y1 - top) / tile);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                double tx0 = left + double(cx) * tile, ty0 = top + double(cy) * tile;
                double tx1 = std::min(right, tx0 + tile), ty1 = std::min(bottom, ty0 + tile);
                if (tx0 >= tx1 || ty0 >= ty1) continue;
                poly.assign(corner, corner + 3);
                ClipTo(poly, scratch, 0, tx0, true);
                ClipTo(poly, scratch, 0, tx1, false);
                ClipTo(poly, scratch, 1, ty0, true);
                ClipTo(poly, scratch, 1, ty1, false);
                for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
                    const Point* piece[3] = {&poly[0], &poly[k], &poly[k + 1]};
                    Emit(piece, textured ? texW : 0, textured ? texH : 0, out, outIndices);
                }
            }
    }
}

bool SoftwareGeometry::Submit(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                              int vertexCount, const int* indices, int indexCount, bool knownSafe,
                              const SDL_Rect* area) {
    SDL_RendererInfo info{};
    bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int texW = 0, texH = 0;
    if (software && texture) SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    bool cut = false;
    for (int i = 0; software && !knownSafe && indices && !cut && i + 2 < indexCount; i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) return false;
        cut = !Safe(vertices[a], vertices[b], vertices[c], texW, texH);
    }
    if (!cut) return SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount) == 0;

    SDL_Rect bounds{0, 0, 0, 0};
    if (area) {
        bounds = *area;
    } else if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_RenderGetClipRect(renderer, &bounds);
    } else if (SDL_GetRendererOutputSize(renderer, &bounds.w, &bounds.h) != 0) {
        return false;
    }
    thread_local std::vector<SDL_Vertex> pieces;
    thread_local std::vector<int> pieceIndices;
    pieces.clear();
    pieceIndices.clear();
    Cut(vertices, indices, indexCount, bounds, texW, texH, pieces, pieceIndices);
    if (pieceIndices.empty()) return true;
    return SDL_RenderGeometry(renderer, texture, pieces.data(), static_cast<int>(pieces.size()),
                              pieceIndices.data(), static_cast<int>(pieceIndices.size())) == 0;
}

} // namespace Engine::Sdl
