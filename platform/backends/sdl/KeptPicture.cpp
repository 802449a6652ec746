#include "platform/backends/sdl/KeptPicture.h"

#include "platform/backends/sdl/SoftwareBlit.h"
#include "platform/backends/sdl/SoftwareGeometry.h"
#include "platform/backends/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Engine::Sdl {

namespace {

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A mesh the pixel filler draws as the renderer would: no texture, every triangle in range, none
// that the renderer fills as part of a rectangle.
bool FilledOnCpu(const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Mesh && !c.texture && c.safe && c.asTriangles;
}

// Below one triangle per this many pixels of the clip rectangle a run of meshes is left to the
// renderer: reading those pixels back and writing them again costs about what the renderer spends
// on a thousand pixels' worth of small triangles (its scratch surface and blit setup each).
constexpr std::int64_t kPixelsPerTriangle = 1024;

// Past SDL's snapping of a vertex to a whole pixel, with one to spare.
constexpr int kMargin = 2;
// Mending in place pays while the rectangles are few and small; beyond that, redrawing from the
// kept copy costs about the same.
constexpr std::size_t kMostRects = 8;
constexpr long long kMostAreaDivisor = 4; // of the target
// Stroke triangles under a change that a mend with no kept copy under it may draw again in each
// rectangle (quads clipped to a small rectangle cost little; each triangle costs its set-up).
constexpr long long kMostTrianglesUnderAMend = 4096;
// The kept copy goes under this many commands at most that are drawn over the meshes just below the
// first change (see KeepPlace).
constexpr std::size_t kMostCommandsOverMeshes = 4;
// Layers kept under the first change of a mended rectangle: how many, and the room around them.
constexpr std::size_t kMostLayers = 8;
constexpr int kLayerRoom = 16;
// The pixels of mended rectangles kept for drawing the same again (a pulse's pictures): at most
// this many bytes, the least recently used given up first. Two buttons pulsing in a window whose
// frame times vary snap to about 200-300 distinct pictures (15-22 MB at 1920x1080): with less, the
// pulse keeps drawing some of them again.
constexpr std::size_t kMostKeptMendBytes = std::size_t{24} << 20;
// A rectangle larger than this is drawn, not kept (a pulse's is well under).
constexpr std::size_t kMostKeptMendRectBytes = std::size_t{1} << 20;

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Adds r to a set of rectangles, merging it with those it overlaps or touches.
void AddMerged(std::vector<SDL_Rect>& rects, SDL_Rect r) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const SDL_Rect& o = rects[i];
            if (r.x <= o.x + o.w && o.x <= r.x + r.w && r.y <= o.y + o.h && o.y <= r.y + r.h) {
                r = Union(r, o);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(r);
}

// Where a compose changing first at f keeps its copy of the picture: at f, or under the few commands
// just below f drawn over a run of meshes (what lies over the strokes: a picture's outline). A new
// stroke comes in after the last one, under those commands, and then starts from the copy instead of
// from nothing.
std::size_t KeepPlace(const std::vector<DrawCommand>& list, std::size_t f) {
    for (std::size_t j = f; j > 0 && f - j <= kMostCommandsOverMeshes; --j)
        if (list[j - 1].kind == DrawCommand::Kind::Mesh) return j;
    return f;
}

SDL_Texture* MakePicture(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

} // namespace

bool DrawCommand::Same(const DrawCommand& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
    case Kind::Clear:
        return SameColor(color, o.color);
    case Kind::Clip:
        return clipped == o.clipped && (!clipped || SameRect(rect, o.rect));
    case Kind::Blend:
        return blend == o.blend;
    case Kind::Fill:
        return SameRect(rect, o.rect) && SameColor(color, o.color);
    case Kind::Quad:
        if (texture != o.texture || textureId != o.textureId || content != o.content) return false;
        if (snapped && o.snapped)
            return SameColor(quad[0].color, o.quad[0].color) && std::memcmp(snap, o.snap, sizeof snap) == 0;
        return std::memcmp(quad, o.quad, sizeof quad) == 0;
    case Kind::Mesh:
        return view == o.view && viewVersion == o.viewVersion && texture == o.texture &&
               textureId == o.textureId && content == o.content;
    }
    return false;
}

