/*
 * Answers 2D point queries and 3D ray casts over the colliders of the current World. A 2D query
 * goes to the installed backend if there is one; otherwise every collider on the mask tests the
 * point in its own local space and TopMost picks among those that contain it. 3D rays have no
 * backend: Physics::Raycast asks each collider for a hit and keeps the nearest. State that
 * outlives a call is limited to the hooks of Physics2D and the bounds cached in SpriteCollider2D.
 * The reflection blocks at the end name the fields of each type.
 */
#include "platform/Physics.h"

#include "platform/Assets.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
Vector2 ToLocal(const Component& c, Vector2 world) {
    // The point takes its z from the collider's own object, so it lies in that object's plane
    // before rotation and scale are undone. Any other z would shift the local x and y of a tilted
    // object.
    Vector3 l = c.transform()->InverseTransformPoint({world.x, world.y, c.transform()->position().z});
    return {l.x, l.y};
}

// Sibling indices from the root down: hierarchy (drawing) order is the lexicographic order of these.
std::vector<int> HierarchyPath(const SceneObject* o) {
    std::vector<int> path;
    for (Transform* t = o->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    // The walk runs from the object up to its root, so the list is reversed: the root's index has
    // to be compared first.
    return {path.rbegin(), path.rend()};
}

int SortingOrderOf(const Collider2D& c) {
    auto* r = c.GetComponent<Renderer>();
    return r ? r->sortingOrder : 0;
}
} // namespace

void Collider2D::OnDisable() {
    // The hook is empty until a subsystem installs it, and calling an empty std::function throws.
    if (Physics2D::colliderDisabled) Physics2D::colliderDisabled(this);
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    Vector2 l = ToLocal(*this, p) - offset;
    // Edges count as inside: with a width of 1, a local x of 0.5 hits and 0.51 misses. The
    // transform's scale is already undone, so size is the unscaled size.
    return std::fabs(l.x) <= size.x / 2 && std::fabs(l.y) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
    Vector2 l = ToLocal(*this, p) - offset;
    return l.SqrMagnitude() <= radius * radius;
}

