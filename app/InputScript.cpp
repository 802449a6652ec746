/*
 * Turns script text into a list of commands, then replays that list as input events, one poll at a
 * time. Parsing goes line by line: the comment is cut, the rest is split into words, and the first
 * word decides how the others are checked. The first bad line ends the parse and leaves no
 * commands. Replay keeps a position in the list and a count of frames still to wait, and both
 * carry over from one poll to the next.
 */
#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace BrushwixApp {

using Engine::KeyCode;

namespace {

bool ToFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    // from_chars stops at the first character it can't use, so the end test is what refuses
    // "12px". It also accepts "inf" and "nan", which isfinite turns away.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool ToInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    // A number too big for int sets ec, so it is refused rather than wrapped.
    return r.ec == std::errc() && r.ptr == end;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    // Extraction skips any whitespace, including the carriage return of a CRLF line.
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Parses one non-empty line; an empty message means success.
std::string ParseLine(const std::vector<std::string>& w, InputCommand& c) {
    using Kind = InputCommand::Kind;
    const std::string& cmd = w[0];
    // `at` is the index of X, and Y must be the last word: 1 means three words in all (mouse), 3
    // means five (touch).
    auto point = [&](std::size_t at) -> std::string {
        if (w.size() != at + 2) return "'" + cmd + "' takes " + (at == 1 ? "X Y" : "ID down|move|up X Y");
        if (!ToFloat(w[at], c.position.x) || !ToFloat(w[at + 1], c.position.y))
            return "'" + w[at] + " " + w[at + 1] + "' is not a point (two numbers)";
        return "";
    };
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        c.kind = cmd == "down" ? Kind::MouseDown : cmd == "move" ? Kind::MouseMove : Kind::MouseUp;
        return point(1);
    }
    if (cmd == "touch") {
        c.kind = Kind::Touch;
        // Checked before point(3) does its own count, because w[1] and w[2] are read first.
        if (w.size() != 5) return "'touch' takes ID down|move|up X Y";
        if (!ToInt(w[1], c.fingerId) || c.fingerId < 0)
            return "'" + w[1] + "' is not a finger id (0 or more)";
        if (w[2] != "down" && w[2] != "move" && w[2] != "up") return "'" + w[2] + "' is not down, move or up";
        c.down = w[2] != "up";
        return point(3);
    }
    if (cmd == "key") {
        c.kind = Kind::Key;
        if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) return "'key' takes down|up NAME";
        c.down = w[1] == "down";
        auto k = KeyCodeFromName(w[2]);
        if (!k) return "unknown key '" + w[2] + "'";
        c.key = *k;
        return "";
    }
    if (cmd == "wheel") {
        c.kind = Kind::Wheel;
        if (w.size() != 2 || !ToFloat(w[1], c.wheel)) return "'wheel' takes one number";
        return "";
    }
    if (cmd == "wait") {
        c.kind = Kind::Wait;
        if (w.size() != 2 || !ToInt(w[1], c.frames) || c.frames < 0)
            return "'wait' takes a frame count (0 or more)";
        return "";
    }
    return "unknown command '" + cmd + "'";
}

} // namespace

std::optional<KeyCode> KeyCodeFromName(const std::string& name) {
    static const std::pair<const char*, KeyCode> named[] = {
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"Space", KeyCode::Space},
        {"Delete", KeyCode::Delete},
        {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow},
        {"RightArrow", KeyCode::RightArrow},
        {"LeftArrow", KeyCode::LeftArrow},
        {"F1", KeyCode::F1},
        {"Menu", KeyCode::Menu},
    };
    for (auto& [n, k] : named)
        if (name == n) return k;
    // "Alpha7" gives Alpha0 + 7, which relies on the digit codes being consecutive, as the letter
    // codes below must be from A.
    if (name.size() == 6 && name.starts_with("Alpha") && name[5] >= '0' && name[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[5] - '0'));
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    return std::nullopt;
}

bool ParseInputScript(const std::string& text, std::vector<InputCommand>& out, InputScriptError& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    // The number advances on skipped lines too, so it matches the line in the script.
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<std::string> w = Words(line);
        // ParseLine reads w[0] unchecked, so a line without words must not reach it.
        if (w.empty()) continue;
        InputCommand c;
        c.line = number;
        std::string why = ParseLine(w, c);
        if (!why.empty()) {
            error = {number, why};
            out.clear();
            return false;
        }
        out.push_back(c);
    }
    return true;
}

void InputScriptSource::Poll(Engine::InputEvents& out) {
    using Kind = InputCommand::Kind;
    // Frames left over from an earlier wait pass without input.
    if (waitLeft > 0) {
        --waitLeft;
        return;
    }
    while (next < commands.size()) {
        const InputCommand& c = commands[next++];
        switch (c.kind) {
        case Kind::MouseDown:
        case Kind::MouseMove:
        case Kind::MouseUp:
            out.hasMouse = true;
            out.mousePosition = {c.position.x, c.position.y, 0};
            // A move changes only the position; a press or release also queues an event for button
            // 0.
            if (c.kind != Kind::MouseMove) out.buttons.push_back({0, c.kind == Kind::MouseDown});
            break;
        case Kind::Touch:
            out.fingers.push_back({c.fingerId, c.position, c.down});
            break;
        case Kind::Key:
            out.keys.push_back({c.key, c.down});
            break;
        case Kind::Wheel:
            // Adds up within a poll: "wheel 1" and "wheel 0.5" give 1.5 more.
            out.wheel += c.wheel;
            break;
        case Kind::Wait:
            // Going on with 0 would set waitLeft to -1, and Finished() would then never be true.
            if (c.frames == 0) break;
            // With "wait 3" this poll ends here, the next two only count down from 2, and the one
            // after reads the next command.
            waitLeft = c.frames - 1; // this frame is the first of the wait
            return;
        }
    }
}

} // namespace BrushwixApp