bool DrawCommand::PixelBounds(int w, int h, int margin, SDL_Rect& out) const {
    float x0, y0, x1, y1;
    switch (kind) {
    case Kind::Fill:
        x0 = static_cast<float>(rect.x);
        y0 = static_cast<float>(rect.y);
        x1 = static_cast<float>(rect.x + rect.w);
        y1 = static_cast<float>(rect.y + rect.h);
        break;
    case Kind::Quad:
        x0 = x1 = quad[0].position.x;
        y0 = y1 = quad[0].position.y;
        for (const SDL_Vertex& v : quad) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        break;
    case Kind::Mesh:
        x0 = meshBounds[0];
        y0 = meshBounds[1];
        x1 = meshBounds[2];
        y1 = meshBounds[3];
        break;
    default:
        out = {0, 0, w, h};
        return true;
    }
    // Not a number (or far off): the whole target, to be safe.
    auto inside = [](float v) { return v > -1e6f && v < 1e6f; };
    if (!inside(x0) || !inside(y0) || !inside(x1) || !inside(y1)) {
        out = {0, 0, w, h};
        return true;
    }
    int left = std::max(0, static_cast<int>(std::floor(x0)) - margin);
    int top = std::max(0, static_cast<int>(std::floor(y0)) - margin);
    int right = std::min(w, static_cast<int>(std::ceil(x1)) + margin);
    int bottom = std::min(h, static_cast<int>(std::ceil(y1)) + margin);
    out = {left, top, right - left, bottom - top};
    return right > left && bottom > top;
}

void DrawCommand::Run(SDL_Renderer* r, const SDL_Rect* area) const {
    static const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
    switch (kind) {
    case Kind::Clear:
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
        SDL_RenderClear(r);
        break;
    case Kind::Clip:
        SDL_RenderSetClipRect(r, clipped ? &rect : nullptr);
        break;
    case Kind::Blend:
        SDL_SetRenderDrawBlendMode(r, blend);
        break;
    case Kind::Fill:
        SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(r, &rect);
        break;
    case Kind::Quad: {
        if (!opaqueClipped) {
            SoftwareGeometry::Submit(r, texture, quad, 4, quadIndices, 6, false, area);
            break;
        }
        // The clip in force (or the whole output, as the geometry path takes it) stays the cutting
        // grid's area, so the pieces are those of the plain draw.
        bool clipOn = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
        SDL_Rect was{};
        if (clipOn)
            SDL_RenderGetClipRect(r, &was);
        else if (SDL_GetRendererOutputSize(r, &was.w, &was.h) != 0)
            was = {0, 0, 0, 0};
        SDL_Rect inside;
        if (was.w > 0 && was.h > 0 && !SDL_IntersectRect(&was, &opaqueRect, &inside)) break;
        if (was.w <= 0 || was.h <= 0) inside = opaqueRect;
        if (inside.w <= 0 || inside.h <= 0) break;
        SDL_RenderSetClipRect(r, &inside);
        SoftwareGeometry::Submit(r, texture, quad, 4, quadIndices, 6, false,
                                 area ? area : (clipOn ? &was : nullptr));
        SDL_RenderSetClipRect(r, clipOn ? &was : nullptr);
        break;
    }
    case Kind::Mesh:
        SoftwareGeometry::Submit(r, texture, view->vertices.data(), static_cast<int>(view->vertices.size()),
                                 indices, indexCount, safe, area);
        break;
    }
}

void DrawCommand::ClipToOpaque(int texW, int texH, int x0, int y0, int x1, int y1) {
    opaqueClipped = false;
    if (kind != Kind::Quad || texW <= 0 || texH <= 0) return;
    // The box a texel larger on every side (the filler's rounding of texel coordinates), in uv.
    float u0 = static_cast<float>(x0 - 1) / static_cast<float>(texW);
    float u1 = static_cast<float>(x1 + 1) / static_cast<float>(texW);
    float v0 = static_cast<float>(y0 - 1) / static_cast<float>(texH);
    float v1 = static_cast<float>(y1 + 1) / static_cast<float>(texH);
    bool empty = x1 <= x0 || y1 <= y0;
    float inf = std::numeric_limits<float>::infinity();
    float left = inf, top = inf, right = -inf, bottom = -inf;
    static const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : triangles) {
        // Each triangle maps uv to the target affinely: its pixels that sample the box lie in the
        // image of the box under that map.
        const SDL_Vertex &a = quad[t[0]], &b = quad[t[1]], &c = quad[t[2]];
        double du1 = b.tex_coord.x - a.tex_coord.x, dv1 = b.tex_coord.y - a.tex_coord.y;
        double du2 = c.tex_coord.x - a.tex_coord.x, dv2 = c.tex_coord.y - a.tex_coord.y;
        double det = du1 * dv2 - du2 * dv1;
        if (!(std::fabs(det) > 1e-12)) return;
        double dx1 = b.position.x - a.position.x, dy1 = b.position.y - a.position.y;
        double dx2 = c.position.x - a.position.x, dy2 = c.position.y - a.position.y;
        if (empty) continue;
        const float us[2] = {u0, u1}, vs[2] = {v0, v1};
        for (float u : us)
            for (float v : vs) {
                double du = u - a.tex_coord.x, dv = v - a.tex_coord.y;
                double s = (du * dv2 - du2 * dv) / det, q = (du1 * dv - du * dv1) / det;
                double x = a.position.x + s * dx1 + q * dx2, y = a.position.y + s * dy1 + q * dy2;
                if (!std::isfinite(x) || !std::isfinite(y)) return;
                left = std::min(left, static_cast<float>(x));
                right = std::max(right, static_cast<float>(x));
                top = std::min(top, static_cast<float>(y));
                bottom = std::max(bottom, static_cast<float>(y));
            }
    }
    for (const SDL_Vertex& v : quad)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return;
    if (empty) {
        opaqueClipped = true;
        opaqueRect = {0, 0, 0, 0};
        return;
    }
    if (x0 <= 0 && y0 <= 0 && x1 >= texW && y1 >= texH) return;
    constexpr float kFar = 1e8f;
    auto px = [&](float f) { return static_cast<int>(std::clamp(f, -kFar, kFar)); };
    int l = px(std::floor(left)) - 2, t = px(std::floor(top)) - 2;
    int rr = px(std::ceil(right)) + 2, b = px(std::ceil(bottom)) + 2;
    opaqueClipped = true;
    opaqueRect = {l, t, std::max(0, rr - l), std::max(0, b - t)};
}

