/*
 * Keeps a sprite's colour moving toward a target that other code sets. OnStart takes colour and
 * sorting order from the current shape's recorded contents, looked up by object name, and the
 * frame update then closes any gap between shown and target colour.
 */
#include "core/VimbaQorviShapePart.h"

#include "core/VimbaQorviDrawingContents.h"
#include "core/VimbaQorviShapesManager.h"
#include "platform/Reflect.h"
#include "platform/Time.h"

namespace SVimba::Zorrin::Logic {

// Example: a difference of 0.001 in one channel gives 0.000001, far above the threshold, so the
// colours still count as different.
bool VimbaQorviShapePart::ColorsEqual(Engine::Color a, Engine::Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < colorEqualityThreshold;
}

void VimbaQorviShapePart::OnStart() {
    if (!spriteRenderer) spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    Engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer) return;
    // Read before a recorded order can replace it below, so ApplyInitialSortingOrder can return to
    // the sprite's own order.
    initialSortingOrder = renderer->sortingOrder;

    // The part belongs to the shape on screen, which is the catalogue's current one.
    VimbaQorviShapesManager* catalogue = VimbaQorviShapesManager::instance.Get();
    VimbaQorviDrawingContents* contents =
        catalogue ? VimbaQorviArea::ContentsAt(catalogue->lastSelectedShape) : nullptr;
    if (!contents) {
        targetColor = renderer->color;
        return;
    }
    auto color = contents->shapePartsColors.find(gameObject()->name);
    // A part without a recorded colour keeps the colour it shows, and does not ease to white.
    if (color != contents->shapePartsColors.end()) renderer->color = color->second;
    // Taken after the restore, so the part starts at its target and shows no easing. It also
    // replaces a target set before OnStart.
    targetColor = renderer->color;
    auto order = contents->shapePartsSortingOrder.find(gameObject()->name);
    if (order != contents->shapePartsSortingOrder.end()) renderer->sortingOrder = order->second;
}

void VimbaQorviShapePart::OnUpdate() {
    LerpToColor();
}

void VimbaQorviShapePart::LerpToColor() {
    Engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer) return;
    Engine::Color c = renderer->color;
    if (ColorsEqual(targetColor, c)) return;
    // Example: speed 7 and a frame of 0.02 seconds give 0.14, so a channel going from 0 to 1 shows
    // 0.14, then about 0.26.
    float t = Engine::Mathf::Clamp01(colorLerpSpeed * Engine::Time::smoothDeltaTime);
    renderer->color = c + (targetColor - c) * t;
}

void VimbaQorviShapePart::ApplyInitialSortingOrder() {
    if (auto* renderer = GetComponent<Engine::SpriteRenderer>()) renderer->sortingOrder = initialSortingOrder;
}

void VimbaQorviShapePart::SetColor(Engine::Color color) {
    targetColor = color;
}

// Only the target turns white; the sprite eases there over the next frames.
void VimbaQorviShapePart::ApplyInitialColor() {
    targetColor = Engine::Color::white();
}

ENGINE_REFLECT(VimbaQorviShapePart, t) {
    t.Method("LerpToColor", &VimbaQorviShapePart::LerpToColor);
    t.Method("ApplyInitialSortingOrder", &VimbaQorviShapePart::ApplyInitialSortingOrder);
    t.Method("ApplyInitialColor", &VimbaQorviShapePart::ApplyInitialColor);
}

} // namespace SVimba::Zorrin::Logic
