// The input is a scene file in a copy of the assets folder made of links to the real one, so its
// references reach the real templates, pictures and sounds (and the scenes it may ask to load).
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "tests/app/SceneDriver.h"

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/World.h"
#include "platform/backends/sdl/SdlPlatform.h"

#include <filesystem>

namespace BrushwixFuzz {

namespace {

constexpr const char* kSceneFile = "fuzz-scene.json";
// Small, so three drawn frames stay cheap; the layout still has room to place every widget.
constexpr int kScreenWidth = 320, kScreenHeight = 180;

const std::string& LinkedAssets() {
    static const std::string root = [] {
        namespace fs = std::filesystem;
        fs::path dir = fs::path(ScratchDirectory()) / "assets";
        fs::create_directories(dir);
        for (auto& e : fs::directory_iterator(BRUSHWIX_ASSETS_DIR))
            fs::create_directory_symlink(e.path(), dir / e.path().filename());
        return dir.string();
    }();
    return root;
}

} // namespace

int FuzzSceneFile(const std::uint8_t* data, std::size_t size) {
    UseDummyDrivers();
    QuietLog quiet;
    const std::string& root = LinkedAssets();
    WriteFile(root + "/" + kSceneFile, data, size);

    // Class-wide game state and cached assets start afresh, so an input crashes the same way alone.
    E2e::ResetGameStatics();
    Engine::Assets::ClearCache();
    Engine::Screen::width = kScreenWidth;
    Engine::Screen::height = kScreenHeight;
    {
        Engine::WorldDef def;
        def.assetsRoot = root;
        Engine::World world(def);
        world.RegisterScenesIn("scenes");
        world.RegisterScene("Fuzz", kSceneFile);
        Engine::Sdl::CreateHeadless(world, kScreenWidth, kScreenHeight);
        world.LoadSceneNow("Fuzz");
        for (int frame = 0; frame < 3 && !world.QuitRequested(); ++frame) world.Step(1.f / 60.f);
    }
    Engine::Assets::ClearCache();
    E2e::ResetGameStatics();
    Engine::Screen::width = 1280;
    Engine::Screen::height = 720;
    return 0;
}

} // namespace BrushwixFuzz
