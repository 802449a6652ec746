// Textured quads drawn straight into RGBA32 pixels, each pixel as SDL's software renderer (SDL 2.26)
// draws it for SDL_RenderGeometry with the quad's triangles (0, 1, 2) and (0, 2, 3), one colour on
// every corner, and a texture blended (BLEND) or copied (NONE), without SDL's per-pixel format
// decoding and its two 64-bit divisions a pixel (src/render/software/SDL_triangle.c):
//   - each corner is truncated to a whole pixel and doubled, its texel is uv times the texture's
//     size truncated, and the largest texel column and row of a triangle are taken one less; a
//     triangle of no area draws nothing;
//   - a pixel is drawn when its centre passes the three edge tests with the top-left bias, inside
//     the triangle's box clipped to the target and the clip rectangle; its texel is the corners'
//     texels interpolated by the edge values, divided by the doubled area (rounded toward zero);
//   - the texel is modulated by the colour (c * m / 255 a channel, colour only when one of r, g, b
//     is not 255, alpha when a is not 255); blended, a texel not opaque is premultiplied
//     (c * a / 255) and laid over the target as s + (255 - a) * d / 255 for every channel, alpha too;
//     copied, it replaces the target's pixel.
// SDL draws a quad whose two triangles form an axis-aligned rectangle as a copy instead (a scaled
// blit); Drawable refuses those, and any quad SDL would draw differently or out of range.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Engine::Sdl {

class SoftwareBlit {
public:
    // A texture's texels as RGBA32 rows of `pitch` bytes.
    struct Texels {
        const std::uint8_t* pixels = nullptr;
        int pitch = 0;
        int width = 0, height = 0;
    };

    // Whether Draw gives SDL's pixels for this quad (bottom-left, top-left, top-right, bottom-right)
    // with a texture of texW x texH drawn in blend mode `blend`.
    static bool Drawable(const SDL_Vertex quad[4], int texW, int texH, SDL_BlendMode blend);
    // pixels: the rectangle `area` of the target as RGBA32 rows of `pitch` bytes; targetW x targetH:
    // the target's size; clip: the clip rectangle (target pixels), which must lie within area.
    static void Draw(std::uint8_t* pixels, int pitch, SDL_Rect area, int targetW, int targetH, SDL_Rect clip,
                     const Texels& texture, SDL_BlendMode blend, const SDL_Vertex quad[4]);
};

} // namespace Engine::Sdl
