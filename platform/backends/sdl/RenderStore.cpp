/*
 * Turns line and sprite renderers into target-space vertices, redoing only the steps whose inputs
 * changed. BeginFrame comes first, as it sets the frame number and the keep flag and empties the
 * per-frame caches. A line then goes through CheckLine, which brings its mesh and fade up to date,
 * and DrawFor, which projects and culls that mesh for one camera through ViewFor; SpriteCorners
 * does the same job for sprites. The steps are tied together by numbers from one counter: a new
 * mesh, view or camera stamp gets a new value, and later steps compare those values instead of the
 * data. With keep off, views and sprite corners are computed afresh on each call.
 */
#include "platform/backends/sdl/RenderStore.h"

#include "platform/backends/sdl/SoftwareGeometry.h"
#include "platform/backends/sdl/SoftwareTriangles.h"

#include "platform/Application.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Engine::Sdl {

namespace {

// One counter serves camera stamps, mesh versions and view versions. It is incremented before use,
// so the first value given out is 1 and 0 can stand for "not made yet" in ViewStamp and ViewFor.
std::uint64_t versionCounter = 0;

// Channels are clamped before rounding, so out-of-range colours cannot wrap in the byte: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
SDL_Color ToSdlColor(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Compares bits, not values: 0 and -0 differ, which costs one needless rebuild, while a NaN equals
// itself and does not force a rebuild every frame.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// Entries unused for this many frames are dropped.
constexpr std::int64_t kKeepFrames = 120;

} // namespace

// With keep off, a camera's points go through the camera itself; its y runs upwards, so it is
// subtracted from the target's height. A grid view has no camera arithmetic to match and uses its
// own in both modes.
Vector2 RenderStore::Project(const Camera& cam, const ViewProjection& view, Vector3 w) const {
    if (keep || view.grid) return view.WorldToTarget(w);
    Vector3 s = cam.WorldToScreenPoint(w);
    return {s.x, view.targetHeight - s.y};
}

std::uint64_t NextRenderVersion() {
    return ++versionCounter;
}

// A digest of the gradient's keys (their bits, in order, with their counts): equal keys give
// equal digests, and any change to a key changes the digest but with a chance of 2^-64.
std::uint64_t GradientDigest(const Gradient& g) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    };
    auto bits = [](float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return static_cast<std::uint64_t>(u);
    };
    // The counts go in ahead of each list, so a key cannot pass from one list to the other without
    // changing what is mixed.
    mix(g.colorKeys.size());
    for (const GradientColorKey& k : g.colorKeys) {
        // Two 32-bit floats fill one 64-bit word (the shift binds before the or), so the four
        // channels take two rounds.
        mix(bits(k.color.r) << 32 | bits(k.color.g));
        mix(bits(k.color.b) << 32 | bits(k.color.a));
        mix(bits(k.time));
    }
    mix(g.alphaKeys.size());
    for (const GradientAlphaKey& k : g.alphaKeys) mix(bits(k.alpha) << 32 | bits(k.time));
    return h;
}

// Tells whether the mesh built from this key is still right for the line. A null m skips the
// matrix test; callers pass it only for world-space lines, and since worldSpace is itself
// compared, a line that switches space fails the first test.
bool RenderStore::LineKey::Matches(const LineRenderer& l, const Matrix4x4* m) const {
    const Material* mat = l.material.Value().get();
    // One test for the fields a frame finds unchanged: no branch a field.
    bool same = built & (positions == l.PositionsVersion()) & (startWidth == l.startWidth) &
                (endWidth == l.endWidth) & (corners == l.numCornerVertices) & (caps == l.numCapVertices) &
                (textureMode == l.textureMode) & (loop == l.loop) & (worldSpace == l.useWorldSpace) &
                (material == mat);
    if (!same) return false;
    // The material is first compared by address, which does not show an edit made to the same
    // material, so its texture and colour are compared too.
    if (mat && (texture != mat->mainTexture.get() || !(tint == mat->color))) return false;
    if (m && !SameMatrix(local, *m)) return false;
    const Gradient& g = l.colorGradient;
    std::size_t nc = g.colorKeys.size(), na = g.alphaKeys.size();
    if (nc != colorKeys || na != alphaKeys) return false;
    // The counts are already known to be equal here, so Take saw more than kInlineKeys as well and
    // stored a digest, not the keys.
    if (nc > kInlineKeys || na > kInlineKeys) return gradient == GradientDigest(g);
    // Bit for bit, as the digest compares them (sizes fixed for each count, so no call is made).
    static_assert(kInlineKeys == 2);
    auto same2 = [](const auto* kept, const auto* now, std::size_t n) {
        constexpr std::size_t size = sizeof *kept;
        return n == 0 || (n == 1 ? std::memcmp(kept, now, size) == 0 : std::memcmp(kept, now, 2 * size) == 0);
    };
    return same2(colors, g.colorKeys.data(), nc) && same2(alphas, g.alphaKeys.data(), na);
}

