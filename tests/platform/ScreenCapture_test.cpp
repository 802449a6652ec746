/*
 * Checks turning pixels into Base64 text and PNG bytes, and reading the screen into a texture. The
 * PNG test takes the encoder's output apart by hand: BE32 reads the chunk length and image size,
 * Inflate joins the stored deflate blocks, and the resulting rows are compared with the texture
 * byte by byte. The screen test swaps the static readPixels hook and sets it back to null at the
 * end, because the hook outlives the test.
 */
#include "platform/ScreenCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// PNG stores its integers high byte first. The casts come before the shifts so that a byte of 0x80
// or more is not shifted into the sign bit of an int.
std::uint32_t BE32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

TEST(ScreenCapture, Base64MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Engine::ScreenCapture::ToBase64(Bytes(in)), out) << in;
    // These bytes split into the six-bit values 62, 63, 62, 63, the two symbols that the text
    // cases miss.
    EXPECT_EQ(Engine::ScreenCapture::ToBase64({0xFB, 0xFF, 0xBF}), "+/+/");
}

// Reads back the pixel rows from the encoder's stored deflate blocks.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& z) {
    std::vector<std::uint8_t> out;
    // Skips the two-byte zlib header.
    std::size_t pos = 2;
    for (;;) {
        bool last = z.at(pos) & 1;
        EXPECT_EQ(z.at(pos) & 6, 0) << "stored block expected";
        // A stored block starts with a flag byte, a little-endian length and that length's
        // complement, so its data begins five bytes in.
        std::size_t n = z.at(pos + 1) | (std::size_t(z.at(pos + 2)) << 8);
        EXPECT_EQ(n ^ 0xFFFF, z.at(pos + 3) | (std::size_t(z.at(pos + 4)) << 8));
        out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(pos + 5),
                   z.begin() + static_cast<std::ptrdiff_t>(pos + 5 + n));
        pos += 5 + n;
        if (last) break;
    }
    return out;
}

TEST(ScreenCapture, PngHoldsTheTexturePixels) {
    struct Case {
        int w, h;
        bool decoded;
    };
    // 200 x 100 RGBA rows exceed one 64 KiB stored block.
    for (Case c : {Case{2, 1, true}, Case{3, 2, false}, Case{200, 100, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Engine::Texture t;
        t.width = c.w;
        t.height = c.h;
        // An undecoded texture has a size but no pixels, and must still encode as rows of zeros.
        if (c.decoded)
            for (int i = 0; i < c.w * c.h * 4; ++i) t.pixels.push_back(static_cast<std::uint8_t>(i * 7));
        std::vector<std::uint8_t> png = Engine::ScreenCapture::EncodeToPNG(t);
        ASSERT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
                  (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        EXPECT_EQ(BE32(png, 16), static_cast<std::uint32_t>(c.w));
        EXPECT_EQ(BE32(png, 20), static_cast<std::uint32_t>(c.h));
        EXPECT_EQ(png[24], 8);
        EXPECT_EQ(png[25], 6);
        std::size_t idat = 8 + 25; // signature, then IHDR with length, type and CRC
        ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
        std::vector<std::uint8_t> z(png.begin() + idat + 8, png.begin() + idat + 8 + BE32(png, idat));
        std::vector<std::uint8_t> raw = Inflate(z);
        // A filter byte precedes the pixels of each row, so 200 x 100 gives 100 * 801 = 80100
        // bytes.
        ASSERT_EQ(raw.size(), static_cast<std::size_t>(c.h * (c.w * 4 + 1)));
        for (int y = 0; y < c.h; ++y) {
            EXPECT_EQ(raw[y * (c.w * 4 + 1)], 0);
            for (int i = 0; i < c.w * 4; ++i)
                EXPECT_EQ(raw[y * (c.w * 4 + 1) + 1 + i], c.decoded ? t.pixels[y * c.w * 4 + i] : 0);
        }
        // The closing chunk is empty, so its type sits right before the four CRC bytes.
        EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
    }
}

TEST(ScreenCapture, ReadScreenUsesTheBackendOrStaysBlank) {
    Engine::ScreenCapture::readPixels = nullptr;
    Engine::Texture blank = Engine::ScreenCapture::ReadScreen(4, 2);
    EXPECT_EQ(blank.width, 4);
    // 4 x 2 pixels of four bytes make 32.
    EXPECT_EQ(blank.pixels, std::vector<std::uint8_t>(32, 0));

    Engine::ScreenCapture::readPixels = [](const Engine::Rect&, Engine::Texture& out) {
        out.pixels.assign(out.pixels.size(), 9);
        return true;
    };
    EXPECT_EQ(Engine::ScreenCapture::ReadScreen(4, 2).pixels, std::vector<std::uint8_t>(32, 9));

    // A wrongly sized answer is not trusted.
    Engine::ScreenCapture::readPixels = [](const Engine::Rect&, Engine::Texture& out) {
        out.pixels.assign(3, 9);
        return true;
    };
    EXPECT_EQ(Engine::ScreenCapture::ReadScreen(4, 2).pixels, std::vector<std::uint8_t>(32, 0));
    Engine::ScreenCapture::readPixels = nullptr;
}

} // namespace
