/*
 * Runs the real scenes frame by frame from test code. Building the driver clears the class-wide
 * state, sets the screen size, installs the recording advert service and then makes the world, and
 * the destructor undoes this with the world going first. Input calls write into the world's
 * pending input and then step, so a gesture is a fixed sequence of frames. Taps by name find the
 * object, compute its centre on screen and check that nothing covers it before any input is sent.
 * The remaining calls read the state of the game's objects, mostly returning null, -1 or a marker
 * text when the object is absent.
 */
#include "tests/app/SceneDriver.h"

#include "tests/core/GameFixture.h"

#include "core/VimbaQorviLine.h"
#include "core/VimbaQorviShapesCanvas.h"
#include "platform/Application.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Services.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/PointerDispatch.h"
#include "shell/VimbaQorviAudioSources.h"
#include "shell/VimbaQorviCameraDrag.h"
#include "shell/VimbaQorviCameraZoom.h"
#include "shell/VimbaQorviScrollSlider.h"
#include "shell/VimbaQorviShapesTable.h"
#include "shell/VimbaQorviTableShape.h"
#include "shell/VimbaQorviUIEvents.h"
#include "shell/VimbaQorviWebPrint.h"
#include "shell/VimbaQorviWhiteArea.h"

#include "platform/backends/sdl/SdlPlatform.h"

#include <cmath>

namespace SVimba::Zorrin::Logic {

// The private class-wide fields, reached only to put them back to their start values.
struct VimbaQorviUIEventsTestAccess {
    // These accessors return references, so the reset below can assign through them to the private
    // counters.
    static int& LoadCount() { return VimbaQorviUIEvents::loadCount; }
};
struct VimbaQorviScrollSliderTestAccess {
    static int& LoadCount() { return VimbaQorviScrollSlider::loadCount; }
};
struct VimbaQorviWhiteAreaTestAccess {
    static void Reset() { VimbaQorviWhiteArea::WhiteAreaAnimator.Reset(); }
};
struct VimbaQorviCameraZoomTestAccess {
    static void Reset() {
        // Puts back the start values by hand; a changed initial value in the class must be
        // repeated here, or later tests would begin from a different zoom state.
        VimbaQorviCameraZoom::zoomInPress = false;
        VimbaQorviCameraZoom::zoomOutPress = false;
        VimbaQorviCameraZoom::initialOrthographicSize = 0;
        VimbaQorviCameraZoom::factor = 0.01f;
    }
};

} // namespace SVimba::Zorrin::Logic

namespace E2e {

// Clears the core fields through the core tests' own reset, then the fields of the shell classes.
// A new class-wide field in a shell class needs a line here, otherwise its value leaks from one
// driver to the next.
void ResetGameStatics() {
    CoreTest::ResetCoreStatics();
    L::VimbaQorviShape::currentShapeIndex = 0;
    L::VimbaQorviAudioSources::audioSourcesInstance.Reset();
    L::VimbaQorviCameraDrag::touchBegan = false;
    L::VimbaQorviCameraDrag::isRunning = false;
    L::VimbaQorviCameraZoom::zoomStartedBefore = false;
    L::VimbaQorviCameraZoom::isCameraZooming = false;
    L::VimbaQorviCameraZoom::isRunning = false;
    L::VimbaQorviCameraZoom::currentOrthographicSize = 0;
    L::VimbaQorviCameraZoomTestAccess::Reset();
    L::VimbaQorviShapesTable::shapes.clear();
    L::VimbaQorviTableShape::selectedShape.Reset();
    L::VimbaQorviWhiteAreaTestAccess::Reset();
    L::VimbaQorviUIEventsTestAccess::LoadCount() = 0;
    L::VimbaQorviScrollSliderTestAccess::LoadCount() = 0;
}

LogRecorder::LogRecorder() {
    // The handler is keyed by the address of owner and holds this, so the recorder must stay at
    // one address until the destructor removes the handler; the deleted copy operations keep to
    // that.
    Engine::Debug::AddHandler(&owner, [this](const std::string& m, const std::string&, Engine::LogType t) {
        lines.emplace_back(t, m);
    });
}

LogRecorder::~LogRecorder() {
    Engine::Debug::RemoveHandler(&owner);
}

std::vector<std::string> LogRecorder::Lines(Engine::LogType type) const {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.first == type) out.push_back(l.second);
    return out;
}

int LogRecorder::Count(const std::string& message) const {
    int n = 0;
    // The comparison adds 0 or 1, so only whole-line matches count, whatever their level.
    for (auto& l : lines) n += l.second == message;
    return n;
}

// No square root is taken, and alpha counts like the other channels: a difference of 0.1 in one
// channel gives 0.01, and opaque white against opaque red gives 2.
float ColorDistance(Color a, Color b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) +
           (a.a - b.a) * (a.a - b.a);
}

