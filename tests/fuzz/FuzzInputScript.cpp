#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "app/InputScript.h"
#include "platform/Input.h"
#include "platform/World.h"

#include <algorithm>
#include <string>
#include <vector>

namespace BrushwixFuzz {

namespace {
// Enough frames to play through the presses, moves and short waits of a script.
constexpr int kMaxFrames = 64;
} // namespace

int FuzzInputScript(const std::uint8_t* data, std::size_t size) {
    QuietLog quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<BrushwixApp::InputCommand> commands;
    BrushwixApp::InputScriptError error;
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!BrushwixApp::ParseInputScript(text, commands, error)) {
        FuzzCheck(commands.empty(), "a refused script left commands");
        FuzzCheck(error.line >= 1 && error.line <= lines, "the refused line is not a line of the script");
        FuzzCheck(!error.message.empty(), "a refused script gave no reason");
        return 0;
    }
    for (const auto& c : commands) {
        FuzzCheck(c.line >= 1 && c.line <= lines, "a command's line is not a line of the script");
        FuzzCheck(c.kind != BrushwixApp::InputCommand::Kind::Wait || c.frames >= 0, "a negative wait");
    }

    // Played into a world of its own, so the input state takes every event the script can make.
    Engine::WorldDef def;
    def.defaultSubsystems = false;
    Engine::World world(def);
    BrushwixApp::InputScriptSource source(std::move(commands));
    world.SetInputSource(&source);
    for (int frame = 0; frame < kMaxFrames && !source.Finished(); ++frame) {
        world.Step(1.f / 60.f);
        Engine::Input::GetAxis("Mouse ScrollWheel");
        Engine::Input::mousePosition();
        for (int i = 0; i < Engine::Input::touchCount(); ++i) Engine::Input::GetTouch(i);
    }
    Engine::Input::Reset();
    return 0;
}

} // namespace BrushwixFuzz