void DrawCommand::Snap(int texW, int texH, SDL_BlendMode mode) {
    snapped = kind == Kind::Quad && texture && SoftwareBlit::Drawable(quad, texW, texH, mode);
    if (!snapped) return;
    // As SDL queues the corners of a textured draw (render scale 1): truncated, not rounded.
    for (int i = 0; i < 4; ++i) {
        snap[i * 4 + 0] = static_cast<int>(quad[i].position.x);
        snap[i * 4 + 1] = static_cast<int>(quad[i].position.y);
        snap[i * 4 + 2] = static_cast<int>(quad[i].tex_coord.x * static_cast<float>(texW));
        snap[i * 4 + 3] = static_cast<int>(quad[i].tex_coord.y * static_cast<float>(texH));
    }
}

void CopyPicture(SDL_Renderer* r, SDL_Texture* from, SDL_Texture* to) {
    // Unblended whatever the source is drawn with elsewhere: a camera's target texture is drawn
    // blended, and its pixels' alpha need not be 255 (SDL's triangle blend over an opaque pixel
    // leaves 253). The copy takes the texture's mode when it is queued.
    SDL_BlendMode was = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(from, &was);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(r, to);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderCopy(r, from, nullptr, nullptr);
    SDL_SetTextureBlendMode(from, was);
}

KeptPicture::~KeptPicture() {
    if (snapshot) SDL_DestroyTexture(snapshot);
    if (lower) SDL_DestroyTexture(lower);
    if (under) SDL_DestroyTexture(under);
}

void KeptPicture::Forget() {
    valid = false;
    layers.clear();
    keptMends.clear();
    keptMendBytes = 0;
}

void KeptPicture::Release() {
    texels.Clear();
    if (snapshot) SDL_DestroyTexture(snapshot);
    if (lower) SDL_DestroyTexture(lower);
    if (under) SDL_DestroyTexture(under);
    snapshot = lower = under = nullptr;
    valid = snapshotValid = lowerValid = false;
    last.clear();
    states.clear();
    layers.clear();
    keptMends.clear();
    keptMendBytes = 0;
}

void KeptPicture::FillOnCpu(SDL_Renderer* r, SDL_Texture* target, int w, int h, SDL_Rect area,
                            const std::vector<DrawCommand>& list, std::size_t from, std::size_t to) {
    int pitch = area.w * 4;
    pixels.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(area.h));
    if (SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), pitch) != 0) {
        for (std::size_t i = from; i < to; ++i) list[i].Run(r); // the renderer draws them after all
        return;
    }
    for (std::size_t i = from; i < to; ++i) {
        const DrawCommand& c = list[i];
        SoftwareTriangles::Fill(pixels.data(), pitch, area, w, h, area, c.view->vertices.data(), c.indices,
                                c.indexCount);
    }
    SDL_UpdateTexture(target, &area, pixels.data(), pitch);
}

void KeptPicture::DrawState::Follow(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Clip) clip = &c;
    if (c.kind == DrawCommand::Kind::Blend || c.kind == DrawCommand::Kind::Clear) blend = c.blend;
}

void KeptPicture::ApplyState(SDL_Renderer* r, const DrawState& s) {
    SDL_RenderSetClipRect(r, s.clip && s.clip->clipped ? &s.clip->rect : nullptr);
    SDL_SetRenderDrawBlendMode(r, s.blend);
}

