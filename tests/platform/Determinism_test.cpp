// A scripted scene stepped with a fixed seed and a fixed step must end in exactly the same state on
// every run and every build: objects move by Time and Random, spawn copies and destroy themselves.
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

// Every walker draws from the same random sequence, so the number and order of draws are part of
// the result: one draw more or less anywhere shifts all later ones.
class DeterminismWalker : public Component {
    ENGINE_COMPONENT(DeterminismWalker)
public:
    Vector3 velocity;
    float life = 0;
    static inline int population = 0;

    void OnStart() override {
        // Values in a braced list are evaluated left to right, so x gets the first draw and y the
        // second. Arguments in parentheses would have no such guaranteed order.
        velocity = {Random::Range(-2.f, 2.f), Random::Range(-2.f, 2.f), 0};
        life = Random::Range(1.f, 4.f);
        Destroy(gameObject(), life);
    }
    void OnUpdate() override {
        Vector3 p = transform()->position();
        p += velocity * Time::deltaTime;
        p.x += Random::Range(-0.01f, 0.01f);
        if (p.y < -5 || p.y > 5) velocity.y = -velocity.y;
        transform()->SetPosition(p);
        // The cap is tested first, so at 40 walkers no number is drawn. Swapping the two
        // conditions would change the sequence and with it the pinned hash.
        if (population < 40 && Random::Range(0, 100) < 3) {
            ++population;
            Instantiate(gameObject(), p, Quaternion::identity());
        }
    }
    void OnDestroy() override { --population; }
};
ENGINE_REFLECT(DeterminismWalker, t) {
    t.Field("velocity", &DeterminismWalker::velocity);
}

namespace {

// Takes the running hash and returns the next, so calls can be chained. The unsigned product
// wraps, which is well defined.
std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

struct Outcome {
    std::uint64_t hash;
    int objects;
};

Outcome RunScene(std::uint32_t seed, int frames) {
    WorldDef def;
    def.defaultSubsystems = false;
    def.seed = seed;
    World world(def);
    // A count left by an earlier run would change when the cap applies, and so the draws.
    DeterminismWalker::population = 0;
    for (int i = 0; i < 5; ++i) {
        SceneObject* o = SceneObject::Create("Walker");
        o->transform()->SetPosition({static_cast<float>(i), 0, 0});
        o->AddComponent<DeterminismWalker>();
        ++DeterminismWalker::population;
    }
    for (int f = 0; f < frames; ++f) world.Step(1 / 60.f);
    std::uint64_t h = 1469598103934665603ull;
    int n = 0;
    world.ForEachActive([&](SceneObject* o) {
        Vector3 p = o->transform()->position();
        // The hash covers the exact bytes of the floats, so even a last-bit difference or another
        // visiting order shows.
        float v[3] = {p.x, p.y, p.z};
        h = Fnv(h, v, sizeof v);
        ++n;
    });
    h = Fnv(h, &n, sizeof n);
    return {h, n};
}

TEST(Determinism, FixedSeedGivesThePinnedState) {
    // 600 steps of 1/60 s make 10 s, while a walker lives 4 s at most, so the objects counted at
    // the end are spawned copies.
    Outcome a = RunScene(2026, 600);
    Outcome b = RunScene(2026, 600);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_GT(a.objects, 5) << "the scene spawned copies";
    // Changes to the random generator, the order of updates or the float arithmetic can all move
    // this value; replace it only when such a change is intended.
    EXPECT_EQ(a.hash, 0x7cbefd2ae1a6dbecull)
        << std::hex << "got 0x" << a.hash << std::dec << " with " << a.objects << " objects";
    EXPECT_NE(RunScene(2027, 600).hash, a.hash);
}

} // namespace
