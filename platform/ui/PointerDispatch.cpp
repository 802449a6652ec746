/*
 * Turns the pointer state of a frame into UI events. Step casts the pointer against the graphics,
 * builds the chain of objects from the topmost hit up to its last parent, picks receivers from
 * that chain and hands them events through Deliver, which calls scroll views, buttons and triggers
 * in that order. Raycast keeps the last cast in targets, roots and hits and repeats only the tests
 * that reported changes call for; RaycastAll casts afresh and keeps nothing. Handlers can change
 * the scene, so pressed, dragged and hovered objects are held as Ref and tested again before use.
 */
#include "platform/ui/PointerDispatch.h"

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/ScrollViewMotion.h"

#include <algorithm>
#include <tuple>

namespace Engine {

namespace {

using Type = EventTriggerType;

// Decides who takes an event, before anything is delivered. A button counts even when it is not
// interactable, so it still takes the press and a parent behind it does not get it; Deliver is
// where the click is then held back.
bool Handles(const SceneObject* o, Type type) {
    if (!o || !o->activeInHierarchy()) return false;
    if (type == Type::PointerDown || type == Type::PointerUp || type == Type::PointerClick)
        for (Button* b : o->GetComponents<Button>())
            if (b->enabled) return true;
    if (type == Type::BeginDrag || type == Type::Drag || type == Type::EndDrag || type == Type::Scroll)
        for (ScrollView* s : o->GetComponents<ScrollView>())
            if (s->enabled) return true;
    for (EventTrigger* t : o->GetComponents<EventTrigger>())
        if (t->enabled)
            for (auto& e : t->triggers)
                if (e.eventID == type) return true;
    return false;
}

// The drag events share one handler: whoever takes any of them takes the drag.
bool HandlesDrag(const SceneObject* o) {
    // An object whose trigger lists only EndDrag still becomes the drag object, so begin, moves
    // and end go to one receiver.
    return Handles(o, Type::BeginDrag) || Handles(o, Type::Drag) || Handles(o, Type::EndDrag);
}

// The position reaches only a scroll view's BeginDrag and Drag, and the wheel only its Scroll;
// buttons and triggers learn just the event type.
void Deliver(SceneObject* o, Type type, Vector2 pos, float wheel = 0) {
    if (!o) return;
    // A handler may destroy the object that is being served. This reference is tested before each
    // further GetComponents call, so that a later group is not looked up on an object that is
    // gone.
    Ref<SceneObject> keep(o);
    for (Ref<ScrollView> s : o->GetComponents<ScrollView>()) {
        if (!s || !s->enabled) continue;
        if (type == Type::BeginDrag)
            ScrollViewMotion::BeginDrag(*s, pos);
        else if (type == Type::Drag)
            ScrollViewMotion::Drag(*s, pos);
        else if (type == Type::EndDrag)
            ScrollViewMotion::EndDrag(*s);
        else if (type == Type::Scroll)
            ScrollViewMotion::Scroll(*s, wheel);
    }
    if (!keep) return;
    for (Ref<Button> b : o->GetComponents<Button>()) {
        if (!b || !b->enabled) continue;
        // A button that is not interactable never shows as pressed. The release below clears the
        // flag without asking, so a button that loses interactable in mid-press does not stay
        // pressed.
        if (type == Type::PointerDown)
            b->pressed = b->interactable;
        else if (type == Type::PointerUp)
            b->pressed = false;
        else if (type == Type::PointerClick && b->interactable && b->isActiveAndEnabled())
            b->onClick.Invoke();
    }
    if (!keep) return;
    for (Ref<EventTrigger> t : o->GetComponents<EventTrigger>())
        if (t && t->enabled) t->Raise(type);
}

// The chain starts at the hit, so the nearest handler wins over its parents. An empty chain gives
// null.
SceneObject* FindHandler(const std::vector<Ref<SceneObject>>& chain, Type type) {
    for (auto& r : chain)
        if (r && Handles(r.Get(), type)) return r.Get();
    return nullptr;
}

SceneObject* FindDragHandler(const std::vector<Ref<SceneObject>>& chain) {
    for (auto& r : chain)
        if (r && HandlesDrag(r.Get())) return r.Get();
    return nullptr;
}

// Keeps objects that handle nothing too, because enter and exit go to the whole chain. A null hit
// gives an empty chain.
std::vector<Ref<SceneObject>> ChainOf(SceneObject* hit) {
    std::vector<Ref<SceneObject>> chain;
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(t->gameObject());
    return chain;
}

bool Contains(const std::vector<Ref<SceneObject>>& chain, const SceneObject* o) {
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<SceneObject>& r) { return r.Get() == o; });
}

