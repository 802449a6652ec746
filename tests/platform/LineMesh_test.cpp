// Line meshes: the degenerate cases (no point, one point, all points at one place), widths eased
// along the line, round caps and joins, gradient colours and repeating texture coordinates.
#include "platform/World.h"
#include "platform/backends/sdl/LineMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Takes the cross product of each edge with the point and rejects the point only when the signs
// are mixed, so either winding works. For (0,0), (1,0), (0,1), the point (0.25, 0.25) gives 0.25,
// 0.5, 0.25 and is inside, while (1, 1) gives 1, -1, 1 and is outside. The 1e-6 margin counts a
// point on an edge as inside.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto cross = [](Vector2 o, Vector2 u, Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < -1e-6f || d2 < -1e-6f || d3<-1e-6f, pos = d1> 1e-6f || d2 > 1e-6f || d3 > 1e-6f;
    return !(neg && pos);
}

// Tests the point against the index list three entries at a time, so it sees the mesh as it would
// be filled, overlaps included. The bound is written i + 2 < size because size is unsigned: an
// empty list simply ends the loop.
bool Covers(const LineMesh& m, Vector2 p) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        auto v = [&](std::size_t k) {
            return m.vertices[static_cast<std::size_t>(m.indices[i + k])].position;
        };
        if (InsideTriangle(p, v(0), v(1), v(2))) return true;
    }
    return false;
}

// The world member is constructed before the constructor body runs, so it already exists when
// Create, which is given no world, makes the object.
struct Fixture {
    World world;
    LineRenderer* line;
    Fixture() { line = SceneObject::Create("QorviLine")->AddComponent<LineRenderer>(); }
};

// One input line and what its mesh must look like. When drawn is false the loop stops before the
// bounds checks, so the halfExtent of such a row is never compared.
struct DotCase {
    const char* name;
    std::vector<Vector3> points;
    int capVertices;
    bool drawn;
    float halfExtent; // of the bounds, around (1, 2)
};

