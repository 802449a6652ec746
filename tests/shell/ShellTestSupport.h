// Shared pieces of the shell tests: a recording advert service, a log capture and the album's
// templates built in code.
#pragma once

#include "core/VimbaQorviShapesManager.h"
#include "platform/Debug.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "shell/VimbaGroup.h"
#include "shell/VimbaPointer.h"
#include "shell/VimbaQorviTableShape.h"
#include "shell/VimbaQorviUIEvents.h"

#include <string>
#include <utility>
#include <vector>

namespace SVimba::Zorrin::Logic {
// The hub's advert counter lives for the process; tests start it afresh.
struct VimbaQorviUIEventsTestAccess {
    static int& LoadCount() { return VimbaQorviUIEvents::loadCount; }
};
} // namespace SVimba::Zorrin::Logic

namespace ShellTest {

class RecordingAdService : public Engine::AdService {
public:
    int interstitials = 0;
    int bannersShown = 0;
    int bannersHidden = 0;
    int initializations = 0;
    void Initialize(std::function<void()>) override { ++initializations; }
    void ShowBanner(Engine::AdPosition, Engine::AdSize) override { ++bannersShown; }
    void HideBanner() override { ++bannersHidden; }
    void ShowInterstitial() override { ++interstitials; }
};

// Installs itself for the test's lifetime.
struct AdServiceScope {
    RecordingAdService service;
    AdServiceScope() { Engine::AdService::Set(&service); }
    ~AdServiceScope() { Engine::AdService::Set(nullptr); }
    AdServiceScope(const AdServiceScope&) = delete;
    AdServiceScope& operator=(const AdServiceScope&) = delete;
};

struct LogCapture {
    Engine::Object owner;
    std::vector<std::pair<Engine::LogType, std::string>> lines;
    LogCapture() {
        Engine::Debug::AddHandler(&owner, [this](const std::string& m, const std::string&,
                                                 Engine::LogType t) { lines.emplace_back(t, m); });
    }
    ~LogCapture() { Engine::Debug::RemoveHandler(&owner); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    int Count(Engine::LogType type, const std::string& text) const {
        int n = 0;
        for (auto& l : lines) n += l.first == type && l.second == text;
        return n;
    }
    int Containing(const std::string& piece) const {
        int n = 0;
        for (auto& l : lines) n += l.second.find(piece) != std::string::npos;
        return n;
    }
};

inline Engine::SceneObject* MakeUIObject(const std::string& name, Engine::Transform* parent = nullptr) {
    auto* o = Engine::SceneObject::Create(name);
    o->AddComponent<Engine::RectTransform>();
    if (parent) o->transform()->SetParent(parent, false);
    return o;
}

// The album's three templates and the shape objects, as the album scene's data would give them.
struct AlbumTemplates {
    Engine::SceneObject* page = nullptr;
    Engine::SceneObject* entry = nullptr;
    Engine::SceneObject* pointer = nullptr;

    explicit AlbumTemplates(Engine::World& world) {
        page = MakeUIObject("GroupTemplate");
        page->tag = "Group";
        page->AddComponent<SVimba::Zorrin::Logic::VimbaGroup>();
        page->AddComponent<Engine::GridLayout>()->constraintCount = 7;
        world.MakeTemplate(page);

        entry = MakeUIObject("EntryTemplate");
        entry->AddComponent<SVimba::Zorrin::Logic::VimbaQorviTableShape>();
        entry->AddComponent<Engine::Button>();
        MakeUIObject("Content", entry->transform());
        world.MakeTemplate(entry);

        pointer = MakeUIObject("PointerTemplate");
        pointer->tag = "Pointer";
        pointer->AddComponent<SVimba::Zorrin::Logic::VimbaPointer>();
        pointer->AddComponent<Engine::Button>();
        pointer->AddComponent<Engine::Image>()->color = {0.2f, 0.4f, 0.6f, 0.8f};
        world.MakeTemplate(pointer);
    }
};

// A shape object as the shapes canvas keeps it: inactive, image off, a "Parts" child with one part,
// another child, a pointer-event trigger and its own hub.
inline Engine::SceneObject* MakeShapeObject(const std::string& name, bool withParts = true) {
    auto* shape = MakeUIObject(name);
    shape->AddComponent<Engine::Image>()->enabled = false;
    shape->AddComponent<Engine::EventTrigger>();
    shape->AddComponent<SVimba::Zorrin::Logic::VimbaQorviUIEvents>();
    if (withParts) {
        auto* parts = MakeUIObject("Parts", shape->transform());
        MakeUIObject("Part-1", parts->transform());
    }
    MakeUIObject("Outline", shape->transform());
    shape->SetActive(false);
    return shape;
}

// A kept catalogue with the given number of shapes.
inline SVimba::Zorrin::Logic::VimbaQorviShapesManager* MakeCatalogue(int shapeCount, bool withParts = true) {
    using SVimba::Zorrin::Logic::VimbaQorviShapesManager;
    VimbaQorviShapesManager::instance = nullptr;
    auto* catalogue = Engine::SceneObject::Create("ShapesManager")->AddComponent<VimbaQorviShapesManager>();
    for (int i = 0; i < shapeCount; ++i) {
        VimbaQorviShapesManager::VimbaQorviShape record;
        record.gamePrefab = MakeShapeObject("Shape" + std::to_string(i + 1), withParts);
        catalogue->shapes.push_back(record);
    }
    return catalogue;
}

} // namespace ShellTest

#include "../SharedFile.h"

#include <filesystem>

namespace ShellTest {

// An assets folder holding empty "Game" and "Album" scenes, for tests that follow scene loads.
inline std::string EmptyScenesRoot() {
    namespace fs = std::filesystem;
    fs::path root = fs::path(BRUSHWIX_BINARY_DIR) / "shell-test-assets";
    fs::create_directories(root / "scenes");
    for (const char* name : {"Game", "Album"})
        SharedFile::Write(root / "scenes" / (std::string(name) + ".json"), R"({"objects": []})");
    return root.string();
}

inline Engine::WorldDef WorldWithScenes() {
    Engine::WorldDef def;
    def.assetsRoot = EmptyScenesRoot();
    return def;
}

} // namespace ShellTest
