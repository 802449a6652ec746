/*
 * Tests the print capture of VimbaQorviWebPrint, from the start of its coroutine to the call it
 * makes on the host page. The WebPrintTest fixture builds a small scene, registers a RecordingHost
 * as the page and leaves the pixel reader null unless a test supplies one. Tests start
 * PrintScreenCoroutine and step the world by hand, so hiding, reading, flashing, calling the page
 * and restoring can be checked between frames. The page, reader, screen size and isRunning are
 * static state, which the fixture resets around each test. A separate test draws on a headless
 * screen and compares real pixels.
 */
#include "shell/VimbaQorviWebPrint.h"

#include "tests/platform/RenderTestScenes.h"

#include "platform/Application.h"
#include "platform/ScreenCapture.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

using SVimba::Zorrin::Logic::VimbaQorviWebPrint;

namespace {

// For a print, arg1 holds the Base64 image and arg2 the image name.
struct HostCall {
    std::string function, arg1, arg2;
};

class RecordingHost : public Engine::HostPage {
public:
    std::vector<HostCall> calls;
    void Call(const std::string& f, const std::string& a1, const std::string& a2) override {
        calls.push_back({f, a1, a2});
    }
};

// Each character adds 6 bits, and a byte is written once 8 are waiting. For "TW", 19 and 22 give
// acc = 1238 with 12 bits; shifting right by 4 gives 77, the letter M. Input must hold only
// alphabet characters and padding, since find returns npos for anything else.
std::vector<std::uint8_t> FromBase64(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        // Padding ends the data; the fewer than 8 bits still waiting are dropped.
        if (c == '=') break;
        // Bits already written are never cleared from acc. They shift out at the top, which is
        // well defined for an unsigned type, and the cast to a byte below cuts off the rest.
        acc = (acc << 6) | static_cast<std::uint32_t>(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    return out;
}

// PNG stores its integers with the highest byte first, so bytes 0, 0, 0, 8 read as 8. The caller
// must make sure that at + 3 is inside the buffer.
std::uint32_t BE32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

class WebPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        VimbaQorviWebPrint::isRunning = false;
        // With no reader set, a capture still reaches the host page;
        // WithoutReadBackOrSettingsTheHostStillGetsABlankScreen relies on this.
        Engine::ScreenCapture::readPixels = nullptr;
        Engine::HostPage::Set(&host);
        // Width and height differ, so swapping them would show up in the PNG header checks.
        Engine::Screen::width = 8;
        Engine::Screen::height = 4;

        printObject = Engine::SceneObject::Create("Print");
        print = printObject->AddComponent<VimbaQorviWebPrint>();
        for (const char* name : {"Toolbar", "Palette"}) {
            auto* o = Engine::SceneObject::Create(name);
            hidden.push_back(o);
            print->objects.push_back(Engine::Ref<Engine::Transform>(o->transform()));
        }
        print->objects.push_back({}); // an absent entry is skipped
        logo = Engine::SceneObject::Create("BottomLogo");
        // Starts inactive, so a test can see the capture show it and then hide it again.
        logo->SetActive(false);
        print->bottomLogo = logo->transform();
        auto* flash = Engine::SceneObject::Create("Flash");
        flashAnimator = flash->AddComponent<Engine::Animator>();
        flashAnimator->parameters = {"Run"};
        print->flashEffect = flashAnimator;
        // The component clears isRunning by the end of its first frame (see StartResetsTheFlag).
        // Taking that frame here keeps the reset from wiping the flag of a capture that a test
        // starts.
        world.Step(1 / 60.f);
    }
    void TearDown() override {
        // The host is a member of the fixture, so it is unregistered here, before it is destroyed.
        Engine::HostPage::Set(nullptr);
        Engine::ScreenCapture::readPixels = nullptr;
        Engine::Screen::width = 1280;
        Engine::Screen::height = 720;
        VimbaQorviWebPrint::isRunning = false;
    }
    // Steps whole frames until a second of game time has passed since the capture's first frame.
    void StepOneSecond() {
        // 61 frames make about 1.017 seconds. The extra frame covers rounding in the summed float
        // steps, which could leave 60 frames just short of a second.
        for (int i = 0; i < 61; ++i) world.Step(1 / 60.f);
    }

    // Built with the fixture, so it exists before SetUp creates scene objects. The fixture never
    // deletes what the raw pointers below refer to.
    Engine::World world;
    RecordingHost host;
    Engine::SceneObject* printObject = nullptr;
    VimbaQorviWebPrint* print = nullptr;
    std::vector<Engine::SceneObject*> hidden;
    Engine::SceneObject* logo = nullptr;
    Engine::Animator* flashAnimator = nullptr;
};

