// Render state kept between frames on the backend side, owned by the renderer's instance id (not
// kept in the component: copies of a component get their own entry, and a world that is never
// drawn pays nothing). Lines sit in one dense array; a renderer remembers its slot, checked
// against the owner, so a frame reaches each line's entry without a hash lookup. A line keeps its mesh until
// its points, widths, colours, material or texture mode change, and its vertices projected through each
// camera until that camera's view, the line's depth or its fade changes; a sprite keeps its projected quad
// until its transform, its sprite or the camera's view changes. Entries of renderers that are gone are
// dropped by Purge.
#pragma once

#include "platform/Rendering.h"
#include "platform/backends/sdl/LineMesh.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {
class World;
}

namespace Engine::Sdl {

// A camera's mapping from world to target pixels, taken once per frame; WorldToTarget gives
// exactly what Camera::WorldToScreenPoint gives, with y turned down for the target. A grid view
// (Grid) maps instead onto texels fixed in world space: a camera's layer (see SdlRenderer.h).
struct ViewProjection {
    Vector3 position;
    Quaternion inverseRotation;
    bool orthographic = true;
    bool unrotated = true; // inverseRotation is the identity: the offset from the camera is the local point
    float orthographicSize = 0, tanHalfFov = 0, aspect = 1;
    float originX = 0, originY = 0, pixelWidth = 0, pixelHeight = 0, targetHeight = 0;
    // Grid: texel column x * scale - left, row -y * scale - top (texel i spans [i, i + 1)).
    bool grid = false;
    float scale = 0, left = 0, top = 0;

    static ViewProjection Of(const Camera& cam, float targetHeight);
    // A w x h picture of texels at `scale` per world unit whose top-left texel is (left, top) on
    // the world's grid (columns x * scale, rows -y * scale), orthographic and unrotated.
    static ViewProjection Grid(float scale, int left, int top, int w, int h);
    Vector2 WorldToTarget(Vector3 world) const;
    bool operator==(const ViewProjection& o) const;
};

class RenderStore {
public:
    // A line as seen through one camera, ready to draw: its vertices in target pixels and, when
    // some of its triangles cannot touch the camera's clip rectangle, the indices of the others.
    struct LineView {
        std::int64_t camera = 0;
        std::uint64_t viewStamp = 0, meshVersion = 0;
        float z = 0, alpha = 1;
        SDL_Rect clip{};
        std::uint64_t version = 0; // changes whenever the vertices or the kept triangles do
        std::vector<SDL_Vertex> vertices;
        bool culled = false;      // indices holds the triangles kept; else all of the mesh's are
        std::vector<int> indices; // culled: the mesh's triangles that may touch the clip rectangle
        bool safe = false;        // every kept triangle is SoftwareGeometry::Safe without a texture
        bool asTriangles = false; // the software renderer fills none of them as a rectangle
        // Built for the full redraw: every triangle, none of the above worked out (the bounds are
        // a build's before); built again before a kept frame uses it.
        bool plain = false;
        float left = 0, top = 0, right = 0, bottom = 0; // of the vertices, target pixels
    };
    // Everything a line's mesh is built from, kept inline and compact (what each frame compares
    // first): the points stand in by their version; the gradient's keys are kept as they are when
    // they are few (a stroke has two of each), else by a digest of them.
    struct LineKey {
        static constexpr std::size_t kInlineKeys = 2;
        std::uint64_t positions = 0;
        float startWidth = 0, endWidth = 0;
        int corners = 0, caps = 0;
        LineTextureMode textureMode = LineTextureMode::Stretch;
        bool loop = false, worldSpace = true, built = false;
        const Material* material = nullptr;
        const Texture* texture = nullptr;
        Color tint;
        std::uint32_t colorKeys = 0, alphaKeys = 0;
        GradientAlphaKey alphas[kInlineKeys];
        GradientColorKey colors[kInlineKeys];
        std::uint64_t gradient = 0; // the digest, when the keys are many
        Matrix4x4 local;            // only when the points are local

