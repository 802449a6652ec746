/*
 * Mirrors the world's active colliders into a Box2D world and uses it for trigger events and
 * raycasts. Sync refreshes the mirror: it lists colliders anew when the world's structure or an
 * enabled flag changed, then compares the listed ones with their last known state. TriggerStep
 * syncs, steps dynamic bodies, writes their poses back to the transforms, then compares the
 * touching pairs with those of the step before to deliver exit, enter and stay. Raycast syncs
 * first, so it sees moves made since the last step. Fixtures carry a pointer to their collider's
 * entry and are destroyed before it.
 */
#include "platform/backends/box2d/Box2DPhysics.h"

#include "platform/Time.h"
#include "platform/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>

namespace Engine {

namespace {

const bool registered = [] {
    World::RegisterSubsystemFactory([] { return std::make_unique<Box2DPhysics>(); });
    return true;
}();

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

// Turns the x axis by the rotation and measures where it points, in radians from -pi to pi: a
// quarter turn about z gives (0, 1, 0) and so pi / 2.
float ZAngle(const Transform& t) {
    Vector3 x = t.rotation() * Vector3{1, 0, 0};
    return std::atan2(x.y, x.x);
}

b2BodyType BodyType(const Rigidbody2D* rb) {
    if (!rb) return b2_staticBody;
    switch (rb->bodyType) {
    case RigidbodyType2D::Dynamic:
        return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    default:
        return b2_staticBody;
    }
}

// Twice the signed area of the triangle o, a, b, positive when the turn is to the left: (0, 0),
// (1, 0), (0, 1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Splits a simple polygon (either winding, concave allowed) into triangles by ear clipping;
// Box2D's polygons must be convex.
std::vector<std::array<Vector2, 3>> Triangulate(std::vector<Vector2> pts) {
    std::vector<std::array<Vector2, 3>> out;
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    while (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
    if (pts.size() < 3) return out;
    // Shoelace sum, twice the signed area; just its sign is used. The unit square listed
    // counter-clockwise gives 2.
    float area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vector2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end()); // counter-clockwise from here
    std::vector<std::size_t> idx(pts.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::size_t guard = 0;
    // Each pass takes one corner away, clipped or dropped, so the loop ends. A unit square
    // starting at (0, 0) loses that corner first, with neighbours (0, 1) and (1, 0), and the three
    // corners left form the second triangle.
    while (idx.size() > 3 && guard < idx.size() * idx.size() + 8) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            std::size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i],
                        in = idx[(i + 1) % idx.size()];
            Vector2 a = pts[ip], b = pts[ic], c = pts[in];
            if (Cross(a, b, c) <= 0) continue; // reflex or flat corner
            bool empty = true;
            for (std::size_t k : idx) {
                if (k == ip || k == ic || k == in) continue;
                Vector2 p = pts[k];
                if (Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        ++guard;
        if (!clipped) {
            // Self-intersecting or degenerate rest: drop the flattest corner and go on.
            idx.erase(idx.begin());
        }
    }
    if (idx.size() == 3) out.push_back({pts[idx[0]], pts[idx[1]], pts[idx[2]]});
    return out;
}

// Box2D welds points closer than half a slop and turns degenerate polygons into a default box.
bool UsableTriangle(const std::array<Vector2, 3>& t) {
    for (int i = 0; i < 3; ++i)
        if (Vector2::Distance(t[i], t[(i + 1) % 3]) < b2_linearSlop) return false;
    // Three points on a line can be far apart and still span no area: (0, 0), (1, 0), (2, 0)
    // passes the distance test and fails here.
    return std::fabs(Cross(t[0], t[1], t[2])) > b2_linearSlop * b2_linearSlop;
}

// Collects the collider entries of every fixture whose box meets the query box.
class FixtureQuery : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        found.insert(f->GetUserData().pointer);
        return true;
    }
    std::set<std::uintptr_t> found;
};

class ClosestRay : public b2RayCastCallback {
public:
    explicit ClosestRay(int mask) : layerMask(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float fraction) override {
        auto* collider = colliderOf(f);
        if (!collider || !Physics2D::InMask(*collider, layerMask)) return -1; // ignore this fixture
        hit = {collider, {p.x, p.y}};
        // Box2D cuts the ray to the returned fraction, so later reports are nearer ones and the
        // last hit kept is the closest.
        return fraction;
    }
    std::function<Collider2D*(b2Fixture*)> colliderOf;
    int layerMask;
    RaycastHit2D hit;
};

} // namespace

