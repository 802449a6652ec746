// Random play across the logo, album and game scenes: presses, drags, releases, taps on whatever
// buttons are shown, arrow keys, Escape and the wheel, from a fixed seed. Nothing may crash or log
// an error, and after every frame each shape's history keeps its pointer within its pool and the
// game's undo and redo buttons show what the current history can do.
//
// BRUSHWIX_SOAK_FRAMES sets the length (3000 frames by default, a few seconds), BRUSHWIX_SOAK_SEED
// the seed. Run it under the sanitizer build for the memory checks.
#include "tests/app/SceneDriver.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

namespace {

using namespace E2e;
using Engine::KeyCode;

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (end && *end == 0 && n > 0) ? n : fallback;
}

// The first broken history invariant, or empty.
std::string HistoryInvariantBroken(const SceneDriver& d) {
    for (std::size_t i = 0; i < L::VimbaQorviArea::shapesDrawingContents.size(); ++i) {
        L::VimbaQorviDrawingContents* c = L::VimbaQorviArea::shapesDrawingContents[i].Get();
        if (!c) return "drawing contents " + std::to_string(i) + " is gone";
        auto* h = c->GetComponent<L::VimbaQorviHistory>();
        if (!h) return "drawing contents " + std::to_string(i) + " has no history";
        if (h->GetPointer() < -1 || h->GetPointer() > h->GetPoolSize() - 1)
            return "shape " + std::to_string(i) + ": pointer " + std::to_string(h->GetPointer()) +
                   " outside its pool of " + std::to_string(h->GetPoolSize());
    }
    if (d.SceneName() == "Game" && d.GameManager()) return d.HistoryButtonsMismatch();
    return {};
}

// Plays with the mouse, or on a phone with one finger that presses and drags like the mouse and
// now and then a second one (a pinch).
class RandomPlayer {
public:
    RandomPlayer(SceneDriver& d, std::uint32_t seed, bool phone) : d(d), rng(seed), phone(phone) {}

    // Queues this frame's input; the caller steps.
    void Act() {
        Engine::InputEvents& in = d.world().NextInput();
        for (KeyCode k : held) in.keys.push_back({k, false});
        held.clear();

        if (pressed) {
            float r = Uniform(0, 1);
            if (r < 0.75f) {
                pos = Clamp({pos.x + Uniform(-40, 40), pos.y + Uniform(-40, 40)});
                Pointer(in, true);
            } else if (r < 0.92f) {
                Pointer(in, false);
                pressed = false;
            }
            if (phone) SecondFinger(in);
        } else {
            float r = Uniform(0, 1);
            if (r < 0.05f) {
                pos = ButtonCentreOrRandom();
                Press(in);
            } else if (r < 0.14f) {
                pos = RandomPoint();
                Press(in);
            } else if (r < 0.34f && !phone) {
                pos = RandomPoint(); // a hovering mouse; fingers do not hover
                in.hasMouse = true;
                in.mousePosition = {pos.x, pos.y, 0};
            }
            if (phone && second) { // the pinch's other finger lifts with the first
                in.fingers.push_back({1, secondPos, false});
                second = false;
            }
        }
        float k = Uniform(0, 1);
        if (k < 0.012f)
            Key(in, KeyCode::RightArrow);
        else if (k < 0.024f)
            Key(in, KeyCode::LeftArrow);
        else if (k < 0.025f && d.SceneName() != "Album") // Escape in the album leaves the game
            Key(in, KeyCode::Escape);
        if (Uniform(0, 1) < 0.02f) in.wheel = Uniform(-1, 1);
    }

private:
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    Vector2 RandomPoint() {
        return {Uniform(0, static_cast<float>(Engine::Screen::width)),
                Uniform(0, static_cast<float>(Engine::Screen::height))};
    }
    Vector2 Clamp(Vector2 p) const {
        auto w = static_cast<float>(Engine::Screen::width), h = static_cast<float>(Engine::Screen::height);
        return {p.x < 0 ? 0 : (p.x > w ? w : p.x), p.y < 0 ? 0 : (p.y > h ? h : p.y)};
    }
    // A shown button's centre, so that the run moves through the scenes and tools; not the leave
    // button, which would end the run.
    Vector2 ButtonCentreOrRandom() {
        std::vector<Engine::Button*> buttons;
        for (Engine::Button* b : d.world().FindObjectsOfType<Engine::Button>())
            if (b->gameObject()->name != "LeaveButton") buttons.push_back(b);
        if (buttons.empty()) return RandomPoint();
        std::size_t i = std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(rng);
        return Clamp(d.ScreenCenter(buttons[i]->gameObject()));
    }
    void Press(Engine::InputEvents& in) {
        if (phone) {
            in.fingers.push_back({0, pos, true});
        } else {
            in.hasMouse = true;
            in.mousePosition = {pos.x, pos.y, 0};
            in.buttons.push_back({0, true});
        }
        pressed = true;
    }
    // The held pointer at pos; down false lifts it.
    void Pointer(Engine::InputEvents& in, bool down) const {
        if (phone) {
            in.fingers.push_back({0, pos, down});
            return;
        }
        in.hasMouse = true;
        in.mousePosition = {pos.x, pos.y, 0};
        if (!down) in.buttons.push_back({0, false});
    }
    void SecondFinger(Engine::InputEvents& in) {
        if (!pressed) {
            if (second) in.fingers.push_back({1, secondPos, false});
            second = false;
            return;
        }
        float r = Uniform(0, 1);
        if (!second && r < 0.04f) {
            secondPos = RandomPoint();
            in.fingers.push_back({1, secondPos, true});
            second = true;
        } else if (second && r < 0.6f) {
            secondPos = Clamp({secondPos.x + Uniform(-40, 40), secondPos.y + Uniform(-40, 40)});
            in.fingers.push_back({1, secondPos, true});
        } else if (second && r < 0.66f) {
            in.fingers.push_back({1, secondPos, false});
            second = false;
        }
    }
    void Key(Engine::InputEvents& in, KeyCode k) {
        in.keys.push_back({k, true});
        held.push_back(k);
    }

