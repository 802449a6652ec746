// Assets referenced by scene data: textures, sprites, materials, audio clips and fonts. They are
// shared values (std::shared_ptr), loaded once per path (and raster size). Pixel decoding and device
// resources belong to the backends, which install a decoder; headless without one, assets keep only
// their metadata.
//
// A vector picture loaded through a sprite at a given size is decoded at its first use (drawn or
// hit-tested), not at load, so a scene holds only the pixels it shows. A backend that keeps its own
// copy drops the texture's pixels after the upload; when the CPU reads them (alpha tests) only
// their alpha stays, a byte a pixel.
#pragma once

#include "platform/Math.h"
#include "platform/Watched.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct PendingPixels; // the decoding state of pixels left for their first use (Assets.cpp)

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    // The largest width or height the renderer takes; scene data asking for more is refused.
    static constexpr int kMaxSize = 8192;
    std::string path; // under assets/, empty for textures made in code
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // RGBA8, row 0 at the top; empty when not decoded (EnsurePixels)
    std::vector<std::uint8_t> alpha;  // the alpha channel alone, kept for CPU readers after an upload
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    // Bumped when pixels change, so backends re-upload; watched, so that anything drawn from some
    // texture's pixels can tell whether any changed (Changes).
    Watched<std::uint64_t, Texture> version{this, std::uint64_t{0}};
    std::shared_ptr<void> deviceData; // backend-owned
    bool isRenderTarget = false;
    // Alpha in [0, 1] at a pixel (from the pixels, else the kept alpha); 0 outside or when neither.
    float AlphaAt(int x, int y) const;
    bool HasAlpha() const { return !pixels.empty() || !alpha.empty(); }

    // Decodes pixels left for their first use now (or takes them from the prefetch worker); true
    // when there are pixels. A CPU reader (forCpu) keeps them from being dropped after an upload.
    bool EnsurePixels(bool forCpu = true);
    // For readers of alpha alone: like EnsurePixels, but the alpha kept after an upload will do.
    bool EnsureAlpha();
    // Called by a backend once it holds its own copy: drops the pixels when they can be decoded
    // again, keeping their alpha when a CPU reader has asked for them. The version stays: the
    // pixels are the same.
    void ReleasePixels();
    bool PixelsPending() const { return pending != nullptr; }
    // Whether the prefetch worker has the pixels queued, in hand or ready.
    bool PrefetchWanted() const;

    std::shared_ptr<PendingPixels> pending; // set while the pixels wait for their first use
    bool readOnCpu = false;
    bool decodedOnUse = false; // a sized vector picture: it can be decoded again the same

    // Counts the changes of every texture's version (on any thread).
    static std::uint64_t Changes() { return changes.load(std::memory_order_relaxed); }

private:
    template <class, class> friend class Watched;
    void FieldChanged() { changes.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<std::uint64_t> changes{0};
};

class RenderTexture : public Texture {
public:
    RenderTexture(int w, int h) {
        width = w;
        height = h;
        isRenderTarget = true;
    }
};

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                 // in texture pixels
    Vector2 pivot{0.5f, 0.5f}; // normalised, within rect
    float pixelsPerUnit = 100;
    Vector2 border; // unused; kept for nine-slicing data
    // World-space size at scale 1.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Alpha at a point in the sprite's local space (units, pivot at the origin).
    float AlphaAtLocal(Vector2 local) const;
};

class Shader {
public:
    std::string name;
    static std::shared_ptr<Shader> Find(const std::string& name);
};

class Material {
public:
    Material() = default;
    explicit Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {}
    std::string name;
    std::shared_ptr<Shader> shader;
    std::shared_ptr<Texture> mainTexture;
    Color color{1, 1, 1, 1};
};

class AudioClip {
public:
    std::string name;
    std::string path;
    float length = 0; // seconds
    int frequency = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples; // interleaved; empty when not decoded
    std::shared_ptr<void> deviceData;
};

class Font {
public:
    std::string path;
    std::shared_ptr<void> deviceData;
};

struct SpriteOptions {
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    int rasterWidth = 0; // for vector pictures: the raster size; 0 = the picture's own size
    int rasterHeight = 0;
};

// A width or height read from an SVG header, for when no decoder is installed: a plain decimal
// number from 1 to kMaxHeaderImageSize (fractions cut); false for anything else.
inline constexpr int kMaxHeaderImageSize = Texture::kMaxSize;
bool SvgHeaderSize(const std::string& text, int& out);

// Loads and caches assets by path relative to the assets root.
class Assets {
public:
    static std::shared_ptr<Texture> LoadTexture(const std::string& path, int rasterWidth = 0,
                                                int rasterHeight = 0);
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path, const SpriteOptions& options = {});
    static std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);
    static std::shared_ptr<Material> LoadMaterial(const std::string& shaderName,
                                                  const std::string& texturePath = "");
    static std::shared_ptr<Font> LoadFont(const std::string& path);
    // A path is taken only when it stays inside the assets root (no absolute path, no "..").
    static bool IsSafePath(const std::string& path);
    static std::string FullPath(const std::string& path);
    static void ClearCache();
    // Queues a texture whose pixels wait for their first use to be decoded on the worker thread, so
    // a later scene finds them ready. Only when a drawing backend has turned prefetching on.
    static void Prefetch(const std::shared_ptr<Texture>& texture);
    // Calls a prefetch off (the picture is no longer expected soon): a queued decode is skipped,
    // pixels decoded ahead are freed. The picture still decodes at its first use.
    static void CancelPrefetch(const std::shared_ptr<Texture>& texture);
    // Every sized picture a scene file loads through a sprite, made ready ahead and kept until
    // the scene after next has loaded.
    static void PrefetchScene(const std::string& sceneFile);
    // Scene loads keep the textures the last scene took, so going back does not decode them again;
    // what neither the new scene nor the one before it holds is freed.
    static void BeginSceneLoad();
    static void EndSceneLoad();
    static inline bool prefetchEnabled = false; // turned on by a backend that draws

    // Installed by backends.
    // Must be callable from the prefetch worker: with `error` given, a failure is reported there
    // instead of the log.
    static inline std::function<bool(Texture&, const std::string& fullPath, int w, int h, std::string* error)>
        decodeImage;
    static inline std::function<bool(AudioClip&, const std::string& fullPath)> decodeAudio;
};

} // namespace Engine
