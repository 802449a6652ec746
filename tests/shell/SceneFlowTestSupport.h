// Test helpers for the scene-flow tests: a recording advertising service and tiny scene files
// written to a fresh assets folder.
#pragma once

#include "platform/Services.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace SceneFlowTest {

class RecordingAds : public Engine::AdService {
public:
    std::vector<std::string> calls;
    std::function<void()> pendingInit;
    void Initialize(std::function<void()> onDone) override {
        calls.push_back("Initialize");
        pendingInit = std::move(onDone);
    }
    void ShowBanner(Engine::AdPosition p, Engine::AdSize s) override {
        calls.push_back(p == Engine::AdPosition::Top && s == Engine::AdSize::Standard
                            ? "ShowBanner(Top,Standard)"
                            : "ShowBanner(other)");
    }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
};

// A fresh folder that is removed with the object; scene files go under scenes/.
class AssetsDir {
public:
    explicit AssetsDir(const std::string& tag)
        : root(std::filesystem::temp_directory_path() /
               ("brushwix-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
    }
    ~AssetsDir() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    AssetsDir(const AssetsDir&) = delete;
    AssetsDir& operator=(const AssetsDir&) = delete;

    // Writes scenes/<name>.json and returns its asset path.
    std::string Scene(const std::string& name, const std::string& json) const {
        std::string rel = "scenes/" + name + ".json";
        std::ofstream(root / rel) << json;
        return rel;
    }
    std::string Root() const { return root.string(); }

private:
    std::filesystem::path root;
};

} // namespace SceneFlowTest