TEST(LineMesh, DegenerateLines) {
    const DotCase cases[] = {
        {"no point", {}, 5, false, 0},
        {"one point", {{1, 2, 0}}, 5, false, 0},
        {"two points at one place, round", {{1, 2, 0}, {1, 2, 0}}, 5, true, 0.25f},
        {"two points at one place, square", {{1, 2, 0}, {1, 2, 0}}, 0, true, 0.25f},
        {"many points at one place", {{1, 2, 0}, {1, 2, 0}, {1, 2, 0}}, 3, true, 0.25f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.line->SetPositions(c.points);
        // The two widths differ so that the dot shows which one it took: the start width gives a
        // half extent of 0.25, the end width would give 0.05.
        f.line->startWidth = 0.5f;
        f.line->endWidth = 0.1f;
        f.line->numCapVertices = c.capVertices;
        LineMesh m = LineMesh::Build(*f.line);
        // ASSERT leaves the whole test, not just this case, so Bounds is not called on a mesh
        // whose emptiness is wrong.
        ASSERT_EQ(!m.Empty(), c.drawn);
        if (!c.drawn) continue;
        Vector2 mn, mx;
        m.Bounds(mn, mx);
        EXPECT_NEAR(mx.x - 1, c.halfExtent, 1e-4f);
        EXPECT_NEAR(1 - mn.x, c.halfExtent, 1e-4f);
        EXPECT_NEAR(mx.y - 2, c.halfExtent, 1e-4f);
        EXPECT_TRUE(Covers(m, {1, 2}));
        // The point is 0.2 from the centre, within 0.25 but well outside the 0.05 of the end
        // width.
        EXPECT_TRUE(Covers(m, {1.2f, 2})) << "a dot of the start width";
        // Round: the corner of the square is not covered.
        EXPECT_EQ(Covers(m, {1.24f, 2.24f}), c.capVertices == 0);
    }
}

TEST(LineMesh, StraightLineWithAndWithoutRoundCaps) {
    for (int caps : {0, 4}) {
        SCOPED_TRACE(caps);
        Fixture f;
        f.line->SetPositions({{0, 0, 0}, {4, 0, 0}});
        f.line->startWidth = f.line->endWidth = 1;
        f.line->numCapVertices = caps;
        LineMesh m = LineMesh::Build(*f.line);
        Vector2 mn, mx;
        m.Bounds(mn, mx);
        // A round cap reaches half the width past the end point, 0.5 here. Without cap vertices
        // the line stops at the point itself.
        float beyond = caps > 0 ? 0.5f : 0;
        // A round cap is a polygon inside the half circle.
        EXPECT_NEAR(mn.x, -beyond, 0.03f);
        // The 0.03 tolerance above allows an error in both directions. This bound leaves room only
        // for a cap that falls short, not for one that sticks out past the half circle.
        EXPECT_LE(-mn.x, beyond + 1e-4f);
        EXPECT_NEAR(mx.x, 4 + beyond, 0.03f);
        EXPECT_NEAR(mn.y, -0.5f, 1e-4f);
        EXPECT_NEAR(mx.y, 0.5f, 1e-4f);
        // 0.3 before the start is inside a cap of radius 0.5 and outside a line that ends flat at
        // x = 0.
        EXPECT_EQ(Covers(m, {-0.3f, 0}), caps > 0);
        EXPECT_FALSE(Covers(m, {2, 0.6f}));
    }
}

TEST(LineMesh, WidthEasesAndGradientColoursTheEnds) {
    Fixture f;
    f.line->SetPositions({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    f.line->startWidth = 2;
    f.line->endWidth = 0;
    // Colour keys and alpha keys are separate lists of value and time. Here red runs to blue while
    // alpha runs from 1 to 0.5, so the end colour checked below combines the last key of each
    // list.
    f.line->colorGradient.Edit().SetKeys({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0.5f, 1}});
    LineMesh m = LineMesh::Build(*f.line);
    EXPECT_TRUE(Covers(m, {2, 0.45f})); // half width at the middle: 0.5
    EXPECT_FALSE(Covers(m, {2, 0.55f}));
    // At x = 3.9 only 0.1 of the 4 units is left, so the width is about 2 * 0.1 / 4 = 0.05 and y =
    // 0.1 lies outside it.
    EXPECT_FALSE(Covers(m, {3.9f, 0.1f}));
    for (auto& v : m.vertices) {
        // Only vertices exactly at the two ends are compared; those between them carry blended
        // colours.
        if (v.position.x == 0) {
            EXPECT_EQ(v.color, (Color{1, 0, 0, 1}));
        } else if (v.position.x == 4) {
            EXPECT_EQ(v.color, (Color{0, 0, 1, 0.5f}));
        }
    }
}

// With half width 0.5, the bevel at the turn runs from (2, -0.5) to (2.5, 0), the line x - y =
// 2.5. The point (2.3, -0.3) gives 2.6, past the bevel, yet is 0.42 from the corner and so within
// the round join. The point (2.2, -0.2) gives 2.4 and is covered by the bevel alone.
TEST(LineMesh, RoundJoinsFillTheOuterCorner) {
    for (int corners : {0, 6}) {
        SCOPED_TRACE(corners);
        Fixture f;
        f.line->SetPositions({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}); // a left turn at (2, 0)
        f.line->startWidth = f.line->endWidth = 1;
        f.line->numCornerVertices = corners;
        LineMesh m = LineMesh::Build(*f.line);
        // Outer corner region, on the circle's side but off the bevel.
        EXPECT_EQ(Covers(m, {2.3f, -0.3f}), corners > 0);
        EXPECT_TRUE(Covers(m, {2.2f, -0.2f})) << "the bevel fills the gap in both";
    }
}

TEST(LineMesh, TiledTextureCoordinatesStayInOneRepeat) {
    Fixture f;
    f.line->SetPositions({{0, 0, 0}, {3.5f, 0, 0}});
    f.line->textureMode = LineTextureMode::Tile;
    f.line->material = std::make_shared<Material>();
    f.line->material->mainTexture = std::make_shared<Texture>();
    LineMesh m = LineMesh::Build(*f.line);
    // A length of 3.5 is expected to give three whole repeats and a half one, each a quad of two
    // triangles, so 4 * 6 = 24 indices.
    EXPECT_EQ(m.indices.size(), 4u * 6) << "cut at each whole repeat: 4 pieces";
    for (auto& v : m.vertices) {
        // The coordinate starts again in each piece. A strip left uncut would need values running
        // past 1 along the line.
        EXPECT_GE(v.uv.x, -1e-4f);
        EXPECT_LE(v.uv.x, 1 + 1e-4f);
    }
}

TEST(LineMesh, LocalPositionsFollowTheTransform) {
    Fixture f;
    f.line->useWorldSpace = false;
    // The transform is moved before the mesh is built, and the points stay as given, so 0..1 in
    // local space must come out as 10..11.
    f.line->transform()->SetPosition({10, 0, 0});
    f.line->SetPositions({{0, 0, 0}, {1, 0, 0}});
    LineMesh m = LineMesh::Build(*f.line);
    Vector2 mn, mx;
    m.Bounds(mn, mx);
    EXPECT_NEAR(mn.x, 10, 1e-4f);
    EXPECT_NEAR(mx.x, 11, 1e-4f);
}

} // namespace
