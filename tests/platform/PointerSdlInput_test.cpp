// The window's input source: SDL's top-down window coordinates become screen pixels from the
// bottom, touch fingers become touches, keys and the wheel map to the input model.
#include "platform/Application.h"
#include "platform/backends/sdl/SdlInput.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Feeds hand-filled SDL events to SdlInputSource::Translate and checks what it adds to an
// InputEvents. Two things last from one call to the next within a test: the source remembers which
// mouse buttons are held, and the output keeps growing until the test clears it. Positions are
// converted with the Screen size, so the fixture fixes it at 800 x 600 and puts 1280 x 720 back
// afterwards.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 800;
        Screen::height = 600;
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    Sdl::SdlInputSource source{nullptr};
    InputEvents out;
};

TEST_F(SdlInputTest, MouseYIsFromTheBottom) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 10;
    EXPECT_TRUE(source.Translate(e, out));
    ASSERT_EQ(out.buttons.size(), 1u);
    EXPECT_EQ(out.buttons[0].button, 0);
    EXPECT_TRUE(out.buttons[0].down);
    // SDL counts y down from the top, so 10 becomes 600 - 10 = 590.
    EXPECT_EQ(out.mousePosition, (Vector3{30, 590, 0}));

    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    source.Translate(e, out);
    // The output was not cleared, so the release is the second entry. The input model numbers the
    // right button 1, while SDL's own constant for it is 3.
    EXPECT_EQ(out.buttons[1].button, 1);
    EXPECT_FALSE(out.buttons[1].down);
}

TEST_F(SdlInputTest, FingersBecomeTouchesAndSyntheticMouseIsIgnored) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.1f;
    // SDL gives finger positions as fractions of the window: x is 0.25 * 800 = 200 and y is (1 -
    // 0.1) * 600 = 540.
    source.Translate(e, out);
    e.type = SDL_FINGERUP;
    source.Translate(e, out);
    ASSERT_EQ(out.fingers.size(), 2u);
    EXPECT_EQ(out.fingers[0].fingerId, 3);
    EXPECT_FLOAT_EQ(out.fingers[0].position.x, 200);
    EXPECT_FLOAT_EQ(out.fingers[0].position.y, 540);
    EXPECT_TRUE(out.fingers[0].down);
    EXPECT_FALSE(out.fingers[1].down);

    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // SDL can also send a touch as a mouse event marked with this id; passing it on would report
    // one tap twice, as a finger and as a button.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    source.Translate(m, out);
    EXPECT_TRUE(out.buttons.empty());
}

TEST_F(SdlInputTest, FocusLossReleasesHeldButtonsOnly) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    source.Translate(e, out);
    e.button.button = SDL_BUTTON_RIGHT;
    source.Translate(e, out);
    e.type = SDL_MOUSEBUTTONUP;
    source.Translate(e, out);
    // Empties only the output; the source still remembers that the left button is held.
    out.buttons.clear();

    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    source.Translate(f, out);
    ASSERT_EQ(out.buttons.size(), 1u); // the left press; the right one was released already
    EXPECT_EQ(out.buttons[0].button, 0);
    EXPECT_FALSE(out.buttons[0].down);
    // The first focus loss already released the button, so a second one has nothing held and adds
    // no entry.
    source.Translate(f, out);
    EXPECT_EQ(out.buttons.size(), 1u);
}

TEST_F(SdlInputTest, KeysWheelAndClose) {
    // Every key the game and the input scripts name, as real keyboards send it.
    const std::pair<SDL_Keycode, KeyCode> keys[] = {{SDLK_RIGHT, KeyCode::RightArrow},
                                                    {SDLK_LEFT, KeyCode::LeftArrow},
                                                    {SDLK_UP, KeyCode::UpArrow},
                                                    {SDLK_DOWN, KeyCode::DownArrow},
                                                    {SDLK_ESCAPE, KeyCode::Escape},
                                                    {SDLK_AC_BACK, KeyCode::Escape},
                                                    {SDLK_RETURN, KeyCode::Return},
                                                    {SDLK_KP_ENTER, KeyCode::Return},
                                                    {SDLK_BACKSPACE, KeyCode::Backspace},
                                                    {SDLK_TAB, KeyCode::Tab},
                                                    {SDLK_SPACE, KeyCode::Space},
                                                    {SDLK_DELETE, KeyCode::Delete},
                                                    {SDLK_F1, KeyCode::F1},
                                                    {SDLK_APPLICATION, KeyCode::Menu},
                                                    {SDLK_MENU, KeyCode::Menu},
                                                    {SDLK_a, KeyCode::A},
                                                    {SDLK_z, KeyCode::Z},
                                                    {SDLK_0, KeyCode::Alpha0},
                                                    {SDLK_9, KeyCode::Alpha9},
                                                    {SDLK_3, KeyCode::Alpha3},
                                                    {SDLK_F5, KeyCode::None}};
    // Several SDL keys may share one code, such as the Android back key and Escape. F5 stands for
    // keys without a mapping, which must give None.
    for (auto [sdl, key] : keys) EXPECT_EQ(Sdl::SdlInputSource::MapKey(sdl), key) << sdl;

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    // Only the precise amount is filled in, so the wheel value has to come from this field; the
    // test checks its sign and not its scale.
    w.wheel.preciseY = -2;
    source.Translate(w, out);
    EXPECT_LT(out.wheel, 0);

    SDL_Event q{};
    q.type = SDL_QUIT;
    // A quit is reported through the return value, false here, where the mouse press in the first
    // test gave true.
    EXPECT_FALSE(source.Translate(q, out));
}

} // namespace