        bool Matches(const LineRenderer& l, const Matrix4x4* m) const;
        void Take(const LineRenderer& l, const Matrix4x4* m);
    };
    // What a draw command takes from a line seen through a camera.
    struct LineDraw {
        const LineView* view = nullptr;
        std::uint64_t version = 0; // the view's
        float bounds[4]{};         // left, top, right, bottom of its vertices, target pixels
        const int* indices = nullptr;
        int indexCount = 0;
        bool safe = false, asTriangles = false;
    };
    // What a frame checks of a line comes first, in as few cache lines as it takes.
    struct alignas(64) Line {
        std::int64_t owner = 0;              // the renderer's instance id; 0 for a free slot
        const SceneObject* object = nullptr; // the renderer's
        std::int64_t lastUsed = 0;
        std::int64_t changedAt = -1; // the last frame its mesh or fade changed
        // The object's parent, and whether it has an animator, under structure stamp parentStamp.
        const SceneObject* parent = nullptr;
        std::uint64_t parentStamp = ~std::uint64_t{0};
        float alpha = -1; // its fade this frame (LineAlpha), found by CheckLine
        bool animated = false;
        LineKey key;
        std::int64_t builtFrame = -1;
        std::uint64_t meshVersion = 0;
        // The camera it was drawn through last and what for, with what was drawn (drawn false: nothing
        // could be): the same camera, view, mesh, depth, fade and clip draw it the same again, without
        // reaching its view.
        struct {
            std::int64_t camera = 0;
            std::uint64_t viewStamp = 0, meshVersion = 0;
            float z = 0, alpha = 1;
            SDL_Rect clip{};
            bool drawn = false;
            LineDraw draw;
        } last;
        Vector2 boundsMin, boundsMax; // of the mesh, world units
        LineMesh mesh;
        std::vector<std::unique_ptr<LineView>> views; // owned apart: draw lists point at them
    };
    struct SpriteQuad {
        Matrix4x4 matrix;
        const Sprite* sprite = nullptr;
        Rect rect;
        Vector2 pivot;
        float pixelsPerUnit = 0;
        std::uint64_t viewStamp = 0;
        Vector2 corners[4];
        std::int64_t lastUsed = 0;
    };

    RenderStore();
    ~RenderStore();
    RenderStore(const RenderStore&) = delete;
    RenderStore& operator=(const RenderStore&) = delete;

    // Starts a frame: per-frame lookups are forgotten; views of cameras whose view changed get a new
    // stamp. keep = false rebuilds everything that is asked for this frame (the full-redraw switch).
    void BeginFrame(World& world, std::int64_t frame, bool keep);
    // The stamp of a camera's view this frame: equal stamps, equal projections.
    std::uint64_t ViewStamp(const Camera& cam, const ViewProjection& view);

    // The line's entry with its mesh, rebuilt when what it is built from changed, as a slot for
    // LineAt to reach it this frame (0: it has no mesh); the entries may move, the mesh's arrays
    // and the views do not. Also finds its fade this frame (the entry's alpha) and tells whether it
    // is quiet: nothing it is drawn from changed this frame (mesh, fade) and it has no texture
    // (whose picture may change unseen). Asked once a frame for each line drawn.
    std::uint32_t CheckLine(const LineRenderer& line, bool& quiet);
    Line& LineAt(std::uint32_t slot) { return lines[slot - 1]; }
    // The line's vertices through a camera, projected again only when needed (only the positions
    // when only the view moved), and the triangles that may touch clip (target pixels).
    const LineView* ViewFor(Line& line, const Camera& cam, const ViewProjection& view,
                            std::uint64_t viewStamp, float z, float alpha, const SDL_Rect& clip);
    // What a draw command of the line through a camera takes (its view through ViewFor); null when
    // nothing of it can be drawn: off an orthographic camera's viewport (two pixels to spare; not
    // asked while rebuilding everything), or no triangle can touch clip. Valid until the next CheckLine.
    const LineDraw* DrawFor(Line& line, const Camera& cam, const ViewProjection& view,
                            std::uint64_t viewStamp, float z, float alpha, const SDL_Rect& clip);
    // A sprite's corners in its object's space (bottom-left, top-left, top-right, bottom-right).
    static void SpriteLocalCorners(const Sprite& sp, Vector3 out[4]);
    // The sprite's corners through a camera (bottom-left, top-left, top-right, bottom-right).
    const Vector2* SpriteCorners(const SpriteRenderer& s, const Camera& cam, const Matrix4x4& m,
                                 const ViewProjection& view, std::uint64_t viewStamp);
    // World to target pixels: through the kept projection, or (rebuilding everything) through the
    // camera itself, so that the full redraw is the plain path; a grid view is its own plain path.
    Vector2 Project(const Camera& cam, const ViewProjection& view, Vector3 world) const;
    bool Keeping() const { return keep; }