// Must record each thing Matches compares; a field tested there but not taken here would rebuild
// the mesh every frame, and one that is in neither would leave an old mesh in use.
void RenderStore::LineKey::Take(const LineRenderer& l, const Matrix4x4* m) {
    built = true;
    positions = l.PositionsVersion();
    const Gradient& g = l.colorGradient;
    bool many = g.colorKeys.size() > kInlineKeys || g.alphaKeys.size() > kInlineKeys;
    colorKeys = static_cast<std::uint32_t>(g.colorKeys.size());
    alphaKeys = static_cast<std::uint32_t>(g.alphaKeys.size());
    gradient = many ? GradientDigest(g) : 0;
    // The inline arrays hold kInlineKeys entries each, so the keys are copied only when both lists
    // fit; otherwise Matches reads the digest and leaves the arrays alone.
    if (!many) {
        std::copy(g.colorKeys.begin(), g.colorKeys.end(), colors);
        std::copy(g.alphaKeys.begin(), g.alphaKeys.end(), alphas);
    }
    startWidth = l.startWidth;
    endWidth = l.endWidth;
    corners = l.numCornerVertices;
    caps = l.numCapVertices;
    textureMode = l.textureMode;
    loop = l.loop;
    worldSpace = l.useWorldSpace;
    material = l.material.Value().get();
    texture = material ? material->mainTexture.get() : nullptr;
    tint = material ? material->color : Color{};
    if (m) local = *m;
}

// Copies out everything the projection reads, so vertices can be projected without asking the
// camera again and two frames' views can be compared by value.
ViewProjection ViewProjection::Of(const Camera& cam, float targetHeight) {
    ViewProjection v;
    Transform* t = cam.transform();
    v.position = t->position();
    v.inverseRotation = t->rotation().Inverse();
    // An exact test against the identity (0, 0, 0, 1): a rotation that is merely close to it still
    // takes the full arithmetic.
    v.unrotated = v.inverseRotation.x == 0 && v.inverseRotation.y == 0 && v.inverseRotation.z == 0 &&
                  v.inverseRotation.w == 1;
    v.orthographic = cam.orthographic;
    v.orthographicSize = cam.orthographicSize;
    v.tanHalfFov = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    v.aspect = cam.aspect();
    v.pixelWidth = static_cast<float>(cam.pixelWidth());
    v.pixelHeight = static_cast<float>(cam.pixelHeight());
    // The camera's rect is a fraction of its texture or of the screen: x = 0.5 on a width of 800
    // puts the origin at pixel 400.
    v.originX = cam.rect.x * static_cast<float>(cam.targetTexture ? cam.targetTexture->width : Screen::width);
    v.originY =
        cam.rect.y * static_cast<float>(cam.targetTexture ? cam.targetTexture->height : Screen::height);
    v.targetHeight = targetHeight;
    return v;
}

// A view without a camera: scale is pixels per world unit, and left and top are the grid pixel
// shown at the target's corner. With scale 100, left 50 and top -200, the world point (2, 1) lands
// at (150, 100). The orthographic size is half the height in units, so h = 400 gives 2.
ViewProjection ViewProjection::Grid(float scale, int left, int top, int w, int h) {
    ViewProjection v;
    v.grid = true;
    v.scale = scale;
    v.left = static_cast<float>(left);
    v.top = static_cast<float>(top);
    v.pixelWidth = static_cast<float>(w);
    v.pixelHeight = v.targetHeight = static_cast<float>(h);
    v.aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.f;
    v.orthographicSize = scale > 0 ? static_cast<float>(h) / (2 * scale) : 0;
    return v;
}

