#include "platform/ui/CanvasLayout.h"

#include "platform/Application.h"
#include "platform/World.h"
#include "platform/ui/AspectLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

// Places a root canvas so that one canvas unit is scaleFactor screen pixels.
void PlaceRootCanvas(Canvas& canvas) {
    RectTransform* rt = AsRectTransform(canvas.transform());
    if (!rt) return;
    float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
    Camera* cam = CanvasLayout::CanvasCamera(&canvas);
    if (canvas.renderMode == RenderMode::WorldSpace) return; // placed by the scene
    if (auto* scaler = canvas.gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled)
        canvas.scaleFactor = CanvasLayout::ScaleFactor(*scaler, sw, sh);
    float scale = canvas.scaleFactor > 0 ? canvas.scaleFactor : 1;
    if (cam) {
        sw = static_cast<float>(cam->pixelWidth());
        sh = static_cast<float>(cam->pixelHeight());
    }
    rt->sizeDelta = {sw / scale, sh / scale};
    Vector3 parentScale{1, 1, 1};
    if (Transform* p = rt->parent()) parentScale = p->lossyScale();
    auto divide = [](Vector3 a, Vector3 b) {
        return Vector3{b.x != 0 ? a.x / b.x : a.x, b.y != 0 ? a.y / b.y : a.y, b.z != 0 ? a.z / b.z : a.z};
    };
    Vector2 pivotOffset{(rt->pivot->x - 0.5f) * sw, (rt->pivot->y - 0.5f) * sh};
    if (!cam) {
        rt->SetLocalScale(divide({scale, scale, 1}, parentScale));
        rt->SetRotation(Quaternion::identity());
        rt->SetPosition({sw / 2 + pivotOffset.x, sh / 2 + pivotOffset.y, 0});
        return;
    }
    // A camera canvas stands planeDistance in front of its camera and fills its view.
    float d = canvas.planeDistance;
    float worldH = cam->orthographic ? 2 * cam->orthographicSize
                                     : 2 * d * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    float unitsPerPixel = sh > 0 ? worldH / sh : 1;
    float s = scale * unitsPerPixel;
    rt->SetLocalScale(divide({s, s, s}, parentScale));
    Transform* ct = cam->transform();
    rt->SetRotation(ct->rotation());
    Vector3 center = ct->position() + ct->rotation() * Vector3{pivotOffset.x * unitsPerPixel,
                                                               pivotOffset.y * unitsPerPixel, d};
    rt->SetPosition(center);
}

template <class T> bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What a grid was last laid out from and what it left. Laying it out again from the same inputs
// writes what it wrote then, so while its inputs and what it wrote still hold it is passed over.
struct GridRecord {
    struct Params {
        Vector2 cellSize, spacing;
        Vector4 padding;
        GridConstraint constraint;
        int constraintCount;
        bool centerChildren, fitContent;
    };
    struct Placed {
        Vector2 pivot, anchorMin, anchorMax, sizeDelta, anchoredPosition;
    };
    Params params;
    Rect rect;    // the grid's rect when it was laid out
    Vector2 size; // the grid's size it left
    struct Child {
        const Transform* transform;
        const RectTransform* rect; // null when it has none
        bool active;
    };
    std::vector<Child> children; // every child
    std::vector<Placed> placed;  // what the laid-out children were left with

    static Params ParamsOf(const GridLayout& g) {
        Params p;
        std::memset(static_cast<void*>(&p), 0, sizeof p); // compared bytewise
        p.cellSize = g.cellSize, p.spacing = g.spacing, p.padding = g.padding;
        p.constraint = g.constraint, p.constraintCount = g.constraintCount;
        p.centerChildren = g.centerChildren, p.fitContent = g.fitContent;
        return p;
    }
    static Placed PlacedOf(const RectTransform& c) {
        return {c.pivot, c.anchorMin, c.anchorMax, c.sizeDelta, c.anchoredPosition};
    }
    bool Holds(const GridLayout& g, const RectTransform& rt, Rect now) const {
        Params p = ParamsOf(g);
        if (!SameBytes(p, params) || !SameBytes(now, rect) || !SameBytes(rt.sizeDelta.Value(), size))
            return false;
        if (children.size() != static_cast<std::size_t>(rt.childCount())) return false;
        std::size_t laid = 0;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Child& c = children[i];
            if (c.transform != rt.GetChild(static_cast<int>(i)) ||
                c.active != c.transform->gameObject()->activeSelf())
                return false;
            // The same object as when laid out, so its rect transform is the one found then.
            if (c.rect && c.active && !SameBytes(PlacedOf(*c.rect), placed[laid++])) return false;
        }
        return true;
    }
    void Take(const GridLayout& g, const RectTransform& rt, Rect before) {
        params = ParamsOf(g);
        rect = before;
        size = rt.sizeDelta;
        children.clear();
        placed.clear();
        for (int i = 0; i < rt.childCount(); ++i) {
            const Transform* c = rt.GetChild(i);
            const RectTransform* crt = AsRectTransform(c);
            bool active = c->gameObject()->activeSelf();
            children.push_back({c, crt, active});
            if (crt && active) placed.push_back(PlacedOf(*crt));
        }
    }
};