KeptPicture::DrawState KeptPicture::StateBefore(const std::vector<DrawCommand>& list, std::size_t at,
                                                std::size_t trusted) const {
    DrawState s;
    std::size_t i = 0;
    if (at > 0 && at <= trusted && at <= states.size()) {
        const StateMark& m = states[at - 1];
        s.clip = m.clip >= 0 ? &list[static_cast<std::size_t>(m.clip)] : nullptr;
        s.blend = m.blend;
        i = at;
    }
    for (; i < at; ++i) s.Follow(list[i]);
    return s;
}

void KeptPicture::Adopt(const std::vector<DrawCommand>& now, std::size_t f) {
    f = std::min({f, now.size(), last.size()});
    last.resize(f);
    last.insert(last.end(), now.begin() + static_cast<std::ptrdiff_t>(f), now.end());
    // The marks of the commands kept as they were still hold: theirs are the same kinds and blends.
    states.resize(std::min(states.size(), f));
    DrawState s = StateBefore(last, states.size(), states.size());
    for (std::size_t i = states.size(); i < last.size(); ++i) {
        s.Follow(last[i]);
        states.push_back({s.clip ? static_cast<std::int32_t>(s.clip - last.data()) : -1, s.blend});
    }
}

bool KeptPicture::Compose(SDL_Renderer* r, SDL_Texture* target, int w, int h,
                          const std::vector<DrawCommand>& now, bool keep, std::size_t same, bool sameMoved) {
    if (!keep || w != width || h != height) {
        valid = snapshotValid = lowerValid = false;
        if (snapshot) SDL_DestroyTexture(snapshot);
        if (lower) SDL_DestroyTexture(lower);
        if (under) SDL_DestroyTexture(under);
        snapshot = lower = under = nullptr;
        last.clear();
        states.clear();
        width = w;
        height = h;
    }
    std::size_t f = 0;
    blitted = 0;
    mendsCopied = 0;
    moved = true;
    if (keep) {
        texels.NextFrame();
        std::size_t n = std::min(now.size(), last.size());
        // The caller vouches for the first `same` commands; the rest are compared.
        bool snappedMoved = false;
        if (same <= n) {
            f = same;
            snappedMoved = sameMoved;
        }
        for (; f < n && now[f].Same(last[f]); ++f) {
            if (!now[f].MovedWithin(last[f])) continue;
            snappedMoved = true;
            last[f] = now[f]; // compared with the frame before next time
        }
        if (valid && f == now.size() && now.size() == last.size()) {
            lastDrawn = 0;
            moved = snappedMoved;
            return false;
        }
    }
    if (keep && Mend(r, target, now, f)) return !mended.empty();
    mended.clear();
    layers.clear();
    // The copies and layers mended pictures were drawn over go or change.
    keptMends.clear();
    keptMendBytes = 0;
    ++snapshotVersion;
    ++lowerVersion;
    // With nothing drawn before, the change may come anywhere: keep the copy under the top commands.
    std::size_t keepAt = KeepPlace(now, last.empty() ? now.size() : f);
    std::size_t start = 0;
    // A copy with a changed command under it is no copy of now's; the lower one may still be.
    if (snapshotValid && snapshotAt > f) snapshotValid = false;
    if (lowerValid && lowerAt > f) lowerValid = false;
    if (lowerValid && !snapshotValid) {
        std::swap(snapshot, lower);
        snapshotAt = lowerAt;
        snapshotValid = true;
        lowerValid = false;
    }
    if (snapshotValid) {
        CopyPicture(r, snapshot, target);
        start = snapshotAt;
    }
    SDL_SetRenderTarget(r, target);
    DrawState state = StateBefore(now, start, f);
    ApplyState(r, state);
    // The pixel filler gives the software renderer's pixels; any other renderer draws its own.
    SDL_RendererInfo info{};
    bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    for (std::size_t i = start; i < now.size();) {
        if (keep && i == keepAt && keepAt > start) {
            // The copy this started from, over meshes, is where the next stroke comes in: it stays.
            if (snapshotValid && start > 0 && now[start - 1].kind == DrawCommand::Kind::Mesh) {
                std::swap(snapshot, lower);
                lowerAt = start;
                lowerValid = true;
                snapshotValid = false;
            }
            if (!snapshot) snapshot = MakePicture(r, w, h);
            if (snapshot) {
                CopyPicture(r, target, snapshot);
                SDL_SetRenderTarget(r, target);
                ApplyState(r, state);
                snapshotAt = keepAt;
                snapshotValid = true;
            }
        }
        if (keep && software && state.blend == SDL_BLENDMODE_BLEND && FilledOnCpu(now[i])) {
            // A run of such meshes (up to the snapshot's place) is filled in the target's pixels.
            std::size_t end = i;
            std::int64_t triangles = 0;
            while (end < now.size() && FilledOnCpu(now[end]) &&
                   !(keep && end == keepAt && keepAt > start && end > i))
                triangles += now[end++].indexCount / 3;
            SDL_Rect all{0, 0, w, h};
            SDL_Rect area =
                state.clip && state.clip->clipped ? SoftwareTriangles::Intersect(state.clip->rect, all) : all;
            if (triangles * kPixelsPerTriangle >= std::int64_t{area.w} * area.h) {
                if (area.w > 0 && area.h > 0) FillOnCpu(r, target, w, h, area, now, i, end);
                i = end;
                continue;
            }
        }
        state.Follow(now[i]);
        now[i].Run(r);
        ++i;
    }
    lastDrawn = now.size() - start;
    valid = keep;
    Adopt(now, f);
    return true;
}

