// UI widgets: the data and the small behaviours game code reaches. Layout (rect transforms, grid
// layouts, canvas scaling), pointer-event dispatch, scroll dragging and animator effects are run by
// the UI subsystem (platform/ui), drawing by the render subsystem.
//
// The fields a UI element's drawing follows are watched (platform/Watched.h): they read as the value
// (members through `->`) and a write that changes one tells its object's tree (Transform::TreeStamp),
// so that the drawing visits only what changed. A text and a raw image (which may show a camera's
// picture) are looked at every frame they are drawn.
#pragma once

#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

// A change to a watched field of a component on an object tells the object's tree.
void TellDrawingChanged(const Component& c);

class Graphic : public Component {
    ENGINE_BASE(Graphic)
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    Watched<Color, Graphic> color{this, Color{1, 1, 1, 1}};
    Watched<bool, Graphic> raycastTarget{this, true}; // receives pointer events

protected:
    template <class, class> friend class Watched;
    void FieldChanged() { TellDrawingChanged(*this); }
};

// A sprite's own fields are settings, not changed once it is drawn (another sprite is assigned).
class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    Watched<std::shared_ptr<Sprite>, Image> sprite{this};
    Watched<bool, Image> preserveAspect{this, false};
};

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    Ref<Camera> sourceCamera; // shows this camera's target texture when set
    Rect uvRect{0, 0, 1, 1};
    std::shared_ptr<Texture> mainTexture() const;
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }
    Text(const Text&) = default;
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::shared_ptr<Font> font;
    bool bold = false;
};

// Raises onClick when released over the element that was pressed; a non-interactable button
// delivers no click and draws dimmed.
class Button : public Component {
    ENGINE_COMPONENT(Button)
public:
    Watched<bool, Button> interactable{this, true};
    Event onClick;
    Watched<Color, Button> normalColor{this, Color{1, 1, 1, 1}};
    Watched<Color, Button> disabledColor{this, Color{0.78f, 0.78f, 0.78f, 0.5f}};
    Watched<Color, Button> pressedColor{this, Color{0.78f, 0.78f, 0.78f, 1}};
    Watched<bool, Button> pressed{this, false}; // held down by the pointer (UI subsystem)

private:
    template <class, class> friend class Watched;
    void FieldChanged() { TellDrawingChanged(*this); }
};

class Slider : public Component {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0, maxValue = 1;
    float value = 0;
    Ref<RectTransform> fillRect; // stretched to the value
    float normalizedValue() const {
        return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
    }
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Lays out the active children, in child order, in cells left to right, top to bottom.
class GridLayout : public Component {
    ENGINE_COMPONENT(GridLayout)
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    Vector4 padding; // left, right, top, bottom
    bool centerChildren = true;
    // The rect takes the size of the cells it fills, plus the padding (for a rect whose anchors
    // meet; it grows away from its pivot); with no active child it shrinks to nothing.
    bool fitContent = false;
    // Places the children now (the UI subsystem calls it every layout pass).
    void Apply();
    // The size the grid needs for n children.
    Vector2 PreferredSize(int childCount) const;
};

// A horizontal or vertical scroll view: the pointer drags the content, which keeps its velocity
// after release and slows down.
class ScrollView : public Component {
    ENGINE_COMPONENT(ScrollView)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // none: this object
    bool horizontal = true, vertical = false;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept per second
    Vector2 velocity;
    bool dragging = false;
    float scrollSensitivity = 1; // content units per wheel step
    // Raised once each time the content comes to rest on another page than the one it last rested
    // on: a page is a child of the content, the one whose centre is nearest the view's centre. The
    // first rest (the scene's start) and a drag that settles back on its page raise nothing.
    Event onPageChanged;
    void StopMovement() { velocity = {}; }

