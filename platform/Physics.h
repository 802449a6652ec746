// Colliders and physics queries. The queries are answered by a physics subsystem (Box2D backend);
// without one, 2D point queries fall back to the colliders' own shape tests here.
//
// 2D trigger contacts: a pair of colliders on two different objects is in contact while their
// shapes overlap, at least one of them is a trigger and at least one of the two objects carries a
// Rigidbody2D (of any body type). The physics subsystem reports enter, then stay on every frame
// while the overlap lasts, then exit, in the frame's trigger step, to every enabled component of
// both objects, each given the other collider. A collider that is disabled by deactivation or
// destruction reports its exits at once, while both sides are still readable.
#pragma once

#include "platform/Math.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

#include <functional>
#include <limits>
#include <vector>

namespace Engine {

class Collider2D : public Component {
    ENGINE_BASE(Collider2D)
public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    Vector2 offset;
    bool isTrigger = false;
    // Whether a world point lies inside (used by point queries).
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 p) const override;
};

class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 p) const override;
};

class PolygonCollider2D : public Collider2D {
    ENGINE_COMPONENT(PolygonCollider2D)
public:
    std::vector<Vector2> points; // local space, one closed path
    bool OverlapPoint(Vector2 p) const override;
};

// Follows the visible outline of the object's sprite: a point is inside where the sprite's alpha is
// at least alphaThreshold. Point queries test the alpha of the pixel under the point, so the fill
// finds exactly the part the child sees; trigger contacts use the box around the pixels that pass
// the threshold (outlines are only ever queried by point, and a box keeps contacts cheap).
class SpriteCollider2D : public Collider2D {
    ENGINE_COMPONENT(SpriteCollider2D)
public:
    float alphaThreshold = 0.5f;
    bool OverlapPoint(Vector2 p) const override;
    // The box, in the sprite's local space, around the pixels that pass the threshold; false when
    // there is no sprite or no pixel passes. Undecoded textures count as fully opaque.
    bool OpaqueBounds(Vector2& min, Vector2& max) const;

private:
    // The last bounds, for the sprite, texture version and threshold they were found for: a scan
    // of every pixel is paid once, not each time a shape is shown again.
    mutable const Sprite* boundsSprite = nullptr;
    mutable const Texture* boundsTexture = nullptr;
    mutable std::uint64_t boundsVersion = 0;
    mutable float boundsThreshold = -1;
    mutable bool boundsFound = false;
    mutable Vector2 boundsMin, boundsMax;
};

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
    ENGINE_COMPONENT(Rigidbody2D)
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;
    float gravityScale = 1;
    Vector2 velocity;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int DefaultRaycastLayers = ~(1 << 2); // every layer but "Ignore Raycast"
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // A ray of direction (0, 0) is a point query. Where colliders overlap, the one whose object is
    // drawn on top wins (highest sorting order of its renderer, then the later in hierarchy order).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = DefaultRaycastLayers);
    // The collider drawn on top among those containing the point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    // Of several colliders, the one whose object is drawn on top: the highest sorting order of its
    // renderer (0 without one), then the later in hierarchy order. nullptr for an empty list.
    static Collider2D* TopMost(const std::vector<Collider2D*>& colliders);
    // Whether a collider takes part in queries with this mask (enabled, on a layer of the mask).
    static bool InMask(const Collider2D& c, int layerMask);

    // Installed by the physics subsystem.
    static inline std::function<RaycastHit2D(Vector2, Vector2, float, int)> backend;
    static inline std::function<void(Collider2D*)> colliderDisabled;
};

// 3D colliders for rays (the path recorder needs no more than boxes and planes).
class Collider : public Component {
    ENGINE_BASE(Collider)
public:
    Collider() = default;
    Collider(const Collider&) = default;
    virtual bool RayHit(Vector3 origin, Vector3 dir, float& distance) const = 0;
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vector3 center;
    Vector3 size{1, 1, 1};
    bool RayHit(Vector3 origin, Vector3 dir, float& distance) const override;
};

// An infinite plane through the object's position, facing its local -z (towards a default camera).
class PlaneCollider : public Collider {
    ENGINE_COMPONENT(PlaneCollider)
public:
    bool RayHit(Vector3 origin, Vector3 dir, float& distance) const override;
};

struct Ray {
    Vector3 origin, direction;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    float distance = 0;
};

class Physics {
public:
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Physics2D::Infinity,
                        int layerMask = DefaultRaycastLayers);
    // A camera's ray through a screen point (Camera::ScreenPointToRay).
    static bool Raycast(const Camera::Ray& ray, RaycastHit& hit, float maxDistance = Physics2D::Infinity,
                        int layerMask = DefaultRaycastLayers) {
        return Raycast(Ray{ray.origin, ray.direction}, hit, maxDistance, layerMask);
    }
};

} // namespace Engine
