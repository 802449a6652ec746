// Triangles for SDL's software renderer, kept within the ranges its triangle filler computes in.
//
// The filler (SDL 2.26, src/render/software/SDL_triangle.c) snaps each vertex to a whole pixel,
// doubles it (half-pixel fixed point) and works in 32-bit integers: the texture term of the third
// vertex, its texel coordinate times the triangle's doubled area, overflows once a textured triangle
// is a few hundred thousand pixels large, and its edge functions overflow for triangles many
// thousands of pixels across. Such triangles sample the wrong texels (or memory beside the texture):
// a picture zoomed far in drew its outline several times too large, cut off and striped.
//
// Submit draws like SDL_RenderGeometry. On the software renderer, a draw with a triangle outside
// those ranges has all its triangles cut along one grid of tiles inside the clip rectangle first
// (every piece then stays within them, and neighbouring triangles are cut at the same points, so no
// seam opens); any other draw, and every draw on another renderer, goes to SDL untouched. The grid
// is laid over `area` when one is given (the clip a full redraw has, while a narrower one is set to
// redraw part of the target: the pieces, and so the pixels, stay those of the full redraw).
#pragma once

#include <SDL.h>

#include <vector>

namespace Engine::Sdl {

class SoftwareGeometry {
public:
    // knownSafe: the caller checked that every triangle is Safe (and the indices in range).
    static bool Submit(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount, bool knownSafe = false,
                       const SDL_Rect* area = nullptr);
    // Whether the filler draws the triangle right with a texture of texW x texH (0 x 0: none).
    static bool Safe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texW, int texH);
    // The triangles clipped to bounds and cut on a grid of tiles sized for the texture, appended to
    // out as triangles that are each Safe.
    static void Cut(const SDL_Vertex* vertices, const int* indices, int indexCount, SDL_Rect bounds, int texW,
                    int texH, std::vector<SDL_Vertex>& out, std::vector<int>& outIndices);
};

} // namespace Engine::Sdl
