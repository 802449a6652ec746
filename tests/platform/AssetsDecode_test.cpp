// When pictures are decoded: sized vector pictures at first use, once per (file, size), ready
// ahead from the prefetch worker, dropped after an upload nobody reads back, kept one scene
// back; and the SVG header size read when nothing can decode the file.
#include "tests/platform/PlatformTestLog.h"

#include "platform/Assets.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "platform/backends/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

using namespace Engine;

namespace {

const char* kPicture = "art/ui/home.svg";

std::vector<std::uint8_t> DirectDecode(int w, int h) {
    Texture t;
    EXPECT_TRUE(Sdl::DecodeImage(t, Assets::FullPath(kPicture), w, h));
    return t.pixels;
}

SpriteOptions Sized(int w, int h, float ppu = 100) {
    SpriteOptions o;
    o.rasterWidth = w;
    o.rasterHeight = h;
    o.pixelsPerUnit = ppu;
    return o;
}

struct AssetsDecode : ::testing::Test {
    World world;
    AssetsDecode() { Assets::ClearCache(); }
    ~AssetsDecode() override {
        Assets::prefetchEnabled = false;
        Assets::ClearCache();
    }
};

} // namespace

TEST_F(AssetsDecode, SizedSpriteDecodesAtFirstUseToTheSamePixels) {
    auto sprite = Assets::LoadSprite(kPicture, Sized(48, 40));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture->width, 48);
    EXPECT_EQ(sprite->texture->height, 40);
    EXPECT_TRUE(sprite->texture->pixels.empty());
    EXPECT_TRUE(sprite->texture->PixelsPending());
    std::uint64_t version = sprite->texture->version;
    ASSERT_TRUE(sprite->texture->EnsurePixels());
    EXPECT_EQ(sprite->texture->pixels, DirectDecode(48, 40));
    EXPECT_GT(sprite->texture->version, version); // a backend uploads it
}

TEST_F(AssetsDecode, OneTexturePerFileAndSize) {
    auto a = Assets::LoadSprite(kPicture, Sized(32, 32, 100));
    auto b = Assets::LoadSprite(kPicture, Sized(32, 32, 50));
    auto c = Assets::LoadSprite(kPicture, Sized(64, 64, 100));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_NE(a->texture, c->texture);
    EXPECT_EQ(Assets::LoadTexture(kPicture, 32, 32), a->texture);
}

TEST_F(AssetsDecode, PrefetchedPixelsEqualADirectDecode) {
    Assets::prefetchEnabled = true;
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int size : {16, 24, 40, 96}) {
        sprites.push_back(Assets::LoadSprite(kPicture, Sized(size, size)));
        Assets::Prefetch(sprites.back()->texture);
    }
    for (auto& s : sprites) {
        ASSERT_TRUE(s->texture->EnsurePixels());
        EXPECT_EQ(s->texture->pixels, DirectDecode(s->texture->width, s->texture->height));
    }
}

TEST_F(AssetsDecode, ACalledOffPrefetchGivesItsPixelsBackAndTheyStillDecodeTheSame) {
    Assets::prefetchEnabled = true;
    auto sprite = Assets::LoadSprite(kPicture, Sized(56, 56));
    Assets::Prefetch(sprite->texture);
    EXPECT_TRUE(sprite->texture->PrefetchWanted());
    Assets::CancelPrefetch(sprite->texture);
    EXPECT_FALSE(sprite->texture->PrefetchWanted());
    Assets::Prefetch(sprite->texture); // wanted again
    EXPECT_TRUE(sprite->texture->PrefetchWanted());
    Assets::CancelPrefetch(sprite->texture);
    ASSERT_TRUE(sprite->texture->EnsurePixels());
    EXPECT_EQ(sprite->texture->pixels, DirectDecode(56, 56));
}

// A drawing screen turns the prefetch on; a picture the screen holds after its upload is not
// decoded again ahead.
TEST_F(AssetsDecode, AScreenPrefetchesButNotWhatItHoldsAlready) {
    {
        World w;
        ASSERT_TRUE(Sdl::CreateHeadless(w, 32, 32));
        EXPECT_TRUE(Assets::prefetchEnabled);
        SceneObject* cam = SceneObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 1;
        auto shown = Assets::LoadSprite(kPicture, Sized(32, 32, 32));
        SceneObject::Create("Shown")->AddComponent<SpriteRenderer>()->sprite = shown;
        w.Step(1.f / 60);
        ASSERT_TRUE(shown->texture->PixelsPending()); // dropped after the upload
        Assets::Prefetch(shown->texture);
        EXPECT_FALSE(shown->texture->PrefetchWanted());
    }
    EXPECT_FALSE(Assets::prefetchEnabled);
}

