// Golden pictures of small headless scenes, drawn by the software renderer, compared with a
// tolerance. BRUSHWIX_UPDATE_GOLDENS=1 rewrites them; on a mismatch the drawn picture is written
// next to the build as golden-actual/<name>.png.
#include "RenderTestScenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Engine;
using namespace RenderTest;

namespace {

// Draws each scene into a 160 x 120 headless screen and either stores the picture as the new
// golden or compares it pixel by pixel with the stored one. A pixel counts as different when one
// of its channels is clearly off, and a small share of such pixels is allowed.
const std::filesystem::path kGoldenDir =
    std::filesystem::path(BRUSHWIX_ASSETS_DIR) / ".." / "tests" / "platform" / "golden";

void WritePng(const std::filesystem::path& path, const Picture& p) {
    // An ofstream does not create missing folders, so they are made first.
    std::filesystem::create_directories(path.parent_path());
    std::vector<std::uint8_t> png = Sdl::EncodePng(p.rgba.data(), p.width, p.height);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

struct GoldenCase {
    // Serves as both the test's name and the golden's file name, so renaming a case needs its PNG
    // renamed too. GoogleTest accepts only letters, digits and underscores here.
    const char* name;
    void (*build)();
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of GoldenCase;
// without it a case prints as raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderGolden : public ::testing::TestWithParam<GoldenCase> {
protected:
    // CreateHeadless sets Screen to the picture's size, which later tests must not inherit.
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
};

TEST_P(RenderGolden, MatchesWithinTolerance) {
    const GoldenCase& c = GetParam();
    World world;
    ASSERT_TRUE(Sdl::CreateHeadless(world, 160, 120));
    c.build();
    world.Step(1.f / 60);
    world.Step(1.f / 60);
    Picture actual = Capture();
    ASSERT_EQ(actual.rgba.size(), 160u * 120 * 4);

    std::filesystem::path golden = kGoldenDir / (std::string(c.name) + ".png");
    // Comes before the check that the golden exists, so a new scene can write its first one. Only
    // the exact value "1" counts, and the skip ends the test without comparing.
    if (const char* update = std::getenv("BRUSHWIX_UPDATE_GOLDENS"); update && std::string(update) == "1") {
        WritePng(golden, actual);
        GTEST_SKIP() << "golden written: " << golden;
    }
    Texture expected;
    ASSERT_TRUE(std::filesystem::exists(golden))
        << "missing golden " << golden << " (run with BRUSHWIX_UPDATE_GOLDENS=1 to write it)";
    ASSERT_TRUE(Sdl::DecodeImage(expected, golden.string(), 0, 0));
    // The loop below indexes both pictures with the same offset, so the sizes must match first.
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    // Edges may differ by a shade between library builds; shapes and colours may not.
    int off = 0;
    // Four bytes make one pixel, judged by its worst channel: differences of 3, 30, 0, 0 count
    // once, while 24 in all four still passes.
    for (std::size_t i = 0; i < actual.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t k = 0; k < 4; ++k)
            worst = std::max(worst, std::abs(int(actual.rgba[i + k]) - int(expected.pixels[i + k])));
        off += worst > 24;
    }
    // 76800 bytes / 4 / 200 = 96 pixels.
    int allowed = static_cast<int>(actual.rgba.size() / 4 / 200); // 0.5 %
    if (off > allowed)
        WritePng(std::filesystem::path(BRUSHWIX_BINARY_DIR) / "golden-actual" / golden.filename(), actual);
    EXPECT_LE(off, allowed) << c.name << ": " << off << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RenderGolden,
                         ::testing::Values(GoldenCase{"sprites_sorting", [] { SpritesScene(); }},
                                           GoldenCase{"gradient_stroke_round_caps", [] { StrokeScene(6); }},
                                           GoldenCase{"button_grid_disabled", [] { ButtonGridScene(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
