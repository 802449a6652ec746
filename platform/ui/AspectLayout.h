// Further placements of a rect transform for canvases of other shapes. While the root canvas is
// narrower than tallBelowAspect (width / height), the rect takes the tall anchors, pivot, size,
// position and scale here, and a grid layout on the same object the tall constraint; each entry of
// `placements` does the same below its own belowAspect, and of all the placements whose bound lies
// above the canvas's aspect the lowest bound wins. On a canvas wider than every bound the rect keeps
// the values the scene gave it. The layout pass switches before it places grids, and only when the
// placement changes, so other code may still move the rect between switches.
#pragma once

#include "platform/UI.h"

#include <cstdint>
#include <vector>

namespace Engine {

class World;

// One placement: applied while the canvas is narrower than belowAspect (and no lower bound holds it).
struct AspectPlacement {
    float belowAspect = 1;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition;
    Vector2 scale{1, 1}; // x and y of the local scale
    // A count below 1 leaves the grid as it is.
    GridConstraint gridConstraint = GridConstraint::Flexible;
    int gridConstraintCount = 0;
    static void Reflect(StructFields<AspectPlacement>& f);
};

class AspectLayout : public Component {
    ENGINE_COMPONENT(AspectLayout)
public:
    float tallBelowAspect = 1;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition;
    Vector2 scale{1, 1}; // x and y of the local scale
    // A count below 1 leaves the grid as it is.
    GridConstraint gridConstraint = GridConstraint::Flexible;
    int gridConstraintCount = 0;
    std::vector<AspectPlacement> placements;

    // Whether the tall placement is the one applied.
    bool Tall() const { return applied == kTall; }
    // The placement applied: -1 the scene's own, -2 the tall one, else an index into placements.
    int Applied() const { return applied; }
    // Puts the placement for a canvas of that aspect on the rect (and grid), when it is not on yet.
    void ApplyFor(float canvasAspect);
    // Every active switch, for the aspect of its root canvas.
    static void ApplyAll(World& world);

private:
    static constexpr int kNone = -3, kTall = -2, kWide = -1;
    int applied = kNone;
    AspectPlacement wide; // the scene's values, read when first switched
};

} // namespace Engine
