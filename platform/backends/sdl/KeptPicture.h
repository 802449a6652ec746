// What a render target shows, kept between frames. A frame records its drawing as a list of plain
// commands; the list is compared with the one the kept picture was drawn from, and only what
// follows the first difference is drawn again:
//   - no difference: nothing is drawn, the kept picture is the frame's picture;
//   - a difference at command f: the kept copy of the picture after the first k commands (k <= f)
//     is put back and commands k.. are drawn; on the way, the picture after f commands is copied
//     aside, so that the next frame changing at f again (a stroke being drawn, a part easing to its
//     colour, the cursor: the live change sits on top of the sorting order) draws only from there.
//     When a few commands just below f are drawn over meshes (a picture's outline over its strokes),
//     the copy goes under them instead, where the next stroke comes in; a first draw, with nothing
//     to compare, keeps it so under the last commands.
//     A compose that started from a copy over meshes and keeps its copy higher up (the cursor
//     moved, above the strokes) keeps the one over the meshes too, so that the stroke coming in next
//     (or an undo taking the top one away) starts from it rather than from nothing; a change under
//     it takes it away.
// The list begins with an opaque clear, so what the picture held before never shows through, and
// putting a copy back gives exactly the pixels drawing those commands again would give.
// On the software renderer a run of untextured meshes with many triangles for its clip rectangle
// (the magnifier's view of a full picture) is filled straight into the target's pixels, read back
// and written again once for the run (SoftwareTriangles: the renderer's own pixels). A mesh with two
// triangles the renderer would take for a rectangle (a straight stroke of one colour) is left to it.
//
// When the lists differ only in a few drawing commands that cover little of the target (a button's
// pulse, the cursor), the picture is mended in place instead: inside each rectangle around what
// those commands covered before and cover now (grown by two pixels past SDL's snapping to whole
// pixels), the kept copy is put back (or the opaque clear) and only the commands reaching into it are
// drawn again, clipped to it. SDL's software renderer draws a clipped triangle or rectangle with
// exactly the pixels it gives unclipped, so the result is the full redraw's. What lies under the
// first change of such a rectangle is kept as a layer of its own (a little larger than the
// rectangle), so that the next frame changing there again (the pulse) draws only from that change.
// On the software renderer the textured quads drawn again in a mended rectangle are blitted into
// its pixels (SoftwareBlit: the renderer's own pixels, without its triangle filler's cost a pixel).
// A mended rectangle drawn over the same base from the same commands as before gives the same pixels:
// those are kept (at most 24 MB) and copied in, so a pulse's repeated pictures are drawn once.
#pragma once

#include "platform/backends/sdl/RenderStore.h"
#include "platform/backends/sdl/SoftwareTexels.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Engine::Sdl {

struct DrawCommand {
    enum class Kind : std::uint8_t { Clear, Clip, Blend, Fill, Quad, Mesh };
    Kind kind = Kind::Clear;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE; // Blend
    bool clipped = false;                     // Clip: false removes the clip rectangle
    SDL_Rect rect{};                          // Clip, Fill
    SDL_Color color{};                        // Clear, Fill
    SDL_Vertex quad[4]{};                     // Quad: bottom-left, top-left, top-right, bottom-right
    SDL_Texture* texture = nullptr;           // Quad, Mesh
    std::uint64_t textureId = 0;              // which image: a new value for every texture made
    std::uint64_t content = 0;                // a render target's picture version
    bool renderTarget = false;
    const RenderStore::LineView* view = nullptr; // Mesh
    std::uint64_t viewVersion = 0;
    const int* indices = nullptr;
    int indexCount = 0;
    bool safe = false;        // Mesh: every triangle is known to be SoftwareGeometry::Safe
    bool asTriangles = false; // Mesh: the software renderer draws each triangle as one, none as a rectangle
    float meshBounds[4]{};    // Mesh: left, top, right, bottom of its vertices when it was recorded
    // Quad: drawn clipped to opaqueRect (within the clip in force). Texels of alpha 0 leave the
    // target as it was under SDL's blend, and a clipped quad gives exactly its unclipped pixels
    // inside the clip, so the pixels are the plain draw's while the filler skips the clear margin.
    bool opaqueClipped = false;
    SDL_Rect opaqueRect{};
    // Quad on the software renderer: SDL draws it from whole numbers only (each corner truncated to
    // a pixel, its uv to a texel, one colour), which `snap` holds when SoftwareBlit::Drawable says SDL
    // takes that path. Two snapped quads with equal numbers, texture and colour draw the same
    // pixels, so a quad that moved less than a pixel (a pulse, the cursor) is no change.
    bool snapped = false;
    int snap[16]{};