bool KeptPicture::Mend(SDL_Renderer* r, SDL_Texture* target, const std::vector<DrawCommand>& now,
                       std::size_t f) {
    if (!valid || now.size() != last.size()) return false;
    // With no kept copy under the change, every rectangle would draw all that lies below it again,
    // each frame (the cursor over a picture of many strokes): past a few thousand triangles, compose once
    // from the change instead, which keeps that copy for the frames after.
    if (!snapshotValid) {
        long long triangles = 0;
        for (std::size_t i = 0; i < f && triangles <= kMostTrianglesUnderAMend; ++i)
            if (now[i].kind == DrawCommand::Kind::Mesh) triangles += now[i].indexCount / 3;
        if (triangles > kMostTrianglesUnderAMend) return false;
    }
    mended.clear();
    changes.clear();
    // The lower copy is not mended: a change under it takes it away.
    if (lowerValid && f < lowerAt) lowerValid = false;
    for (std::size_t i = f; i < now.size(); ++i) {
        const DrawCommand& a = last[i];
        const DrawCommand& b = now[i];
        if (b.Same(a)) continue;
        // A clip, blend or clear that changed reaches beyond what the commands cover.
        if (a.kind != b.kind || (b.kind != DrawCommand::Kind::Fill && b.kind != DrawCommand::Kind::Quad &&
                                 b.kind != DrawCommand::Kind::Mesh))
            return false;
        SDL_Rect was, is;
        bool hadPixels = a.PixelBounds(width, height, kMargin, was);
        bool hasPixels = b.PixelBounds(width, height, kMargin, is);
        if (!hadPixels && !hasPixels) continue;
        SDL_Rect both = hadPixels && hasPixels ? Union(was, is) : (hadPixels ? was : is);
        changes.push_back({i, both});
        AddMerged(mended, both);
        if (mended.size() > kMostRects) return false;
    }
    long long area = 0;
    for (const SDL_Rect& d : mended) area += static_cast<long long>(d.w) * d.h;
    if (area * kMostAreaDivisor > static_cast<long long>(width) * height) {
        mended.clear();
        return false;
    }
    // A layer with a changed command under it no longer holds what it kept.
    std::erase_if(layers, [&](const Layer& l) {
        for (const Change& c : changes)
            if (c.index < l.at && SDL_HasIntersection(&c.bounds, &l.rect)) return true;
        return false;
    });
    lastDrawn = 0;
    auto firstChangeIn = [&](const SDL_Rect& d) {
        std::size_t first = now.size();
        for (const Change& c : changes)
            if (SDL_HasIntersection(&c.bounds, &d)) first = std::min(first, c.index);
        return first;
    };
    // A layer of list[0, at) over all of d with from < at <= first, kept now (drawn from `from` over
    // base) when there is none.
    auto layerUnder = [&](const SDL_Rect& d, std::size_t first, std::size_t from,
                          SDL_Texture* base) -> const Layer* {
        const Layer* layer = nullptr;
        for (const Layer& l : layers) {
            SDL_Rect in;
            if (l.at <= first && l.at > from && SDL_IntersectRect(&l.rect, &d, &in) &&
                SDL_RectEquals(&in, &d))
                layer = &l;
        }
        return layer || first <= from + 1 ? layer : KeepLayer(r, now, d, first, from, base);
    };
    // Draws list[from, to) over base into d of drawTo, or copies the pixels kept of the same drawing
    // (kind and id name the base, see MendKey).
    // keyFrom and keyTo: the commands the same pixels follow from.
    auto mendOne = [&](SDL_Texture* drawTo, std::size_t from, std::size_t to, const SDL_Rect& d,
                       SDL_Texture* base, std::uint32_t kind, std::uint64_t id, std::size_t keyFrom,
                       std::size_t keyTo) {
        SDL_SetRenderTarget(r, drawTo);
        std::uint64_t hash = MendKey(now, keyFrom, keyTo, d, kind, id);
        if (!hash) { // a stroke: it does not come back
            lastDrawn += Redraw(r, drawTo, now, from, to, d, base);
            return;
        }
        auto kept = std::find_if(keptMends.begin(), keptMends.end(),
                                 [&](const KeptMend& k) { return k.hash == hash && k.key == mendKey; });
        if (kept != keptMends.end() && SDL_UpdateTexture(drawTo, &d, kept->pixels.data(), d.w * 4) == 0) {
            kept->lastUsed = ++mendUses;
            ++mendsCopied;
            return;
        }
        lastDrawn += Redraw(r, drawTo, now, from, to, d, base);
        if (redrawHeld) KeepMend(hash, d);
    };
    unders.assign(mended.size(), {});
    if (snapshotValid && snapshotAt > f) {
        // The kept copy has a changed command under it (a pulse under the cursor's copy): mend it
        // too, so it stays a copy of now's, from a layer under the change as the target is mended.
        for (std::size_t k = 0; k < mended.size(); ++k) {
            const SDL_Rect& d = mended[k];
            std::size_t first = firstChangeIn(d);
            if (first >= snapshotAt) continue; // the copy holds nothing that changed here
            // From the lower copy when there is one (the change is over it), not from nothing.
            std::size_t from = lowerValid ? lowerAt : 0;
            SDL_Texture* base = lowerValid ? lower : nullptr;
            std::uint32_t kind = lowerValid ? 3 : 0;
            std::uint64_t id = lowerValid ? lowerVersion : 0;
            if (const Layer* layer = layerUnder(d, first, from, base)) {
                from = layer->at;
                base = under;
                kind = 2;
                id = layer->id;
            }
            mendOne(snapshot, from, snapshotAt, d, base, kind, id, from, snapshotAt);
            unders[k] = {kind, id, from};
            ++snapshotVersion;
        }
    }
    for (std::size_t k = 0; k < mended.size(); ++k) {
        const SDL_Rect& d = mended[k];
        std::size_t first = firstChangeIn(d);
        std::size_t from = snapshotValid ? snapshotAt : 0;
        SDL_Texture* base = snapshotValid ? snapshot : nullptr;
        std::uint32_t kind = snapshotValid ? 1 : 0;
        std::uint64_t id = snapshotValid ? snapshotVersion : 0;
        std::size_t keyFrom = from;
        if (const Layer* layer = layerUnder(d, first, from, base)) {
            from = keyFrom = layer->at;
            base = under;
            kind = 2;
            id = layer->id;
        } else if (snapshotValid && unders[k].kind != 4) {
            // The copy was mended here just now: its pixels are those its own base and commands give,
            // and when nothing over the copy reaches here, the copy's own (kept once for both).
            kind = unders[k].kind;
            id = unders[k].id;
            keyFrom = unders[k].from;
            bool over = false;
            for (std::size_t i = snapshotAt; i < now.size() && !over; ++i) {
                SDL_Rect b;
                DrawCommand::Kind c = now[i].kind;
                over = c == DrawCommand::Kind::Clear ||
                       ((c == DrawCommand::Kind::Fill || c == DrawCommand::Kind::Quad ||
                         c == DrawCommand::Kind::Mesh) &&
                        now[i].PixelBounds(width, height, kMargin, b) && SDL_HasIntersection(&b, &d));
            }
            if (!over) {
                mendOne(target, from, now.size(), d, base, kind, id, keyFrom, snapshotAt);
                continue;
            }
        }
        mendOne(target, from, now.size(), d, base, kind, id, keyFrom, now.size());
    }
    SDL_RenderSetClipRect(r, nullptr);
    Adopt(now, f);
    return true;
}