// The root canvas a graphic is drawn under: its parent's, found once for a run of siblings (the
// last parent and its root are kept by the caller), else its own object's canvas.
Canvas* GraphicRoot(SceneObject* o, RectTransform* rt, const Transform*& lastParent, Canvas*& parentRoot) {
    // A parent on no canvas leaves parentRoot null, and the graphic's own canvas is then used.
    // That null is reused for the next sibling as well.
    Transform* parent = rt->parent();
    if (!parent)
        parentRoot = nullptr;
    else if (parent != lastParent)
        parentRoot = CanvasLayout::RootCanvas(parent->gameObject());
    lastParent = parent;
    return parentRoot ? parentRoot : o->GetComponent<Canvas>();
}

} // namespace

std::vector<Graphic*> PointerDispatch::RaycastAll(World& world, Vector2 screen) {
    struct Hit {
        Graphic* g;
        std::tuple<int, int, int> key;
    };
    std::vector<Hit> hits;
    // The graphics come in scene order, so neighbours mostly share a parent: the root canvas above
    // the last one's parent is kept (the topmost canvas over an object is its parent's, if any).
    const Transform* lastParent = nullptr;
    Canvas* parentRoot = nullptr;
    for (Graphic* g : world.Active<Graphic>()) {
        if (!g->enabled || !g->raycastTarget) continue;
        SceneObject* o = g->gameObject();
        RectTransform* rt = AsRectTransform(o->transform());
        if (!rt) continue;
        Canvas* root = GraphicRoot(o, rt, lastParent, parentRoot);
        if (!root || !root->enabled) continue;
        if (!CanvasLayout::ContainsScreenPoint(root, rt, screen)) continue;
        // The key compares from left to right: an overlay graphic {1, 0, 5} lies above a camera
        // canvas graphic {0, 10, 90}, whatever their sorting orders.
        int overlay = CanvasLayout::CanvasCamera(root) ? 0 : 1;
        hits.push_back({g, {overlay, root->sortingOrder, static_cast<int>(world.SceneIndex(o))}});
    }
    // Descending order puts the topmost hit first. Graphics on one object have equal keys, and the
    // stable sort leaves them in list order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.key > b.key; });
    std::vector<Graphic*> out;
    for (auto& h : hits) out.push_back(h.g);
    return out;
}

// Gathers what Raycast compares to decide whether a kept cast still holds for a canvas. A new
// property that affects hit tests or order at canvas or camera level belongs in here, or a change
// to it goes unnoticed.
PointerDispatch::RootView PointerDispatch::ViewOf(const Canvas* root) {
    RootView v;
    v.canvas = root;
    if (!root) return v;
    v.enabled = root->enabled;
    v.mode = root->renderMode;
    v.sortingOrder = root->sortingOrder;
    const Camera* cam = CanvasLayout::CanvasCamera(root);
    v.camera = cam;
    if (cam) {
        v.cameraStamp = cam->transform()->WorldStamp();
        v.orthographic = cam->orthographic;
        v.orthographicSize = cam->orthographicSize;
        v.fieldOfView = cam->fieldOfView;
        v.rect = cam->rect;
        v.target = cam->targetTexture.get();
        // The size is compared besides the pointer, since the same texture object can report other
        // dimensions.
        if (cam->targetTexture)
            v.targetWidth = cam->targetTexture->width, v.targetHeight = cam->targetTexture->height;
    }
    return v;
}

// The returned list is the member hits, which the next call overwrites; copy it to keep it longer.
const std::vector<Graphic*>& PointerDispatch::Raycast(World& world, Vector2 screen) {
    // Taken every cast, so that what is listed follows the last one.
    Transform::Told told = Transform::TakeTold(this);
    // With any of these different, every graphic is tested again. The canvas views are compared
    // only after these cheaper checks have passed, so the plain pointers in roots are not followed
    // once the structure has changed.
    bool same = castKept && !told.all && screen == castAt && world.StructureStamp() == castStructure &&
                Screen::width == castWidth && Screen::height == castHeight;
    if (same)
        for (const RootView& r : roots)
            if (!(ViewOf(r.canvas) == r)) same = false;
    // Has to be set before the tests below, because Test reads the point from castAt.
    castAt = screen;
    castStructure = world.StructureStamp();
    castWidth = Screen::width;
    castHeight = Screen::height;
    // The first transform that cannot be matched to the kept targets ends the loop and leads to a
    // full cast.
    for (std::size_t i = 0; same && i < told.items.size(); ++i)
        if (told.items[i]) same = TestAgainUnder(told.items[i]);
    if (!same) CastAll(world);
    castKept = true;
    // Runs after a kept cast too, since the tests above may have changed which targets are inside.
    SortHits(world);
    return hits;
}

