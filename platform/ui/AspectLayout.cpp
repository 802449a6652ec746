/*
 * Picks a placement for each switch from the width to height ratio of its root canvas. ApplyAll
 * keeps a list of switches with their canvas rects, measures each canvas and hands the ratio to
 * ApplyFor, which writes to the rect and grid only when the choice differs from the applied one.
 * The scene's own values are saved at the first switch, so they can be put back later.
 */
#include "platform/ui/AspectLayout.h"

#include "platform/Reflect.h"
#include "platform/World.h"
#include "platform/ui/CanvasLayout.h"

namespace Engine {

namespace {

// The switches and their root canvases, found again only when the world's structure changed.
struct SwitchCache {
    // The world's structure stamp the entries were built at; a different one rebuilds the list.
    std::uint64_t stamp = 0;
    struct Entry {
        Ref<AspectLayout> layout;
        Ref<RectTransform> canvasRect;
    };
    std::vector<Entry> entries;
};

SwitchCache& Cache() {
    static SwitchCache cache;
    return cache;
}

} // namespace

void AspectLayout::ApplyFor(float canvasAspect) {
    int want = kWide;
    float bound = 0;
    auto consider = [&](int which, float below) {
        // The lowest bound above the aspect wins. With a tall bound of 1 and a placement at 0.6,
        // aspect 0.8 takes the tall one and 0.5 the placement. An aspect equal to a bound is not
        // below it, and of equal bounds the first considered stays, the tall one before the list.
        if (canvasAspect < below && (want == kWide || below < bound)) {
            want = which;
            bound = below;
        }
    };
    consider(kTall, tallBelowAspect);
    for (std::size_t i = 0; i < placements.size(); ++i)
        consider(static_cast<int>(i), placements[i].belowAspect);
    // Compares the choice, not its values, so editing the placement in force shows only after a
    // switch away and back.
    if (want == applied) return;
    auto* rt = AsRectTransform(transform());
    // Leaves before applied is set, so a later call tries again.
    if (!rt) return;
    GridLayout* grid = GetComponent<GridLayout>();
    Vector3 s = rt->localScale();
    // Only the first switch may read these: afterwards the rect can hold another placement, which
    // would then be taken for the scene's.
    if (applied == kNone)
        wide = {0,
                rt->anchorMin,
                rt->anchorMax,
                rt->pivot,
                rt->sizeDelta,
                rt->anchoredPosition,
                {s.x, s.y},
                grid ? grid->constraint : GridConstraint::Flexible,
                grid ? grid->constraintCount : 0};
    applied = want;
    // Filled by position, like wide above, so both must follow the order in which AspectPlacement
    // declares its fields.
    AspectPlacement tall{tallBelowAspect, anchorMin,      anchorMax,
                         pivot,           sizeDelta,      anchoredPosition,
                         scale,           gridConstraint, gridConstraintCount};
    const AspectPlacement& p = want == kWide   ? wide
                               : want == kTall ? tall
                                               : placements[static_cast<std::size_t>(want)];
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->sizeDelta = p.sizeDelta;
    rt->anchoredPosition = p.anchoredPosition;
    // Placements hold only x and y, so the current z is kept.
    rt->SetLocalScale({p.scale.x, p.scale.y, s.z});
    if (grid && p.gridConstraintCount > 0) {
        grid->constraint = p.gridConstraint;
        grid->constraintCount = p.gridConstraintCount;
    }
}

void AspectLayout::ApplyAll(World& world) {
    SwitchCache& cache = Cache();
    if (cache.stamp != world.StructureStamp()) {
        cache.stamp = world.StructureStamp();
        cache.entries.clear();
        for (AspectLayout* a : world.FindObjectsOfType<AspectLayout>())
            if (Canvas* root = CanvasLayout::RootCanvas(a->gameObject()))
                if (auto* crt = AsRectTransform(root->transform())) cache.entries.push_back({a, crt});
    }
    // A switch acts only when its side changes, so the steady frame does no casts. The switches
    // mostly share one canvas, whose rect is found once for a run of them: a switch lies on or under
    // its canvas, so only one on the canvas itself can change that rect.
    const RectTransform* lastCanvas = nullptr;
    Rect r;
    for (auto& e : cache.entries) {
        AspectLayout* a = e.layout.Get();
        RectTransform* crt = e.canvasRect.Get();
        // Tested on each pass, so a switch that is disabled keeps the placement it last had.
        if (!a || !crt || !a->enabled || !a->gameObject()->activeInHierarchy()) continue;
        if (crt != lastCanvas) r = crt->rect();
        lastCanvas = crt;
        // A canvas without height has no ratio and is passed over. One of 1080 by 1920 gives
        // 0.5625.
        if (r.height > 0) a->ApplyFor(r.width / r.height);
        // Forces the next entry to measure the canvas again.
        if (a->transform() == crt) lastCanvas = nullptr;
    }
}

void AspectPlacement::Reflect(StructFields<AspectPlacement>& f) {
    f.Field("belowAspect", &AspectPlacement::belowAspect);
    f.Field("anchorMin", &AspectPlacement::anchorMin);
    f.Field("anchorMax", &AspectPlacement::anchorMax);
    f.Field("pivot", &AspectPlacement::pivot);
    f.Field("sizeDelta", &AspectPlacement::sizeDelta);
    f.Field("anchoredPosition", &AspectPlacement::anchoredPosition);
    f.Field("scale", &AspectPlacement::scale);
    f.Field("gridConstraint", &AspectPlacement::gridConstraint);
    f.Field("gridConstraintCount", &AspectPlacement::gridConstraintCount);
}

// applied and wide are left out, being state that ApplyFor works out while running.
ENGINE_REFLECT(AspectLayout, t) {
    t.Field("tallBelowAspect", &AspectLayout::tallBelowAspect);
    t.Field("anchorMin", &AspectLayout::anchorMin);
    t.Field("anchorMax", &AspectLayout::anchorMax);
    t.Field("pivot", &AspectLayout::pivot);
    t.Field("sizeDelta", &AspectLayout::sizeDelta);
    t.Field("anchoredPosition", &AspectLayout::anchoredPosition);
    t.Field("scale", &AspectLayout::scale);
    t.Field("gridConstraint", &AspectLayout::gridConstraint);
    t.Field("gridConstraintCount", &AspectLayout::gridConstraintCount);
    t.Field("placements", &AspectLayout::placements);
}

} // namespace Engine
