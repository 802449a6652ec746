#include "platform/backends/sdl/SoftwareBlit.h"

#include "platform/backends/sdl/EdgeRun.h"

#include "platform/backends/sdl/SoftwareGeometry.h"
#include "platform/backends/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::Sdl {

namespace {

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The texels the filler takes for a triangle's corners (its largest column and row one less).
void CornerTexels(const SDL_Vertex* v[3], int texW, int texH, int s[3], int t[3]) {
    for (int i = 0; i < 3; ++i) {
        s[i] = static_cast<int>(v[i]->tex_coord.x * static_cast<float>(texW));
        t[i] = static_cast<int>(v[i]->tex_coord.y * static_cast<float>(texH));
    }
    int smin = std::min({s[0], s[1], s[2]}), smax = std::max({s[0], s[1], s[2]});
    int tmin = std::min({t[0], t[1], t[2]}), tmax = std::max({t[0], t[1], t[2]});
    for (int i = 0; i < 3; ++i) {
        if (smax > smin && s[i] == smax) --s[i];
        if (tmax > tmin && t[i] == tmax) --t[i];
    }
}

// SDL_SW_RenderGeometryRaw's test for two triangles that form an axis-aligned rectangle (which it
// then draws as a copy), for the triangles (0, 1, 2) and (0, 2, 3).
bool SdlSeesARectangle(const SDL_Vertex q[4]) {
    const int prev[3] = {0, 1, 2}, k[3] = {0, 2, 3};
    auto x = [&](int i) { return q[i].position.x; };
    auto y = [&](int i) { return q[i].position.y; };
    int a, b;
    if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1]))
        a = x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2];
    else
        a = x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2];
    if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1]))
        b = x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2];
    else
        b = x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2];
    auto third = [&](const int* t) {
        if (t[0] != a && t[0] != b) return t[0];
        if (t[1] != a && t[1] != b) return t[1];
        return t[2];
    };
    int c = third(k), c2 = third(prev);
    auto rectangle = [&](int o) { return (x(a) == x(o) && y(b) == y(o)) || (y(a) == y(o) && x(b) == x(o)); };
    return rectangle(c) && rectangle(c2);
}

// One channel value over another, as the filler's blend computes it for a premultiplied source.
inline unsigned Over(unsigned s, unsigned rest, unsigned d) {
    return s + rest * d / 255;
}

// The pixels of a row between lo and hi, texels stepped from (si, sRest), (ti, tRest) by the
// quotient and remainder steps (sq, sr), (tq, tr) of a division by `divisor`; or, when a texel's
// column depends on the pixel's column alone and its row on the pixel's row alone, the row `ti`
// and each pixel's column (in bytes) from `columns`.
struct Span {
    std::uint8_t* d;
    int count;
    std::int64_t si, sRest, ti, tRest;
    const std::int32_t* columns;
};
struct Steps {
    std::int64_t sq, sr, tq, tr, divisor;
};

// How the corners' colour tints the texels: not at all (white), by channel, or to black (a shadow:
// every channel's product is 0, so a blended texel only darkens what lies under it).
enum class Tint { None, Color, Black };

template <Tint T, bool ModAlpha, bool Blend>
inline void Put(std::uint8_t* d, const std::uint8_t* texel, SDL_Color c) {
    unsigned a = texel[3];
    if constexpr (ModAlpha) a = a * c.a / 255;
    if constexpr (Blend) {
        if (a == 0) return;
    }
    if constexpr (T == Tint::Black && Blend) {
        if (a == 255) {
            const std::uint32_t v = 0xff000000u;
            std::memcpy(d, &v, 4);
            return;
        }
        unsigned rest = 255 - a;
        std::uint32_t v = Over(0, rest, d[0]) | (Over(0, rest, d[1]) << 8) | (Over(0, rest, d[2]) << 16) |
                          (Over(a, rest, d[3]) << 24);
        std::memcpy(d, &v, 4);
        return;
    }
    if constexpr (T == Tint::None && !ModAlpha) {
        if (!Blend || a == 255) {
            std::memcpy(d, texel, 4);
            return;
        }
    }
    unsigned r = texel[0], g = texel[1], b = texel[2];
    if constexpr (T != Tint::None) {
        r = r * c.r / 255;
        g = g * c.g / 255;
        b = b * c.b / 255;
    }
    if (!Blend || a == 255) {
        std::uint32_t v = r | (g << 8) | (b << 16) | (a << 24);
        std::memcpy(d, &v, 4);
        return;
    }
    unsigned rest = 255 - a;
    std::uint32_t v = Over(r * a / 255, rest, d[0]) | (Over(g * a / 255, rest, d[1]) << 8) |
                      (Over(b * a / 255, rest, d[2]) << 16) | (Over(a, rest, d[3]) << 24);
    std::memcpy(d, &v, 4);
}