// Writes only the inside flag. The flags of the graphic and canvas are read afresh, so a graphic
// that was disabled during the full cast can become a hit without another one.
void PointerDispatch::Test(Target& t) {
    const Graphic* g = t.graphic;
    Canvas* root = t.root.Get();
    const RectTransform* rt = t.rect;
    t.inside = g->enabled && g->raycastTarget && rt && root && root->enabled &&
               CanvasLayout::ContainsScreenPoint(root, rt, castAt);
}

// The whole subtree is walked because a moved parent carries its children along. A false result
// means the kept list no longer fits, and Raycast then rebuilds it.
bool PointerDispatch::TestAgainUnder(const Transform* top) {
    // Depth first, without recursion: a scroll view's content may be deep.
    std::vector<const Transform*>& open = openScratch;
    open.assign(1, top);
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (const auto& c : t->gameObject()->Components()) {
            const Graphic* g = ComponentCast<Graphic>(c.get());
            if (!g) continue;
            auto it = targetOf.find(g);
            // Not in the last cast: inactive then and now (the structure held), so not cast.
            if (it == targetOf.end()) continue;
            Target& target = targets[it->second];
            // A new graphic can sit at the address of a destroyed one, so a pointer match is not
            // enough; the instance ID and the transform must agree too.
            if (target.id != g->GetInstanceID() || target.transform != t) return false;
            Test(target);
        }
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    return true;
}

// Rebuilds all kept cast state in one go. Indices in targetOf are valid only for the targets
// filled here, so the two are cleared and filled together.
void PointerDispatch::CastAll(World& world) {
    targets.clear();
    targetOf.clear();
    roots.clear();
    const Transform* lastParent = nullptr;
    Canvas* parentRoot = nullptr;
    for (Graphic* g : world.Active<Graphic>()) {
        SceneObject* o = g->gameObject();
        // Taken before the element is added, so the size is the index the new target gets.
        targetOf[g] = static_cast<std::uint32_t>(targets.size());
        Target& t = targets.emplace_back();
        t.graphic = g;
        t.id = g->GetInstanceID();
        t.transform = o->transform();
        RectTransform* rt = AsRectTransform(o->transform());
        t.rect = rt;
        // The target stays in the list with inside false, so a later partial test still finds it.
        if (!rt) continue;
        // As RaycastAll finds it, for every graphic: its flags may change under a kept cast.
        Canvas* root = GraphicRoot(o, rt, lastParent, parentRoot);
        t.root = root;
        if (root &&
            std::none_of(roots.begin(), roots.end(), [&](const RootView& r) { return r.canvas == root; }))
            roots.push_back(ViewOf(root));
        Test(t);
    }
}

// Uses the same key as RaycastAll, so that both give the same order.
void PointerDispatch::SortHits(World& world) {
    struct Hit {
        Graphic* g;
        std::tuple<int, int, int> key;
    };
    std::vector<Hit> found;
    for (const Target& t : targets) {
        if (!t.inside) continue;
        Canvas* root = t.root.Get();
        int overlay = CanvasLayout::CanvasCamera(root) ? 0 : 1;
        auto* g = const_cast<Graphic*>(t.graphic);
        found.push_back(
            {g, {overlay, root->sortingOrder, static_cast<int>(world.SceneIndex(g->gameObject()))}});
    }
    std::stable_sort(found.begin(), found.end(), [](const Hit& a, const Hit& b) { return a.key > b.key; });
    hits.clear();
    for (auto& h : found) hits.push_back(h.g);
}

// Drops everything silently: no exit, release or drag end is delivered. The next Raycast is a full
// one. seenPosition stays, so a pointer resting where it was hovers nothing until it moves,
// presses or touches.
void PointerDispatch::Reset() {
    castKept = false;
    targets.clear();
    roots.clear();
    hovered.clear();
    present = false;
    pressObject = {};
    dragObject = {};
    pointerDown = dragging = false;
}

