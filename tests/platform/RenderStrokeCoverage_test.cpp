// Strokes are solid: no pixel well inside one shows what lies under it, wherever its points land
// between pixels and whatever its width: a dot (two points a hair apart, as a tap draws) and a
// short stroke, both with round caps.
#include "RenderTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Engine;
using namespace RenderTest;

namespace {

// Distance from a point to the polyline, in the same units.
float DistanceToPolyline(Vector2 q, const std::vector<Vector2>& pts) {
    float best = INFINITY;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector2 a = pts[i], ab = pts[i + 1] - a;
        float len2 = ab.SqrMagnitude();
        float t = len2 > 0 ? std::clamp(Vector2::Dot(q - a, ab) / len2, 0.f, 1.f) : 0;
        best = std::min(best, Vector2::Distance(q, a + ab * t));
    }
    return best;
}

struct StrokeCase {
    const char* name;
    std::vector<Vector2> points; // relative to the placement, in pixels
};

TEST(RenderStrokeCoverage, NoHoleInsideAStroke) {
    const StrokeCase cases[] = {
        {"dot", {{0, 0}, {-1, -1}}},
        {"short stroke", {{-30, -10}, {25, 14}}},
    };
    World w;
    ASSERT_TRUE(Sdl::CreateHeadless(w, 160, 120));
    MainCamera({1, 1, 1, 1});
    auto* line = SceneObject::Create("QorviLine")->AddComponent<LineRenderer>();
    line->colorGradient.Edit().SetKeys({{{1, 0, 0, 1}, 0}, {{1, 0, 0, 1}, 1}}, {{1, 0}, {1, 1}});
    line->material = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    for (const StrokeCase& c : cases)
        for (int caps : {6, 8})
            for (float width : {9.f, 17.f, 26.f, 33.f}) // pixels
                for (int k = 0; k < 16; ++k) {
                    // Sub-pixel placements over a pixel, in both directions (10 pixels a unit).
                    Vector2 at{80 + static_cast<float>(k % 4) / 4, 60 + static_cast<float>(k / 4) / 4};
                    std::vector<Vector3> world;
                    std::vector<Vector2> pixels; // from the top, as the picture's rows
                    for (Vector2 q : c.points) {
                        Vector2 px = at + q;
                        world.push_back({px.x / 10 - 8, 6 - px.y / 10, 0});
                        pixels.push_back(px);
                    }
                    line->numCapVertices = caps;
                    line->startWidth = line->endWidth = width / 10;
                    line->SetPositions(world);
                    w.Step(1.f / 60);
                    Picture p = Capture();
                    int holes = 0;
                    for (int y = 0; y < p.height; ++y)
                        for (int x = 0; x < p.width; ++x) {
                            Vector2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                            if (DistanceToPolyline(centre, pixels) < width / 2 - 2.5f && p.At(x, y).g > 0.5f)
                                ++holes;
                        }
                    EXPECT_EQ(holes, 0) << c.name << ", " << caps << " cap vertices, " << width
                                        << " px wide, placement " << k;
                }
}

} // namespace