    // Quad, blended: limits its drawing to where the texels of the texW x texH texture that have
    // alpha > 0 (inside [x0, x1) x [y0, y1), rows top-down) can land, a texel and two pixels to spare.
    // Left unclipped when that cannot be told (a degenerate or not finite quad) or is all of it.
    void ClipToOpaque(int texW, int texH, int x0, int y0, int x1, int y1);
    // Quad with a texW x texH texture drawn in blend mode `blend` on the software renderer: fills
    // `snap` when SDL draws it from whole numbers only.
    void Snap(int texW, int texH, SDL_BlendMode blend);

    bool Same(const DrawCommand& o) const;
    // Same as o, yet a snapped quad whose numbers moved within its whole pixels: still moving.
    bool MovedWithin(const DrawCommand& o) const {
        return snapped && std::memcmp(quad, o.quad, sizeof quad) != 0;
    }
    // area: the clip a full redraw draws it under (for the software geometry's cutting grid), when
    // a narrower clip is set; null: the clip in force.
    void Run(SDL_Renderer* r, const SDL_Rect* area = nullptr) const;
    // The pixels a Fill, Quad or Mesh may touch, grown by `margin` and clipped to w x h; false
    // when it touches none of them.
    bool PixelBounds(int w, int h, int margin, SDL_Rect& out) const;
};

class KeptPicture {
public:
    KeptPicture() = default;
    ~KeptPicture();
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    // Brings target (w x h, a target texture) to the picture of `now`. With keep false every command
    // is drawn and nothing is kept. The caller may vouch that the first `same` commands are those of
    // the list it gave last time, command for command as Same compares them (a list recorded over
    // itself, see CommandList; sameMoved: a snapped quad among them moved less than a pixel): they
    // are not compared again. A kept picture is given the lists of one caller only. True when the
    // target was drawn to.
    bool Compose(SDL_Renderer* r, SDL_Texture* target, int w, int h, const std::vector<DrawCommand>& now,
                 bool keep, std::size_t same = 0, bool sameMoved = false);
    // The kept picture no longer matches its target (the target was drawn over or remade).
    void Forget();
    // Frees the kept copy (before the renderer goes).
    void Release();
    // What the last Compose did: commands drawn, and the rectangles it changed when it mended the
    // picture in place (empty when it drew the whole target or nothing).
    std::size_t LastDrawn() const { return lastDrawn; }
    const std::vector<SDL_Rect>& LastMended() const { return mended; }
    // Quads the last Compose drew with the pixel blitter (SoftwareBlit) rather than the renderer.
    std::size_t LastBlitted() const { return blitted; }
    // Mended rectangles the last Compose copied from the pictures it kept of them (see KeptMend).
    std::size_t LastCopied() const { return mendsCopied; }
    // Whether the last list differed from the one before at all, though perhaps not in its pixels
    // (a snapped quad that moved less than a pixel): something is still moving.
    bool LastMoved() const { return moved; }

private:
    // The clip rectangle and draw blend mode in force at a point of a list.
    struct DrawState {
        const DrawCommand* clip = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        void Follow(const DrawCommand& c);
    };
    // After each command of `last`: the index of the clip in force (-1: none) and the blend mode.
    struct StateMark {
        std::int32_t clip;
        SDL_BlendMode blend;
    };
    static void ApplyState(SDL_Renderer* r, const DrawState& s);
    // The state before list[at], from the marks when list[0, at) has last's clips and blends where
    // last has them (at <= trusted), else found by walking the list.
    DrawState StateBefore(const std::vector<DrawCommand>& list, std::size_t at, std::size_t trusted) const;
    // Takes `now` as the list drawn, its first f commands the same as last's.
    void Adopt(const std::vector<DrawCommand>& now, std::size_t f);

    // Draws the meshes list[from..to) (untextured, range-checked, blended) into area (the clip
    // rectangle within the target) through the target's pixels, exactly as the renderer would.
    void FillOnCpu(SDL_Renderer* r, SDL_Texture* target, int w, int h, SDL_Rect area,
                   const std::vector<DrawCommand>& list, std::size_t from, std::size_t to);

