// Every codec sees the whole input, each checked against what it promises: base64 reads back what
// it wrote, an encoded PNG decodes to its pixels, accepted sizes, names and paths stay in bounds.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Assets.h"
#include "platform/Reflect.h"
#include "platform/backends/sdl/SdlPlatform.h"
#include "platform/services/DesktopHostPage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace BrushwixFuzz {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The same input is tried in both directions: as raw bytes to encode, and as text that may or may
// not be base64.
void Base64Both(const Bytes& bytes, const std::string& text) {
    std::string encoded = Engine::Sdl::Base64(bytes);
    Bytes back;
    FuzzCheck(Engine::DesktopHostPage::DecodeBase64(encoded, back) && back == bytes,
              "base64 does not read back what it wrote");
    // Line breaks, as mail-style base64 has them, are ignored.
    std::string wrapped;
    // 76 is a multiple of four, so no group of digits is split: 100 characters become lines of 76
    // and 24. Empty input gives no line at all.
    for (std::size_t i = 0; i < encoded.size(); i += 76) wrapped += encoded.substr(i, 76) + "\r\n";
    FuzzCheck(Engine::DesktopHostPage::DecodeBase64(wrapped, back) && back == bytes,
              "base64 with line breaks does not read back");

    Bytes decoded;
    // Refusing the text is fine. Accepted text is compared by its bytes, since several texts, such
    // as the wrapped one above, can decode to the same bytes.
    if (Engine::DesktopHostPage::DecodeBase64(text, decoded)) {
        Bytes again;
        FuzzCheck(Engine::DesktopHostPage::DecodeBase64(Engine::Sdl::Base64(decoded), again) &&
                      again == decoded,
                  "decoded base64 does not survive encoding again");
    }
}

// The first two bytes give a size up to 32 x 32, the rest the pixels (repeated to fill them).
void PngReadBack(const Bytes& bytes) {
    // Two size bytes and at least one pixel byte are needed; with exactly two, the modulus in the
    // fill loop would be zero.
    if (bytes.size() < 3) return;
    // Byte 0 gives 1, byte 31 gives 32 and byte 32 wraps to 1, so neither side can be zero.
    const int w = 1 + bytes[0] % 32, h = 1 + bytes[1] % 32;
    Bytes rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // With five input bytes the pixels repeat bytes 2, 3, 4, 2, 3 and so on.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = bytes[2 + i % (bytes.size() - 2)];
    Bytes png = Engine::Sdl::EncodePng(rgba.data(), w, h);
    FuzzCheck(!png.empty(), "PNG encoding failed");
    // DecodeImage takes a path, so the PNG goes through a scratch file that the next input
    // overwrites.
    std::string path = ScratchDirectory() + "/readback.png";
    WriteFile(path, png.data(), png.size());
    Engine::Texture t;
    FuzzCheck(Engine::Sdl::DecodeImage(t, path, 0, 0), "an encoded PNG does not decode");
    // The match is exact, so even fully transparent pixels must keep their colour.
    FuzzCheck(t.width == w && t.height == h && t.pixels == rgba, "an encoded PNG decodes to other pixels");
}

void ColourText(const Bytes& bytes, const std::string& text) {
    Engine::LoadContext ctx;
    ctx.file = "fuzz.json";
    ctx.object = "Fuzz";
    ctx.field = "color";
    // Text is taken only as '#' and six or eight hex digits, and then reads as a colour in range.
    const Engine::Color unset{-7, -7, -7, -7};
    // No channel of a valid colour can be -7, so any change from it shows that the text was taken.
    Engine::Color colour = unset;
    Engine::FieldCodec<Engine::Color>::Read(Engine::Json(text), colour, ctx);
    if (colour.r != unset.r || colour.g != unset.g || colour.b != unset.b || colour.a != unset.a) {
        // The length is tested first, so an empty text is never indexed.
        bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                   std::all_of(text.begin() + 1, text.end(),
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
        FuzzCheck(hex, "a colour text other than #rrggbb or #rrggbbaa was taken");
        for (float v : {colour.r, colour.g, colour.b, colour.a})
            FuzzCheck(v >= 0 && v <= 1, "a colour text reads as a colour out of range");
    }

    // Hex digits in either case always read as the bytes they spell.
    if (bytes.size() < 4) return;
    char hex[16];
    // The low bit of the fifth byte picks the case of the digits; with only four bytes the index
    // wraps to the first.
    std::snprintf(hex, sizeof hex, bytes[4 % bytes.size()] & 1 ? "#%02x%02x%02x%02x" : "#%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3]);
    Engine::Color read{-1, -1, -1, -1};
    Engine::FieldCodec<Engine::Color>::Read(Engine::Json(std::string(hex)), read, ctx);
    // Compared without tolerance: 33 in hex is 51 and must read as exactly 51 / 255.f.
    FuzzCheck(read.r == bytes[0] / 255.f && read.g == bytes[1] / 255.f && read.b == bytes[2] / 255.f &&
                  read.a == bytes[3] / 255.f,
              "a #rrggbbaa colour reads as another colour");
}

void SvgSize(const std::string& text) {
    // Starting at -1 makes an accepted header that sets no size fail the range check.
    int size = -1;
    if (Engine::SvgHeaderSize(text, size))
        FuzzCheck(size >= 1 && size <= Engine::kMaxHeaderImageSize,
                  "an accepted SVG header size is out of range");
}

// There is no refusal here: any text, even an empty one, must yield a usable name.
void SafeFileName(const std::string& text) {
    std::string name = Engine::DesktopHostPage::SafeFileName(text);
    FuzzCheck(!name.empty() && name.size() <= Engine::DesktopHostPage::maxNameLength,
              "a file name of bad length");
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        FuzzCheck(u < 128 && (std::isalnum(u) || c == '-' || c == '_'),
                  "a file name keeps a forbidden character");
    }
    FuzzCheck(Engine::DesktopHostPage::SafeFileName(name) == name,
              "a safe file name changes when made safe again");
}

void SafePath(const std::string& text) {
    if (!Engine::Assets::IsSafePath(text)) return;
    namespace fs = std::filesystem;
    const fs::path root = "/assets-root";
    // Works on the text alone, without touching the disk: "a/../b" stays inside as "b", while
    // "a/../../b" becomes "/b", which is "../b" from the root. An absolute text replaces the root
    // and shows up the same way.
    fs::path full = (root / text).lexically_normal();
    fs::path inside = full.lexically_relative(root);
    FuzzCheck(!inside.empty() && *inside.begin() != "..", "an accepted asset path leaves the assets folder");
}

} // namespace

// The checks share only constant copies of the input, so their order does not matter; failures are
// reported through FuzzCheck, not the return value.
int FuzzCodecs(const std::uint8_t* data, std::size_t size) {
    QuietLog quiet;
    const Bytes bytes(data, data + size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    Base64Both(bytes, text);
    PngReadBack(bytes);
    ColourText(bytes, text);
    SvgSize(text);
    SafeFileName(text);
    SafePath(text);
    return 0;
}

} // namespace BrushwixFuzz
