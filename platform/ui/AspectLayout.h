// A second placement of a rect transform for tall screens. While the root canvas is narrower than
// tallBelowAspect (width / height), the rect takes the tall anchors, pivot, size, position and scale
// here, and a grid layout on the same object the tall constraint; otherwise it keeps the values the
// scene gave it. The layout pass switches before it places grids, and only when the side changes, so
// other code may still move the rect between switches.
#pragma once

#include "platform/UI.h"

#include <cstdint>
#include <vector>

namespace Engine {

class World;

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

    // Whether the tall placement is the one applied.
    bool Tall() const { return applied == Side::Tall; }
    // Puts the placement for a canvas of that aspect on the rect (and grid), when it is not on yet.
    void ApplyFor(float canvasAspect);
    // Every active switch, for the aspect of its root canvas.
    static void ApplyAll(World& world);

private:
    enum class Side { None, Wide, Tall };
    struct Placement {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, scale;
        GridConstraint constraint = GridConstraint::Flexible;
        int constraintCount = 0;
    };
    Side applied = Side::None;
    Placement wide; // the scene's values, read when first switched
};

} // namespace Engine
