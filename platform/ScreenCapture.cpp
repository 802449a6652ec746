/*
 * Reads the screen into a texture, encodes textures as PNG bytes and turns bytes into Base64 text.
 * The PNG path builds raw rows, wraps them in a zlib stream and frames that as a chunk with length
 * and checksum. Nothing is compressed, so a file is slightly larger than its pixels. The encoders
 * keep no state between calls except the checksum table, built on first use.
 */
#include "platform/ScreenCapture.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {

// Bits run low end first, as the reflected CRC-32 needs. Entry 128 is shifted seven times down to
// 1, and the eighth step turns that into 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// The complements on entry and exit cancel out between calls, so passing an earlier result as
// `crc` continues it over the next bytes.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const auto table = MakeCrcTable();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// High byte first, as PNG and the zlib checksum need: 0x01020304 is appended as 1, 2, 3, 4.
void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length, because the checksum covers the type and the data but not the
    // length.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor needed, any viewer reads it.
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t pos = 0;
    // Runs at least once, so that empty input still gets the final block a deflate stream must end
    // with.
    do {
        // A stored block has a 16-bit length. 70000 bytes become a block of 65535 and a final one
        // of 4465.
        std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Length, then its complement, both low byte first: 4465 (0x1171) gives 71 11 8E EE.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes. Reducing at each step keeps both sums within 16 bits, so
    // they pack into one word; the single byte 97 gives 0x00620062.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBE32(z, (b << 16) | a);
    return z;
}

} // namespace

Texture ScreenCapture::ReadScreen(int width, int height) {
    Texture t;
    t.width = width > 0 ? width : 0;
    t.height = height > 0 ? height : 0;
    // Widened before multiplying, so that the product is not computed in int.
    t.pixels.assign(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4, 0);
    if (readPixels && t.width > 0 && t.height > 0) {
        // The backend draws into a copy, so a read that fails halfway leaves the result blank.
        Texture read = t;
        Rect r{0, 0, static_cast<float>(t.width), static_cast<float>(t.height)};
        // A backend that answers with a wrongly sized buffer is ignored rather than trusted.
        if (readPixels(r, read) && read.pixels.size() == t.pixels.size()) t.pixels = std::move(read.pixels);
    }
    ++t.version;
    return t;
}

std::vector<std::uint8_t> ScreenCapture::EncodeToPNG(const Texture& texture) {
    const std::size_t w = static_cast<std::size_t>(texture.width > 0 ? texture.width : 0);
    const std::size_t h = static_cast<std::size_t>(texture.height > 0 ? texture.height : 0);
    // A buffer of any other size is never indexed; its rows are written as zeros.
    const bool decoded = texture.pixels.size() == w * h * 4;
    std::vector<std::uint8_t> raw;
    // Each row has one filter byte in front: 2 by 2 pixels take 2 * (8 + 1) = 18 bytes.
    raw.reserve(h * (w * 4 + 1));
    for (std::size_t y = 0; y < h; ++y) {
        raw.push_back(0); // filter: none
        if (decoded) {
            auto row = texture.pixels.begin() + static_cast<std::ptrdiff_t>(y * w * 4);
            raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(w * 4));
        } else {
            raw.insert(raw.end(), w * 4, 0);
        }
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutBE32(ihdr, static_cast<std::uint32_t>(w));
    PutBE32(ihdr, static_cast<std::uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no filter set, no interlace
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IDAT", ZlibStored(raw));
    PutChunk(png, "IEND", {});
    return png;
}

std::string ScreenCapture::ToBase64(const std::vector<std::uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as an addition because size() - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes are left, and the missing ones count as zero bits. The single byte 'M'
    // gives "TQ==", while two bytes give three letters and one '='.
    if (i < bytes.size()) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= std::uint32_t(bytes[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace Engine