// A camera's: the same arithmetic, in the same order, as Camera::WorldToScreenPoint.
Vector2 ViewProjection::WorldToTarget(Vector3 w) const {
    if (grid) return {w.x * scale - left, -w.y * scale - top};
    // Turning by the identity adds only zeros: the same values without the arithmetic.
    Vector3 local = unrotated ? w - position : inverseRotation * (w - position);
    // In perspective the visible half height grows with depth, so it is worked out for each point;
    // at depth 0 it is 0, and the tests below then give 0 rather than a division by zero.
    float halfH = orthographic ? orthographicSize : local.z * tanHalfFov;
    float halfW = halfH * aspect;
    float vx = halfW != 0 ? (local.x / halfW + 1) / 2 : 0;
    float vy = halfH != 0 ? (local.y / halfH + 1) / 2 : 0;
    // Turns the upward y into a top-down one. With size 5, height 600, origin 0 and local.y 2.5,
    // vy is 0.75, which is 450 pixels up and so 150 from the top.
    return {originX + vx * pixelWidth, targetHeight - (originY + vy * pixelHeight)};
}

// unrotated is left out because it follows from inverseRotation. A field added to the projection
// must be added here, or ViewStamp would keep its stamp while the points move.
bool ViewProjection::operator==(const ViewProjection& o) const {
    return position == o.position && inverseRotation == o.inverseRotation && orthographic == o.orthographic &&
           orthographicSize == o.orthographicSize && tanHalfFov == o.tanHalfFov && aspect == o.aspect &&
           originX == o.originX && originY == o.originY && pixelWidth == o.pixelWidth &&
           pixelHeight == o.pixelHeight && targetHeight == o.targetHeight && grid == o.grid &&
           scale == o.scale && left == o.left && top == o.top;
}

RenderStore::RenderStore() = default;
RenderStore::~RenderStore() = default;

// Matrices and fades hold for one frame only, so a transform moved after its matrix was first
// asked for shows the change in the next frame. lastParent is cleared with them, since
// lastParentAlpha belongs to the previous frame.
void RenderStore::BeginFrame(World& world, std::int64_t f, bool k) {
    frame = f;
    keep = k;
    matrices.clear();
    alphas.clear();
    lastParent = nullptr;
    // Which objects have an animator follows the structure (components added, destroyed, activated).
    if (structure == world.StructureStamp()) return;
    structure = world.StructureStamp();
    animated.clear();
    for (Animator* a : world.Active<Animator>()) animated.insert(a->gameObject());
}

// Gives a number that stays the same while the camera's view does. DrawFor, ViewFor and
// SpriteCorners compare just this number, so with keep off a new one is given on each call.
std::uint64_t RenderStore::ViewStamp(const Camera& cam, const ViewProjection& view) {
    CameraEntry& e = cameras[cam.GetInstanceID()];
    if (!keep || e.stamp == 0 || !(e.view == view)) {
        e.view = view;
        e.stamp = NextRenderVersion();
    }
    return e.stamp;
}

const Matrix4x4& RenderStore::WorldMatrix(const Transform* t) {
    auto it = matrices.find(t);
    if (it != matrices.end()) return it->second;
    // As Transform::localToWorldMatrix: parent's matrix times the local one.
    Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // The recursion stores each ancestor's matrix on the way, so siblings share the work. It may
    // insert into matrices, so the result is held by value and added with a fresh emplace rather
    // than through the earlier iterator.
    Matrix4x4 m = t->parent() ? WorldMatrix(t->parent()) * local : local;
    return matrices.emplace(t, m).first->second;
}

float RenderStore::Alpha(const SceneObject* o) {
    // The product runs from the object up; an object without its own animators shares its
    // parent's product exactly, so only those are looked up once per frame.
    if (animated.count(o)) return Animator::AlphaInHierarchy(o);
    Transform* parent = o->transform()->parent();
    return parent ? ParentAlpha(parent->gameObject()) : 1;
}

