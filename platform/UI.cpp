/*
 * Gives the UI widgets their small run-time behaviour and registers their fields for reflection. A
 * grid collects its active children, chooses a column count and writes each child's anchors, size
 * and position. An animator keeps its parameters in two parallel vectors indexed by slot; effects
 * are resolved to slot numbers once, and setting a parameter to a new value clears the rest flag
 * so that the animator is stepped again. The reflection blocks list settings, while state that
 * changes as the UI runs, such as drag or fade progress, is left out.
 */
#include "platform/UI.h"

#include "platform/Reflect.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// When the component has no transform there is no tree to tell, so the write that led here simply
// stands.
void TellDrawingChanged(const Component& c) {
    if (Transform* t = c.transform()) t->TellTree();
}

// The camera's target wins over the plain texture, which is the fallback when no camera is set or
// the camera has no target. It is worked out at each call, so a replaced target shows up without
// further notice.
std::shared_ptr<Texture> RawImage::mainTexture() const {
    if (sourceCamera && sourceCamera->targetTexture) return sourceCamera->targetTexture;
    return texture;
}

// Divides rounding up: 7 children in 3 fixed columns give (7 + 3 - 1) / 3 = 3 rows. A flexible
// grid is measured as one row, since no width is known here. Both counts are at least 1, so n = 0
// still measures one cell.
Vector2 GridLayout::PreferredSize(int n) const {
    int cols = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = std::max(1, (n + cols - 1) / cols);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = std::max(1, (n + rows - 1) / rows);
    } else {
        cols = std::max(1, n);
    }
    return {padding.x + padding.y + cols * cellSize.x + (cols - 1) * spacing.x,
            padding.z + padding.w + rows * cellSize.y + (rows - 1) * spacing.y};
}

void GridLayout::Apply() {
    auto* rt = AsRectTransform(transform());
    if (!rt) return;
    std::vector<RectTransform*> items;
    for (int i = 0; i < rt->childCount(); ++i) {
        // Children without a rect transform and inactive ones are passed over before counting, so
        // they leave no empty cell.
        auto* c = AsRectTransform(rt->GetChild(i));
        if (c && c->gameObject()->activeSelf()) items.push_back(c);
    }
    int n = static_cast<int>(items.size());
    if (n == 0) {
        if (fitContent) rt->sizeDelta = {0, 0};
        return;
    }
    Rect r = rt->rect();
    // A flexible width W holds k cells when k * cell + (k - 1) * spacing fits in it, hence the one
    // spacing added before dividing: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3
    // columns. The divisor is held at 1 or more, so zero-sized cells cannot divide by zero.
    int cols;
    if (constraint == GridConstraint::FixedColumnCount)
        cols = std::max(1, constraintCount);
    else if (constraint == GridConstraint::FixedRowCount)
        cols = std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    else
        cols = std::max(1, static_cast<int>(std::floor((r.width - padding.x - padding.y + spacing.x) /
                                                       std::max(1.f, cellSize.x + spacing.x))));
    // With fewer children than columns only the filled columns count, so 2 children in a 5-column
    // grid are centred as a block two cells wide.
    int usedCols = std::min(cols, n);
    int rows = (n + cols - 1) / cols;
    float gridW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float gridH = rows * cellSize.y + (rows - 1) * spacing.y;
    if (fitContent) {
        rt->sizeDelta = {padding.x + padding.y + gridW, padding.z + padding.w + gridH};
        // The rectangle follows from sizeDelta, so it is read again; the old edges would misplace
        // every child below.
        r = rt->rect();
    }
    float left = r.xMin() + padding.x;
    float top = r.yMax() - padding.z;
    if (centerChildren) {
        // Half of the spare room goes to each side: 500 wide, no padding and a grid of 320 moves
        // the left edge in by 90. A grid larger than the rect gives a negative share and sticks
        // out equally on both sides.
        left = r.xMin() + padding.x + (r.width - padding.x - padding.y - gridW) / 2;
        top = r.yMax() - padding.z - (r.height - padding.z - padding.w - gridH) / 2;
    }
    for (int i = 0; i < n; ++i) {
        RectTransform* c = items[static_cast<std::size_t>(i)];
        int col = i % cols, row = i / cols;
        // Anchors that meet in one point make sizeDelta the child's actual size, which the next
        // line relies on.
        c->anchorMin = c->anchorMax = {0, 1};
        c->sizeDelta = cellSize;
        // Anchored to the parent's top-left corner.
        float x = left + col * (cellSize.x + spacing.x) + c->pivot->x * cellSize.x;
        // Y grows upwards, so later rows subtract. The position is that of the pivot: with pivot y
        // = 1 it lies on the cell's top edge, with 0 a full cell height lower.
        float y = top - row * (cellSize.y + spacing.y) - (1 - c->pivot->y) * cellSize.y;
        Vector2 anchorRef{r.xMin(), r.yMax()};
        c->anchoredPosition = Vector2{x, y} - anchorRef;
    }
}