    std::vector<std::uint8_t> pixels; // the target's pixels while meshes are filled into them
    // Mends the picture in place when the change allows (see above); f: the first difference.
    bool Mend(SDL_Renderer* r, SDL_Texture* target, const std::vector<DrawCommand>& now, std::size_t f);
    // Draws list[from, to) into drawTo (the render target set), clipped to d, each as the full
    // redraw draws it, over base's pixels in d when base is given; the number of commands drawn. On
    // the software renderer the textured quads SoftwareBlit draws exactly are drawn into d's pixels,
    // read (from base, at first) and written back once for each run of them.
    std::size_t Redraw(SDL_Renderer* r, SDL_Texture* drawTo, const std::vector<DrawCommand>& list,
                       std::size_t from, std::size_t to, const SDL_Rect& d, SDL_Texture* base = nullptr);

    // The picture under the first change of a mended rectangle, kept in `under` inside rect: what
    // the first `at` commands drew there (the pulsing button's panel and what lies below it).
    struct Layer {
        SDL_Rect rect;
        std::size_t at;
        std::uint64_t id; // a new one for every layer kept
    };
    struct Change {
        std::size_t index;
        SDL_Rect bounds; // what it covered before and covers now
    };
    // Keeps a layer around d of list[0, at), drawn from `from` over base (null: from nothing).
    const Layer* KeepLayer(SDL_Renderer* r, const std::vector<DrawCommand>& list, const SDL_Rect& d,
                           std::size_t at, std::size_t from, SDL_Texture* base);

    // A mended rectangle's pixels as drawn from what its key holds: the rectangle, what it was drawn
    // over (a layer, the kept copy as it stood, or nothing), the state in force there and every
    // command from there that can reach the rectangle, as Same compares them. A pulse repeats a few
    // dozen pictures, each then copied rather than drawn.
    struct KeptMend {
        std::uint64_t hash = 0;
        std::vector<std::uint32_t> key;
        std::vector<std::uint8_t> pixels;
        std::uint64_t lastUsed = 0;
    };
    // Writes the key of Redraw(list, from, to, d) into mendKey; its hash, or 0 when a mesh reaches d
    // (a stroke being drawn, which does not come back: not kept). baseKind: 0 from nothing, 1 over
    // the kept copy, 3 over the lower copy (baseId: its version), 2 over a layer (its id).
    std::uint64_t MendKey(const std::vector<DrawCommand>& list, std::size_t from, std::size_t to,
                          const SDL_Rect& d, std::uint32_t baseKind, std::uint64_t baseId);
    // Keeps mendPixels (d's pixels) under mendKey, making room among the pictures kept.
    void KeepMend(std::uint64_t hash, const SDL_Rect& d);
    std::vector<KeptMend> keptMends;
    std::vector<std::uint32_t> mendKey;
    std::size_t keptMendBytes = 0;
    std::uint64_t layerIds = 0, mendUses = 0;
    // New values whenever the kept copy's pixels change, and the lower copy's.
    std::uint64_t snapshotVersion = 0, lowerVersion = 0;
    // What the kept copy was mended from in each mended rectangle, during a Mend (kind as MendKey's
    // baseKind; 4: it was not mended there).
    struct Under {
        std::uint32_t kind = 4;
        std::uint64_t id = 0;
        std::size_t from = 0;
    };
    std::vector<Under> unders;
    std::size_t mendsCopied = 0;
    bool redrawHeld = false; // the last Redraw ended with all of its rectangle's pixels in mendPixels

    std::vector<DrawCommand> last;
    std::vector<StateMark> states;        // one per command of last
    SoftwareTexels texels;                // what the blitter draws quads from
    std::vector<std::uint8_t> mendPixels; // a mended rectangle's pixels while quads are blitted
    std::vector<SDL_Rect> mended;
    std::vector<Change> changes;
    std::vector<Layer> layers;
    SDL_Texture* under = nullptr;
    bool valid = false;
    SDL_Texture* snapshot = nullptr;
    int width = 0, height = 0;
    std::size_t snapshotAt = 0;
    bool snapshotValid = false;
    // The copy left below when the kept copy moved up from over a run of meshes (see above).
    SDL_Texture* lower = nullptr;
    std::size_t lowerAt = 0;
    bool lowerValid = false;
    std::size_t lastDrawn = 0;
    bool moved = true;
    std::size_t blitted = 0;
};

// Copies one target texture onto another of the same size, pixel for pixel.
void CopyPicture(SDL_Renderer* r, SDL_Texture* from, SDL_Texture* to);

} // namespace Engine::Sdl
