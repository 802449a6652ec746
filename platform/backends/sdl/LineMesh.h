// The triangle mesh of a line renderer, in world space: one quad per segment with the width eased
// from start to end, round caps and joins when the renderer asks for cap or corner vertices (bevel
// joins and flat ends otherwise), colours from the gradient along the line (times the material
// colour) and texture coordinates by the texture mode. A one-point line has no mesh; a line whose
// points all lie at one place is a dot of the width (round with cap vertices, square without).
// No SDL here: the mesh is plain data the renderer projects and draws.
#pragma once

#include "platform/Rendering.h"

#include <vector>

namespace Engine {

struct LineMeshVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

struct LineMesh {
    std::vector<LineMeshVertex> vertices;
    std::vector<int> indices; // triangles

    bool Empty() const { return indices.empty(); }
    // Builds the mesh of a line renderer (positions taken to world space when not in world space).
    static LineMesh Build(const LineRenderer& line);
    // The same from explicit world points.
    static LineMesh Build(const LineRenderer& line, const std::vector<Vector3>& worldPoints);
    // The axis-aligned bounds of the mesh (min, max).
    void Bounds(Vector2& min, Vector2& max) const;
};

} // namespace Engine