    SceneDriver& d;
    std::mt19937 rng;
    bool phone;
    Vector2 pos, secondPos;
    bool pressed = false, second = false;
    std::vector<KeyCode> held;
};

struct SoakCase {
    const char* name;
    bool phone;
    int width, height;
};
void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << c.name;
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, RandomPlayKeepsTheGameSound) {
    const SoakCase& sc = GetParam();
    const long frames = EnvNumber("BRUSHWIX_SOAK_FRAMES", 3000);
    const auto seed = static_cast<std::uint32_t>(EnvNumber("BRUSHWIX_SOAK_SEED", 20261230));
    LogRecorder log;
    SceneDriver d(sc.width, sc.height, seed);
    Engine::Application::isMobilePlatform = sc.phone;
    d.StartAtLogo();
    RandomPlayer player(d, seed, sc.phone);
    std::set<std::string> scenes;
    int gameFrames = 0, actions = 0;
    for (long f = 0; f < frames; ++f) {
        player.Act();
        d.Step();
        scenes.insert(d.SceneName());
        gameFrames += d.SceneName() == "Game";
        if (auto* h = d.CurrentHistory()) actions = std::max(actions, h->GetPoolSize());
        std::string broken = HistoryInvariantBroken(d);
        ASSERT_EQ(broken, "") << "frame " << f << " (seed " << seed << ", scene " << d.SceneName() << ")";
        std::vector<std::string> errors = log.Lines(Engine::LogType::Error);
        ASSERT_TRUE(errors.empty()) << "frame " << f << " (seed " << seed << "): " << errors.front();
        if (d.world().QuitRequested()) break;
    }
    // The run must have played, not stood in one scene.
    EXPECT_TRUE(scenes.count("Album")) << "never reached the album";
    EXPECT_TRUE(scenes.count("Game")) << "never reached the game";
    EXPECT_GT(gameFrames, 0);
    RecordProperty("GameFrames", gameFrames);
    RecordProperty("LongestHistory", actions);
}

INSTANTIATE_TEST_SUITE_P(Players, Soak,
                         ::testing::Values(SoakCase{"DesktopMouse", false, 1280, 720},
                                           SoakCase{"PhoneTouches", true, 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
