/*
 * On start, puts the object's canvas into world-space rendering while its rect transform keeps the
 * layout from the scene. The order carries the result: copy the layout values, change the render
 * mode, then write the copies back. If the object has no Canvas or its transform is no
 * RectTransform, it logs a warning and changes nothing.
 */
#include "core/VimbaQorviWorldSpaceRender.h"

#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace SVimba::Zorrin::Logic {

using namespace Engine;

void VimbaQorviWorldSpaceRender::OnStart() {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    Canvas* canvas = GetComponent<Canvas>();
    if (!rect || !canvas) {
        Debug::LogWarning("VimbaQorviWorldSpaceRender on \"" + gameObject()->name +
                          "\": the object needs a Canvas and a RectTransform; left as it is");
        return;
    }
    // Changing the render mode lets the layout take over the rect; keep what the scene set.
    Vector3 anchoredPosition = rect->anchoredPosition3D();
    Vector2 sizeDelta = rect->sizeDelta;
    Vector2 anchorMax = rect->anchorMax;
    Vector2 anchorMin = rect->anchorMin;
    Vector2 pivot = rect->pivot;
    Vector3 localScale = rect->localScale();

    canvas->renderMode = RenderMode::WorldSpace;

    // Each value copied above is written back, so the scene's layout wins over whatever the mode
    // change did to the rect. A layout property added to the copies also needs its line here.
    rect->SetAnchoredPosition3D(anchoredPosition);
    rect->sizeDelta = sizeDelta;
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->SetLocalScale(localScale);
}

ENGINE_REFLECT(VimbaQorviWorldSpaceRender, t) {
    (void)t;
}

} // namespace SVimba::Zorrin::Logic