// The same answer as Alpha, but the parent and the animator flag stay in the entry until the
// structure stamp changes. CheckLine's quick way opens only once this has run for the current
// structure.
float RenderStore::LineAlpha(Line& e) {
    const SceneObject* o = e.object;
    // Adding an animator or a parent changes the structure stamp; an animator taken away since
    // leaves the full product to be computed, which finds none.
    if (e.parentStamp != structure) {
        Transform* parent = o->transform()->parent();
        e.parent = parent ? parent->gameObject() : nullptr;
        e.animated = animated.count(o) > 0;
        e.parentStamp = structure;
    }
    if (e.animated) return Animator::AlphaInHierarchy(o);
    return e.parent ? ParentAlpha(e.parent) : 1;
}

float RenderStore::ParentAlpha(const SceneObject* p) {
    // Siblings come one after another: the last parent is kept at hand.
    if (p == lastParent) return lastParentAlpha;
    auto it = alphas.find(p);
    float a =
        it != alphas.end() ? it->second : alphas.emplace(p, Animator::AlphaInHierarchy(p)).first->second;
    lastParent = p;
    lastParentAlpha = a;
    return a;
}

// Asks for the part of the entry that lies before its key, one 64-byte step at a time. The slot
// must be a live one from 1 to lines.size(): 0 means no entry and would index before the first.
void RenderStore::PrefetchEntry(std::uint32_t slot) const {
    const Line& e = lines[slot - 1];
    const char* p = reinterpret_cast<const char*>(&e);
    const char* end = reinterpret_cast<const char*>(&e.key);
    for (; p < end; p += 64) __builtin_prefetch(p);
}

// Finds or makes the line's entry and writes its slot back into the renderer. Slots count from 1
// so that 0 can mean none: with three entries in use, the next is slot 4 at lines[3]. A slot may
// have passed to another line after a Purge, so it is believed only when the entry's owner
// matches.
RenderStore::Line& RenderStore::LineEntry(const LineRenderer& l) {
    std::int64_t id = l.GetInstanceID();
    std::uint32_t slot = l.renderSlot;
    if (slot > 0 && slot <= lines.size() && lines[slot - 1].owner == id) return lines[slot - 1];
    auto [it, added] = lineSlots.try_emplace(id, 0);
    if (added) {
        if (freeLines.empty()) {
            lines.emplace_back();
            it->second = static_cast<std::uint32_t>(lines.size());
        } else {
            it->second = freeLines.back();
            freeLines.pop_back();
        }
        lines[it->second - 1].owner = id;
        lines[it->second - 1].object = l.gameObject();
    }
    l.renderSlot = it->second;
    return lines[it->second - 1];
}

std::uint32_t RenderStore::CheckLine(const LineRenderer& l, bool& quiet) {
    // The quick way: the renderer's own slot is its entry, nothing changed, the fade as before.
    std::uint32_t slot = l.renderSlot;
    // A line in local space needs its world matrix for the comparison, which the quick way does
    // not fetch.
    if (!keep || slot == 0 || slot > lines.size() || !l.useWorldSpace) return CheckLineSlowly(l, quiet);
    Line& e = lines[slot - 1];
    if (e.owner != l.GetInstanceID() || e.parentStamp != structure || e.animated ||
        !e.key.Matches(l, nullptr))
        return CheckLineSlowly(l, quiet);
    e.lastUsed = frame;
    const SceneObject* p = e.parent;
    return Settle(e, !p ? 1.f : p == lastParent ? lastParentAlpha : ParentAlpha(p), slot, quiet);
}

// Handles what the quick way turns down: new lines, changed keys, local space, animated objects
// and a changed structure. With keep off, builtFrame lets a second camera in the same frame reuse
// the mesh.
std::uint32_t RenderStore::CheckLineSlowly(const LineRenderer& l, bool& quiet) {
    Line& e = LineEntry(l);
    e.lastUsed = frame;
    const Matrix4x4* local = l.useWorldSpace ? nullptr : &WorldMatrix(l.transform());
    // Rebuilt at most once a frame: this frame's draw lists point into the mesh.
    if (keep ? !e.key.Matches(l, local) : e.builtFrame != frame) Rebuild(e, l, local);
    return Settle(e, LineAlpha(e), l.renderSlot, quiet);
}

