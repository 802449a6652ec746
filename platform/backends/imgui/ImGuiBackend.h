// GUI::Backend on Dear ImGui: the calls of platform/GUI.h as ImGui windows and items. Rectangles are
// screen pixels from the top-left; inside a window or scroll view they are relative to its content.
// Windows never move by themselves: GUI::DragWindow moves the window while the pointer drags any part
// of it that is not an item (buttons and scroll bars keep their clicks), and GUI::Window returns the
// moved rectangle, which the caller passes back next frame.
// The areas that take the pointer (windows, and buttons and scroll views drawn on the screen) are
// remembered from the last frame, so the next frame's input step can tell a press meant for the GUI.
#pragma once

#include "platform/GUI.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

class ImGuiBackend : public GUI::Backend {
public:
    void BeginFrame();
    void EndFrame();
    // Whether a point (GUI pixels, y from the top) lies on an area the last frame drew.
    bool Covers(Vector2 point) const;

    Rect Window(int id, Rect rect, const GUI::WindowFunction& contents, const std::string& title) override;
    void DragWindow() override;
    bool Button(Rect rect, const std::string& text) override;
    void Label(Rect rect, const std::string& text, const GUIStyle& style) override;
    Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect) override;
    void EndScrollView() override;
    void CalcMinMaxWidth(const GUIStyle& s, const std::string& text, float& mn, float& mx) override;
    float CalcHeight(const GUIStyle& s, const std::string& text, float width) override;

private:
    struct Scope {
        int windowId; // -1: the screen
        bool scrollView;
        int items = 0; // ids of the items made in this scope, in call order
        std::string key;
        Rect moved; // windows: the rectangle after this frame's drag
    };
    struct WindowState {
        bool dragging = false;
    };
    // Opens the screen scope for calls made outside any window.
    bool Enter();
    void Leave(bool opened);
    bool OnScreen() const; // directly in the screen scope (not in a window or scroll view)
    std::string NextKey();

    std::vector<Scope> scopes;
    std::map<int, WindowState> windows;
    std::map<std::string, Vector2> scrolls; // the position each scroll view returned last
    int screenItems = 0;
    bool inFrame = false;
    std::vector<Rect> areas, lastAreas;
};

} // namespace Engine
