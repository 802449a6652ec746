#include "platform/backends/sdl/KeptPicture.h"

#include "platform/backends/sdl/SoftwareGeometry.h"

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

// The clip rectangle and draw blend mode in force before command `at`.
void ApplyStateBefore(SDL_Renderer* r, const std::vector<DrawCommand>& list, std::size_t at) {
    const DrawCommand* clip = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    for (std::size_t i = 0; i < at; ++i) {
        if (list[i].kind == DrawCommand::Kind::Clip) clip = &list[i];
        if (list[i].kind == DrawCommand::Kind::Blend || list[i].kind == DrawCommand::Kind::Clear)
            blend = list[i].blend;
    }
    SDL_RenderSetClipRect(r, clip && clip->clipped ? &clip->rect : nullptr);
    SDL_SetRenderDrawBlendMode(r, blend);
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
    for (std::size_t i = start; i < now.size(); ++i) {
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
        now[i].Run(r);
    }
    lastDrawn = now.size() - start;
    valid = keep;
    last.swap(now);
    return true;
}

} // namespace Engine::Sdl