bool PolygonCollider2D::OverlapPoint(Vector2 p) const {
    Vector2 l = ToLocal(*this, p) - offset;
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the path. For an empty list
    // size() - 1 wraps round, but the loop body never runs and the result is false.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 &a = points[i], &b = points[j];
        // Counts the edges crossed by a ray towards +x; an odd count means inside. The first test
        // skips horizontal edges, so the division never sees b.y equal to a.y, and it counts a
        // vertex shared by a rising pair of edges once.
        if ((a.y > l.y) != (b.y > l.y) && l.x < (b.x - a.x) * (l.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool SpriteCollider2D::OverlapPoint(Vector2 p) const {
    auto* sr = GetComponent<SpriteRenderer>();
    if (!sr || !sr->sprite) return false;
    return sr->sprite->AlphaAtLocal(ToLocal(*this, p) - offset) >= alphaThreshold;
}

bool SpriteCollider2D::OpaqueBounds(Vector2& mn, Vector2& mx) const {
    auto* sr = GetComponent<SpriteRenderer>();
    if (!sr || !sr->sprite || !sr->sprite->texture) return false;
    const Sprite& s = *sr->sprite;
    // Has to come before the cache test, which reads the texture's alpha state and version.
    s.texture->EnsureAlpha();
    const Texture& tex = *s.texture;
    // Bounds stored while the texture had no alpha cover the full rect, so HasAlpha is part of the
    // test: they are never served from here. The offset is added on the way out, so changing it
    // needs no new scan.
    if (boundsSprite == &s && boundsTexture == &tex && boundsVersion == tex.version &&
        boundsThreshold == alphaThreshold && tex.HasAlpha()) {
        mn = boundsMin + offset;
        mx = boundsMax + offset;
        return boundsFound;
    }
    int x0 = static_cast<int>(s.rect.x), y0 = static_cast<int>(s.rect.y);
    int w = static_cast<int>(s.rect.width), h = static_cast<int>(s.rect.height);
    if (w <= 0 || h <= 0) return false;
    // Pixel bounds within the sprite rect, rows counted from the rect's bottom.
    int left = 0, right = w - 1, bottom = 0, top = h - 1;
    if (tex.HasAlpha()) {
        // The box starts inside out, so the first passing pixel sets all four sides. If none
        // passes, right stays -1 and boundsFound becomes false.
        left = w, right = -1, bottom = h, top = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (tex.AlphaAt(x0 + x, tex.height - 1 - (y0 + y)) < alphaThreshold) continue;
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    }
    Vector2 pivotPx{s.pivot.x * s.rect.width, s.pivot.y * s.rect.height};
    boundsSprite = &s;
    boundsTexture = &tex;
    boundsVersion = tex.version;
    boundsThreshold = alphaThreshold;
    boundsFound = right >= 0;
    boundsMin = Vector2{left - pivotPx.x, bottom - pivotPx.y} / s.pixelsPerUnit;
    // The + 1 reaches the far edge of the last pixel: left 2 and right 5 are four pixels, spanning
    // 2 to 6 before the pivot is taken off.
    boundsMax = Vector2{right + 1 - pivotPx.x, top + 1 - pivotPx.y} / s.pixelsPerUnit;
    mn = boundsMin + offset;
    mx = boundsMax + offset;
    return boundsFound;
}

bool Physics2D::InMask(const Collider2D& c, int layerMask) {
    int layer = c.gameObject()->layer;
    // The range test comes before the shift, which is undefined for a negative count or one of 32
    // and more. The default mask is negative as an int, hence the cast to unsigned.
    return c.enabled && layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

Collider2D* Physics2D::TopMost(const std::vector<Collider2D*>& colliders) {
    Collider2D* best = nullptr;
    int bestOrder = 0;
    std::vector<int> bestPath;
    for (Collider2D* c : colliders) {
        int order = SortingOrderOf(*c);
        if (best && order < bestOrder) continue;
        // A path that is a prefix of another compares as less, so a child beats its parent: {0, 2}
        // < {0, 2, 1}. The path is built only for colliders that the sorting order has not already
        // ruled out.
        std::vector<int> path = HierarchyPath(c->gameObject());
        // Same object (two colliders): the later component, i.e. keep scanning order.
        if (best && order == bestOrder && path < bestPath) continue;
        best = c;
        bestOrder = order;
        bestPath = std::move(path);
    }
    return best;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    // A backend must not answer by calling OverlapPoint or Raycast, as both forward to it while it
    // is set.
    if (backend) return backend(point, {0, 0}, 0, layerMask).collider;
    if (!World::HasCurrent()) return nullptr;
    std::vector<Collider2D*> under;
    for (Collider2D* c : World::Current().FindObjectsOfType<Collider2D>())
        if (InMask(*c, layerMask) && c->OverlapPoint(point)) under.push_back(c);
    return TopMost(under);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    if (backend) return backend(origin, direction, distance, layerMask);
    // Without a physics subsystem only point queries are answered.
    if (direction.SqrMagnitude() > 0) return {};
    Collider2D* c = OverlapPoint(origin, layerMask);
    return c ? RaycastHit2D{c, origin} : RaycastHit2D{};
}

bool BoxCollider::RayHit(Vector3 origin, Vector3 dir, float& distance) const {
    Transform* t = transform();
    Vector3 o = t->InverseTransformPoint(origin);
    // The direction is transformed without being normalised, so one ray parameter means the same
    // point in local and world space.
    Vector3 d = t->worldToLocalMatrix().MultiplyVector(dir);
    Vector3 mn = center - size * 0.5f, mx = center + size * 0.5f;
    float tmin = -Physics2D::Infinity, tmax = Physics2D::Infinity;
    const float* oo = &o.x;
    const float* dd = &d.x;
    const float* lo = &mn.x;
    const float* hi = &mx.x;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces: it can hit only if it starts between them,
        // and dividing by dd[i] would give no usable interval.
        if (std::fabs(dd[i]) < 1e-8f) {
            if (oo[i] < lo[i] || oo[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - oo[i]) / dd[i], b = (hi[i] - oo[i]) / dd[i];
        if (a > b) std::swap(a, b);
        tmin = std::max(tmin, a);
        tmax = std::min(tmax, b);
        if (tmin > tmax) return false;
    }
    if (tmax < 0) return false;
    // A ray that starts inside the box has a negative tmin and hits at its origin, with distance
    // 0. The distance is measured in world space because local lengths change with scale.
    Vector3 hitLocal = o + d * std::max(tmin, 0.f);
    distance = Vector3::Distance(origin, t->TransformPoint(hitLocal));
    return true;
}

bool PlaneCollider::RayHit(Vector3 origin, Vector3 dir, float& distance) const {
    Vector3 n = transform()->rotation() * Vector3{0, 0, -1};
    float denom = Vector3::Dot(n, dir);
    if (std::fabs(denom) < 1e-8f) return false;
    // t counts lengths of dir, so it is scaled by the magnitude below: with a dir of length 2, a
    // plane 6 units straight ahead gives t = 3 and distance 6. The sign of denom is not tested, so
    // both faces can be hit.
    float t = Vector3::Dot(transform()->position() - origin, n) / denom;
    if (t < 0) return false;
    distance = t * dir.Magnitude();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    if (!World::HasCurrent()) return false;
    bool any = false;
    for (Collider* c : World::Current().FindObjectsOfType<Collider>()) {
        if (!c->enabled || !((layerMask >> c->gameObject()->layer) & 1)) continue;
        float d;
        // hit.distance is read only once something was hit, so the caller's old value never
        // matters, and hit stays untouched on a miss. Of equal distances the first one found
        // stays.
        if (c->RayHit(ray.origin, ray.direction, d) && d <= maxDistance && (!any || d < hit.distance)) {
            any = true;
            hit.collider = c;
            hit.distance = d;
            // d is a world distance, so the direction must have length 1 here.
            hit.point = ray.origin + ray.direction.Normalized() * d;
        }
    }
    return any;
}

// The shared offset and isTrigger are named by each concrete 2D collider below, not here.
ENGINE_REFLECT(Collider2D, t) {}

ENGINE_REFLECT(BoxCollider2D, t) {
    t.Field("offset", &BoxCollider2D::offset);
    t.Field("isTrigger", &BoxCollider2D::isTrigger);
    t.Field("size", &BoxCollider2D::size);
}
ENGINE_REFLECT(CircleCollider2D, t) {
    t.Field("offset", &CircleCollider2D::offset);
    t.Field("isTrigger", &CircleCollider2D::isTrigger);
    t.Field("radius", &CircleCollider2D::radius);
}
ENGINE_REFLECT(PolygonCollider2D, t) {
    t.Field("offset", &PolygonCollider2D::offset);
    t.Field("isTrigger", &PolygonCollider2D::isTrigger);
    t.Field("points", &PolygonCollider2D::points);
}
ENGINE_REFLECT(SpriteCollider2D, t) {
    t.Field("offset", &SpriteCollider2D::offset);
    t.Field("isTrigger", &SpriteCollider2D::isTrigger);
    t.Field("alphaThreshold", &SpriteCollider2D::alphaThreshold);
}
ENGINE_REFLECT(Rigidbody2D, t) {
    t.Field("bodyType", &Rigidbody2D::bodyType);
    t.Field("gravityScale", &Rigidbody2D::gravityScale);
}
ENGINE_REFLECT(Collider, t) {}

ENGINE_REFLECT(BoxCollider, t) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}
ENGINE_REFLECT(PlaneCollider, t) {}

} // namespace Engine
