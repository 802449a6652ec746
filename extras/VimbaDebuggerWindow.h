// An on-screen, draggable, scrolling window that collects every line written to the application log.
#pragma once

#include "platform/Debug.h"
#include "platform/GUI.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <string>

class VimbaDebuggerWindow : public Engine::Component {
    ENGINE_COMPONENT(VimbaDebuggerWindow)
public:
    Engine::KeyCode OpenKey = Engine::KeyCode::Menu;
    // When set, each logged line opens the window again, even just after it was closed.
    bool AutoShow = true;
    bool ShowWindow = false;
    Engine::GUIStyle TextStyle;

    void OnCreate() override;
    void OnUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    // The text since the window was last closed, with a newline after each entry.
    std::string Log;
    Engine::Rect Position;
    // The button and the scroll view are placed relative to the window's corner, not the screen's.
    Engine::Rect CloseButton;
    Engine::Rect ScrollView;
    Engine::Rect RectView;
    Engine::Vector2 ScrollPos;

    void HandleLog(const std::string& logString, const std::string& stackTrace, Engine::LogType type);
    void DrawWindow(int id);
};
