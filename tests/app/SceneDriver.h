// Drives a whole world through the real scenes (assets/scenes): the logo, "Album" and "Game", with
// the pointer, keys and wheel at screen points, as a player would.
//
// Class-wide fields of the game classes outlive a world. Every driver therefore puts all of them
// back to their process-start values before it makes its world (ResetGameStatics), so each test
// starts as a fresh process would, in any order and in one process.
//
//   SceneDriver d;                  // 1280 x 720, recording advert service installed
//   d.StartAtLogo();
//   d.StepUntil([&] { return d.SceneName() == "Album"; }, 600);
//   d.TapObject("NextButton");
#pragma once

#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviDrawingContents.h"
#include "core/VimbaQorviHistory.h"
#include "core/VimbaQorviShapePart.h"
#include "core/VimbaQorviShapesManager.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "platform/services/RecordingServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace E2e {

namespace L = SVimba::Zorrin::Logic;
using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;

inline constexpr float kDt = 1.f / 60.f;

// Every class-wide field of the game classes, back to its process-start value; also the input
// state, the mobile flag and the random state.
void ResetGameStatics();

// Every log line written while it lives, with its level.
struct LogRecorder {
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;
    std::vector<std::string> Lines(Engine::LogType type) const;
    int Count(const std::string& message) const;
    Engine::Object owner;
    std::vector<std::pair<Engine::LogType, std::string>> lines;
};

class SceneDriver {
public:
    explicit SceneDriver(int width = 1280, int height = 720, std::uint32_t seed = 12345);
    ~SceneDriver();
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    Engine::World& world() { return *worldPtr; }
    const Engine::World& world() const { return *worldPtr; }
    // Gives the world an off-screen software screen, so frames are drawn and can be read back.
    // False when this build has no render backend.
    bool EnableScreen();
    // The last drawn frame, RGBA8 rows from the top; false without a screen.
    bool ReadScreen(std::vector<std::uint8_t>& rgba, int& w, int& h) const;

    void StartAtLogo();
    // The logo, then the album once its delay is over, settled; false when "Album" never came.
    bool StartAtAlbum();
    // Taps the entry on the album's current page and waits for "Game"; false when that failed.
    bool OpenShownEntry();
    // The album's current page index, -1 outside the album.
    int AlbumPage() const;
    const std::string& SceneName() const;
    void Step(int frames = 1);
    // Steps until the condition holds (checked after each frame); false after maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);

    // Pointer (mouse button 0) at screen points, y from the bottom. Each call ends one frame.
    void MoveTo(Vector2 screen);
    void Press(Vector2 screen);
    void Release(Vector2 screen);
    // Hover, press, hold a frame, release, one more frame.
    void Tap(Vector2 screen);
    // Press at from, `steps` moves to to, release there.
    void Drag(Vector2 from, Vector2 to, int steps);
    void Key(Engine::KeyCode key); // down for a frame, then up
    // Press and release at the point within one frame (a touchpad tap, a quick click).
    void QuickClick(Vector2 screen);
    // Finger 0 (or id) down or moved (down) or lifted at the point; ends one frame. TouchTap: down
    // and up within one frame.
    void Touch(int id, Vector2 screen, bool down);
    void TouchTap(Vector2 screen);
    void Wheel(float delta);

    // Lookups. Find: the first active object of the name; FindAny also sees inactive objects.
    SceneObject* Find(const std::string& name) const;
    SceneObject* FindAny(const std::string& name) const;
    // The centre on screen of a UI object (its rect transform), after layout.
    Vector2 ScreenCenter(const SceneObject* ui) const;
    // A world point to screen pixels through the main camera.
    Vector2 WorldToScreen(Vector3 world) const;
    // Whether a tap at the point would reach the object: the topmost UI hit is it or inside it.
    bool UiHitReaches(Vector2 screen, const SceneObject* target) const;
    // Taps a button of the game's tool bar by tool name; false when it is missing or covered.
    bool TapTool(const std::string& tool);
    // Taps the centre of the active object of that name; false (and no tap) when it is absent or
    // another widget lies on top of its centre.
    bool TapObject(const std::string& name);

    // Game state.
    L::VimbaJalkGameManager* GameManager() const;
    L::VimbaQorviShapesManager* Catalogue() const;
    int CurrentShapeIndex() const;
    SceneObject* ShapeAt(int index) const;
    L::VimbaQorviDrawingContents* ContentsAt(int index) const;
    L::VimbaQorviDrawingContents* CurrentContents() const;
    L::VimbaQorviHistory* CurrentHistory() const;
    // Children of a drawing contents of that name ("QorviLine", "Stamp"), counting only shown ones.
    static int CountShown(const L::VimbaQorviDrawingContents* contents, const std::string& name);
    static int CountAll(const L::VimbaQorviDrawingContents* contents, const std::string& name);
    // A part of a shape by name (under its "Parts" child).
    static SceneObject* PartOf(const SceneObject* shape, const std::string& partName);
    // A screen point on the current shape where a press hits that part on top (a fill there fills
    // it), away from every widget but the drawing area; the first part found when partName is
    // empty. False when there is none.
    bool FindPartPoint(const std::string& partName, Vector2& screen, SceneObject*& part) const;
    // The undo/redo button states the history table asks for, and whether the scene's buttons show
    // them; empty when they do, else what differs.
    std::string HistoryButtonsMismatch() const;

    // A UI object's button.
    Engine::Button* ButtonOf(const std::string& name) const;
    std::string TextOf(const std::string& name) const;

    Engine::RecordingAdService ads;

private:
    std::unique_ptr<Engine::World> worldPtr;
    int width, height;
};

// Colour distance as the engine's colour equality measures it (sum of squared differences).
float ColorDistance(Color a, Color b);

} // namespace E2e
