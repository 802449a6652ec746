// The headless runner's input script: one command per line, replayed frame by frame.
//
//   down X Y            mouse button 0 pressed at screen point (X, Y), y from the bottom
//   move X Y            mouse moved to (X, Y)
//   up X Y              mouse button 0 released at (X, Y)
//   touch ID down X Y   finger ID touches (X, Y); "move" and "up" likewise
//   key down NAME       key pressed (RightArrow, LeftArrow, UpArrow, DownArrow, Escape, Menu, Space,
//   key up NAME         Return, Tab, Backspace, Delete, F1, Alpha0..Alpha9, A..Z); "up" releases it
//   wheel DELTA         scroll wheel movement (the "Mouse ScrollWheel" axis)
//   wait N              ends the frame; N frames pass before the next command (wait 0 does nothing)
//   # ...               comment; blank lines are skipped
//
// Commands between two waits all land in the same frame, so "down" and "up" without a wait between
// them press and release within one frame.
#pragma once

#include "platform/World.h"

#include <optional>
#include <string>
#include <vector>

namespace BrushwixApp {

struct InputCommand {
    enum class Kind { MouseDown, MouseMove, MouseUp, Touch, Key, Wheel, Wait };
    Kind kind = Kind::Wait;
    Engine::Vector2 position;
    int fingerId = 0;
    bool down = false; // touch down/move (true) or up; key down or up
    Engine::KeyCode key = Engine::KeyCode::None;
    float wheel = 0;
    int frames = 0; // wait
    int line = 0;   // source line, for messages
};

struct InputScriptError {
    int line = 0;
    std::string message;
};

// Parses a whole script; on the first bad line returns false with its line number and why.
bool ParseInputScript(const std::string& text, std::vector<InputCommand>& out, InputScriptError& error);
// A key code by name, as listed above.
std::optional<Engine::KeyCode> KeyCodeFromName(const std::string& name);

// Feeds a parsed script into the frames of a world.
class InputScriptSource : public Engine::InputSource {
public:
    explicit InputScriptSource(std::vector<InputCommand> commands) : commands(std::move(commands)) {}
    void Poll(Engine::InputEvents& out) override;
    bool Finished() const { return next >= commands.size() && waitLeft == 0; }

private:
    std::vector<InputCommand> commands;
    std::size_t next = 0;
    int waitLeft = 0;
};

} // namespace BrushwixApp
