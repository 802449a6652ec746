// The texels of textures the pixel blitter draws from, read back from the renderer once per texture
// (the renderer keeps the only copy of an uploaded image), and once per picture drawn into a render
// target (a camera's texture shown on the screen). Textures are named by the value the renderer gives
// every texture it makes, so a kept copy never outlives its image unnoticed; copies not used for a
// while, and the oldest past a total size, are dropped.
#pragma once

#include "platform/backends/sdl/SoftwareBlit.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Engine::Sdl {

class SoftwareTexels {
public:
    // The texels of texture, read back the first time and again whenever `content` differs from the
    // last read's (a render target's picture version; 0 for a texture never drawn to); null when it
    // is too large or cannot be read. The renderer's target and clip rectangle are as they were
    // afterwards.
    const SoftwareBlit::Texels* Of(SDL_Renderer* r, SDL_Texture* texture, std::uint64_t id,
                                   std::uint64_t content = 0);
    // One frame passed: drops the copies not used for many.
    void NextFrame();
    void Clear() { entries.clear(); }

private:
    struct Entry {
        std::uint64_t id = 0, content = 0;
        std::vector<std::uint8_t> pixels;
        SoftwareBlit::Texels texels;
        std::int64_t lastUsed = 0;
        bool readable = false;
    };
    std::vector<Entry> entries;
    std::int64_t frame = 0;
};

} // namespace Engine::Sdl