// ---- the world ----------------------------------------------------------------------------------

SceneDriver::SceneDriver(int width, int height, std::uint32_t seed) : width(width), height(height) {
    // Runs before the world exists, so that nothing the new world sets up is wiped again.
    ResetGameStatics();
    Engine::Screen::width = width;
    Engine::Screen::height = height;
    // The service is handed over as a plain pointer to a member, which is why the destructor has
    // to take it out before ads goes away.
    Engine::AdService::Set(&ads);
    Engine::WorldDef def;
    def.seed = seed;
    worldPtr = std::make_unique<Engine::World>(def);
    // Makes the scenes of that folder loadable by name, which StartAtLogo relies on.
    worldPtr->RegisterScenesIn("scenes");
}

SceneDriver::~SceneDriver() {
    // The world goes first, while the advert service and the screen size it ran with are still in
    // place. The reset comes last and so also wipes whatever the teardown left in class-wide
    // fields.
    worldPtr.reset();
    Engine::AdService::Set(nullptr);
    Engine::Screen::width = 1280;
    Engine::Screen::height = 720;
    ResetGameStatics();
}

bool SceneDriver::EnableScreen() {
    return Engine::Sdl::CreateHeadless(*worldPtr, width, height);
}

bool SceneDriver::ReadScreen(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
    return Engine::Sdl::ReadScreen(rgba, w, h);
}

void SceneDriver::StartAtLogo() {
    worldPtr->LoadSceneNow("Logo");
}

bool SceneDriver::StartAtAlbum() {
    StartAtLogo();
    // At 60 steps a second, 20 * 60 is 1200 frames, or 20 seconds of game time for the logo to
    // give way.
    if (!StepUntil([&] { return SceneName() == "Album"; }, 20 * 60)) return false;
    Step(30); // the start page snap and the first layout
    return true;
}

int SceneDriver::AlbumPage() const {
    auto* slider = worldPtr->FindObjectOfType<L::VimbaQorviScrollSlider>();
    return slider ? slider->currentGroupIndex : -1;
}

// Pages count from 0 and the entry names from 1, so page 0 taps "QorviShape-1". The game scene
// then has 60 frames, one second, to become active, and three more frames let it run before the
// test looks at it.
bool SceneDriver::OpenShownEntry() {
    int page = AlbumPage();
    if (page < 0 || !TapObject("QorviShape-" + std::to_string(page + 1))) return false;
    if (!StepUntil([&] { return SceneName() == "Game"; }, 60)) return false;
    Step(3);
    return true;
}

const std::string& SceneDriver::SceneName() const {
    return worldPtr->ActiveSceneName();
}

void SceneDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) worldPtr->Step(kDt);
}

// Steps before it checks, so a condition that already holds still costs one frame, and a maxFrames
// of 0 returns false without asking at all.
bool SceneDriver::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        worldPtr->Step(kDt);
        if (condition()) return true;
    }
    return false;
}

// ---- input --------------------------------------------------------------------------------------

namespace {

// Fills in the pointer position for the coming frame and returns that same pending input, so that
// callers can add button changes to it before they step.
Engine::InputEvents& PointerAt(Engine::World& w, Vector2 p) {
    Engine::InputEvents& in = w.NextInput();
    in.hasMouse = true;
    in.mousePosition = {p.x, p.y, 0};
    return in;
}

} // namespace

void SceneDriver::MoveTo(Vector2 screen) {
    PointerAt(*worldPtr, screen);
    Step();
}

void SceneDriver::Press(Vector2 screen) {
    PointerAt(*worldPtr, screen).buttons.push_back({0, true});
    Step();
}

void SceneDriver::Release(Vector2 screen) {
    PointerAt(*worldPtr, screen).buttons.push_back({0, false});
    Step();
}

// Takes five frames. The first move puts the pointer on the target before the button goes down,
// and the last step gives the game one frame after the release.
void SceneDriver::Tap(Vector2 screen) {
    MoveTo(screen);
    Press(screen);
    MoveTo(screen);
    Release(screen);
    Step();
}