std::uint64_t KeptPicture::MendKey(const std::vector<DrawCommand>& list, std::size_t from, std::size_t to,
                                   const SDL_Rect& d, std::uint32_t baseKind, std::uint64_t baseId) {
    mendKey.clear();
    auto put = [&](const auto& v) {
        static_assert(sizeof v % 4 == 0);
        std::size_t at = mendKey.size();
        mendKey.resize(at + sizeof v / 4);
        std::memcpy(mendKey.data() + at, &v, sizeof v);
    };
    auto flag = [&](bool b) { put(std::uint32_t{b}); };
    auto putClip = [&](const DrawCommand* clip) {
        flag(clip && clip->clipped);
        if (clip && clip->clipped) put(clip->rect);
    };
    put(d);
    put(baseKind); // the base's kind and id first: KeepMend reads them there
    put(baseId);
    put(from);
    put(to);
    DrawState before = StateBefore(list, from, list.size());
    putClip(before.clip);
    put(before.blend);
    for (std::size_t i = from; i < to; ++i) {
        const DrawCommand& c = list[i];
        SDL_Rect b;
        switch (c.kind) {
        case DrawCommand::Kind::Clip:
            put(std::uint32_t{1});
            putClip(&c);
            continue;
        case DrawCommand::Kind::Blend:
            put(std::uint32_t{2});
            put(c.blend);
            continue;
        case DrawCommand::Kind::Clear:
            put(std::uint32_t{3});
            put(c.color);
            continue;
        default:
            // What cannot reach the rectangle draws nothing there.
            if (!c.PixelBounds(width, height, kMargin, b) || !SDL_HasIntersection(&b, &d)) continue;
        }
        if (c.kind == DrawCommand::Kind::Mesh) return 0;
        put(std::uint32_t{4} + static_cast<std::uint32_t>(c.kind));
        put(i);
        put(c.texture);
        put(c.textureId);
        put(c.content);
        if (c.kind == DrawCommand::Kind::Fill) {
            put(c.rect);
            put(c.color);
        } else if (c.kind == DrawCommand::Kind::Quad) {
            flag(c.opaqueClipped);
            if (c.opaqueClipped) put(c.opaqueRect);
            flag(c.snapped);
            if (c.snapped) {
                put(c.quad[0].color);
                put(c.snap);
            } else {
                put(c.quad);
            }
        }
    }
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint32_t w : mendKey) {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    return h ? h : 1;
}