// Ends both ways of checking. A mesh without triangles returns slot 0, so there is nothing to
// draw. A line built in frame 10 is not quiet in frame 10, but is from frame 11 if its mesh and
// fade stay the same. A textured line is never quiet: the key holds the texture's address, not its
// pixels.
std::uint32_t RenderStore::Settle(Line& e, float alpha, std::uint32_t slot, bool& quiet) {
    if (!(alpha == e.alpha)) {
        e.alpha = alpha;
        e.changedAt = frame;
    }
    quiet = keep && e.changedAt < frame && !e.key.texture;
    return e.mesh.Empty() ? 0 : slot;
}

// Build takes the points to world space by itself; the matrix is only recorded in the key. The new
// meshVersion makes DrawFor and ViewFor drop what they derived from the old mesh, including index
// pointers into it.
void RenderStore::Rebuild(Line& e, const LineRenderer& l, const Matrix4x4* local) {
    e.builtFrame = frame;
    e.key.Take(l, local);
    e.mesh = LineMesh::Build(l);
    e.mesh.Bounds(e.boundsMin, e.boundsMax);
    e.meshVersion = NextRenderVersion();
    e.changedAt = frame;
}

const RenderStore::LineDraw* RenderStore::DrawFor(Line& e, const Camera& cam, const ViewProjection& view,
                                                  std::uint64_t viewStamp, float z, float alpha,
                                                  const SDL_Rect& clip) {
    auto& last = e.last;
    std::int64_t id = cam.GetInstanceID();
    // Remembers the last answer for one camera, including "nothing to draw", so a line out of view
    // costs only these comparisons in later frames.
    if (keep && last.camera == id && last.viewStamp == viewStamp && last.meshVersion == e.meshVersion &&
        last.z == z && last.alpha == alpha && last.clip.x == clip.x && last.clip.y == clip.y &&
        last.clip.w == clip.w && last.clip.h == clip.h)
        return last.drawn ? &last.draw : nullptr;
    last.camera = keep ? id : 0; // rebuilding everything keeps nothing to compare with
    last.viewStamp = viewStamp;
    last.meshVersion = e.meshVersion;
    last.z = z;
    last.alpha = alpha;
    last.clip = clip;
    last.drawn = false;
    // Drops the whole line before any vertex is projected. An orthographic view maps the plane at
    // z without bending it, so the box around the four projected corners holds every vertex even
    // when the camera is turned.
    if (keep && view.orthographic) {
        Vector2 a = view.WorldToTarget({e.boundsMin.x, e.boundsMin.y, z});
        Vector2 b = view.WorldToTarget({e.boundsMax.x, e.boundsMax.y, z});
        Vector2 c = view.WorldToTarget({e.boundsMin.x, e.boundsMax.y, z});
        Vector2 d = view.WorldToTarget({e.boundsMax.x, e.boundsMin.y, z});
        float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
        float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
        float cx0 = view.originX, cx1 = view.originX + view.pixelWidth;
        // The camera's rectangle counted from the top: with target height 600, origin 100 and
        // height 300 it runs from 200 to 500.
        float cy1 = view.targetHeight - view.originY, cy0 = cy1 - view.pixelHeight;
        if (x1 < cx0 - 2 || x0 > cx1 + 2 || y1 < cy0 - 2 || y0 > cy1 + 2) return nullptr;
    }
    const LineView* v = ViewFor(e, cam, view, viewStamp, z, alpha, clip);
    if (v->culled && v->indices.empty()) return nullptr;
    LineDraw& d = last.draw;
    d.view = v;
    d.version = v->version;
    d.bounds[0] = v->left;
    d.bounds[1] = v->top;
    d.bounds[2] = v->right;
    d.bounds[3] = v->bottom;
    // The pointer leads into the view's own list or into the mesh, so it holds only until either
    // is rebuilt.
    d.indices = v->culled ? v->indices.data() : e.mesh.indices.data();
    d.indexCount = static_cast<int>(v->culled ? v->indices.size() : e.mesh.indices.size());
    d.safe = v->safe;
    d.asTriangles = v->asTriangles;
    last.drawn = true;
    return &d;
}