// The times are built from local fields, so the expected names hold in whatever time zone the test
// runs. Single-digit fields check the zero padding.
TEST(WebPrintImageName, FormatsLocalTime) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* expected;
    };
    const Case cases[] = {
        {2025, 3, 7, 9, 5, 3, "Brushwix-2025-03-07_09-05-03"},
        {2024, 12, 31, 23, 59, 59, "Brushwix-2024-12-31_23-59-59"},
        {2000, 1, 1, 0, 0, 0, "Brushwix-2000-01-01_00-00-00"},
        {2026, 7, 15, 13, 30, 0, "Brushwix-2026-07-15_13-30-00"},
    };
    for (const Case& c : cases) {
        std::tm local{};
        // tm_year counts from 1900 and tm_mon from 0, so March 2025 becomes 125 and 2.
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        // A negative value lets mktime work out daylight saving time. With 0, a summer time such
        // as 13:30 in July could come back as 14:30.
        local.tm_isdst = -1;
        EXPECT_EQ(VimbaQorviWebPrint::ImageName(std::mktime(&local)), c.expected);
    }
}

// PrintScreen starts no capture, which is why the other tests start PrintScreenCoroutine directly.
TEST_F(WebPrintTest, PrintCommandChangesNothing) {
    print->PrintScreen();
    world.Step(1 / 60.f);
    EXPECT_FALSE(VimbaQorviWebPrint::isRunning);
    for (auto* o : hidden) EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(logo->activeSelf());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(WebPrintTest, CaptureHidesObjectsReadsScreenThenCallsHostPage) {
    // Sampled inside the reader, at the moment of the read. Checking after the step would be too
    // late, as the flash has been triggered by then.
    struct Seen {
        bool toolbar, palette, logo, flashFired;
        Engine::Rect rect;
    };
    std::vector<Seen> reads;
    Engine::ScreenCapture::readPixels = [&](const Engine::Rect& r, Engine::Texture& out) {
        reads.push_back({hidden[0]->activeSelf(), hidden[1]->activeSelf(), logo->activeSelf(),
                         flashAnimator->GetBool("Run"), r});
        for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = static_cast<std::uint8_t>(i);
        return true;
    };

    std::time_t before = std::time(nullptr);
    print->StartCoroutine(print->PrintScreenCoroutine());

    // Step 1 runs at once: flag on, objects hidden, logo shown; the screen is read only after drawing.
    EXPECT_TRUE(VimbaQorviWebPrint::isRunning);
    for (auto* o : hidden) EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(logo->activeSelf());
    EXPECT_TRUE(reads.empty());

    world.Step(1 / 60.f);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_FALSE(reads[0].toolbar);
    EXPECT_FALSE(reads[0].palette);
    EXPECT_TRUE(reads[0].logo);
    EXPECT_FALSE(reads[0].flashFired) << "the flash begins only after the screen has been read";
    EXPECT_EQ(reads[0].rect, (Engine::Rect{0, 0, 8, 4}));
    EXPECT_TRUE(flashAnimator->GetBool("Run"));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(VimbaQorviWebPrint::isRunning);

    // 50 frames are about 0.83 seconds, still short of the wait. StepOneSecond then carries the
    // total well past it.
    for (int i = 0; i < 50; ++i) world.Step(1 / 60.f);
    EXPECT_TRUE(host.calls.empty()) << "the host call waits a second for the flash";
    for (auto* o : hidden) EXPECT_FALSE(o->activeSelf());
    StepOneSecond();
    std::time_t after = std::time(nullptr);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_FALSE(VimbaQorviWebPrint::isRunning);
    for (auto* o : hidden) EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(logo->activeSelf());

    const HostCall& call = host.calls[0];
    EXPECT_EQ(call.function, "PrintImage");
    ASSERT_TRUE(std::regex_match(call.arg2, std::regex(R"(Brushwix-\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2})")))
        << call.arg2;
    // The name is stamped somewhere between the two clock readings. If they are more than a second
    // apart, it may match neither (before 100, after 102, stamped at 101), so that case is let
    // through.
    EXPECT_TRUE(call.arg2 == VimbaQorviWebPrint::ImageName(before) ||
                call.arg2 == VimbaQorviWebPrint::ImageName(after) || after - before > 1);

    // The image is a Base64 PNG of the screen's size.
    EXPECT_EQ(
        call.arg1.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    // Padded Base64 comes in groups of four characters.
    EXPECT_EQ(call.arg1.size() % 4, 0u);
    std::vector<std::uint8_t> png = FromBase64(call.arg1);
    // A PNG opens with an 8-byte signature holding "PNG" at bytes 1 to 3, then a 4-byte length and
    // the type "IHDR" at 12. Width follows at 16 and height at 20, so the checks below need the
    // first 24 bytes.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(BE32(png, 16), 8u);
    EXPECT_EQ(BE32(png, 20), 4u);
}

// On the real software screen, the picture read is the hidden state, and exactly that: a scene
// drawn with those objects hidden (and the logo shown) from the start gives the same pixels.
TEST(WebPrintScreen, CapturesExactlyTheHiddenState) {
    using namespace RenderTest;
    struct Scene {
        SceneObject* toolbar;
        SceneObject* palette;
        SceneObject* logo;
    };
    // Both worlds are filled by this one function, so any difference in pixels comes from what is
    // shown or hidden.
    auto build = [] {
        MainCamera();
        AddSprite("Drawing", {0, 1, 0, 1}, {0, 0, 0}, 0);
        SceneObject* palette = AddSprite("Palette", {1, 0, 0, 1}, {-5, 2, 0}, 1)->gameObject();
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto uiBox = [&](const std::string& name, Vector2 at, Color c) {
            SceneObject* o = SceneObject::Create(name);
            auto* rt = o->AddComponent<RectTransform>();
            rt->SetParent(canvas->transform(), false);
            // With both anchors in the lower left corner, anchoredPosition counts from there,
            // matching the yFromBottom used by the pixel checks.
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->sizeDelta = {40, 20};
            rt->anchoredPosition = at;
            o->AddComponent<Image>()->color = c;
            return o;
        };
        SceneObject* toolbar = uiBox("Toolbar", {30, 100}, {1, 1, 0, 1});
        SceneObject* logo = uiBox("BottomLogo", {130, 15}, {0, 0, 1, 1});
        logo->SetActive(false);
        return Scene{toolbar, palette, logo};
    };

    Texture expected;
    {
        // The block ends this world before the second one is created; the expected picture is
        // declared outside so that it survives.
        World world;
        ASSERT_TRUE(Sdl::CreateHeadless(world, 160, 120));
        Scene s = build();
        s.toolbar->SetActive(false);
        s.palette->SetActive(false);
        s.logo->SetActive(true);
        world.Step(1 / 60.f);
        world.Step(1 / 60.f);
        expected = ScreenCapture::ReadScreen(Screen::width, Screen::height);
    }

    RecordingHost host;
    HostPage::Set(&host);
    World world;
    ASSERT_TRUE(Sdl::CreateHeadless(world, 160, 120));
    Scene s = build();
    auto* print = SceneObject::Create("Print")->AddComponent<VimbaQorviWebPrint>();
    print->objects = {s.toolbar->transform(), s.palette->transform()};
    print->bottomLogo = s.logo->transform();
    world.Step(1 / 60.f);
    world.Step(1 / 60.f);
    Texture shown = ScreenCapture::ReadScreen(Screen::width, Screen::height);
    // Without this check, the comparison below would also pass if hiding the objects made no
    // visible difference.
    ASSERT_NE(shown.pixels, expected.pixels) << "the hidden objects show before the print";

    // A copy of the current reader, which the wrapper calls after taking its place and which is
    // put back afterwards.
    auto backend = ScreenCapture::readPixels;
    std::vector<Texture> reads;
    ScreenCapture::readPixels = [&](const Rect& r, Texture& out) {
        bool ok = backend(r, out);
        reads.push_back(out);
        return ok;
    };
    print->StartCoroutine(print->PrintScreenCoroutine());
    world.Step(1 / 60.f);
    // The wrapper refers to local variables, so it is removed as soon as the read is done.
    ScreenCapture::readPixels = backend;
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].width, expected.width);
    EXPECT_EQ(reads[0].height, expected.height);
    EXPECT_TRUE(reads[0].pixels == expected.pixels) << "the print is the hidden state, pixel for pixel";
    // And that state is what it should be, not just what the plain path draws: hidden objects are
    // gone to the background, the logo shows, the drawing stays.
    auto rgbAt = [&](int x, int yFromBottom) {
        // Rows are stored from the top, with four bytes per pixel. For (30, 105) on the 160 by 120
        // screen, the row is 14 and the index (14 * 160 + 30) * 4 = 9080.
        std::size_t i = (static_cast<std::size_t>(reads[0].height - 1 - yFromBottom) *
                             static_cast<std::size_t>(reads[0].width) +
                         static_cast<std::size_t>(x)) *
                        4;
        return std::vector<int>{reads[0].pixels[i], reads[0].pixels[i + 1], reads[0].pixels[i + 2]};
    };
    const std::vector<int> background{51, 51, 51};
    EXPECT_EQ(rgbAt(30, 105), background) << "toolbar";
    EXPECT_EQ(rgbAt(30, 70), background) << "palette";
    EXPECT_EQ(rgbAt(130, 15), (std::vector<int>{0, 0, 255})) << "logo";
    EXPECT_EQ(rgbAt(80, 60), (std::vector<int>{0, 255, 0})) << "drawing";
    for (int i = 0; i < 61; ++i) world.Step(1 / 60.f);
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(s.toolbar->activeSelf());
    // No fixture cleans up here, so the test unregisters its local host and restores the screen
    // size itself.
    HostPage::Set(nullptr);
    Screen::width = 1280;
    Screen::height = 720;
}