// The hooks capture this, so the previous ones are kept here and put back by the destructor. The
// gravity given to the world is replaced by the gravity member before each step.
Box2DPhysics::Box2DPhysics() : world(std::make_unique<b2World>(b2Vec2{0, -9.81f})) {
    previousBackend = Physics2D::backend;
    previousDisabled = Physics2D::colliderDisabled;
    Physics2D::backend = [this](Vector2 o, Vector2 d, float dist, int mask) {
        return Raycast(o, d, dist, mask);
    };
    Physics2D::colliderDisabled = [this](Collider2D* c) { ColliderDisabled(c); };
}

Box2DPhysics::~Box2DPhysics() {
    Physics2D::backend = previousBackend;
    Physics2D::colliderDisabled = previousDisabled;
}

// Finds the object's body or creates it from the current transform and Rigidbody2D. The synced
// pose is set to the same values, so the first SyncBody finds nothing to move.
Box2DPhysics::BodyEntry& Box2DPhysics::BodyFor(SceneObject* object) {
    BodyEntry& e = bodies[object->GetInstanceID()];
    if (!e.body) {
        e.object = object;
        b2BodyDef def;
        def.type = BodyType(object->GetComponent<Rigidbody2D>());
        Vector3 p = object->transform()->position();
        def.position = {p.x, p.y};
        def.angle = ZAngle(*object->transform());
        if (auto* rb = object->GetComponent<Rigidbody2D>()) {
            def.gravityScale = rb->gravityScale;
            def.linearVelocity = ToB2(rb->velocity);
        }
        e.body = world->CreateBody(&def);
        e.syncedPosition = {p.x, p.y};
        e.syncedAngle = def.angle;
    }
    return e;
}

void Box2DPhysics::SyncBody(BodyEntry& e, Transform* t, std::uint64_t stamp) {
    b2BodyType type = BodyType(e.rigidbody);
    if (e.body->GetType() != type) e.body->SetType(type);
    if (e.rigidbody) e.body->SetGravityScale(e.rigidbody->gravityScale);
    // A transform whose world stamp held since the last comparison is where that comparison left
    // the body.
    if (stamp == e.syncedStamp) return;
    e.syncedStamp = stamp;
    Vector3 p = t->position();
    float angle = ZAngle(*t);
    // Dynamic bodies own their transform between steps, unless game code moved the object.
    if (Vector2{p.x, p.y} != e.syncedPosition || angle != e.syncedAngle) {
        e.body->SetTransform({p.x, p.y}, angle);
        e.syncedPosition = {p.x, p.y};
        e.syncedAngle = angle;
    }
}

// Refreshes the entry's copy of the inputs BuildFixtures works from and tells whether any of them
// differed. The comparisons do not stop at the first difference; a stale value left behind would
// cause one more rebuild at the next sync.
bool Box2DPhysics::ShapeChanged(ColliderEntry& e, const Collider2D& c, std::uint64_t stamp) {
    Shape& s = e.shape;
    bool changed = !e.built;
    auto take = [&changed](auto& kept, const auto& now) {
        if (kept == now) return;
        kept = now;
        changed = true;
    };
    // The scale is read again only when the transform may have changed.
    if (stamp != e.scaleStamp) {
        Vector3 scale = c.transform()->lossyScale();
        take(s.scale, Vector2{scale.x, scale.y});
        e.scaleStamp = stamp;
    }
    take(s.offset, c.offset);
    take(s.isTrigger, c.isTrigger);
    switch (e.kind) {
    case Kind::Box: {
        const auto& box = static_cast<const BoxCollider2D&>(c);
        // The slot a serves as width, radius or alpha threshold, according to kind; an entry keeps
        // the kind it was created with, so the meanings do not mix.
        take(s.a, box.size.x), take(s.b, box.size.y);
        break;
    }
    case Kind::Circle:
        take(s.a, static_cast<const CircleCollider2D&>(c).radius);
        break;
    case Kind::Polygon:
        take(s.points, static_cast<const PolygonCollider2D&>(c).points);
        break;
    case Kind::Sprite: {
        take(s.a, static_cast<const SpriteCollider2D&>(c).alphaThreshold);
        const Sprite* sp = e.renderer ? e.renderer->sprite.Value().get() : nullptr;
        take(s.sprite, static_cast<const void*>(sp));
        if (sp) {
            take(s.texture, static_cast<const void*>(sp->texture.get()));
            // The version catches a texture that changed while its pointer stayed the same;
            // without it the box would keep the old opaque bounds.
            take(s.textureVersion, sp->texture ? std::uint64_t(sp->texture->version) : 0);
            take(s.spriteRect, sp->rect), take(s.spritePivot, sp->pivot),
                take(s.pixelsPerUnit, sp->pixelsPerUnit);
        }
        break;
    }
    case Kind::Other:
        break;
    }
    e.built = true;
    return changed;
}

