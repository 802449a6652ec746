// The input is written as an asset file of a scratch assets folder and loaded the way scene data
// loads it, so the installed decoders (SDL_image, SDL_mixer, stb_vorbis) and the loader's own
// header readers, which take over when a decoder fails, all see it.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Assets.h"
#include "platform/World.h"
#include "platform/backends/audio/MixerAudio.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace BrushwixFuzz {

namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic) {
    std::size_t n = std::strlen(magic);
    return size >= n && std::memcmp(data, magic, n) == 0;
}

const std::string& AssetsFolder() {
    static const std::string root = [] {
        std::filesystem::path dir = std::filesystem::path(ScratchDirectory()) / "asset-file";
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    return root;
}

void CheckTexture(const Engine::Texture& t) {
    FuzzCheck(t.width > 0 && t.height > 0, "a loaded picture has no size");
    if (!t.pixels.empty())
        FuzzCheck(t.pixels.size() ==
                      static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4,
                  "a picture's pixels do not match its size");
}

void LoadPicture(const std::string& path) {
    if (auto t = Engine::Assets::LoadTexture(path)) {
        CheckTexture(*t);
        t->AlphaAt(t->width / 2, t->height / 2);
    }
    // A sized sprite, as scenes load their art: decoded at its first use.
    Engine::SpriteOptions sized;
    sized.rasterWidth = 40;
    sized.rasterHeight = 24;
    if (auto s = Engine::Assets::LoadSprite(path, sized)) {
        s->AlphaAtLocal({0, 0});
        CheckTexture(*s->texture);
    }
}

void LoadSound(const std::string& path) {
    if (auto clip = Engine::Assets::LoadAudioClip(path)) {
        FuzzCheck(clip->channels >= 0, "a sound with fewer than no channels");
    }
}

} // namespace

int FuzzAssetFile(const std::uint8_t* data, std::size_t size) {
    UseDummyDrivers();
    QuietLog quiet;
    Engine::MixerAudioDevice::Open(); // the dummy device, so clips are decoded for playing too
    const bool png = StartsWith(data, size, "\x89PNG");
    const bool wav = StartsWith(data, size, "RIFF");
    const bool ogg = StartsWith(data, size, "OggS");
    const std::string name = png ? "fuzz.png" : wav ? "fuzz.wav" : ogg ? "fuzz.ogg" : "fuzz.svg";
    WriteFile(AssetsFolder() + "/" + name, data, size);

    Engine::Assets::ClearCache();
    {
        Engine::WorldDef def;
        def.defaultSubsystems = false;
        def.assetsRoot = AssetsFolder();
        Engine::World world(def);
        if (wav || ogg)
            LoadSound(name);
        else
            LoadPicture(name);
    }
    Engine::Assets::ClearCache();
    return 0;
}

} // namespace BrushwixFuzz