    // World matrix and fade of objects, computed once per frame (equal to the transform's and
    // Animator::AlphaInHierarchy's own answers).
    const Matrix4x4& WorldMatrix(const Transform* t);
    float Alpha(const SceneObject* o);
    // The same for a line's object, its parent kept in the entry while the world's structure holds.
    float LineAlpha(Line& line);
    // The fade of a line's parent this frame (Animator::AlphaInHierarchy's).
    float ParentAlpha(const SceneObject* parent);

    // Asks for the memory CheckLine reads of a line: the renderer itself first, then (with the
    // renderer at hand) its entry, its object and its gradient's keys. Only a hint: nothing is read
    // or changed.
    static void PrefetchRenderer(const Engine::Renderer* r) { // any renderer: as large as a line's
        auto at = reinterpret_cast<std::uintptr_t>(r);
        for (std::uintptr_t end = at + sizeof(LineRenderer); at < end; at += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(at));
    }
    void PrefetchLine(const LineRenderer& l) const {
        std::uint32_t slot = l.renderSlot;
        if (slot > 0 && slot <= lines.size()) {
            const Line& e = lines[slot - 1];
            const char* end = reinterpret_cast<const char*>(&e.key.gradient);
            for (const char* p = reinterpret_cast<const char*>(&e); p < end; p += 64) __builtin_prefetch(p);
        }
        if (const SceneObject* o = l.gameObject()) __builtin_prefetch(&o->layer);
        __builtin_prefetch(l.colorGradient->colorKeys.data());
        __builtin_prefetch(l.colorGradient->alphaKeys.data());
    }
    // Asks for what recording a line through a camera reads of its entry.
    void PrefetchEntry(std::uint32_t slot) const;

    // Drops entries not used for a while (their renderer is gone or no longer drawn).
    void Purge();
    std::size_t LineCount() const { return lines.size() - freeLines.size(); }

private:
    struct CameraEntry {
        ViewProjection view;
        std::uint64_t stamp = 0;
    };
    Line& LineEntry(const LineRenderer& l);
    // What CheckLine does when the quick way does not hold.
    std::uint32_t CheckLineSlowly(const LineRenderer& l, bool& quiet);
    // Both ways' end: the fade found this frame, whether the line is quiet, its slot or 0.
    std::uint32_t Settle(Line& e, float alpha, std::uint32_t slot, bool& quiet);
    void Rebuild(Line& e, const LineRenderer& l, const Matrix4x4* local);

    std::vector<Line> lines;
    std::vector<std::uint32_t> freeLines;
    // Slot by owner, asked only when the renderer's own slot is not its entry (another store drew it).
    std::unordered_map<std::int64_t, std::uint32_t> lineSlots;
    std::unordered_map<std::int64_t, SpriteQuad> sprites;
    std::unordered_map<std::int64_t, CameraEntry> cameras;
    std::unordered_map<const Transform*, Matrix4x4> matrices;
    std::unordered_map<const SceneObject*, float> alphas;
    // Objects with an animator this frame; the last parent whose fade was asked, and its fade.
    std::unordered_set<const SceneObject*> animated;
    const SceneObject* lastParent = nullptr;
    std::uint64_t structure = 0; // the world's structure stamp this frame
    float lastParentAlpha = 1;
    std::int64_t frame = 0;
    bool keep = true;
};

// A new value on every call: versions that never repeat, whatever object they belong to.
std::uint64_t NextRenderVersion();

} // namespace Engine::Sdl