void Box2DPhysics::DestroyFixtures(ColliderEntry& entry) {
    // Box2D destroys a body's fixtures along with it, so these pointers can be used only while the
    // body exists.
    auto it = bodies.find(entry.objectId);
    if (it != bodies.end() && it->second.body)
        for (b2Fixture* f : entry.fixtures) it->second.body->DestroyFixture(f);
    entry.fixtures.clear();
}

// Appends to entry.fixtures, so the caller empties it first through DestroyFixtures. A collider
// may end with no fixture, being too small, of another kind, or a sprite without opaque bounds;
// SyncListed then puts it in unshaped.
void Box2DPhysics::BuildFixtures(ColliderEntry& entry, Collider2D& c, b2Body* body) {
    Vector3 s3 = c.transform()->lossyScale();
    Vector2 scale{s3.x, s3.y};
    auto toBody = [&](Vector2 local) { return Vector2::Scale(local + c.offset, scale); };
    std::vector<std::unique_ptr<b2Shape>> shapes;
    // Takes corners that already include the offset; toBody would add it a second time, so it is
    // subtracted first. A box of size (2, 1) with offset (1, 0) under scale (3, 1) has corners (0,
    // -0.5) and (2, 0.5), which become (0, -0.5) and (6, 0.5): half extents 3 and 0.5 around (3,
    // 0).
    auto addBox = [&](Vector2 mn, Vector2 mx) {
        Vector2 a = toBody(mn - c.offset), b = toBody(mx - c.offset);
        float hx = std::fabs(b.x - a.x) / 2, hy = std::fabs(b.y - a.y) / 2;
        if (hx < b2_linearSlop || hy < b2_linearSlop) return;
        auto box = std::make_unique<b2PolygonShape>();
        box->SetAsBox(hx, hy, {(a.x + b.x) / 2, (a.y + b.y) / 2}, 0);
        shapes.push_back(std::move(box));
    };
    if (auto* box = ComponentCast<BoxCollider2D>(&c)) {
        addBox(box->size * -0.5f + c.offset, box->size * 0.5f + c.offset);
    } else if (auto* circle = ComponentCast<CircleCollider2D>(&c)) {
        // A Box2D circle cannot be stretched into an ellipse, so the larger axis scale wins:
        // radius 0.5 under scale (2, -3) gives 1.5.
        float r = circle->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        if (r >= b2_linearSlop) {
            auto shape = std::make_unique<b2CircleShape>();
            shape->m_radius = r;
            shape->m_p = ToB2(toBody({0, 0}));
            shapes.push_back(std::move(shape));
        }
    } else if (auto* poly = ComponentCast<PolygonCollider2D>(&c)) {
        std::vector<Vector2> pts;
        for (Vector2 p : poly->points) pts.push_back(toBody(p));
        for (auto& t : Triangulate(pts)) {
            if (!UsableTriangle(t)) continue;
            b2Vec2 v[3] = {ToB2(t[0]), ToB2(t[1]), ToB2(t[2])};
            auto shape = std::make_unique<b2PolygonShape>();
            shape->Set(v, 3);
            shapes.push_back(std::move(shape));
        }
    } else if (auto* sprite = ComponentCast<SpriteCollider2D>(&c)) {
        Vector2 mn, mx;
        if (sprite->OpaqueBounds(mn, mx)) addBox(mn, mx);
    }
    for (auto& shape : shapes) {
        b2FixtureDef def;
        def.shape = shape.get();
        def.isSensor = c.isTrigger;
        def.density = 1;
        // The address stays good while the colliders map changes, because each entry has its own
        // allocation.
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&entry);
        entry.fixtures.push_back(body->CreateFixture(&def));
    }
}