TEST_F(WebPrintTest, WithoutReadBackOrSettingsTheHostStillGetsABlankScreen) {
    print->objects.clear();
    print->bottomLogo = {};
    print->flashEffect = {};
    print->StartCoroutine(print->PrintScreenCoroutine());
    EXPECT_TRUE(VimbaQorviWebPrint::isRunning);
    world.Step(1 / 60.f);
    StepOneSecond();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_FALSE(VimbaQorviWebPrint::isRunning);
    std::vector<std::uint8_t> png = FromBase64(host.calls[0].arg1);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(BE32(png, 16), 8u);
    EXPECT_EQ(BE32(png, 20), 4u);
    // These objects are no longer in the component's settings, so the capture must leave them as
    // they were.
    for (auto* o : hidden) EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(logo->activeSelf());
}

// Settings whose objects were destroyed count as absent: the capture goes on without them.
TEST_F(WebPrintTest, DestroyedSettingsAreSkipped) {
    Engine::Destroy(hidden[1]);
    Engine::Destroy(logo);
    Engine::Destroy(flashAnimator->gameObject());
    world.Step(1 / 60.f);
    // The destroyed objects' references must already read as empty here, or the capture would not
    // be tested with absent settings.
    ASSERT_FALSE(print->objects[1]);
    ASSERT_FALSE(print->bottomLogo);
    ASSERT_FALSE(print->flashEffect);

    print->StartCoroutine(print->PrintScreenCoroutine());
    EXPECT_FALSE(hidden[0]->activeSelf());
    world.Step(1 / 60.f);
    StepOneSecond();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].function, "PrintImage");
    EXPECT_TRUE(hidden[0]->activeSelf());
    EXPECT_FALSE(VimbaQorviWebPrint::isRunning);
}