    // Drag state, kept by the UI subsystem.
    Vector2 pointerStartLocal, contentStartPosition, prevPosition;
    bool hasPrevPosition = false;
    int restingPage = -1;     // the page the content last came to rest on; -1 before the first rest
    bool pageChecked = false; // nothing moved since the resting page was last checked
    float lastMove = 0;       // how far the content moved in the last frame, in its parent's units
    RectTransform* ViewRect() const;
};

// Parameters of an animator, and the small effects they drive (declared in scene data).
struct AnimatorEffect {
    std::string parameter;   // a bool or trigger name
    std::string kind;        // "pulse" (scale while on), "show" / "hide" (fade and scale in/out on a
                             // trigger), "visible" (shown while on), "flash"
    float amount = 0.1f;     // pulse size, or flash strength
    float duration = 0.25f;  // seconds
    Ref<SceneObject> target; // none: this object
    static void Reflect(StructFields<AnimatorEffect>& f);
};

enum class AnimatorEffectKind : unsigned char { None, Pulse, Show, Hide, Visible, Flash };

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    // An effect as the frame reads it: its kind and its parameter's slot, found once from the names so
    // that no frame compares text.
    struct ResolvedEffect {
        AnimatorEffectKind kind = AnimatorEffectKind::None;
        int slot = 0;
    };
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { SetBool(name, false); }
    // Consumes a fired trigger (effects read it once).
    bool TakeTrigger(const std::string& name);
    // Parameters the animator declares; other names do nothing.
    std::vector<std::string> parameters;
    std::vector<AnimatorEffect> effects;
    bool startVisible = true; // show/hide/visible effects: the state before any parameter is set
    // Effect state, kept by the UI subsystem: each effect's clock, by its place in effects.
    std::vector<float> effectTime;
    float visibilityGoal = 0;
    bool effectsStarted = false;
    float visibility = -1; // show/hide/visible: 0 hidden .. 1 shown; below 0 not yet initialised
    // Multiplies the alpha of everything drawn in this object's subtree.
    Watched<float, Animator> alpha{this, 1.f};
    std::map<const SceneObject*, Vector3> baseScale; // scale of each target before effects touched it
    // The product of the effect alphas of the animators on an object and its parents.
    static float AlphaInHierarchy(const SceneObject* obj);
    // Moves whenever any animator's fade or enabled flag changes: a frame that finds it where it
    // was knows no fade moved without visiting them.
    static std::uint64_t FadeChanges() { return fadeChanges; }
    // The effects resolved; found again when the list changes length (effects are settings, given
    // before the animator first runs).
    const std::vector<ResolvedEffect>& Resolved();
    bool SlotValue(int slot) const { return slotValues[static_cast<std::size_t>(slot)] != 0; }
    bool TakeSlot(int slot);

    // Whether the last step changed nothing and the next would change nothing (no effect under way,
    // no scale held): the frame's step passes over it until a parameter's value changes or its
    // effects change in number. A copy is stepped at least once.
    bool Resting() const { return rest.on && effects.size() == effectTime.size(); }

private:
    friend class AnimatorEffects;
    struct RestFlag {
        bool on = false;
        RestFlag() = default;
        RestFlag(const RestFlag&) {}
        RestFlag& operator=(const RestFlag&) {
            on = false;
            return *this;
        }
    };
    RestFlag rest;
    bool Declared(const std::string& name) const;
    int Slot(const std::string& name);
    // Parameter values by slot; a name gets its slot when first set or read by an effect.
    std::vector<std::string> slotNames;
    std::vector<char> slotValues;
    std::vector<ResolvedEffect> resolved;
    bool resolvedOnce = false;
    static inline std::uint64_t fadeChanges = 0;
    template <class, class> friend class Watched;
    void FieldChanged() {
        ++fadeChanges;
        TellDrawingChanged(*this);
    }

protected:
    void EnabledChanged() override { ++fadeChanges; }
};

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    BeginDrag = 13,
    EndDrag = 14
};

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    Event callback;
    static void Reflect(StructFields<EventTriggerEntry>& f);
};

class EventTrigger : public Component {
    ENGINE_COMPONENT(EventTrigger)
public:
    std::vector<EventTriggerEntry> triggers;
    void Raise(EventTriggerType type);
};

// A drop shadow behind a graphic.
class Shadow : public Component {
    ENGINE_COMPONENT(Shadow)
public:
    Watched<Color, Shadow> effectColor{this, Color{0, 0, 0, 0.5f}};
    Watched<Vector2, Shadow> effectDistance{this, Vector2{1, -1}};

private:
    template <class, class> friend class Watched;
    void FieldChanged() { TellDrawingChanged(*this); }
};

} // namespace Engine
