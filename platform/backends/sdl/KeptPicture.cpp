#include "platform/backends/sdl/KeptPicture.h"

#include "platform/backends/sdl/SoftwareGeometry.h"
#include "platform/backends/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <cstring>

namespace Engine::Sdl {

namespace {

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

struct DrawState {
    const DrawCommand* clip = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;

    void Follow(const DrawCommand& c) {
        if (c.kind == DrawCommand::Kind::Clip) clip = &c;
        if (c.kind == DrawCommand::Kind::Blend || c.kind == DrawCommand::Kind::Clear) blend = c.blend;
    }
};

// The clip rectangle and draw blend mode in force before command `at`.
DrawState StateBefore(const std::vector<DrawCommand>& list, std::size_t at) {
    DrawState s;
    for (std::size_t i = 0; i < at; ++i) s.Follow(list[i]);
    return s;
}

void ApplyStateBefore(SDL_Renderer* r, const std::vector<DrawCommand>& list, std::size_t at) {
    DrawState s = StateBefore(list, at);
    SDL_RenderSetClipRect(r, s.clip && s.clip->clipped ? &s.clip->rect : nullptr);
    SDL_SetRenderDrawBlendMode(r, s.blend);
}

// A mesh the pixel filler draws as the renderer would: no texture, every triangle in range.
bool FilledOnCpu(const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Mesh && !c.texture && c.safe;
}

// Below one triangle per this many pixels of the clip rectangle a run of meshes is left to the
// renderer: reading those pixels back and writing them again costs about what the renderer spends
// on a thousand pixels' worth of small triangles (its scratch surface and blit setup each).
constexpr std::int64_t kPixelsPerTriangle = 1024;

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
        return texture == o.texture && textureId == o.textureId && content == o.content &&
               std::memcmp(quad, o.quad, sizeof quad) == 0;
    case Kind::Mesh:
        return view == o.view && viewVersion == o.viewVersion && texture == o.texture &&
               textureId == o.textureId && content == o.content;
    }
    return false;
}

void DrawCommand::Run(SDL_Renderer* r) const {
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
    case Kind::Quad:
        SoftwareGeometry::Submit(r, texture, quad, 4, quadIndices, 6);
        break;
    case Kind::Mesh:
        SoftwareGeometry::Submit(r, texture, view->vertices.data(), static_cast<int>(view->vertices.size()),
                                 indices, indexCount, safe);
        break;
    }
}

void CopyPicture(SDL_Renderer* r, SDL_Texture* from, SDL_Texture* to) {
    SDL_SetRenderTarget(r, to);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderCopy(r, from, nullptr, nullptr);
}

KeptPicture::~KeptPicture() {
    if (snapshot) SDL_DestroyTexture(snapshot);
}

void KeptPicture::Forget() {
    valid = false;
}

void KeptPicture::Release() {
    if (snapshot) SDL_DestroyTexture(snapshot);
    snapshot = nullptr;
    valid = snapshotValid = false;
    last.clear();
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

bool KeptPicture::Compose(SDL_Renderer* r, SDL_Texture* target, int w, int h, std::vector<DrawCommand>& now,
                          bool keep) {
    if (!keep || w != width || h != height) {
        valid = snapshotValid = false;
        if (snapshot) SDL_DestroyTexture(snapshot);
        snapshot = nullptr;
        last.clear();
        width = w;
        height = h;
    }
    std::size_t f = 0;
    if (keep) {
        std::size_t n = std::min(now.size(), last.size());
        while (f < n && now[f].Same(last[f])) ++f;
        if (valid && f == now.size() && now.size() == last.size()) {
            last.swap(now);
            lastDrawn = 0;
            return false;
        }
    }
    std::size_t start = 0;
    if (snapshotValid && snapshotAt <= f) {
        CopyPicture(r, snapshot, target);
        start = snapshotAt;
    } else {
        snapshotValid = false;
    }
    SDL_SetRenderTarget(r, target);
    ApplyStateBefore(r, now, start);
    DrawState state = StateBefore(now, start);
    // The pixel filler gives the software renderer's pixels; any other renderer draws its own.
    SDL_RendererInfo info{};
    bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    for (std::size_t i = start; i < now.size();) {
        if (keep && i == f && f > start) {
            if (!snapshot) snapshot = MakePicture(r, w, h);
            if (snapshot) {
                CopyPicture(r, target, snapshot);
                SDL_SetRenderTarget(r, target);
                ApplyStateBefore(r, now, i);
                snapshotAt = f;
                snapshotValid = true;
            }
        }
        if (keep && software && state.blend == SDL_BLENDMODE_BLEND && FilledOnCpu(now[i])) {
            // A run of such meshes (up to the snapshot's place) is filled in the target's pixels.
            std::size_t end = i;
            std::int64_t triangles = 0;
            while (end < now.size() && FilledOnCpu(now[end]) && !(keep && end == f && f > start && end > i))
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
    last.swap(now);
    return true;
}

} // namespace Engine::Sdl
