#include "platform/Assets.h"

#include "platform/Debug.h"
#include "platform/World.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace Engine {

namespace {
std::map<std::string, std::weak_ptr<Texture>> textures;
std::map<std::string, std::shared_ptr<Sprite>> sprites;
std::map<std::string, std::shared_ptr<AudioClip>> clips;
std::map<std::string, std::shared_ptr<Shader>> shaders;
std::map<std::string, std::shared_ptr<Font>> fonts;

std::string ReadFile(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Size from the file header when no decoder is installed (headless without a backend).
void SizeFromHeader(Texture& t, const std::string& full) {
    std::string data = ReadFile(full);
    if (data.size() > 24 && data.compare(1, 3, "PNG") == 0) {
        auto be = [&](std::size_t o) {
            return (static_cast<unsigned char>(data[o]) << 24) |
                   (static_cast<unsigned char>(data[o + 1]) << 16) |
                   (static_cast<unsigned char>(data[o + 2]) << 8) | static_cast<unsigned char>(data[o + 3]);
        };
        t.width = static_cast<int>(be(16));
        t.height = static_cast<int>(be(20));
        return;
    }
    std::smatch m;
    std::regex vb(R"re(viewBox\s*=\s*"\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+))re");
    if (std::regex_search(data, m, vb)) {
        t.width = static_cast<int>(std::stof(m[1]));
        t.height = static_cast<int>(std::stof(m[2]));
    }
}
} // namespace

float Texture::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3;
    if (i >= pixels.size()) return 0;
    return pixels[i] / 255.f;
}

float Sprite::AlphaAtLocal(Vector2 local) const {
    if (!texture) return 0;
    float px = local.x * pixelsPerUnit + pivot.x * rect.width;
    float py = local.y * pixelsPerUnit + pivot.y * rect.height;
    if (px < 0 || py < 0 || px >= rect.width || py >= rect.height) return 0;
    if (texture->pixels.empty()) return 1; // not decoded: the whole rectangle counts
    int tx = static_cast<int>(rect.x + px);
    int ty = texture->height - 1 - static_cast<int>(rect.y + py); // texture rows run top-down
    return texture->AlphaAt(tx, ty);
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& s = shaders[name];
    if (!s) {
        s = std::make_shared<Shader>();
        s->name = name;
    }
    return s;
}

bool Assets::IsSafePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    for (auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

std::string Assets::FullPath(const std::string& path) {
    std::string root = World::HasCurrent() ? World::Current().AssetsRoot() : std::string("assets");
    return (std::filesystem::path(root) / path).string();
}

void Assets::ClearCache() {
    textures.clear();
    sprites.clear();
    clips.clear();
    fonts.clear();
}

std::shared_ptr<Texture> Assets::LoadTexture(const std::string& path, int w, int h) {
    std::string key = path + "@" + std::to_string(w) + "x" + std::to_string(h);
    if (auto t = textures[key].lock()) return t;
    if (!IsSafePath(path)) {
        Debug::LogError("Asset path refused (outside the assets folder): " + path);
        return nullptr;
    }
    std::string full = FullPath(path);
    if (!std::filesystem::exists(full)) {
        Debug::LogError("Asset not found: " + path);
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->path = path;
    if (!(decodeImage && decodeImage(*t, full, w, h))) SizeFromHeader(*t, full);
    if (t->width <= 0 || t->height <= 0) {
        if (w > 0 && h > 0) {
            t->width = w;
            t->height = h;
        } else {
            Debug::LogError("Image could not be read: " + path);
            return nullptr;
        }
    }
    textures[key] = t;
    return t;
}

std::shared_ptr<Sprite> Assets::LoadSprite(const std::string& path, const SpriteOptions& o) {
    std::ostringstream key;
    key << path << "|" << o.pixelsPerUnit << "|" << o.pivot.x << "," << o.pivot.y << "|" << o.rasterWidth
        << "x" << o.rasterHeight;
    if (auto it = sprites.find(key.str()); it != sprites.end()) return it->second;
    auto tex = LoadTexture(path, o.rasterWidth, o.rasterHeight);
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = std::filesystem::path(path).stem().string();
    s->texture = tex;
    s->rect = {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
    s->pivot = o.pivot;
    s->pixelsPerUnit = o.pixelsPerUnit > 0 ? o.pixelsPerUnit : 100;
    sprites[key.str()] = s;
    return s;
}

std::shared_ptr<AudioClip> Assets::LoadAudioClip(const std::string& path) {
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    if (!IsSafePath(path)) {
        Debug::LogError("Asset path refused (outside the assets folder): " + path);
        return nullptr;
    }
    std::string full = FullPath(path);
    if (!std::filesystem::exists(full)) {
        Debug::LogError("Asset not found: " + path);
        return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    c->name = std::filesystem::path(path).stem().string();
    if (!(decodeAudio && decodeAudio(*c, full))) {
        // Length from a plain PCM WAV header.
        std::string d = ReadFile(full);
        if (d.size() > 44 && d.compare(0, 4, "RIFF") == 0) {
            auto le32 = [&](std::size_t o) {
                std::uint32_t v;
                std::memcpy(&v, d.data() + o, 4);
                return v;
            };
            std::uint16_t ch, bits;
            std::memcpy(&ch, d.data() + 22, 2);
            std::memcpy(&bits, d.data() + 34, 2);
            std::uint32_t rate = le32(24);
            std::size_t pos = 12;
            while (pos + 8 <= d.size()) {
                std::uint32_t len = le32(pos + 4);
                if (d.compare(pos, 4, "data") == 0) {
                    if (rate && ch && bits) c->length = static_cast<float>(len) / (rate * ch * (bits / 8));
                    break;
                }
                pos += 8 + len;
            }
            c->frequency = static_cast<int>(rate);
            c->channels = ch;
        }
    }
    clips[path] = c;
    return c;
}

std::shared_ptr<Material> Assets::LoadMaterial(const std::string& shaderName,
                                               const std::string& texturePath) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName.empty() ? "Sprites/Default" : shaderName));
    if (!texturePath.empty()) {
        m->mainTexture = LoadTexture(texturePath);
        if (m->mainTexture) m->mainTexture->wrapMode = TextureWrapMode::Repeat;
    }
    return m;
}

std::shared_ptr<Font> Assets::LoadFont(const std::string& path) {
    auto& f = fonts[path];
    if (!f) {
        f = std::make_shared<Font>();
        f->path = path;
    }
    return f;
}

} // namespace Engine