void Box2DPhysics::Sync() {
    if (!World::HasCurrent()) return;
    World& w = World::Current();
    // SyncListed returns false when an enabled flag changed without a new structure stamp. After a
    // fresh listing its result needs no check, as the flags have just been read.
    if (w.StructureStamp() == listedStructure && SyncListed()) return;
    ListColliders(w);
    SyncListed();
}

// Marks and sweeps: seen is cleared on the old entries, set again for those an enabled active
// collider leads to, and what stays unmarked is destroyed. Entries met again keep their fixtures.
void Box2DPhysics::ListColliders(World& w) {
    listedStructure = w.StructureStamp();
    listed.clear();
    for (auto& [id, e] : bodies) e.seen = false;
    for (auto& [id, e] : colliders) e->seen = false;
    for (Collider2D* c : w.Active<Collider2D>()) {
        Listed& l = listed.emplace_back();
        l.collider = c;
        // Disabled colliders stay in the list with little more than this flag, so that SyncListed
        // notices when one is switched on.
        l.enabled = c->enabled;
        if (!l.enabled) continue;
        SceneObject* o = c->gameObject();
        l.transform = o->transform();
        BodyEntry& body = BodyFor(o);
        l.body = &body;
        // True for the first enabled collider of an object: with two colliders on one object, the
        // body is synced once, by the first.
        l.firstOfBody = !body.seen;
        body.seen = true;
        body.rigidbody = o->GetComponent<Rigidbody2D>();
        auto& slot = colliders[c->GetInstanceID()];
        if (!slot) {
            slot = std::make_unique<ColliderEntry>();
            slot->collider = c;
            slot->objectId = o->GetInstanceID();
            slot->kind = ComponentCast<BoxCollider2D>(c)       ? Kind::Box
                         : ComponentCast<CircleCollider2D>(c)  ? Kind::Circle
                         : ComponentCast<PolygonCollider2D>(c) ? Kind::Polygon
                         : ComponentCast<SpriteCollider2D>(c)  ? Kind::Sprite
                                                               : Kind::Other;
        }
        ColliderEntry& e = *slot;
        e.seen = true;
        e.renderer = e.kind == Kind::Sprite ? o->GetComponent<SpriteRenderer>() : nullptr;
        l.entry = &e;
    }
    // Gone, inactive or disabled: fixtures first, while their bodies still exist.
    for (auto it = colliders.begin(); it != colliders.end();) {
        if (it->second->seen) {
            ++it;
            continue;
        }
        DestroyFixtures(*it->second);
        it = colliders.erase(it);
    }
    for (auto it = bodies.begin(); it != bodies.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        world->DestroyBody(it->second.body);
        it = bodies.erase(it);
    }
}

bool Box2DPhysics::SyncListed() {
    unshaped.clear();
    triggers.clear();
    anyDynamic = false;
    Transform::SiblingStamps stamps; // siblings come one after another
    for (const Listed& l : listed) {
        Collider2D* c = l.collider;
        if (c->enabled != l.enabled) return false;
        if (!l.enabled) continue;
        std::uint64_t stamp = stamps.WorldStamp(*l.transform);
        BodyEntry& body = *l.body;
        if (l.firstOfBody) {
            SyncBody(body, l.transform, stamp);
            anyDynamic = anyDynamic || body.body->GetType() == b2_dynamicBody;
        }
        ColliderEntry& e = *l.entry;
        if (ShapeChanged(e, *c, stamp)) {
            DestroyFixtures(e);
            BuildFixtures(e, *c, body.body);
        }
        if (e.fixtures.empty()) unshaped.push_back(c);
        if (c->isTrigger) triggers.push_back(&e);
    }
    return true;
}

