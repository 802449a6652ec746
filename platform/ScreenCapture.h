// Read-back of the drawn screen and the encodings a capture is handed on in (PNG, Base64).
// The render backend installs readPixels; headless without it a read leaves the image blank.
#pragma once

#include "platform/Assets.h"
#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class ScreenCapture {
public:
    // Copies the screen rectangle (pixels, origin bottom-left) of the last drawn frame into `out`
    // at (0, 0): RGBA8, row 0 at the top, `out` keeps its size. False when nothing could be read.
    static inline std::function<bool(const Rect& screenRect, Texture& out)> readPixels;

    // A texture of the given size, transparent black, with the screen rectangle read into it.
    static Texture ReadScreen(int width, int height);
    // PNG file bytes of an RGBA8 texture (an undecoded texture encodes as transparent black).
    static std::vector<std::uint8_t> EncodeToPNG(const Texture& texture);
    // Standard alphabet, padded, no line breaks.
    static std::string ToBase64(const std::vector<std::uint8_t>& bytes);
};

} // namespace Engine