// The chain is computed once, before the events of the press, so all later phases of the frame use
// the same hit even if a handler changes the scene.
void PointerDispatch::Step(World& world) {
    Vector3 mp = Input::mousePosition();
    Vector2 pos{mp.x, mp.y};
    if (Input::capturedBy() && pointerDown) {
        // Something over the UI took the pointer mid-press: release without a click.
        pointerDown = false;
        if (pressObject) Deliver(pressObject.Get(), Type::PointerUp, pos);
        if (dragging && dragObject) Deliver(dragObject.Get(), Type::EndDrag, pos);
        pressObject = {};
        dragObject = {};
        dragging = false;
    }
    bool touching = Input::touchCount() > 0;
    bool touchEnded = touching && (Input::GetTouch(0).phase == TouchPhase::Ended ||
                                   Input::GetTouch(0).phase == TouchPhase::Canceled);
    // A pointer that never reported (or a lifted finger) is nowhere: it hovers nothing.
    if (touching || Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) ||
        !(pos == seenPosition))
        present = true;
    seenPosition = pos;
    std::vector<Ref<SceneObject>> chain;
    // An absent pointer leaves the chain empty, which makes the hover phase send exits to
    // everything still hovered.
    if (present) {
        const auto& found = Raycast(world, pos);
        chain = ChainOf(found.empty() ? nullptr : found.front()->gameObject());
    }

    // Press.
    if (Input::GetMouseButtonDown(0) && !pointerDown) {
        pointerDown = true;
        dragging = false;
        pressPosition = lastPosition = pos;
        SceneObject* down = FindHandler(chain, Type::PointerDown);
        // An object that handles only clicks must be remembered as pressed as well, or the release
        // could not match it.
        if (!down) down = FindHandler(chain, Type::PointerClick);
        pressObject = Ref<SceneObject>(down);
        // Chosen at the press and kept, so the drag stays with its object wherever the pointer
        // goes. With a button inside a scroll view, the button is pressed and the view is the drag
        // object.
        dragObject = Ref<SceneObject>(FindDragHandler(chain));
        if (dragObject)
            for (ScrollView* s : dragObject->GetComponents<ScrollView>())
                if (s->enabled) ScrollViewMotion::InitializePotentialDrag(*s);
        if (pressObject) Deliver(pressObject.Get(), Type::PointerDown, pos);
    }

    // Enter and exit along the hovered chain: leaving objects deepest first, entering ones from the top.
    for (auto& old : hovered)
        if (old && !Contains(chain, old.Get())) Deliver(old.Get(), Type::PointerExit, pos);
    // Only the difference is told: moving from child B to its sibling C sends exit to B and enter
    // to C, and nothing to their shared parent. hovered is replaced after both loops because they
    // compare against the old chain.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it && !Contains(hovered, it->Get())) Deliver(it->Get(), Type::PointerEnter, pos);
    hovered = chain;

    // Drag.
    bool held = Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
    // The release frame counts as held, so a quick swipe whose movement arrives together with the
    // release still drags.
    if (pointerDown && held && dragObject) {
        if (!dragging && Vector2::Distance(pos, pressPosition) >= dragThreshold) {
            dragging = true;
            // Begins at the press point, not the current one, so the distance to the threshold is
            // not lost: pressed at x 100 and now at 112, the Drag below covers all 12 pixels.
            Deliver(dragObject.Get(), Type::BeginDrag, pressPosition);
            if (pressObject && pressObject.Get() != dragObject.Get()) {
                // The drag took the pointer: the pressed element is released without a click.
                Deliver(pressObject.Get(), Type::PointerUp, pos);
                // With this empty, the release phase sends neither a second PointerUp nor a click.
                pressObject = {};
            }
        }
        if (dragging && dragObject && !(pos == lastPosition)) Deliver(dragObject.Get(), Type::Drag, pos);
    }
    lastPosition = pos;

    // Release.
    if (pointerDown && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))) {
        pointerDown = false;
        if (pressObject) {
            SceneObject* pressed = pressObject.Get();
            Deliver(pressed, Type::PointerUp, pos);
            SceneObject* clickHere = FindHandler(chain, Type::PointerClick);
            if (!clickHere) clickHere = FindHandler(chain, Type::PointerDown);
            // pressObject is tested again because the PointerUp handler may have destroyed it.
            // Releasing beside the pressed button gives another handler or null here, so it gets
            // its PointerUp but no click.
            if (pressObject && clickHere == pressed) Deliver(pressed, Type::PointerClick, pos);
        }
        if (dragging && dragObject) Deliver(dragObject.Get(), Type::EndDrag, pos);
        pressObject = {};
        dragObject = {};
        dragging = false;
    }

    // Wheel.
    if (float wheel = Input::GetAxis("Mouse ScrollWheel"); wheel != 0)
        if (SceneObject* s = FindHandler(chain, Type::Scroll)) Deliver(s, Type::Scroll, pos, wheel);

    // A lifted finger is nowhere from the next frame on, so it leaves everything it was over in
    // that frame's dispatch: this frame's updates still see the lift where it happened (a handler
    // that closes a gate on exit would otherwise hide the release from them).
    if (touchEnded) present = false;
}

} // namespace Engine