#if defined(__SSE2__)
// x / 255 rounded down in each 16-bit lane, exact for x up to 255 * 255.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels' channels (16-bit lanes) blended as Put does: each channel s * a / 255 + (255 - a) *
// d / 255, with s of the alpha channel 255 (so it gives a + (255 - a) * d / 255). A texel of alpha
// 0 leaves d, and one of alpha 255 gives s: the cases Put takes apart.
template <Tint T, bool ModAlpha>
inline __m128i BlendTwo(__m128i t, __m128i d, __m128i alphaOnly, __m128i ca) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
    if constexpr (ModAlpha) a = Div255(_mm_mullo_epi16(a, ca));
    __m128i s = T == Tint::Black ? alphaOnly : _mm_or_si128(_mm_andnot_si128(alphaOnly, t), alphaOnly);
    __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(Div255(_mm_mullo_epi16(s, a)), Div255(_mm_mullo_epi16(d, rest)));
}

// A separable span's pixels four at a time; the rest as Put draws them. Returns the pixels drawn.
template <Tint T, bool ModAlpha>
int BlendFour(std::uint8_t* d, const std::uint8_t* row, const std::int32_t* columns, int count, SDL_Color c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaOnly = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i ca = _mm_set1_epi16(c.a);
    int x = 0;
    for (; x + 4 <= count; x += 4, d += 16) {
        std::uint32_t t[4];
        for (int i = 0; i < 4; ++i) std::memcpy(&t[i], row + columns[x + i], 4);
        __m128i tex = _mm_set_epi32(static_cast<int>(t[3]), static_cast<int>(t[2]), static_cast<int>(t[1]),
                                    static_cast<int>(t[0]));
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        __m128i lo =
            BlendTwo<T, ModAlpha>(_mm_unpacklo_epi8(tex, zero), _mm_unpacklo_epi8(dst, zero), alphaOnly, ca);
        __m128i hi =
            BlendTwo<T, ModAlpha>(_mm_unpackhi_epi8(tex, zero), _mm_unpackhi_epi8(dst, zero), alphaOnly, ca);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
    }
    return x;
}
#endif

template <Tint T, bool ModAlpha, bool Blend, bool Separable>
void DrawSpan(Span p, const Steps& k, const SoftwareBlit::Texels& tex, SDL_Color c) {
    std::uint8_t* d = p.d;
    if constexpr (Separable) {
        const std::uint8_t* row = tex.pixels + p.ti * tex.pitch;
        int x = 0;
#if defined(__SSE2__)
        if constexpr (Blend && T != Tint::Color) {
            x = BlendFour<T, ModAlpha>(d, row, p.columns, p.count, c);
            d += static_cast<std::ptrdiff_t>(x) * 4;
        }
#endif
        for (; x < p.count; ++x, d += 4) Put<T, ModAlpha, Blend>(d, row + p.columns[x], c);
        return;
    }
    const std::uint8_t* pixels = tex.pixels;
    const std::int64_t pitch = tex.pitch;
    std::int64_t si = p.si, sRest = p.sRest, ti = p.ti, tRest = p.tRest;
    for (int x = 0; x < p.count; ++x, d += 4) {
        Put<T, ModAlpha, Blend>(d, pixels + ti * pitch + si * 4, c);
        si += k.sq;
        sRest += k.sr;
        if (sRest >= k.divisor) {
            sRest -= k.divisor;
            ++si;
        }
        ti += k.tq;
        tRest += k.tr;
        if (tRest >= k.divisor) {
            tRest -= k.divisor;
            ++ti;
        }
    }
}