// The records, kept while the world's structure holds (a grid or child added, moved or activated
// starts them again; a child destroyed leaves its parent's list and fails its record).
struct GridRecords {
    std::uint64_t stamp = 0;
    const World* world = nullptr;
    std::unordered_map<const GridLayout*, GridRecord> byGrid;
};

void LayOutGrid(World& world, GridLayout& g) {
    static GridRecords records;
    if (records.stamp != world.StructureStamp() || records.world != &world) {
        records.byGrid.clear();
        records.stamp = world.StructureStamp();
        records.world = &world;
    }
    auto* rt = AsRectTransform(g.transform());
    if (!rt) return;
    Rect before = rt->rect();
    auto it = records.byGrid.find(&g);
    if (it != records.byGrid.end() && it->second.Holds(g, *rt, before)) return;
    g.Apply();
    records.byGrid[&g].Take(g, *rt, before);
}

void LayOutSlider(Slider& s) {
    if (!s.enabled || !s.fillRect) return;
    // The fill grows from the left edge to the value.
    // Written whole, so that the same values again are no change.
    s.fillRect->anchorMin = Vector2{0, s.fillRect->anchorMin->y};
    s.fillRect->anchorMax = Vector2{Mathf::Clamp01(s.normalizedValue()), s.fillRect->anchorMax->y};
}

} // namespace

float CanvasLayout::ScaleFactor(const CanvasScaler& sc, float sw, float sh) {
    if (sc.referenceResolution.x <= 0 || sc.referenceResolution.y <= 0 || sw <= 0 || sh <= 0) return 1;
    float logW = std::log2(sw / sc.referenceResolution.x);
    float logH = std::log2(sh / sc.referenceResolution.y);
    float m = Mathf::Clamp01(sc.matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

Canvas* CanvasLayout::RootCanvas(const SceneObject* obj) {
    Canvas* found = nullptr;
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

Camera* CanvasLayout::CanvasCamera(const Canvas* root) {
    if (!root || root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (root->worldCamera) return root->worldCamera.Get();
    return root->renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

Vector2 CanvasLayout::WorldToScreen(const Canvas* root, Vector3 w) {
    if (Camera* cam = CanvasCamera(root)) {
        Vector3 s = cam->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    return {w.x, w.y};
}

Vector2 CanvasLayout::ScreenToLocal(const Canvas* root, const RectTransform* rt, Vector2 screen) {
    Vector3 world{screen.x, screen.y, rt->position().z};
    if (Camera* cam = CanvasCamera(root)) {
        // Depth of the rectangle's plane along the camera's view.
        Transform* ct = cam->transform();
        float depth = (ct->rotation().Inverse() * (rt->position() - ct->position())).z;
        world = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
    }
    Vector3 local = rt->InverseTransformPoint(world);
    return {local.x, local.y};
}

void CanvasLayout::ScreenCorners(const Canvas* root, const RectTransform* rt, Vector2 out[4]) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    for (int i = 0; i < 4; ++i) out[i] = WorldToScreen(root, c[i]);
}

bool CanvasLayout::ContainsScreenPoint(const Canvas* root, const RectTransform* rt, Vector2 p) {
    Vector2 q[4];
    ScreenCorners(root, rt, q);
    // Inside a convex quad: the same side of every edge (either winding).
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vector2 a = q[i], b = q[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::fabs(cross) < 1e-6f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    // A degenerate quad (scaled to nothing) contains no point.
    float area = std::fabs((q[2].x - q[0].x) * (q[3].y - q[1].y) - (q[3].x - q[1].x) * (q[2].y - q[0].y));
    return sign != 0 && area > 1e-6f;
}

void CanvasLayout::UpdateAll(World& world) {
    for (Canvas* c : world.Active<Canvas>()) {
        if (!c->enabled) continue;
        bool nested = false;
        for (Transform* t = c->transform()->parent(); t && !nested; t = t->parent())
            nested = t->gameObject()->GetComponent<Canvas>() != nullptr;
        if (!nested) PlaceRootCanvas(*c);
    }
    // Placements for the canvas's shape first: grids lay out in the rects they end up with.
    AspectLayout::ApplyAll(world);
    // Grids and sliders, parents before children; on one object its grids first.
    auto grids = world.Active<GridLayout>();
    auto sliders = world.Active<Slider>();
    auto g = grids.begin(), gEnd = grids.end();
    auto s = sliders.begin(), sEnd = sliders.end();
    while (g != gEnd || s != sEnd) {
        if (g != gEnd &&
            (!(s != sEnd) || world.SceneIndex((*g)->gameObject()) <= world.SceneIndex((*s)->gameObject()))) {
            if ((*g)->enabled) LayOutGrid(world, **g);
            ++g;
        } else {
            LayOutSlider(**s);
            ++s;
        }
    }
}

} // namespace Engine
