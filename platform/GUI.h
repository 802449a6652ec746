// The immediate-mode GUI that components draw from their OnGUI hook (one GUI pass per frame).
// Coordinates are screen pixels with y measured from the top. Implemented on Dear ImGui by the GUI
// backend; without one the calls do nothing and return their inputs.
#pragma once

#include "platform/Math.h"
#include "platform/TypeInfo.h"

#include <functional>
#include <string>

namespace Engine {

struct GUIStyle {
    int fontSize = 13;
    bool wordWrap = true;
    Color textColor{1, 1, 1, 1};
    // Smallest and largest width the text needs on one line.
    void CalcMinMaxWidth(const std::string& text, float& minWidth, float& maxWidth) const;
    // Height the text needs when wrapped to this width.
    float CalcHeight(const std::string& text, float width) const;
    // A style is a scene setting: {"fontSize": 14, "wordWrap": false, "textColor": ...}.
    static void Reflect(StructFields<GUIStyle>& f);
};

struct GUISkin {
    GUIStyle label;
    GUIStyle box;
    GUIStyle button;
};

class GUI {
public:
    using WindowFunction = std::function<void(int id)>;
    // A movable window; returns its rectangle after the user dragged it.
    static Rect Window(int id, Rect rect, const WindowFunction& contents, const std::string& title);
    // Inside a window: makes the whole window the drag area.
    static void DragWindow();
    static bool Button(Rect rect, const std::string& text);
    static void Label(Rect rect, const std::string& text, const GUIStyle& style);
    static void Label(Rect rect, const std::string& text) { Label(rect, text, skin().label); }
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect);
    static void EndScrollView();
    static GUISkin& skin();

    // The backend behind the calls.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual Rect Window(int id, Rect rect, const WindowFunction& contents, const std::string& title) = 0;
        virtual void DragWindow() = 0;
        virtual bool Button(Rect rect, const std::string& text) = 0;
        virtual void Label(Rect rect, const std::string& text, const GUIStyle& style) = 0;
        virtual Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect) = 0;
        virtual void EndScrollView() = 0;
        virtual void CalcMinMaxWidth(const GUIStyle& s, const std::string& text, float& mn, float& mx) = 0;
        virtual float CalcHeight(const GUIStyle& s, const std::string& text, float width) = 0;
    };
    static inline Backend* backend = nullptr;
};

} // namespace Engine