using SpanDrawer = void (*)(Span, const Steps&, const SoftwareBlit::Texels&, SDL_Color);

template <Tint T, bool ModAlpha, bool Blend> SpanDrawer PickSeparable(bool separable) {
    return separable ? &DrawSpan<T, ModAlpha, Blend, true> : &DrawSpan<T, ModAlpha, Blend, false>;
}

template <Tint T, bool ModAlpha> SpanDrawer PickBlend(bool blend, bool separable) {
    return blend ? PickSeparable<T, ModAlpha, true>(separable) : PickSeparable<T, ModAlpha, false>(separable);
}

template <Tint T> SpanDrawer PickAlpha(bool modAlpha, bool blend, bool separable) {
    return modAlpha ? PickBlend<T, true>(blend, separable) : PickBlend<T, false>(blend, separable);
}

SpanDrawer Pick(SDL_Color c, bool blend, bool separable) {
    bool modAlpha = c.a != 255;
    if (c.r == 0 && c.g == 0 && c.b == 0) return PickAlpha<Tint::Black>(modAlpha, blend, separable);
    if (c.r != 255 || c.g != 255 || c.b != 255) return PickAlpha<Tint::Color>(modAlpha, blend, separable);
    return PickAlpha<Tint::None>(modAlpha, blend, separable);
}

void BlitOne(std::uint8_t* pixels, int pitch, const SDL_Rect& area, const SDL_Rect& bounds,
             const SoftwareBlit::Texels& tex, bool blend, const SDL_Vertex& v0, const SDL_Vertex& v1,
             const SDL_Vertex& v2) {
    SnappedTriangle tri;
    if (!tri.Set(v0, v1, v2, bounds)) return;
    const SDL_Rect& r = tri.box;

    const SDL_Vertex* corners[3] = {&v0, &v1, &v2};
    int s[3], t[3];
    CornerTexels(corners, tex.width, tex.height, s, t);

    const std::int64_t areaAbs = tri.areaAbs;
    const std::int64_t d2d1y = tri.w0Step, d0d2y = tri.w1Step;
    const std::int64_t d1d2x = tri.w0RowStep, d2d0x = tri.w1RowStep;
    std::int64_t w0Row = tri.w0Row, w1Row = tri.w1Row;

    // The texel of a pixel is (w0 * (s0 - s2) + w1 * (s1 - s2) + s2 * area) / area; inside the
    // triangle the edge values and texels are not negative, so the quotient rounded down is the
    // filler's. It moves by a fixed amount per pixel: its quotient and remainder are stepped.
    const std::int64_t s20 = s[0] - s[2], s21 = s[1] - s[2], t20 = t[0] - t[2], t21 = t[1] - t[2];
    const std::int64_t sBase = std::int64_t{s[2]} * areaAbs, tBase = std::int64_t{t[2]} * areaAbs;
    const std::int64_t sStep = d2d1y * s20 + d0d2y * s21, tStep = d2d1y * t20 + d0d2y * t21;
    const std::int64_t sq = FloorDiv(sStep, areaAbs), sr = sStep - sq * areaAbs;
    const std::int64_t tq = FloorDiv(tStep, areaAbs), tr = tStep - tq * areaAbs;

    // An axis-aligned triangle over an axis-aligned part of the texture (a button, an icon): the
    // texel's column follows the pixel's column alone, its row the pixel's row alone.
    const bool separable = d1d2x * s20 + d2d0x * s21 == 0 && tStep == 0;
    thread_local std::vector<std::int32_t> columns;
    if (separable) {
        columns.resize(static_cast<std::size_t>(r.w));
        std::int64_t sn = w0Row * s20 + w1Row * s21 + sBase;
        std::int64_t si = FloorDiv(sn, areaAbs), sRest = sn - si * areaAbs;
        for (int x = 0; x < r.w; ++x) {
            columns[static_cast<std::size_t>(x)] = static_cast<std::int32_t>(si * 4);
            si += sq;
            sRest += sr;
            if (sRest >= areaAbs) {
                sRest -= areaAbs;
                ++si;
            }
        }
    }
    const SDL_Color c = v0.color;
    const SpanDrawer draw = Pick(c, blend, separable);
    const Steps steps{sq, sr, tq, tr, areaAbs};
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(r.y - area.y) * pitch +
                        static_cast<std::ptrdiff_t>(r.x - area.x) * 4;
    EdgeRun edges[3] = {tri.Edge0(), tri.Edge1(), tri.Edge2()};
    // Separable: the texel row of each pixel row, stepped from row to row.
    const std::int64_t tRowStep = d1d2x * t20 + d2d0x * t21;
    const std::int64_t rq = FloorDiv(tRowStep, areaAbs), rr = tRowStep - rq * areaAbs;
    std::int64_t tn0 = w0Row * t20 + w1Row * t21 + tBase;
    std::int64_t rowT = FloorDiv(tn0, areaAbs), rowRest = tn0 - rowT * areaAbs;
    for (int y = 0; y < r.h; ++y, row += pitch, w0Row += d1d2x, w1Row += d2d0x) {
        // The pixels of the row inside all three edges: one run.
        std::int64_t lo = 0, hi = r.w;
        for (EdgeRun& e : edges) {
            e.Clip(lo, hi);
            e.NextRow();
        }
        std::int64_t ti = rowT;
        rowT += rq;
        rowRest += rr;
        if (rowRest >= areaAbs) {
            rowRest -= areaAbs;
            ++rowT;
        }
        if (lo >= hi) continue;
        if (separable) {
            draw({row + lo * 4, static_cast<int>(hi - lo), 0, 0, ti, 0, columns.data() + lo}, steps, tex, c);
            continue;
        }
        std::int64_t w0 = w0Row + lo * d2d1y, w1 = w1Row + lo * d0d2y;
        std::int64_t sn = w0 * s20 + w1 * s21 + sBase, tn = w0 * t20 + w1 * t21 + tBase;
        std::int64_t si = FloorDiv(sn, areaAbs);
        ti = FloorDiv(tn, areaAbs);
        draw({row + lo * 4, static_cast<int>(hi - lo), si, sn - si * areaAbs, ti, tn - ti * areaAbs, nullptr},
             steps, tex, c);
    }
}

} // namespace

