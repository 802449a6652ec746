// Image decoding through SDL_image, PNG encoding through stb_image_write, and base64.
#include "platform/backends/sdl/SdlPlatform.h"

#include "platform/Debug.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace Engine::Sdl {

namespace {
const std::string kTooLarge = "larger than " + std::to_string(Texture::kMaxSize) + " pixels a side";

bool EndsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool IsPng(const std::uint8_t* d, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return size >= 8 && std::memcmp(d, signature, 8) == 0;
}

// Every chunk (length, type, data, CRC) lies inside the file, up to IEND. libpng as SDL_image
// drives it retries a chunk cut off by the end of the file without end.
bool PngChunksFit(const std::uint8_t* d, std::size_t size) {
    std::size_t pos = 8;
    while (size - pos >= 12) {
        std::uint32_t length = static_cast<std::uint32_t>(d[pos]) << 24 |
                               static_cast<std::uint32_t>(d[pos + 1]) << 16 |
                               static_cast<std::uint32_t>(d[pos + 2]) << 8 | d[pos + 3];
        if (length > size - pos - 12) return false;
        if (std::memcmp(d + pos + 4, "IEND", 4) == 0) return true;
        pos += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

// PNG's header chunk comes first: its width and height, big-endian, at bytes 16 and 20.
bool PngSizeFits(const std::uint8_t* d, std::size_t size) {
    if (size < 24) return true; // too short to be a picture: the decoder says so
    auto be = [d](std::size_t o) {
        return static_cast<std::uint32_t>(d[o]) << 24 | static_cast<std::uint32_t>(d[o + 1]) << 16 |
               static_cast<std::uint32_t>(d[o + 2]) << 8 | d[o + 3];
    };
    return be(16) <= static_cast<std::uint32_t>(Texture::kMaxSize) &&
           be(20) <= static_cast<std::uint32_t>(Texture::kMaxSize);
}

// SDL and SDL_image allocate a picture's pixels from the size its file claims (an SVG saying
// width="1000000" asks for gigabytes before anything is drawn). No block SDL needs for a picture
// the renderer can hold comes near this, so a larger one is refused and the decode fails by name.
constexpr std::size_t kMaxSdlBlock = std::size_t{2} * Texture::kMaxSize * Texture::kMaxSize * 4;
void* BoundedMalloc(std::size_t n) {
    return n > kMaxSdlBlock ? nullptr : std::malloc(n);
}
void* BoundedCalloc(std::size_t count, std::size_t n) {
    return count != 0 && n > kMaxSdlBlock / count ? nullptr : std::calloc(count, n);
}
void* BoundedRealloc(void* p, std::size_t n) {
    return n > kMaxSdlBlock ? nullptr : std::realloc(p, n);
}

const bool installed = [] {
    // The default functions are the C library's, so blocks SDL took before this still free here.
    SDL_SetMemoryFunctions(BoundedMalloc, BoundedCalloc, BoundedRealloc, std::free);
    Assets::decodeImage = [](Texture& t, const std::string& path, int w, int h, std::string* error) {
        return DecodeImage(t, path, w, h, error);
    };
    return true;
}();
} // namespace

bool DecodeImage(Texture& tex, const std::string& fullPath, int w, int h, std::string* error) {
    auto fail = [&](const std::string& why) {
        std::string message = "Image could not be decoded: " + fullPath + " (" + why + ")";
        if (error)
            *error = message;
        else
            Debug::LogError(message);
        return false;
    };
    // The file is read once: the checks below look at its bytes, and SDL_image decodes them.
    std::size_t size = 0;
    void* data = SDL_LoadFile(fullPath.c_str(), &size);
    if (!data) return fail(SDL_GetError());
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const char* why = nullptr;
    SDL_RWops* rw = nullptr;
    bool svg = EndsWith(fullPath, ".svg");
    // SDL_image keeps (leaks) what it parsed from a file without an <svg> element, which is no
    // picture: such a file never reaches it.
    if (svg && std::string_view(static_cast<const char*>(data), size).find("<svg") == std::string_view::npos)
        why = "no <svg> element";
    else if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        why = "too large";
    else if (!svg && IsPng(bytes, size) && !PngChunksFit(bytes, size))
        why = "a damaged PNG: a chunk runs past the end of the file";
    else if (!svg && IsPng(bytes, size) && !PngSizeFits(bytes, size))
        why = kTooLarge.c_str();
    else
        rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* src = nullptr;
    if (rw && svg) {
        src = IMG_LoadSizedSVG_RW(rw, std::max(0, w), std::max(0, h));
    } else if (rw) {
        // As IMG_Load does: the name's extension tells the formats that have no signature.
        std::size_t dot = fullPath.rfind('.');
        src = IMG_LoadTyped_RW(rw, 0, dot == std::string::npos ? nullptr : fullPath.c_str() + dot + 1);
    }
    if (rw) SDL_RWclose(rw);
    SDL_free(data);
    if (!src) return fail(why ? why : IMG_GetError());
    if (src->w > Texture::kMaxSize || src->h > Texture::kMaxSize) {
        SDL_FreeSurface(src);
        return fail(kTooLarge);
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(src);
    if (!rgba) return false;
    tex.width = rgba->w;
    tex.height = rgba->h;
    tex.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(tex.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    ++tex.version;
    return true;
}

std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int w, int h) {
    std::vector<std::uint8_t> out;
    if (!rgba || w <= 0 || h <= 0) return out;
    auto write = [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
        auto* bytes = static_cast<const std::uint8_t*>(data);
        o->insert(o->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(write, &out, w, h, 4, rgba, w * 4)) out.clear();
    return out;
}

std::string Base64(const std::uint8_t* data, std::size_t size) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16;
        if (i + 1 < size) v |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        if (i + 2 < size) v |= data[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < size ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < size ? alphabet[v & 63] : '=';
    }
    return out;
}

std::string Base64(const std::vector<std::uint8_t>& data) {
    return Base64(data.data(), data.size());
}

} // namespace Engine::Sdl
