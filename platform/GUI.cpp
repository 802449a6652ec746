/*
 * Forwards GUI calls to the installed backend and gives neutral answers when there is none, so
 * callers need no check of their own. Text measuring then estimates from the character count and
 * ignores the style.
 */
#include "platform/GUI.h"

#include "platform/Reflect.h"

#include <algorithm>

namespace Engine {

namespace {
// Without a backend: a fixed-width estimate, so layout code still gets sensible numbers.
constexpr float kCharWidth = 7, kLineHeight = 16;
} // namespace

void GUIStyle::CalcMinMaxWidth(const std::string& text, float& mn, float& mx) const {
    if (GUI::backend) return GUI::backend->CalcMinMaxWidth(*this, text, mn, mx);
    mx = static_cast<float>(text.size()) * kCharWidth;
    std::size_t longest = 0, cur = 0;
    for (char c : text) {
        // A space or newline ends the word, so the minimum is the longest word: "hi there" gives 5
        // * 7 = 35, against a maximum of 8 * 7 = 56.
        cur = (c == ' ' || c == '\n') ? 0 : cur + 1;
        longest = std::max(longest, cur);
    }
    mn = static_cast<float>(longest) * kCharWidth;
}

float GUIStyle::CalcHeight(const std::string& text, float width) const {
    if (GUI::backend) return GUI::backend->CalcHeight(*this, text, width);
    // At least one character per line, which keeps the division below from dividing by zero at
    // width 0.
    float perLine = std::max(1.f, width / kCharWidth);
    float lines = 1 + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    // Takes the larger of the explicit lines and the wrapped estimate, which may be fractional: 25
    // characters at width 70 make 2.5 lines, 40 high.
    lines = std::max(lines, static_cast<float>(text.size()) / perLine);
    return lines * kLineHeight;
}

Rect GUI::Window(int id, Rect rect, const WindowFunction& contents, const std::string& title) {
    if (backend) return backend->Window(id, rect, contents, title);
    return rect;
}
void GUI::DragWindow() {
    if (backend) backend->DragWindow();
}
bool GUI::Button(Rect rect, const std::string& text) {
    return backend ? backend->Button(rect, text) : false;
}
void GUI::Label(Rect rect, const std::string& text, const GUIStyle& style) {
    if (backend) backend->Label(rect, text, style);
}
Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect) {
    return backend ? backend->BeginScrollView(position, scrollPosition, viewRect) : scrollPosition;
}
void GUI::EndScrollView() {
    if (backend) backend->EndScrollView();
}
void GUIStyle::Reflect(StructFields<GUIStyle>& f) {
    f.Field("fontSize", &GUIStyle::fontSize);
    f.Field("wordWrap", &GUIStyle::wordWrap);
    f.Field("textColor", &GUIStyle::textColor);
}

GUISkin& GUI::skin() {
    // Built on the first call and shared by every caller, so a changed style affects later labels
    // that use the default.
    static GUISkin s;
    return s;
}

} // namespace Engine