// May return null when no viewport is set and this object has no rect transform.
RectTransform* ScrollView::ViewRect() const {
    if (viewport) return viewport.Get();
    return AsRectTransform(transform());
}

// Walks from the object itself up to its root, so two nested animators at 0.5 give 0.25. Disabled
// animators do not count, and a null object gives 1.
float Animator::AlphaInHierarchy(const SceneObject* obj) {
    float a = 1;
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        for (Animator* an : t->gameObject()->GetComponents<Animator>())
            if (an->enabled) a *= an->alpha;
    return a;
}

// An empty parameter list accepts every name; once one is listed, only listed names pass.
bool Animator::Declared(const std::string& name) const {
    return parameters.empty() || std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

// Finds or adds the name. Slots are not removed here, so an index kept in a resolved effect stays
// valid; both vectors must grow together.
int Animator::Slot(const std::string& name) {
    for (std::size_t i = 0; i < slotNames.size(); ++i)
        if (slotNames[i] == name) return static_cast<int>(i);
    slotNames.push_back(name);
    slotValues.push_back(0);
    return static_cast<int>(slotNames.size() - 1);
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!Declared(name)) return;
    // Slot() runs before the element is looked up, so a vector that grows inside it does not leave
    // this reference dangling.
    char& v = slotValues[static_cast<std::size_t>(Slot(name))];
    // Writing the same value again must not wake a resting animator.
    if ((v != 0) == value) return;
    v = value;
    rest.on = false;
}

// Unlike Slot(), a lookup adds nothing; a name without a slot reads as false.
bool Animator::GetBool(const std::string& name) const {
    for (std::size_t i = 0; i < slotNames.size(); ++i)
        if (slotNames[i] == name) return slotValues[i] != 0;
    return false;
}

// Triggers share storage with bools, so setting one twice before it is taken fires it once.
void Animator::SetTrigger(const std::string& name) {
    SetBool(name, true);
}

bool Animator::TakeTrigger(const std::string& name) {
    for (std::size_t i = 0; i < slotNames.size(); ++i)
        if (slotNames[i] == name) return TakeSlot(static_cast<int>(i));
    return false;
}

// The slot must come from Slot() or Resolved(), as the index is not checked.
bool Animator::TakeSlot(int slot) {
    char& v = slotValues[static_cast<std::size_t>(slot)];
    if (!v) return false;
    v = 0;
    return true;
}

// Only a change in the number of effects causes a rebuild; editing the kind or parameter of an
// existing effect is not noticed. A kind that matches no name stays None.
const std::vector<Animator::ResolvedEffect>& Animator::Resolved() {
    if (resolvedOnce && resolved.size() == effects.size()) return resolved;
    resolvedOnce = true;
    resolved.clear();
    for (const AnimatorEffect& e : effects) {
        ResolvedEffect r;
        if (e.kind == "pulse")
            r.kind = AnimatorEffectKind::Pulse;
        else if (e.kind == "show")
            r.kind = AnimatorEffectKind::Show;
        else if (e.kind == "hide")
            r.kind = AnimatorEffectKind::Hide;
        else if (e.kind == "visible")
            r.kind = AnimatorEffectKind::Visible;
        else if (e.kind == "flash")
            r.kind = AnimatorEffectKind::Flash;
        // Reserves the slot even for a name not yet set, so that it can be read by index at once;
        // effects naming the same parameter share one slot.
        r.slot = Slot(e.parameter);
        resolved.push_back(r);
    }
    return resolved;
}

