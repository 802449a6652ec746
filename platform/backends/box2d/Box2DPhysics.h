// The 2D physics subsystem on Box2D: one body per object that carries colliders (its Rigidbody2D's
// type, static without one), one or more fixtures per collider. Every frame's trigger step brings
// the bodies in line with the transforms, steps the simulation for dynamic bodies, and reports the
// trigger contacts (rules in platform/Physics.h). It answers Physics2D's queries while it lives.
//
// The colliders, their bodies and what each reads (its object's rigidbody, a sprite collider's
// renderer) are found by walking the world's colliders only when its structure changed or a
// collider was enabled or disabled; in between, a sync goes down that list and compares each
// collider's transform stamp and shape with what its body and fixtures were built from.
#pragma once

#include "platform/Physics.h"
#include "platform/World.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;

namespace Engine {

class Box2DPhysics : public Subsystem {
public:
    Box2DPhysics();
    ~Box2DPhysics() override;
    Box2DPhysics(const Box2DPhysics&) = delete;
    Box2DPhysics& operator=(const Box2DPhysics&) = delete;

    int Order() const override { return -100; }
    void TriggerStep() override;

    // Brings bodies and fixtures in line with the scene; queries do it first, so colliders made or
    // moved earlier in the frame are found.
    void Sync();
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);
    // Reports the exits of a collider that leaves the scene, while both sides are still readable.
    void ColliderDisabled(Collider2D* collider);

    Vector2 gravity{0, -9.81f};
    std::size_t BodyCount() const { return bodies.size(); }
    std::size_t ContactCount() const { return contacts.size(); }

private:
    struct BodyEntry {
        Ref<SceneObject> object;
        Rigidbody2D* rigidbody = nullptr; // the object's, as found under the structure listed
        b2Body* body = nullptr;
        Vector2 syncedPosition;
        float syncedAngle = 0;
        std::uint64_t syncedStamp = 0; // the transform's world stamp when last compared; 0: compare
        bool seen = false;
    };
    // What a collider's fixtures are built from; a change rebuilds them.
    struct Shape {
        Vector2 scale, offset;
        bool isTrigger = false;
        float a = 0, b = 0; // a box's size, a circle's radius, a sprite collider's threshold
        std::vector<Vector2> points;
        const void* sprite = nullptr;
        const void* texture = nullptr;
        std::uint64_t textureVersion = 0;
        Rect spriteRect;
        Vector2 spritePivot;
        float pixelsPerUnit = 0;
    };
    enum class Kind { Box, Circle, Polygon, Sprite, Other };
    struct ColliderEntry {
        Ref<Collider2D> collider;
        std::int64_t objectId = 0;
        Kind kind = Kind::Other;
        const SpriteRenderer* renderer = nullptr; // a sprite collider's, as found under the structure listed
        std::vector<b2Fixture*> fixtures;
        Shape shape;
        std::uint64_t scaleStamp = 0; // the transform's world stamp shape.scale was read under
        bool built = false;
        bool seen = false;
    };
    // An active collider as the last walk found it; enabled ones with their entries.
    struct Listed {
        Collider2D* collider = nullptr;
        Transform* transform = nullptr;
        ColliderEntry* entry = nullptr;
        BodyEntry* body = nullptr;
        bool enabled = false;
        bool firstOfBody = false; // the body is synced at its first enabled collider
    };
    struct Contact {
        Ref<Collider2D> a, b;
    };
    using PairKey = std::pair<std::int64_t, std::int64_t>;
    enum class ContactEvent { Enter, Stay, Exit };

    BodyEntry& BodyFor(SceneObject* object);
    // Walks the world's colliders: finds their entries and bodies, drops those gone.
    void ListColliders(World& world);
    // Syncs the listed colliders; false when one was enabled or disabled since they were listed.
    bool SyncListed();
    // The stamp is the object's transform's world stamp.
    void SyncBody(BodyEntry& entry, Transform* transform, std::uint64_t stamp);
    void BuildFixtures(ColliderEntry& entry, Collider2D& c, b2Body* body);
    void DestroyFixtures(ColliderEntry& entry);
    // Whether the collider's shape differs from the one its fixtures were built from (then taken).
    static bool ShapeChanged(ColliderEntry& entry, const Collider2D& c, std::uint64_t stamp);
    std::map<PairKey, Contact> FindContacts();
    static void Deliver(const Ref<Collider2D>& receiver, const Ref<Collider2D>& other, ContactEvent event);

    std::unique_ptr<b2World> world;
    std::unordered_map<std::int64_t, BodyEntry> bodies;                         // by object id
    std::unordered_map<std::int64_t, std::unique_ptr<ColliderEntry>> colliders; // by collider id
    std::vector<Listed> listed;
    std::uint64_t listedStructure = 0;    // the world's structure stamp when listed
    std::vector<Collider2D*> unshaped;    // colliders too small for a fixture: tested directly
    std::vector<ColliderEntry*> triggers; // of the last sync
    bool anyDynamic = false;              // a body of the last sync is dynamic
    std::map<PairKey, Contact> contacts;
    decltype(Physics2D::backend) previousBackend;
    decltype(Physics2D::colliderDisabled) previousDisabled;
};

} // namespace Engine
