// Untextured triangles filled straight into RGBA32 pixels, each pixel as SDL's software renderer
// (SDL 2.26) fills it for SDL_RenderGeometry with the blend mode BLEND, without its scratch surface
// per triangle (which costs more than the pixels of a small triangle):
//   - each corner is truncated to a whole pixel and doubled (half-pixel fixed point); a triangle of
//     no area, or whose bounding box is no pixel wide or high, draws nothing;
//   - a pixel is filled when its centre passes the three edge tests with the top-left bias, inside
//     the bounding box clipped to the target and the clip rectangle;
//   - its colour is the corners' colour interpolated by the edge values (integer division), and it
//     is blended over the target per channel as (s * a >> 8) + (d * (255 - a) >> 8), alpha as
//     (a * 255 >> 8) + (d * (255 - a) >> 8); alpha 0 leaves the pixel, alpha 255 replaces it.
// Only for triangles SoftwareGeometry::Safe accepts (the filler's integers do not overflow).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Engine::Sdl {

class SoftwareTriangles {
public:
    // pixels: the rectangle `area` of the target as RGBA32 rows of `pitch` bytes; targetW x targetH:
    // the target's size; clip: the clip rectangle (target pixels), which must lie within area.
    static void Fill(std::uint8_t* pixels, int pitch, SDL_Rect area, int targetW, int targetH, SDL_Rect clip,
                     const SDL_Vertex* vertices, const int* indices, int indexCount);
    // Whether SDL_RenderGeometry on the software renderer draws each of these triangles as a
    // triangle. It takes two triangles in a row that share an edge, are of one colour and span an
    // axis-aligned rectangle for that rectangle, and fills (or copies) it instead with its own
    // rounding and blend: other pixels than Fill's. False for every such pair; the check is looser
    // than SDL's (any two in a row of one colour with their corners on two columns and two rows).
    static bool DrawnAsTriangles(const SDL_Vertex* vertices, const int* indices, int indexCount);
    // SDL_IntersectRect's answer, empty inputs and negative sizes included.
    static SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b);
};

} // namespace Engine::Sdl