TEST_F(AssetsDecode, APictureThatCannotBeDecodedIsLoggedOnceWhetherPrefetchedOrNot) {
    std::filesystem::path dir = std::filesystem::path(BRUSHWIX_BINARY_DIR) / "assets-decode";
    std::filesystem::create_directories(dir);
    WorldDef def;
    def.assetsRoot = dir.string();
    for (bool prefetch : {false, true}) {
        World w(def);
        Assets::ClearCache();
        Assets::prefetchEnabled = prefetch;
        PlatformTestLog log;
        // Gone between the load and the first use (a failed SDL_image parse would leak inside it).
        std::ofstream(dir / "gone.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\"/>";
        auto sprite = Assets::LoadSprite("gone.svg", Sized(8, 8));
        ASSERT_TRUE(sprite);
        std::filesystem::remove(dir / "gone.svg");
        Assets::Prefetch(sprite->texture);
        EXPECT_FALSE(sprite->texture->EnsurePixels());
        EXPECT_FALSE(sprite->texture->EnsurePixels());
        EXPECT_EQ(sprite->AlphaAtLocal({0, 0}), 1.f); // undecoded: the rectangle counts, as before
        EXPECT_EQ(log.Matching(LogType::Error, {"gone.svg"}), 1) << "prefetch " << prefetch;
    }
}

TEST_F(AssetsDecode, UploadDropsPixelsUnlessTheCpuReadsThem) {
    ASSERT_TRUE(Sdl::CreateHeadless(world, 64, 64));
    SceneObject* cam = SceneObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 1;
    auto shown = Assets::LoadSprite(kPicture, Sized(32, 32, 32));
    auto hitTested = Assets::LoadSprite(kPicture, Sized(16, 16, 16));
    SceneObject::Create("Shown")->AddComponent<SpriteRenderer>()->sprite = shown;
    SceneObject::Create("HitTested")->AddComponent<SpriteRenderer>()->sprite = hitTested;
    float before = hitTested->AlphaAtLocal({0, 0});
    world.Step(1.f / 60);
    std::vector<std::uint8_t> first, second;
    int w = 0, h = 0;
    ASSERT_TRUE(Sdl::ReadScreen(first, w, h));

    EXPECT_TRUE(shown->texture->pixels.empty());
    EXPECT_TRUE(shown->texture->alpha.empty());
    // Read on the CPU: only the alpha stays, a byte a pixel.
    EXPECT_TRUE(hitTested->texture->pixels.empty());
    EXPECT_EQ(hitTested->texture->alpha.size(), 16u * 16u);
    // Read back later, the dropped pixels come again, equal, and the drawn frame stays the same.
    std::uint64_t version = shown->texture->version;
    ASSERT_TRUE(shown->texture->EnsurePixels());
    EXPECT_EQ(shown->texture->pixels, DirectDecode(32, 32));
    EXPECT_EQ(shown->texture->version, version);
    EXPECT_EQ(hitTested->AlphaAtLocal({0, 0}), before);
    world.Step(1.f / 60);
    ASSERT_TRUE(Sdl::ReadScreen(second, w, h));
    EXPECT_EQ(first, second);
}

// After the upload a sprite collider reads the kept alpha: the same at every pixel as the decoded
// picture, so hit tests and opaque bounds stay what they were.
TEST_F(AssetsDecode, KeptAlphaAnswersLikeTheDecodedPixels) {
    ASSERT_TRUE(Sdl::CreateHeadless(world, 64, 64));
    SceneObject* cam = SceneObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 1;
    auto sprite = Assets::LoadSprite(kPicture, Sized(40, 40, 40));
    SceneObject* part = SceneObject::Create("Part");
    part->AddComponent<SpriteRenderer>()->sprite = sprite;
    auto* collider = part->AddComponent<SpriteCollider2D>();
    collider->alphaThreshold = 0.5f;
    Texture plain;
    ASSERT_TRUE(Sdl::DecodeImage(plain, Assets::FullPath(kPicture), 40, 40));
    Vector2 plainMin, plainMax;
    bool plainFound = collider->OpaqueBounds(plainMin, plainMax);

    world.Step(1.f / 60);
    ASSERT_TRUE(sprite->texture->pixels.empty());
    ASSERT_FALSE(sprite->texture->alpha.empty());
    int differ = 0, opaque = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            differ += sprite->texture->AlphaAt(x, y) != plain.AlphaAt(x, y);
            opaque += plain.AlphaAt(x, y) >= 0.5f;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(opaque, 0); // the picture has opaque and clear pixels to tell apart
    EXPECT_LT(opaque, 40 * 40);
    // A collider that has not measured the sprite yet measures the kept alpha.
    SceneObject* again = SceneObject::Create("Again");
    again->AddComponent<SpriteRenderer>()->sprite = sprite;
    auto* fresh = again->AddComponent<SpriteCollider2D>();
    fresh->alphaThreshold = 0.5f;
    Vector2 mn, mx;
    EXPECT_EQ(fresh->OpaqueBounds(mn, mx), plainFound);
    EXPECT_EQ(mn, plainMin);
    EXPECT_EQ(mx, plainMax);
    EXPECT_TRUE(sprite->texture->pixels.empty()); // reading alpha did not decode the picture again
    // Whoever wants the colours gets them back, the same.
    ASSERT_TRUE(sprite->texture->EnsurePixels());
    EXPECT_EQ(sprite->texture->pixels, plain.pixels);
}

TEST_F(AssetsDecode, SceneLoadsKeepTheLastSceneTexturesAndFreeOlderOnes) {
    std::weak_ptr<Texture> first = Assets::LoadSprite(kPicture, Sized(20, 20))->texture;
    Assets::BeginSceneLoad(); // the next scene does not take it
    Assets::EndSceneLoad();
    EXPECT_FALSE(first.expired());
    Assets::BeginSceneLoad(); // back to the first scene: taken again, so it stays
    EXPECT_EQ(Assets::LoadSprite(kPicture, Sized(20, 20))->texture, first.lock());
    Assets::EndSceneLoad();
    for (int i = 0; i < 2; ++i) {
        Assets::BeginSceneLoad();
        Assets::EndSceneLoad();
    }
    EXPECT_TRUE(first.expired());
}

TEST(SvgHeader, SizeIsAPlainBoundedNumber) {
    const std::pair<std::string, int> cases[] = {{"64", 64},
                                                 {"12.75", 12},
                                                 {"8192", 8192},
                                                 {".", -1},
                                                 {"..", -1},
                                                 {"", -1},
                                                 {"0", -1},
                                                 {"0.5", -1},
                                                 {"8193", -1},
                                                 {"3000000000", -1},
                                                 {std::string(60, '9'), -1},
                                                 {"1.2.3", -1}};
    for (auto& [text, want] : cases) {
        int got = -1;
        bool ok = SvgHeaderSize(text, got);
        EXPECT_EQ(ok, want > 0) << text;
        if (ok) {
            EXPECT_EQ(got, want) << text;
        }
    }
}

TEST(SvgHeader, DamagedHeadersWithoutADecoderAreLoggedByFile) {
    std::filesystem::path dir = std::filesystem::path(BRUSHWIX_BINARY_DIR) / "svg-header";
    std::filesystem::create_directories(dir);
    const std::pair<std::string, std::string> headers[] = {
        {"dots.svg", "0 0 . ."},
        {"huge.svg", "0 0 " + std::string(45, '9') + " 10"},
        {"wide.svg", "0 0 3000000000 10"},
        {"zero.svg", "0 0 0 0"},
    };
    for (auto& [file, box] : headers) std::ofstream(dir / file) << "<svg viewBox=\"" << box << "\"/>";
    std::ofstream(dir / "good.svg") << "<svg viewBox=\"0 0 64 32\"/>";
    auto decoder = Assets::decodeImage;
    Assets::decodeImage = nullptr;
    WorldDef def;
    def.assetsRoot = dir.string();
    {
        World w(def);
        Assets::ClearCache();
        for (auto& [file, box] : headers) {
            PlatformTestLog log;
            EXPECT_FALSE(Assets::LoadTexture(file)) << file;
            EXPECT_GE(log.Matching(LogType::Error, {file}), 1) << file;
            auto sized = Assets::LoadTexture(file, 16, 8); // a given size still stands
            ASSERT_TRUE(sized) << file;
            EXPECT_EQ(sized->width, 16);
        }
        auto good = Assets::LoadTexture("good.svg");
        ASSERT_TRUE(good);
        EXPECT_EQ(good->width, 64);
        EXPECT_EQ(good->height, 32);
        Assets::ClearCache();
    }
    Assets::decodeImage = decoder;
}

// A file named .svg without an <svg> element never reaches the rasteriser (which would keep what it
// parsed of it): it fails by name, and a picture beside it still decodes.
TEST(SvgDecode, FilesWithoutAnSvgElementAreRefusedByName) {
    std::filesystem::path dir = PlatformTestDir("svg-decode-");
    std::filesystem::create_directories(dir);
    const std::pair<std::string, std::string> files[] = {
        {"empty.svg", ""},
        {"scene.svg", "{ \"objects\": [ { \"name\": \"Tree\" } ] }"},
        {"binary.svg", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
    };
    for (auto& [file, text] : files) {
        std::ofstream(dir / file, std::ios::binary) << text;
        Texture t;
        std::string error;
        EXPECT_FALSE(Sdl::DecodeImage(t, (dir / file).string(), 0, 0, &error)) << file;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find("no <svg> element"), std::string::npos) << error;
        EXPECT_TRUE(t.pixels.empty()) << file;
    }
    std::ofstream(dir / "good.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 4\">"
                                       "<rect width=\"8\" height=\"4\" fill=\"#f00\"/></svg>";
    Texture good;
    ASSERT_TRUE(Sdl::DecodeImage(good, (dir / "good.svg").string(), 0, 0));
    EXPECT_EQ(good.width, 8);
    EXPECT_EQ(good.height, 4);
}

// A PNG whose chunks do not all fit in the file never reaches libpng, which (as SDL_image drives it)
// retries a cut-off chunk without end: it fails by name, and the whole picture still decodes.
TEST(PngDecode, ChunksPastTheEndOfTheFileAreRefusedByName) {
    std::filesystem::path dir = PlatformTestDir("png-decode-");
    std::filesystem::create_directories(dir);
    const std::uint8_t rgba[4 * 3 * 4] = {255, 0, 0, 255, 0, 255, 0, 128};
    std::vector<std::uint8_t> png = Sdl::EncodePng(rgba, 4, 3);
    ASSERT_GT(png.size(), 33u);
    std::vector<std::uint8_t> longChunk = png; // the header chunk's length, past the end
    longChunk[8] = 0x7f;
    const std::pair<std::string, std::vector<std::uint8_t>> files[] = {
        {"cut-in-a-chunk.png", {png.begin(), png.begin() + 40}},
        {"no-end-chunk.png", {png.begin(), png.end() - 12}},
        {"long-chunk.png", longChunk},
    };
    for (auto& [file, bytes] : files) {
        std::ofstream(dir / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Texture t;
        std::string error;
        EXPECT_FALSE(Sdl::DecodeImage(t, (dir / file).string(), 0, 0, &error)) << file;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find("a damaged PNG"), std::string::npos) << error;
    }
    std::ofstream(dir / "whole.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Texture whole;
    ASSERT_TRUE(Sdl::DecodeImage(whole, (dir / "whole.png").string(), 0, 0));
    EXPECT_EQ(whole.width, 4);
    EXPECT_EQ(whole.height, 3);
    EXPECT_EQ(whole.pixels, std::vector<std::uint8_t>(rgba, rgba + sizeof rgba));
}

// A picture whose file claims more than the renderer holds fails by name before its pixels are
// allocated (an SVG claiming a million pixels a side asked for gigabytes), and one that fits decodes.
TEST(ImageDecode, PicturesLargerThanTheRendererHoldsAreRefusedByName) {
    std::filesystem::path dir = PlatformTestDir("image-size-");
    std::filesystem::create_directories(dir);
    const std::uint8_t rgba[4 * 2 * 2] = {255, 0, 0, 255};
    std::vector<std::uint8_t> wide = Sdl::EncodePng(rgba, 2, 2);
    ASSERT_GT(wide.size(), 24u);
    wide[17] = 0x01; // width 65,538: the header chunk's CRC is not checked before the size
    auto svg = [](const std::string& w, const std::string& h) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
               "\">"
               "<rect width=\"4\" height=\"4\" fill=\"#f00\"/></svg>";
    };
    // The million-pixel SVG fails in SDL_image, whose pixel block is refused: SDL names the reason.
    const std::tuple<std::string, std::string, std::string> files[] = {
        {"million.svg", svg("1000000", "1000000"), "Out of memory"},
        {"long.svg", svg("20000", "4"), "larger than 8192"},
        {"wide.png", std::string(wide.begin(), wide.end()), "larger than 8192"},
    };
    for (auto& [file, bytes, why] : files) {
        std::ofstream(dir / file, std::ios::binary) << bytes;
        Texture t;
        std::string error;
        EXPECT_FALSE(Sdl::DecodeImage(t, (dir / file).string(), 0, 0, &error)) << file;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
        EXPECT_TRUE(t.pixels.empty()) << file;
    }
    std::ofstream(dir / "fits.svg") << svg("8192", "2");
    Texture fits;
    ASSERT_TRUE(Sdl::DecodeImage(fits, (dir / "fits.svg").string(), 0, 0));
    EXPECT_EQ(fits.width, 8192);
    EXPECT_EQ(fits.height, 2);
}