const RenderStore::LineView* RenderStore::ViewFor(Line& e, const Camera& cam, const ViewProjection& view,
                                                  std::uint64_t viewStamp, float z, float alpha,
                                                  const SDL_Rect& clip) {
    std::int64_t id = cam.GetInstanceID();
    LineView* v = nullptr;
    for (auto& candidate : e.views)
        if (candidate->camera == id) v = candidate.get();
    if (!v) {
        // Each view is allocated on its own, so pointers to it handed out earlier stay good when
        // another camera adds one.
        e.views.push_back(std::make_unique<LineView>());
        v = e.views.back().get();
        v->camera = id;
    }
    bool sameClip = v->clip.x == clip.x && v->clip.y == clip.y && v->clip.w == clip.w && v->clip.h == clip.h;
    // A plain view was made with keep off and never had its triangles culled or tested, so it
    // cannot be reused once keep is on.
    if (keep && v->version != 0 && !v->plain && v->viewStamp == viewStamp &&
        v->meshVersion == e.meshVersion && v->z == z && v->alpha == alpha && sameClip)
        return v;
    // The colours follow the mesh and the fade only: a camera that moved projects the points again.
    bool positionsOnly = keep && v->version != 0 && v->meshVersion == e.meshVersion && v->alpha == alpha &&
                         v->vertices.size() == e.mesh.vertices.size();
    v->viewStamp = viewStamp;
    v->meshVersion = e.meshVersion;
    v->z = z;
    v->alpha = alpha;
    v->clip = clip;
    v->version = NextRenderVersion();
    if (positionsOnly) {
        for (std::size_t i = 0; i < e.mesh.vertices.size(); ++i) {
            const Vector2& m = e.mesh.vertices[i].position;
            Vector2 p = Project(cam, view, {m.x, m.y, z});
            v->vertices[i].position = {p.x, p.y};
        }
    } else {
        v->vertices.clear();
        v->vertices.reserve(e.mesh.vertices.size());
        for (const LineMeshVertex& m : e.mesh.vertices) {
            Vector2 p = Project(cam, view, {m.position.x, m.position.y, z});
            Color c = m.color;
            c.a *= alpha;
            v->vertices.push_back({{p.x, p.y}, ToSdlColor(c), {m.uv.x, m.uv.y}});
        }
    }
    // The software filler truncates each corner to a whole pixel and fills only inside the clip
    // rectangle; a triangle more than a pixel outside it on one side draws nothing (a triangle
    // that is not finite is kept: the geometry path deals with it).
    v->indices.clear();
    v->culled = v->safe = v->asTriangles = false;
    v->plain = !keep;
    if (!keep) return v; // the plain path hands every triangle to the geometry path
    const std::vector<int>& all = e.mesh.indices;
    // One pixel wider than the clip on each side, because of the truncation: with the clip at x =
    // 0, a corner at -0.7 becomes pixel 0, which is inside.
    float left = static_cast<float>(clip.x) - 1, right = static_cast<float>(clip.x + clip.w) + 1;
    float top = static_cast<float>(clip.y) - 1, bottom = static_cast<float>(clip.y + clip.h) + 1;
    v->safe = true;
    for (std::size_t i = 0; i + 2 < all.size(); i += 3) {
        const SDL_Vertex& a = v->vertices[static_cast<std::size_t>(all[i])];
        const SDL_Vertex& b = v->vertices[static_cast<std::size_t>(all[i + 1])];
        const SDL_Vertex& c = v->vertices[static_cast<std::size_t>(all[i + 2])];
        bool outside = std::max({a.position.x, b.position.x, c.position.x}) < left ||
                       std::min({a.position.x, b.position.x, c.position.x}) > right ||
                       std::max({a.position.y, b.position.y, c.position.y}) < top ||
                       std::min({a.position.y, b.position.y, c.position.y}) > bottom;
        // The index list is copied only from the first triangle found outside: if that is the
        // third (i = 6), the six indices before it are copied and later ones added as they pass. A
        // line fully in view uses the mesh's list as it is.
        if (outside && !v->culled) {
            v->culled = true;
            v->indices.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (outside) continue;
        if (v->culled) v->indices.insert(v->indices.end(), {all[i], all[i + 1], all[i + 2]});
        // Only triangles that are kept count, so one far outside the clip does not cost the rest
        // their safe mark.
        v->safe = v->safe && SoftwareGeometry::Safe(a, b, c, 0, 0);
    }
    const std::vector<int>& kept = v->culled ? v->indices : all;
    v->asTriangles =
        SoftwareTriangles::DrawnAsTriangles(v->vertices.data(), kept.data(), static_cast<int>(kept.size()));
    // A vertex that is not a finite number widens the bounds to everything.
    float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first vertex sets all four sides. The bounds take in every vertex
    // of the mesh, those of culled triangles too.
    v->left = v->top = inf;
    v->right = v->bottom = -inf;
    for (const SDL_Vertex& x : v->vertices) {
        float px = x.position.x, py = x.position.y;
        if (!std::isfinite(px) || !std::isfinite(py)) {
            v->left = v->top = -inf;
            v->right = v->bottom = inf;
            break;
        }
        v->left = std::min(v->left, px);
        v->right = std::max(v->right, px);
        v->top = std::min(v->top, py);
        v->bottom = std::max(v->bottom, py);
    }
    return v;
}

// Corners go bottom-left, top-left, top-right, bottom-right. A 200 x 100 rect at 100 pixels per
// unit with its pivot at (0.5, 0.5) runs from (-1, -0.5) to (1, 0.5). Zero or negative pixels per
// unit count as 100.
void RenderStore::SpriteLocalCorners(const Sprite& sp, Vector3 out[4]) {
    float ppu = sp.pixelsPerUnit > 0 ? sp.pixelsPerUnit : 100;
    float w = sp.rect.width / ppu, h = sp.rect.height / ppu;
    float x0 = -sp.pivot.x * w, y0 = -sp.pivot.y * h;
    out[0] = {x0, y0, 0};
    out[1] = {x0, y0 + h, 0};
    out[2] = {x0 + w, y0 + h, 0};
    out[3] = {x0 + w, y0, 0};
}

// The renderer must have a sprite. There is one entry per renderer, not per camera, so a call for
// a second view overwrites the corners the earlier pointer leads to: use them before asking again.
const Vector2* RenderStore::SpriteCorners(const SpriteRenderer& s, const Camera& cam, const Matrix4x4& m,
                                          const ViewProjection& view, std::uint64_t viewStamp) {
    SpriteQuad& q = sprites[s.GetInstanceID()];
    q.lastUsed = frame;
    const Sprite& sp = *s.sprite;
    if (keep && q.viewStamp == viewStamp && q.sprite == &sp && q.rect == sp.rect && q.pivot == sp.pivot &&
        q.pixelsPerUnit == sp.pixelsPerUnit && SameMatrix(q.matrix, m))
        return q.corners;
    q.matrix = m;
    q.sprite = &sp;
    q.rect = sp.rect;
    q.pivot = sp.pivot;
    q.pixelsPerUnit = sp.pixelsPerUnit;
    q.viewStamp = viewStamp;
    Vector3 local[4];
    SpriteLocalCorners(sp, local);
    for (int i = 0; i < 4; ++i) q.corners[i] = Project(cam, view, m.MultiplyPoint(local[i]));
    return q.corners;
}

void RenderStore::Purge() {
    // With 120 frames kept, at frame 500 an entry last used in 379 goes and one used in 380 stays.
    auto stale = [&](std::int64_t used) { return used < frame - kKeepFrames; };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& e = lines[i];
        // Owner 0 marks a slot already free; without this test it would enter freeLines again and
        // be given to two lines.
        if (e.owner == 0 || !stale(e.lastUsed)) continue;
        lineSlots.erase(e.owner);
        // Clearing the entry also clears its owner, so a renderer still holding this slot fails
        // LineEntry's test and gets a new entry. The slot is reused rather than removed, as
        // removing it would shift the slots of the lines after it.
        e = Line{};
        freeLines.push_back(static_cast<std::uint32_t>(i + 1));
    }
    for (auto it = sprites.begin(); it != sprites.end();)
        it = stale(it->second.lastUsed) ? sprites.erase(it) : ++it;
}

} // namespace Engine::Sdl
