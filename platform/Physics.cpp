#include "platform/Physics.h"

#include "platform/Assets.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <cmath>

namespace Engine {

namespace {
Vector2 ToLocal(const Component& c, Vector2 world) {
    Vector3 l = c.transform()->InverseTransformPoint({world.x, world.y, c.transform()->position().z});
    return {l.x, l.y};
}
} // namespace

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    Vector2 l = ToLocal(*this, p) - offset;
    return std::fabs(l.x) <= size.x / 2 && std::fabs(l.y) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
    Vector2 l = ToLocal(*this, p) - offset;
    return l.SqrMagnitude() <= radius * radius;
}

bool PolygonCollider2D::OverlapPoint(Vector2 p) const {
    Vector2 l = ToLocal(*this, p) - offset;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 &a = points[i], &b = points[j];
        if ((a.y > l.y) != (b.y > l.y) && l.x < (b.x - a.x) * (l.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool SpriteCollider2D::OverlapPoint(Vector2 p) const {
    auto* sr = GetComponent<SpriteRenderer>();
    if (!sr || !sr->sprite) return false;
    return sr->sprite->AlphaAtLocal(ToLocal(*this, p) - offset) >= alphaThreshold;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    if (backend) return backend(origin, direction, distance, layerMask);
    // Point queries only: the top-most drawn collider under the point.
    RaycastHit2D best;
    int bestOrder = 0;
    if (direction.SqrMagnitude() > 0 || !World::HasCurrent()) return best;
    for (Collider2D* c : World::Current().FindObjectsOfType<Collider2D>()) {
        if (!c->enabled || !((layerMask >> c->gameObject()->layer) & 1)) continue;
        if (!c->OverlapPoint(origin)) continue;
        auto* r = c->GetComponent<Renderer>();
        int order = r ? r->sortingOrder : 0;
        if (!best.collider || order >= bestOrder) {
            best = {c, origin};
            bestOrder = order;
        }
    }
    return best;
}

bool BoxCollider::RayHit(Vector3 origin, Vector3 dir, float& distance) const {
    Transform* t = transform();
    Vector3 o = t->InverseTransformPoint(origin);
    Vector3 d = t->worldToLocalMatrix().MultiplyVector(dir);
    Vector3 mn = center - size * 0.5f, mx = center + size * 0.5f;
    float tmin = -Physics2D::Infinity, tmax = Physics2D::Infinity;
    const float* oo = &o.x;
    const float* dd = &d.x;
    const float* lo = &mn.x;
    const float* hi = &mx.x;
    for (int i = 0; i < 3; ++i) {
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
    Vector3 hitLocal = o + d * std::max(tmin, 0.f);
    distance = Vector3::Distance(origin, t->TransformPoint(hitLocal));
    return true;
}

bool PlaneCollider::RayHit(Vector3 origin, Vector3 dir, float& distance) const {
    Vector3 n = transform()->rotation() * Vector3{0, 0, -1};
    float denom = Vector3::Dot(n, dir);
    if (std::fabs(denom) < 1e-8f) return false;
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
        if (c->RayHit(ray.origin, ray.direction, d) && d <= maxDistance && (!any || d < hit.distance)) {
            any = true;
            hit.collider = c;
            hit.distance = d;
            hit.point = ray.origin + ray.direction.Normalized() * d;
        }
    }
    return any;
}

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
ENGINE_REFLECT(BoxCollider, t) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}
ENGINE_REFLECT(PlaneCollider, t) {}

} // namespace Engine
