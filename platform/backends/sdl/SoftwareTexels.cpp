/*
 * Keeps RGBA copies of textures in main memory, so that pixels can be drawn from them without
 * asking the renderer again. Of looks an entry up by id, reads the texture again when its content
 * value differs, and for an unknown id adds an entry, dropping the least recently used ones until
 * the total fits. NextFrame advances the count that ages are measured in, so old copies go only if
 * it is called.
 */
#include "platform/backends/sdl/SoftwareTexels.h"

#include <algorithm>

namespace Engine::Sdl {

namespace {

// The blitter draws small things (buttons, icons, labels) again; a picture stays with SDL.
constexpr std::int64_t kMostTexels = 1024 * 1024;
// The largest picture kept takes 1024 * 1024 * 4 bytes, which is 4 MiB, so eight of them fit.
constexpr std::int64_t kMostBytes = std::int64_t{32} << 20;
constexpr std::int64_t kFramesKept = 600;

// Copies texture into a target of its size with no blending or modulation, and reads that back.
bool ReadBack(SDL_Renderer* r, SDL_Texture* texture, int w, int h, std::vector<std::uint8_t>& out) {
    SDL_Texture* copy = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return false;
    SDL_Texture* target = SDL_GetRenderTarget(r);
    bool clipOn = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
    SDL_Rect clip{};
    if (clipOn) SDL_RenderGetClipRect(r, &clip);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(texture, &ca);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    bool ok = SDL_SetRenderTarget(r, copy) == 0 && SDL_RenderCopy(r, texture, nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) == 0;
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, cr, cg, cb);
    SDL_SetTextureAlphaMod(texture, ca);
    SDL_SetRenderTarget(r, target);
    // The clip rectangle is set on the current target, so the target has to be put back first.
    SDL_RenderSetClipRect(r, clipOn ? &clip : nullptr);
    SDL_DestroyTexture(copy);
    return ok;
}

} // namespace

// The result points into the entry list: it holds only until a call that adds or drops entries, so
// use it before asking for another texture.
const SoftwareBlit::Texels* SoftwareTexels::Of(SDL_Renderer* r, SDL_Texture* texture, std::uint64_t id,
                                               std::uint64_t content) {
    if (!texture || id == 0) return nullptr;
    auto read = [&](Entry& e) {
        int w = 0, h = 0;
        // Noted before the attempt, so a texture that is too large or fails to read is remembered
        // as unreadable and not tried again on every call.
        e.content = content;
        e.readable = SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && w > 0 && h > 0 &&
                     std::int64_t{w} * h <= kMostTexels && ReadBack(r, texture, w, h, e.pixels);
        if (e.readable)
            e.texels = {e.pixels.data(), w * 4, w, h};
        else
            e.pixels.clear();
    };
    for (Entry& e : entries)
        if (e.id == id) {
            e.lastUsed = frame;
            if (e.content != content) read(e); // the same size: its room is kept
            return e.readable ? &e.texels : nullptr;
        }
    Entry e;
    e.id = id;
    e.lastUsed = frame;
    read(e);
    // Room for it: the copies used longest ago go first.
    std::int64_t bytes = static_cast<std::int64_t>(e.pixels.size());
    for (const Entry& o : entries) bytes += static_cast<std::int64_t>(o.pixels.size());
    while (bytes > kMostBytes && !entries.empty()) {
        auto oldest = std::min_element(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.lastUsed < b.lastUsed;
        });
        bytes -= static_cast<std::int64_t>(oldest->pixels.size());
        entries.erase(oldest);
    }
    entries.push_back(std::move(e));
    Entry& kept = entries.back();
    kept.texels.pixels = kept.pixels.data();
    return kept.readable ? &kept.texels : nullptr;
}

void SoftwareTexels::NextFrame() {
    ++frame;
    // An entry last used in frame 10 survives frame 610 and goes in frame 611.
    std::erase_if(entries, [&](const Entry& e) { return frame - e.lastUsed > kFramesKept; });
}

} // namespace Engine::Sdl