bool SoftwareBlit::Drawable(const SDL_Vertex quad[4], int texW, int texH, SDL_BlendMode blend) {
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_NONE) return false;
    if (texW <= 0 || texH <= 0) return false;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& uv = quad[i].tex_coord;
        // SDL refuses the draw for uv outside [0, 1] (a not-a-number passes its test).
        if (!(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1)) return false;
        if (!SameColor(quad[i].color, quad[0].color)) return false;
    }
    static const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& k : triangles) {
        const SDL_Vertex* v[3] = {&quad[k[0]], &quad[k[1]], &quad[k[2]]};
        if (!SoftwareGeometry::Safe(*v[0], *v[1], *v[2], texW, texH)) return false;
        // A uv span of no texel at the far edge reads past the texture: left to SDL.
        int s[3], t[3];
        CornerTexels(v, texW, texH, s, t);
        for (int i = 0; i < 3; ++i)
            if (s[i] >= texW || t[i] >= texH) return false;
    }
    return !SdlSeesARectangle(quad);
}

void SoftwareBlit::Draw(std::uint8_t* pixels, int pitch, SDL_Rect area, int targetW, int targetH,
                        SDL_Rect clip, const Texels& texture, SDL_BlendMode blend, const SDL_Vertex quad[4]) {
    // The filler clips each triangle's box to the target, then to the clip rectangle: the same
    // pixels as clipping it once to both.
    SDL_Rect bounds = SoftwareTriangles::Intersect({0, 0, targetW, targetH}, clip);
    bool blended = blend == SDL_BLENDMODE_BLEND;
    BlitOne(pixels, pitch, area, bounds, texture, blended, quad[0], quad[1], quad[2]);
    BlitOne(pixels, pitch, area, bounds, texture, blended, quad[0], quad[2], quad[3]);
}

} // namespace Engine::Sdl