// isRunning is shared by all instances, so a routine cut off during its wait must still clear it.
// Each way of ending it gets its own new object, without settings, so the fixture's scene is not
// involved.
TEST_F(WebPrintTest, RoutineEndingEarlyClearsTheFlag) {
    enum class End { HostDeactivated, HostDestroyed, ComponentDestroyed };
    for (End end : {End::HostDeactivated, End::HostDestroyed, End::ComponentDestroyed}) {
        // Names the failing case by number: 0 for a deactivated host, 1 for a destroyed host, 2
        // for a destroyed component.
        SCOPED_TRACE(static_cast<int>(end));
        auto* o = Engine::SceneObject::Create("Print2");
        auto* p = o->AddComponent<VimbaQorviWebPrint>();
        world.Step(1 / 60.f);
        p->StartCoroutine(p->PrintScreenCoroutine());
        world.Step(1 / 60.f); // screen read, waiting out the flash
        ASSERT_TRUE(VimbaQorviWebPrint::isRunning);
        if (end == End::HostDeactivated) o->SetActive(false);
        if (end == End::HostDestroyed) Engine::Destroy(o);
        if (end == End::ComponentDestroyed) Engine::Destroy(p);
        world.Step(1 / 60.f);
        EXPECT_FALSE(VimbaQorviWebPrint::isRunning);
        // Long enough for the wait to have run out, so an empty call list shows that the routine
        // was dropped and not merely delayed.
        StepOneSecond();
        EXPECT_TRUE(host.calls.empty());
        EXPECT_FALSE(VimbaQorviWebPrint::isRunning);
        // The deactivated object still carries its component, so it is removed before the next
        // round.
        if (end == End::HostDeactivated) Engine::Destroy(o);
    }
}

// The fixture's own component has already had its first frame, so the reset seen here comes from
// the new one.
TEST_F(WebPrintTest, StartResetsTheFlag) {
    VimbaQorviWebPrint::isRunning = true;
    auto* o = Engine::SceneObject::Create("Print2");
    o->AddComponent<VimbaQorviWebPrint>();
    world.Step(1 / 60.f);
    EXPECT_FALSE(VimbaQorviWebPrint::isRunning);
}

} // namespace