void SceneDriver::Drag(Vector2 from, Vector2 to, int steps) {
    MoveTo(from);
    Press(from);
    for (int i = 1; i <= steps; ++i) {
        // The fraction runs from 1/steps to exactly 1, so the last move lands on the end point:
        // from x 100 to 300 in 4 steps gives 150, 200, 250 and 300. With 0 steps the loop is
        // skipped and the release alone jumps to the end.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Release(to);
}

void SceneDriver::QuickClick(Vector2 screen) {
    // Both changes go into one frame, down before up. The assignment replaces any button changes
    // queued earlier for this frame.
    PointerAt(*worldPtr, screen).buttons = {{0, true}, {0, false}};
    Step();
}

void SceneDriver::Touch(int id, Vector2 screen, bool down) {
    worldPtr->NextInput().fingers.push_back({id, screen, down});
    Step();
}

void SceneDriver::TouchTap(Vector2 screen) {
    worldPtr->NextInput().fingers = {{0, screen, true}, {0, screen, false}};
    Step();
}

// Uses two frames, so the key is already up again when the call returns.
void SceneDriver::Key(Engine::KeyCode key) {
    worldPtr->NextInput().keys.push_back({key, true});
    Step();
    worldPtr->NextInput().keys.push_back({key, false});
    Step();
}

void SceneDriver::Wheel(float delta) {
    worldPtr->NextInput().wheel = delta;
    Step();
}

// ---- lookups ------------------------------------------------------------------------------------

SceneObject* SceneDriver::Find(const std::string& name) const {
    return worldPtr->FindByName(name);
}

namespace {

// Depth first, the object itself before its children, so of several objects with one name the
// first in hierarchy order wins.
SceneObject* FindIn(SceneObject* o, const std::string& name) {
    if (o->name == name) return o;
    for (int i = 0; i < o->transform()->childCount(); ++i)
        if (SceneObject* f = FindIn(o->transform()->GetChild(i)->gameObject(), name)) return f;
    return nullptr;
}

// An object counts as inside itself, and a null object is inside nothing.
bool IsInside(const SceneObject* o, const SceneObject* ancestor) {
    for (Engine::Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

} // namespace

SceneObject* SceneDriver::FindAny(const std::string& name) const {
    for (SceneObject* root : worldPtr->Roots())
        if (SceneObject* f = FindIn(root, name)) return f;
    return nullptr;
}

// Takes the midpoint of two opposite corners: (100, 50) and (300, 150) give (200, 100). The object
// must not be null; one without a rect transform or a root canvas yields (-1, -1), a point off the
// screen.
Vector2 SceneDriver::ScreenCenter(const SceneObject* ui) const {
    auto* rt = dynamic_cast<Engine::RectTransform*>(ui->transform());
    Engine::Canvas* canvas = Engine::CanvasLayout::RootCanvas(ui);
    if (!rt || !canvas) return {-1, -1};
    Vector2 c[4];
    Engine::CanvasLayout::ScreenCorners(canvas, rt, c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

Vector2 SceneDriver::WorldToScreen(Vector3 world) const {
    Engine::Camera* cam = Engine::Camera::main();
    if (!cam) return {-1, -1};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool SceneDriver::UiHitReaches(Vector2 screen, const SceneObject* target) const {
    std::vector<Engine::Graphic*> hits = Engine::PointerDispatch::RaycastAll(*worldPtr, screen);
    // Looks at the first hit only. A hit on a child, such as a button's label, still counts for
    // the button, while an empty hit list means the point reaches no UI.
    return !hits.empty() && IsInside(hits.front()->gameObject(), target);
}

bool SceneDriver::TapObject(const std::string& name) {
    SceneObject* o = Find(name);
    if (!o) return false;
    Vector2 c = ScreenCenter(o);
    if (!UiHitReaches(c, o)) return false;
    Tap(c);
    return true;
}

// ---- game state ---------------------------------------------------------------------------------

L::VimbaJalkGameManager* SceneDriver::GameManager() const {
    return worldPtr->FindObjectOfType<L::VimbaJalkGameManager>();
}

L::VimbaQorviShapesManager* SceneDriver::Catalogue() const {
    return L::VimbaQorviShapesManager::instance.Get();
}

int SceneDriver::CurrentShapeIndex() const {
    L::VimbaQorviShapesManager* c = Catalogue();
    return c ? c->lastSelectedShape : -1;
}

SceneObject* SceneDriver::ShapeAt(int index) const {
    L::VimbaQorviShapesManager* c = Catalogue();
    // The negative check has to come before the cast, since -1 as an unsigned size would be a huge
    // number. It also lets a caller pass on the -1 of CurrentShapeIndex and get null.
    if (!c || index < 0 || static_cast<std::size_t>(index) >= c->shapes.size()) return nullptr;
    return c->shapes[static_cast<std::size_t>(index)].gamePrefab.Get();
}

L::VimbaQorviDrawingContents* SceneDriver::ContentsAt(int index) const {
    return L::VimbaQorviArea::ContentsAt(index);
}

L::VimbaQorviDrawingContents* SceneDriver::CurrentContents() const {
    return worldPtr->FindObjectOfType<L::VimbaQorviDrawingContents>();
}

L::VimbaQorviHistory* SceneDriver::CurrentHistory() const {
    return worldPtr->FindObjectOfType<L::VimbaQorviHistory>();
}

// Goes through direct children only and tests each child's own active flag, so the difference to
// CountAll is the number of hidden children of that name.
int SceneDriver::CountShown(const L::VimbaQorviDrawingContents* contents, const std::string& name) {
    if (!contents) return 0;
    int n = 0;
    Engine::Transform* t = contents->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        SceneObject* c = t->GetChild(i)->gameObject();
        n += c->name == name && c->activeSelf();
    }
    return n;
}

int SceneDriver::CountAll(const L::VimbaQorviDrawingContents* contents, const std::string& name) {
    if (!contents) return 0;
    int n = 0;
    Engine::Transform* t = contents->transform();
    for (int i = 0; i < t->childCount(); ++i) n += t->GetChild(i)->gameObject()->name == name;
    return n;
}

SceneObject* SceneDriver::PartOf(const SceneObject* shape, const std::string& partName) {
    Engine::Transform* parts = shape ? shape->transform()->Find("Parts") : nullptr;
    Engine::Transform* p = parts ? parts->Find(partName) : nullptr;
    return p ? p->gameObject() : nullptr;
}

// Tries 41 x 41 points and returns at the first that qualifies; screen and part stay untouched
// when none does.
bool SceneDriver::FindPartPoint(const std::string& partName, Vector2& screen, SceneObject*& part) const {
    SceneObject* drawArea = Find("DrawArea");
    Engine::Camera* cam = Engine::Camera::main();
    if (!cam) return false;
    // A grid over the middle of the screen, centre outwards by rows.
    for (int gy = 0; gy <= 40; ++gy)
        for (int gx = 0; gx <= 40; ++gx) {
            // Covers 30 to 70 percent of the width and 15 to 85 percent of the height, on 1280 x
            // 720 x 384 to 896 and y 108 to 612. Rows go from the bottom up and points from left
            // to right, so the leftmost match of the lowest matching row wins.
            Vector2 s{width * (0.3f + 0.4f * gx / 40.f), height * (0.15f + 0.7f * gy / 40.f)};
            // Skips points where another widget would take the press. Without an active "DrawArea"
            // this filter is off.
            if (drawArea && !UiHitReaches(s, drawArea)) continue;
            Vector3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
            Engine::Collider2D* hit = Engine::Physics2D::OverlapPoint({w.x, w.y});
            if (!hit) continue;
            SceneObject* o = hit->gameObject();
            if (!o->GetComponent<L::VimbaQorviShapePart>()) continue;
            // Compares only the one collider the physics query reports, so a part lying beneath
            // another is not returned for this point.
            if (!partName.empty() && o->name != partName) continue;
            screen = s;
            part = o;
            return true;
        }
    return false;
}

std::string SceneDriver::HistoryButtonsMismatch() const {
    L::VimbaQorviHistory* h = CurrentHistory();
    Engine::Button* undo = ButtonOf("UndoButton");
    Engine::Button* redo = ButtonOf("RedoButton");
    if (!h) return "no current history";
    if (!undo || !redo) return "no UndoButton/RedoButton";
    int n = h->GetPoolSize(), p = h->GetPointer();
    // The pointer is the index of the last applied entry, with -1 before the first. An empty pool
    // therefore allows only -1.
    if (p < -1 || p > n - 1)
        return "pointer " + std::to_string(p) + " outside the pool of " + std::to_string(n);
    // With a pool of 3, pointer 2 wants undo only, pointer 0 wants both and pointer -1 wants redo
    // only. An empty pool wants neither.
    bool wantUndo = n > 0 && p >= 0;
    bool wantRedo = n > 0 && p < n - 1;
    if (undo->interactable == wantUndo && redo->interactable == wantRedo) return {};
    return "pool " + std::to_string(n) + ", pointer " + std::to_string(p) + ": undo " +
           (undo->interactable ? "on" : "off") + " (want " + (wantUndo ? "on" : "off") + "), redo " +
           (redo->interactable ? "on" : "off") + " (want " + (wantRedo ? "on" : "off") + ")";
}

Engine::Button* SceneDriver::ButtonOf(const std::string& name) const {
    SceneObject* o = Find(name);
    return o ? o->GetComponent<Engine::Button>() : nullptr;
}

std::string SceneDriver::TextOf(const std::string& name) const {
    SceneObject* o = Find(name);
    Engine::Text* t = o ? o->GetComponent<Engine::Text>() : nullptr;
    // The marker carries the name, so a failed text comparison shows which object had no text.
    return t ? t->text : std::string("<no text " + name + ">");
}

bool SceneDriver::TapTool(const std::string& tool) {
    SceneObject* bar = Find("Tools");
    // Searches under the tool bar rather than the whole scene, so an object of the same name
    // elsewhere is not tapped by mistake.
    Engine::Transform* t = bar ? bar->transform()->Find(tool) : nullptr;
    if (!t) return false;
    Vector2 c = ScreenCenter(t->gameObject());
    if (!UiHitReaches(c, t->gameObject())) return false;
    Tap(c);
    return true;
}

} // namespace E2e