// Starts from triggers, so a pair of two solid colliders is not reported. QueryAABB gives
// candidates by box, and b2TestOverlap decides on the real shapes. A pair needs two different
// objects, with a Rigidbody2D found from at least one of them.
std::map<Box2DPhysics::PairKey, Box2DPhysics::Contact> Box2DPhysics::FindContacts() {
    std::map<PairKey, Contact> found;
    for (ColliderEntry* entry : triggers) {
        Collider2D* a = entry->collider.Get();
        if (!a || !a->isTrigger) continue;
        for (b2Fixture* fa : entry->fixtures) {
            for (int child = 0; child < fa->GetShape()->GetChildCount(); ++child) {
                FixtureQuery q;
                world->QueryAABB(&q, fa->GetAABB(child));
                for (std::uintptr_t p : q.found) {
                    auto* other = reinterpret_cast<ColliderEntry*>(p);
                    Collider2D* b = other->collider.Get();
                    if (!b || other == entry || other->objectId == entry->objectId) continue;
                    if (!a->GetComponent<Rigidbody2D>() && !b->GetComponent<Rigidbody2D>()) continue;
                    // The smaller id comes first, so ids 12 and 7 give (7, 12) from either side,
                    // and two overlapping triggers count once. Naming the type copies the values,
                    // where auto would hold the references std::minmax returns.
                    PairKey key = std::minmax(a->GetInstanceID(), b->GetInstanceID());
                    if (found.count(key)) continue;
                    bool overlap = false;
                    for (b2Fixture* fb : other->fixtures) {
                        for (int cb = 0; cb < fb->GetShape()->GetChildCount() && !overlap; ++cb)
                            overlap =
                                b2TestOverlap(fa->GetShape(), child, fb->GetShape(), cb,
                                              fa->GetBody()->GetTransform(), fb->GetBody()->GetTransform());
                        if (overlap) break;
                    }
                    if (!overlap) continue;
                    Contact contact;
                    contact.a = key.first == a->GetInstanceID() ? a : b;
                    contact.b = key.first == a->GetInstanceID() ? b : a;
                    found.emplace(key, contact);
                }
            }
        }
    }
    return found;
}

void Box2DPhysics::Deliver(const Ref<Collider2D>& receiver, const Ref<Collider2D>& other,
                           ContactEvent event) {
    if (!receiver || !other) return;
    SceneObject* o = receiver->gameObject();
    // A handler may add, remove or destroy components, so the loop walks a snapshot of references
    // and tests each one, and other too, just before its call.
    std::vector<Ref<Component>> targets;
    for (auto& c : o->Components()) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->enabled || !other) continue;
        switch (event) {
        case ContactEvent::Enter:
            c->OnTriggerEnter2D(other.Get());
            break;
        case ContactEvent::Stay:
            c->OnTriggerStay2D(other.Get());
            break;
        case ContactEvent::Exit:
            c->OnTriggerExit2D(other.Get());
            break;
        }
    }
}