void KeptPicture::KeepMend(std::uint64_t hash, const SDL_Rect& d) {
    std::size_t bytes = static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h) * 4;
    if (bytes > kMostKeptMendRectBytes || mendPixels.size() < bytes) return;
    // Those over a layer given up or a copy since changed go first, then the least recently used.
    std::erase_if(keptMends, [&](const KeptMend& k) {
        std::uint32_t kind = k.key[4];
        std::uint64_t id;
        std::memcpy(&id, k.key.data() + 5, sizeof id);
        bool gone =
            kind == 2 ? std::none_of(layers.begin(), layers.end(), [&](const Layer& l) { return l.id == id; })
                      : kind == 1 && id != snapshotVersion;
        if (gone) keptMendBytes -= k.pixels.size();
        return gone;
    });
    while (!keptMends.empty() && keptMendBytes + bytes > kMostKeptMendBytes) {
        auto oldest =
            std::min_element(keptMends.begin(), keptMends.end(),
                             [](const KeptMend& a, const KeptMend& b) { return a.lastUsed < b.lastUsed; });
        keptMendBytes -= oldest->pixels.size();
        keptMends.erase(oldest);
    }
    KeptMend& k = keptMends.emplace_back();
    k.hash = hash;
    k.key = mendKey;
    k.pixels.assign(mendPixels.begin(), mendPixels.begin() + static_cast<std::ptrdiff_t>(bytes));
    k.lastUsed = ++mendUses;
    keptMendBytes += bytes;
}

const KeptPicture::Layer* KeptPicture::KeepLayer(SDL_Renderer* r, const std::vector<DrawCommand>& list,
                                                 const SDL_Rect& d, std::size_t at, std::size_t from,
                                                 SDL_Texture* base) {
    if (!under) under = MakePicture(r, width, height);
    if (!under) return nullptr;
    // Room around the rectangle for what changes in it (a pulse grows and shrinks); the layers
    // share one texture, so they never overlap.
    const SDL_Rect whole{0, 0, width, height};
    SDL_Rect grown{d.x - kLayerRoom, d.y - kLayerRoom, d.w + 2 * kLayerRoom, d.h + 2 * kLayerRoom}, room;
    if (!SDL_IntersectRect(&grown, &whole, &room)) return nullptr;
    std::erase_if(layers, [&](const Layer& l) { return SDL_HasIntersection(&l.rect, &room); });
    if (layers.size() >= kMostLayers) layers.erase(layers.begin());
    SDL_SetRenderTarget(r, under);
    lastDrawn += Redraw(r, under, list, from, at, room, base);
    layers.push_back({room, at, ++layerIds});
    return &layers.back();
}

