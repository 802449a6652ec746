/*
 * Gathers log lines through a handler registered on creation and shows them in an immediate-mode
 * window. The handler appends to Log, and each GUI pass measures that text, widens the content
 * rectangle if needed and draws the window while ShowWindow is set. The open key sets that flag,
 * as does a new line when AutoShow is on; the close button clears it together with the text.
 */
#include "extras/VimbaDebuggerWindow.h"

#include "platform/Application.h"
#include "platform/Reflect.h"

namespace {
// The scene's look of the log label.
struct TextStyleSetting {
    // The defaults come from a fresh GUIStyle, so a setting that is not filled in keeps the
    // style's own value.
    int fontSize = Engine::GUIStyle{}.fontSize;
    bool wordWrap = Engine::GUIStyle{}.wordWrap;
    Engine::Color textColor = Engine::GUIStyle{}.textColor;
    static void Reflect(Engine::StructFields<TextStyleSetting>& f) {
        f.Field("fontSize", &TextStyleSetting::fontSize);
        f.Field("wordWrap", &TextStyleSetting::wordWrap);
        f.Field("textColor", &TextStyleSetting::textColor);
    }
};
} // namespace

ENGINE_REFLECT(VimbaDebuggerWindow, t) {
    t.Field("OpenKey", &VimbaDebuggerWindow::OpenKey);
    t.Field("AutoShow", &VimbaDebuggerWindow::AutoShow);
    t.Field("ShowWindow", &VimbaDebuggerWindow::ShowWindow);
    // Copies just these three values, so the other parts of TextStyle stay as they are.
    t.Setter<TextStyleSetting>("TextStyle", [](VimbaDebuggerWindow& w, const TextStyleSetting& s) {
        w.TextStyle.fontSize = s.fontSize;
        w.TextStyle.wordWrap = s.wordWrap;
        w.TextStyle.textColor = s.textColor;
    });
}

void VimbaDebuggerWindow::OnCreate() {
    // The handler belongs to this component, so it goes with it and a second window adds its own.
    Engine::Debug::AddHandler(this, [this](const std::string& logString, const std::string& stackTrace,
                                           Engine::LogType type) { HandleLog(logString, stackTrace, type); });

    // Computed once from the screen size at creation. At 1920 x 1080, width is 1910 and halfHeight
    // 540: the window sits at (960, 540), the close button is 191 x 54, and the scroll view starts
    // below it at y = 54 with a height of 486.
    const int w = Engine::Screen::width;
    const int h = Engine::Screen::height;
    const float width = static_cast<float>(w - 10);
    const float halfHeight = static_cast<float>(h / 2);
    Position = {static_cast<float>(w / 2), halfHeight, width, halfHeight};
    CloseButton = {0, 0, width / 10, halfHeight / 10};
    ScrollView = {0, halfHeight / 10, width, halfHeight * 0.9f};
    RectView = {0, 0, width, halfHeight * 0.9f};
    ScrollPos = {0, 0};
}

void VimbaDebuggerWindow::OnDestroy() {
    // The registered lambda captures this component, so it must not be called once the component
    // is gone.
    Engine::Debug::RemoveHandler(this);
}

void VimbaDebuggerWindow::OnUpdate() {
    if (Engine::Input::GetKeyDown(OpenKey)) ShowWindow = true;
}

void VimbaDebuggerWindow::HandleLog(const std::string& logString, const std::string&, Engine::LogType) {
    Log += logString + "\n";
    if (AutoShow) ShowWindow = true;
}

void VimbaDebuggerWindow::OnGUI() {
    float minWidth = 0, maxWidth = 0;
    TextStyle.CalcMinMaxWidth(Log, minWidth, maxWidth);
    const float height = Engine::GUI::skin().label.CalcHeight(Log, maxWidth);
    // The content rectangle only grows, so the scroll range survives an emptied log.
    if (maxWidth > RectView.width) RectView.width = maxWidth;
    if (height >= RectView.height) RectView.height = height;

    // The returned rectangle is stored so that a drag made in this pass still holds in the next
    // one.
    if (ShowWindow)
        Position = Engine::GUI::Window(
            100, Position, [this](int id) { DrawWindow(id); }, "");
}

void VimbaDebuggerWindow::DrawWindow(int) {
    // Closing does not cut the pass short: the scroll view is still begun and ended, now with an
    // empty text, and the window is gone from the next pass on.
    if (Engine::GUI::Button(CloseButton, "X")) {
        Log.clear();
        ShowWindow = false;
    }
    ScrollPos = Engine::GUI::BeginScrollView(ScrollView, ScrollPos, RectView);
    Engine::GUI::Label(RectView, Log, TextStyle);
    Engine::GUI::EndScrollView();
    Engine::GUI::DragWindow();
}