void Box2DPhysics::TriggerStep() {
    Sync();
    if (anyDynamic && Time::deltaTime > 0) {
        world->SetGravity(ToB2(gravity));
        world->Step(Time::deltaTime, 8, 3);
        for (auto& [id, e] : bodies) {
            if (e.body->GetType() != b2_dynamicBody || !e.object) continue;
            Transform* t = e.object->transform();
            b2Vec2 p = e.body->GetPosition();
            t->SetPosition({p.x, p.y, t->position().z});
            Vector3 euler = t->eulerAngles();
            t->SetEulerAngles({euler.x, euler.y, e.body->GetAngle() * Mathf::Rad2Deg});
            e.syncedPosition = {p.x, p.y};
            // Read back from the transform and not taken from the body, whose angle can grow past
            // pi: without tilt, 7 radians reads back as about 0.717. Storing 7 would look like a
            // move by game code at the next sync.
            e.syncedAngle = ZAngle(*t);
            e.syncedStamp = 0; // compared again at the next sync, as before the step
            if (auto* rb = e.object->GetComponent<Rigidbody2D>())
                rb->velocity = {e.body->GetLinearVelocity().x, e.body->GetLinearVelocity().y};
        }
    }

    std::map<PairKey, Contact> now = FindContacts();
    std::vector<std::pair<PairKey, Contact>> exits, enters, stays;
    for (auto& [key, c] : contacts)
        if (!now.count(key)) exits.emplace_back(key, c);
    for (auto& [key, c] : now) (contacts.count(key) ? stays : enters).emplace_back(key, c);
    // Replaced before any handler runs: ColliderDisabled, when called from one, then works on the
    // new set, and the pairs in exits are already out of it and cannot get a second exit.
    contacts = now;
    for (auto& [key, c] : exits) {
        Deliver(c.a, c.b, ContactEvent::Exit);
        Deliver(c.b, c.a, ContactEvent::Exit);
    }
    // A handler may deactivate a collider, which ends its contacts at once: skip those.
    for (auto& [key, c] : enters) {
        if (!contacts.count(key)) continue;
        Deliver(c.a, c.b, ContactEvent::Enter);
        Deliver(c.b, c.a, ContactEvent::Enter);
    }
    // A new pair gets its stay in the same step as its enter. With pairs (1, 2) and (3, 4) before
    // and (3, 4) and (5, 6) now, the first exits, the last enters, and then (3, 4) and (5, 6) get
    // their stay in key order.
    enters.insert(enters.end(), stays.begin(), stays.end());
    std::sort(enters.begin(), enters.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [key, c] : enters) {
        if (!contacts.count(key)) continue;
        Deliver(c.a, c.b, ContactEvent::Stay);
        Deliver(c.b, c.a, ContactEvent::Stay);
    }
}

void Box2DPhysics::ColliderDisabled(Collider2D* collider) {
    // At shutdown nothing is told: the other side may already be half torn down.
    if (World::HasCurrent() && World::Current().ShuttingDown()) {
        contacts.clear();
        return;
    }
    std::int64_t id = collider->GetInstanceID();
    std::vector<Contact> ended;
    for (auto it = contacts.begin(); it != contacts.end();) {
        if (it->first.first == id || it->first.second == id) {
            ended.push_back(it->second);
            it = contacts.erase(it);
        } else {
            ++it;
        }
    }
    // The pairs have left contacts by now and the handlers run over a separate list, since a
    // handler that disables another collider may come back here and change contacts.
    for (auto& c : ended) {
        Deliver(c.a, c.b, ContactEvent::Exit);
        Deliver(c.b, c.a, ContactEvent::Exit);
    }
}

RaycastHit2D Box2DPhysics::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    Sync();
    // A ray starting inside colliders reports the top-most of them at its origin.
    FixtureQuery q;
    b2AABB box;
    box.lowerBound = {origin.x - 1e-4f, origin.y - 1e-4f};
    box.upperBound = {origin.x + 1e-4f, origin.y + 1e-4f};
    world->QueryAABB(&q, box);
    std::vector<Collider2D*> under;
    for (std::uintptr_t p : q.found)
        if (Collider2D* c = reinterpret_cast<ColliderEntry*>(p)->collider.Get()) under.push_back(c);
    // Colliders without fixtures cannot turn up in the query, so they are added by hand;
    // OverlapPoint then decides for both groups.
    under.insert(under.end(), unshaped.begin(), unshaped.end());
    std::erase_if(
        under, [&](Collider2D* c) { return !Physics2D::InMask(*c, layerMask) || !c->OverlapPoint(origin); });
    if (Collider2D* top = Physics2D::TopMost(under)) return {top, origin};
    // A distance of 0 therefore asks about the origin alone. The negated comparison also turns
    // away NaN.
    if (direction.SqrMagnitude() <= 0 || !(distance > 0)) return {};

    Vector2 d = direction / direction.Magnitude();
    // Box2D needs a finite end point. Direction (0, 3) becomes (0, 1), and with distance 5 from
    // (2, 1) the ray ends at (2, 6).
    float reach = std::isfinite(distance) ? distance : 1e6f;
    ClosestRay ray(layerMask);
    ray.colliderOf = [](b2Fixture* f) {
        return reinterpret_cast<ColliderEntry*>(f->GetUserData().pointer)->collider.Get();
    };
    world->RayCast(&ray, ToB2(origin), ToB2(origin + d * reach));
    return ray.hit;
}

} // namespace Engine
