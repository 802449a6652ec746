/*
 * Translates GUI calls into ImGui windows, child regions and items, with a stack of scopes that
 * mirrors ImGui's own nesting. An item called outside a window gets a full-screen, background-free
 * window, opened by Enter and closed by Leave, or by EndScrollView for a scroll view. Keys come
 * from the call order within a scope, so a stable order between frames keeps scroll positions with
 * their views. Drawing calls work only between BeginFrame and EndFrame, while the text
 * measurements need just an ImGui context.
 */
#include "platform/backends/imgui/ImGuiBackend.h"

#include "platform/backends/imgui/ImGuiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace Engine {

namespace {
constexpr float kFontPixels = 13; // the built-in font's size

// Creates the context if needed, so text can be measured before the first frame.
ImFont* Font() {
    ImGuiLayer::EnsureContext();
    return ImGui::GetIO().Fonts->Fonts[0];
}

float FontSize(const GUIStyle& s) {
    return s.fontSize > 0 ? static_cast<float>(s.fontSize) : kFontPixels;
}

ImVec4 ToImGui(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// NoBringToFrontOnFocus keeps a click on this full-screen window from raising it over the others.
constexpr ImGuiWindowFlags kScreenFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;
} // namespace

void ImGuiBackend::BeginFrame() {
    inFrame = true;
    screenItems = 0;
    areas.clear();
}

// Has to run while ImGui's own frame is still open, since it may close windows.
void ImGuiBackend::EndFrame() {
    while (!scopes.empty()) {
        // Unbalanced calls (a missing EndScrollView): close what is open so ImGui stays consistent.
        if (scopes.back().scrollView)
            ImGui::EndChild();
        else
            ImGui::End();
        scopes.pop_back();
    }
    inFrame = false;
    lastAreas.swap(areas);
}

bool ImGuiBackend::Covers(Vector2 point) const {
    return std::any_of(lastAreas.begin(), lastAreas.end(), [&](const Rect& r) { return r.Contains(point); });
}

// Returns true only when this call opened the screen window; the caller hands that result to
// Leave, so an item inside a window or scroll view closes nothing.
bool ImGuiBackend::Enter() {
    if (!scopes.empty()) return false;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({0, 0}, ImGuiCond_Always);
    ImGui::SetNextWindowSize(io.DisplaySize, ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin("###brushwix-screen", nullptr, kScreenFlags);
    ImGui::PopStyleVar();
    // Numbering resumes from screenItems because the screen window may open many times a frame:
    // three buttons in a row get screen/0, screen/1 and screen/2 instead of sharing one key.
    scopes.push_back({-1, false, screenItems, "screen", {}});
    return true;
}

void ImGuiBackend::Leave(bool opened) {
    if (!opened) return;
    screenItems = scopes.back().items;
    ImGui::End();
    scopes.pop_back();
}

// A scroll view on the screen inherits window id -1, so the id alone can't tell the two apart; the
// depth does.
bool ImGuiBackend::OnScreen() const {
    return scopes.size() == 1 && scopes.back().windowId < 0;
}

// The first item of window 3 gets w3/0, and the second item inside a scroll view with that key
// gets w3/0/1. Leaving out an item shifts the keys of those after it in the scope.
std::string ImGuiBackend::NextKey() {
    Scope& s = scopes.back();
    return s.key + "/" + std::to_string(s.items++);
}

Rect ImGuiBackend::Window(int id, Rect rect, const GUI::WindowFunction& contents, const std::string& title) {
    if (!inFrame) return rect;
    areas.push_back(rect);
    ImGui::SetNextWindowPos({rect.x, rect.y}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({rect.width, rect.height}, ImGuiCond_Always);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    if (title.empty()) flags |= ImGuiWindowFlags_NoTitleBar;
    // ImGui takes the id from the ### part on, so the title can change without the window losing
    // its state.
    std::string label = title + "###brushwix-window-" + std::to_string(id);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin(label.c_str(), nullptr, flags);
    ImGui::PopStyleVar();
    std::size_t depth = scopes.size();
    // The last field starts as the given rectangle; DragWindow shifts it while the contents run,
    // and it is read back before the scope is popped.
    scopes.push_back({id, false, 0, "w" + std::to_string(id), rect});
    if (contents) contents(id);
    // Close scroll views the contents left open.
    while (scopes.size() > depth + 1) EndScrollView();
    Rect moved = scopes.back().moved;
    scopes.pop_back();
    ImGui::End();
    return moved;
}

void ImGuiBackend::DragWindow() {
    if (!inFrame) return;
    // Looks outward past open scroll views for the window that holds them.
    auto scope = std::find_if(scopes.rbegin(), scopes.rend(), [](const Scope& s) { return !s.scrollView; });
    if (scope == scopes.rend() || scope->windowId < 0) return;
    WindowState& st = windows[scope->windowId];
    ImGuiIO& io = ImGui::GetIO();
    // The pressing frame only starts the drag; movement counts from the next one. After that only
    // the button is checked, so a fast pointer may leave the window without dropping it. With x at
    // 100 and a delta of 5, Window returns 105.
    if (!st.dragging) {
        // A press on the window (its scroll views included) that no item took.
        st.dragging = io.MouseClicked[0] && ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) &&
                      !ImGui::IsAnyItemHovered() && !ImGui::IsAnyItemActive();
        return;
    }
    if (!io.MouseDown[0]) {
        st.dragging = false;
        return;
    }
    scope->moved.x += io.MouseDelta.x;
    scope->moved.y += io.MouseDelta.y;
}

bool ImGuiBackend::Button(Rect rect, const std::string& text) {
    if (!inFrame) return false;
    bool opened = Enter();
    if (OnScreen()) areas.push_back(rect); // a window's items lie inside its own area
    ImGui::SetCursorPos({rect.x, rect.y});
    // The key after ## isn't displayed but keeps buttons with equal text apart.
    std::string label = text + "##" + NextKey();
    bool clicked = ImGui::Button(label.c_str(), {rect.width, rect.height});
    Leave(opened);
    return clicked;
}

void ImGuiBackend::Label(Rect rect, const std::string& text, const GUIStyle& style) {
    if (!inFrame) return;
    bool opened = Enter();
    // Text needs no id, but the label still takes its number in the call order.
    NextKey();
    ImGui::SetCursorPos({rect.x, rect.y});
    ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::PushClipRect(min, {min.x + rect.width, min.y + rect.height}, true);
    // The scale belongs to the window, so it is set back to 1 below or later items would inherit
    // it. A font size of 26 gives 2.
    ImGui::SetWindowFontScale(FontSize(style) / kFontPixels);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(style.textColor));
    // A negative position turns wrapping off; 0 would wrap at the window's edge.
    ImGui::PushTextWrapPos(style.wordWrap ? rect.x + rect.width : -1.f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::SetWindowFontScale(1);
    ImGui::PopClipRect();
    Leave(opened);
}

// Settles who moved the view by comparing the caller's position with the one returned last. If 40
// was returned and 40 comes back, ImGui's current scroll, say 55 after a wheel turn, is the
// answer; if the caller passes 0 instead, 0 wins. A view seen for the first time takes a nonzero
// starting position.
Vector2 ImGuiBackend::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect) {
    if (!inFrame) return scrollPosition;
    bool opened = Enter();
    (void)opened; // the screen scope, if opened, closes with the scroll view
    if (OnScreen()) areas.push_back(position);
    std::string key = NextKey();
    ImGui::SetCursorPos({position.x, position.y});
    ImGui::SetNextWindowContentSize({viewRect.width, viewRect.height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::BeginChild(key.c_str(), {position.width, position.height}, false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PopStyleVar();
    Vector2 result{ImGui::GetScrollX(), ImGui::GetScrollY()};
    auto it = scrolls.find(key);
    if (it != scrolls.end() && !(it->second == scrollPosition)) {
        // The caller moved it: that position wins (ImGui applies it from the next frame).
        ImGui::SetScrollX(scrollPosition.x);
        ImGui::SetScrollY(scrollPosition.y);
        result = scrollPosition;
    } else if (it == scrolls.end() && !(scrollPosition == Vector2{})) {
        ImGui::SetScrollX(scrollPosition.x);
        ImGui::SetScrollY(scrollPosition.y);
        result = scrollPosition;
    }
    // Stored as returned, so a caller that just passes the result back isn't taken to have moved
    // the view.
    scrolls[key] = result;
    scopes.push_back({scopes.back().windowId, true, 0, key, {}});
    return result;
}

void ImGuiBackend::EndScrollView() {
    if (!inFrame || scopes.empty() || !scopes.back().scrollView) return;
    ImGui::EndChild();
    scopes.pop_back();
    // Closes the screen window that BeginScrollView left open, but only once the outermost view
    // has ended.
    if (!scopes.empty() && scopes.back().windowId < 0 && scopes.size() == 1) Leave(true);
}

void ImGuiBackend::CalcMinMaxWidth(const GUIStyle& s, const std::string& text, float& mn, float& mx) {
    ImFont* font = Font();
    float size = FontSize(s);
    const char* begin = text.data();
    const char* end = begin + text.size();
    mx = font->CalcTextSizeA(size, FLT_MAX, 0, begin, end).x;
    if (!s.wordWrap) {
        mn = mx;
        return;
    }
    // Wrapped text needs at least its widest word.
    mn = 0;
    const char* word = begin;
    for (const char* p = begin;; ++p) {
        // The end is tested before the character is read, and the loop reaches it so that the last
        // word is measured too. For "ab cdef" the minimum is the wider of the two words; repeated
        // spaces give empty words, which are skipped.
        if (p == end || *p == ' ' || *p == '\n' || *p == '\t') {
            if (p > word) mn = std::max(mn, font->CalcTextSizeA(size, FLT_MAX, 0, word, p).x);
            if (p == end) break;
            word = p + 1;
        }
    }
}

float ImGuiBackend::CalcHeight(const GUIStyle& s, const std::string& text, float width) {
    ImFont* font = Font();
    const char* begin = text.data();
    return font
        ->CalcTextSizeA(FontSize(s), FLT_MAX, s.wordWrap ? std::max(width, 1.f) : 0, begin,
                        begin + text.size())
        .y;
}

} // namespace Engine
