// The test-mode interstitial as a child meets it: a big close button in a corner, drawn and whole on
// every screen shape.
#include "platform/Application.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/backends/imgui/AdPlaceholders.h"
#include "platform/backends/sdl/SdlPlatform.h"
#include "platform/services/TestModeAds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Engine;

namespace {

TEST(AdCloseButton, IsLargeWholeAndInTheTopRightCornerOnEveryScreen) {
    // Width, height and dpi. The tightest is 320x240: a button at least 96 wide must start at x
    // 160 or later and end by x 320, and its bottom may not pass y 120.
    const float screens[][3] = {{800, 450, 96},   {450, 800, 96},   {1280, 720, 96},
                                {3840, 2160, 96}, {1280, 720, 320}, {320, 240, 96}};
    for (const auto& s : screens) {
        Rect b = AdCloseButtonRect(s[0], s[1], s[2]);
        EXPECT_GE(b.width, 96) << s[0] << "x" << s[1];
        EXPECT_EQ(b.width, b.height);
        EXPECT_GE(b.x, s[0] / 2) << "right half";
        EXPECT_LE(b.yMax(), s[1] / 2) << "top half";
        EXPECT_LE(b.xMax(), s[0]);
        EXPECT_GE(b.y, 0);
    }
}

TEST(AdCloseButton, IsDrawnOnTheInterstitial) {
    Screen::dpi = 96;
    World world;
    ASSERT_TRUE(Sdl::CreateHeadless(world, 800, 600));
    // The same size and dpi go into AdCloseButtonRect below, so the computed rectangle can be
    // compared with the drawn pixels.
    Screen::width = 800, Screen::height = 600;
    auto* ads = dynamic_cast<TestModeAdService*>(&AdService::Get());
    ASSERT_NE(ads, nullptr);
    AdService::SetEnabled(true);
    ads->ShowInterstitial();
    world.Step(1 / 60.f);
    world.Step(1 / 60.f);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(Sdl::ReadScreen(rgba, w, h));
    Rect b = AdCloseButtonRect(800, 600, 96);
    auto at = [&](float x, float y) {
        // Rows run from the top, four bytes a pixel: with w 800, (40, 300) starts at byte (300 *
        // 800 + 40) * 4 = 960160. Alpha is left out.
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    float cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    EXPECT_EQ(at(cx, cy), (std::vector<int>{230, 72, 72})) << "the cross";
    // Three tenths of the height below the centre misses the cross but is still inside the button,
    // whose edge lies at five tenths.
    EXPECT_EQ(at(cx, cy + b.height * 0.3f), (std::vector<int>{255, 255, 255})) << "the white badge";
    EXPECT_LT(at(40, 300)[0], 60) << "the dark page around it";
    // The time is an argument, so the test jumps two full durations ahead instead of waiting for
    // the interstitial to end.
    ads->Tick(Time::realtimeSinceStartup + 2 * TestModeAdService::interstitialSeconds, false, false);
    EXPECT_FALSE(ads->interstitialVisible());
}

} // namespace