// Matching entries run in list order. A callback must not add or remove triggers, as that would
// invalidate the running loop.
void EventTrigger::Raise(EventTriggerType type) {
    for (auto& e : triggers)
        if (e.eventID == type) e.callback.Invoke();
}

void AnimatorEffect::Reflect(StructFields<AnimatorEffect>& f) {
    f.Field("parameter", &AnimatorEffect::parameter);
    f.Field("kind", &AnimatorEffect::kind);
    f.Field("amount", &AnimatorEffect::amount);
    f.Field("duration", &AnimatorEffect::duration);
    f.Field("target", &AnimatorEffect::target);
}

void EventTriggerEntry::Reflect(StructFields<EventTriggerEntry>& f) {
    f.Field("eventID", &EventTriggerEntry::eventID);
    f.Field("callback", &EventTriggerEntry::callback);
}

// Registers nothing itself, which is why Image, RawImage and Text each list color and
// raycastTarget.
ENGINE_REFLECT(Graphic, t) {}

ENGINE_REFLECT(Image, t) {
    t.Field("color", &Image::color);
    t.Field("raycastTarget", &Image::raycastTarget);
    t.Field("sprite", &Image::sprite);
    t.Field("preserveAspect", &Image::preserveAspect);
}

ENGINE_REFLECT(RawImage, t) {
    t.Field("color", &RawImage::color);
    t.Field("raycastTarget", &RawImage::raycastTarget);
    t.Field("texture", &RawImage::texture);
    t.Field("sourceCamera", &RawImage::sourceCamera);
    t.Field("uvRect", &RawImage::uvRect);
}

ENGINE_REFLECT(Text, t) {
    t.Field("color", &Text::color);
    t.Field("raycastTarget", &Text::raycastTarget);
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("font", &Text::font);
    t.Field("bold", &Text::bold);
}

// The pressed flag is left out, being pointer state and not a setting.
ENGINE_REFLECT(Button, t) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Field("normalColor", &Button::normalColor);
    t.Field("disabledColor", &Button::disabledColor);
    t.Field("pressedColor", &Button::pressedColor);
}

ENGINE_REFLECT(Slider, t) {
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("value", &Slider::value);
    t.Field("fillRect", &Slider::fillRect);
}

ENGINE_REFLECT(GridLayout, t) {
    t.Field("cellSize", &GridLayout::cellSize);
    t.Field("spacing", &GridLayout::spacing);
    t.Field("constraint", &GridLayout::constraint);
    t.Field("constraintCount", &GridLayout::constraintCount);
    t.Field("padding", &GridLayout::padding);
    t.Field("centerChildren", &GridLayout::centerChildren);
    t.Field("fitContent", &GridLayout::fitContent);
}

ENGINE_REFLECT(ScrollView, t) {
    t.Field("content", &ScrollView::content);
    t.Field("viewport", &ScrollView::viewport);
    t.Field("horizontal", &ScrollView::horizontal);
    t.Field("vertical", &ScrollView::vertical);
    t.Field("inertia", &ScrollView::inertia);
    t.Field("decelerationRate", &ScrollView::decelerationRate);
    t.Field("scrollSensitivity", &ScrollView::scrollSensitivity);
    t.Field("onPageChanged", &ScrollView::onPageChanged);
}

ENGINE_REFLECT(Animator, t) {
    t.Field("parameters", &Animator::parameters);
    t.Field("effects", &Animator::effects);
    t.Field("startVisible", &Animator::startVisible);
}

ENGINE_REFLECT(EventTrigger, t) {
    t.Field("triggers", &EventTrigger::triggers);
}

ENGINE_REFLECT(Shadow, t) {
    t.Field("effectColor", &Shadow::effectColor);
    t.Field("effectDistance", &Shadow::effectDistance);
}

} // namespace Engine
