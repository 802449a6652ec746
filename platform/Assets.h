// Assets referenced by scene data: textures, sprites, materials, audio clips and fonts. They are
// shared values (std::shared_ptr), loaded once per path. Pixel decoding and device resources belong
// to the backends, which install a decoder; headless without one, assets keep only their metadata.
#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    std::string path; // under assets/, empty for textures made in code
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // RGBA8, row 0 at the top; empty when not decoded
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    std::uint64_t version = 0;        // bumped when pixels change, so backends re-upload
    std::shared_ptr<void> deviceData; // backend-owned
    bool isRenderTarget = false;
    // Alpha in [0, 1] at a pixel; 0 outside or when not decoded.
    float AlphaAt(int x, int y) const;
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

    // Installed by backends.
    static inline std::function<bool(Texture&, const std::string& fullPath, int w, int h)> decodeImage;
    static inline std::function<bool(AudioClip&, const std::string& fullPath)> decodeAudio;
};

} // namespace Engine