std::size_t KeptPicture::Redraw(SDL_Renderer* r, SDL_Texture* drawTo, const std::vector<DrawCommand>& list,
                                std::size_t from, std::size_t to, const SDL_Rect& d, SDL_Texture* base) {
    // Mending: what changed is only what Fill, Quad and Mesh commands draw, so every clip and
    // blend is where the kept list has it.
    DrawState before = StateBefore(list, from, list.size());
    const DrawCommand* clip = before.clip;
    SDL_BlendMode blend = before.blend;
    SDL_SetRenderDrawBlendMode(r, blend);
    const SDL_Rect whole{0, 0, width, height};
    SDL_Rect area = whole, inside{};
    bool empty = true;
    // The blitter draws as the software renderer does with no render scale and the viewport at the
    // target's corner (as a target texture has it).
    SDL_RendererInfo info{};
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(r, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(r, &viewport);
    bool blit = drawTo && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                scaleX == 1.0f && scaleY == 1.0f && viewport.x == 0 && viewport.y == 0;
    // While quads are blitted or meshes filled, d of the target is in mendPixels.
    bool holding = false;
    mendPixels.resize(static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h) * 4);
    auto release = [&] {
        if (!holding) return;
        SDL_UpdateTexture(drawTo, &d, mendPixels.data(), d.w * 4);
        holding = false;
    };
    if (base && blit) {
        // What lies under d is read from base straight into the pixels the quads are blitted into.
        SDL_SetRenderTarget(r, base);
        holding = SDL_RenderReadPixels(r, &d, SDL_PIXELFORMAT_RGBA32, mendPixels.data(), d.w * 4) == 0;
        SDL_SetRenderTarget(r, drawTo);
    }
    if (base && !holding) {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, base, &d, &d);
    }
    auto setClip = [&] {
        area = clip && clip->clipped ? clip->rect : whole;
        empty = !SDL_IntersectRect(&area, &d, &inside);
        if (!empty) SDL_RenderSetClipRect(r, &inside);
    };
    auto hold = [&] {
        if (!holding)
            holding = SDL_RenderReadPixels(r, &d, SDL_PIXELFORMAT_RGBA32, mendPixels.data(), d.w * 4) == 0;
        return holding;
    };
    // Draws a quad with the blitter when it gives the renderer's pixels.
    auto blitOne = [&](const DrawCommand& c) {
        // A target drawn into itself is read by the renderer as the draw goes.
        if (!blit || c.kind != DrawCommand::Kind::Quad || !c.texture || c.texture == drawTo) return false;
        int texW = 0, texH = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        if (SDL_QueryTexture(c.texture, nullptr, nullptr, &texW, &texH) != 0 ||
            SDL_GetTextureBlendMode(c.texture, &mode) != 0 ||
            !SoftwareBlit::Drawable(c.quad, texW, texH, mode))
            return false;
        const SoftwareBlit::Texels* t = texels.Of(r, c.texture, c.textureId, c.renderTarget ? c.content : 0);
        if (!t || t->width != texW || t->height != texH) return false;
        SDL_Rect on = inside;
        if (c.opaqueClipped && !SDL_IntersectRect(&inside, &c.opaqueRect, &on)) return true;
        if (!hold()) return false;
        SoftwareBlit::Draw(mendPixels.data(), d.w * 4, d, width, height, on, *t, mode, c.quad);
        ++blitted;
        return true;
    };
    // Fills a mesh with the pixel filler when it gives the renderer's pixels (the live stroke).
    auto fillOne = [&](const DrawCommand& c) {
        if (!blit || blend != SDL_BLENDMODE_BLEND || !FilledOnCpu(c) || !hold()) return false;
        SoftwareTriangles::Fill(mendPixels.data(), d.w * 4, d, width, height, inside, c.view->vertices.data(),
                                c.indices, c.indexCount);
        return true;
    };
    setClip();
    std::size_t drawn = 0;
    for (std::size_t i = from; i < to; ++i) {
        const DrawCommand& c = list[i];
        switch (c.kind) {
        case DrawCommand::Kind::Clip:
            clip = &c;
            setClip();
            break;
        case DrawCommand::Kind::Blend:
            c.Run(r);
            blend = c.blend;
            break;
        case DrawCommand::Kind::Clear:
            // A clear ignores the clip rectangle: fill the mended rectangle alone with its colour.
            release();
            blend = SDL_BLENDMODE_NONE;
            SDL_SetRenderDrawBlendMode(r, blend);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderSetClipRect(r, &d);
            SDL_RenderFillRect(r, &d);
            if (!empty) SDL_RenderSetClipRect(r, &inside);
            ++drawn;
            break;
        default: {
            SDL_Rect b;
            if (empty || !c.PixelBounds(width, height, kMargin, b) || !SDL_HasIntersection(&b, &inside))
                break;
            ++drawn;
            if (blitOne(c) || fillOne(c)) break;
            release();
            c.Run(r, &area);
        }
        }
    }
    redrawHeld = holding;
    release();
    return drawn;
}

} // namespace Engine::Sdl
