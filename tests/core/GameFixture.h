// A small game scene built in code, for tests that drive the game manager through input and frames.
//
// Kept across scene loads (as in the game): the shape catalogue with three shapes ("Bird" with parts
// "PartA" and "PartB", "Fish" with "PartC", "Star" without a "Parts" child), the shapes canvas that
// makes their live copies, and the draw canvas holding the drawing area.
// The game scene (BuildGameScene): main camera tagged and named "MainCamera" (orthographic, size 5,
// so 72 screen pixels per world unit on the 1280 x 720 screen), cursor with a "Shadow" child, the
// command hub, tools "LineTool" (3 colour entries), "FillTool" (3 colour entries), "StampTool"
// (2 picture entries) and "HandTool", thickness buttons "ThinSize" (0.025) and "ThickSize" (0.1),
// "UndoButton", "RedoButton", the "ShapeOrder" text, the palette panel with a grid layout, the
// magnifier image and the game manager (current tool: the line tool, current thickness: thin).
//
// Leaving and entering again: LeaveGameScene() loads an empty scene named "Album" (kept objects
// survive); BuildGameScene() then builds a fresh game scene. Class-wide state is reset on creation.
#pragma once

#include "../SharedFile.h"
#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviDrawingContents.h"
#include "core/VimbaQorviHistory.h"
#include "core/VimbaQorviLine.h"
#include "core/VimbaQorviShapePart.h"
#include "core/VimbaQorviShapesCanvas.h"
#include "core/VimbaQorviShapesManager.h"
#include "core/VimbaQorviTool.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "shell/VimbaQorviUIEvents.h"
#include "shell/VimbaQorviWebPrint.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SVimba::Zorrin::Logic {

// Reaches the game manager's private state from tests.
struct VimbaJalkGameManagerTestAccess {
    // Takes the manager as const and returns plain values or a pointer, so tests can look at this
    // state but not replace it.
    static std::int32_t linesCount(const VimbaJalkGameManager& gm) { return gm.linesCount; }
    static VimbaQorviLine* currentLine(const VimbaJalkGameManager& gm) { return gm.currentLine.Get(); }
    static Engine::Vector3 cursorDefaultSize(const VimbaJalkGameManager& gm) { return gm.cursorDefaultSize; }
    static Engine::Vector3 cursorClickSize(const VimbaJalkGameManager& gm) { return gm.cursorClickSize; }
};

} // namespace SVimba::Zorrin::Logic

namespace CoreTest {

namespace L = SVimba::Zorrin::Logic;
using Engine::Color;
using Engine::SceneObject;
using Engine::Vector3;

// Frame time for every step of the fixture, 60 frames to a second of game time.
inline constexpr float kDt = 1.f / 60.f;
inline const Color kRed{1, 0, 0, 1};
inline const Color kGreen{0, 1, 0, 1};
inline const Color kBlue{0, 0, 1, 1};
inline const Color kWhite{1, 1, 1, 1};

// Every class-wide field the core keeps between scenes, back to its process-start value.
inline void ResetCoreStatics() {
    // The instance fields go back to empty, so the objects of the next fixture find no predecessor
    // from an earlier world.
    L::VimbaQorviShapesManager::instance.Reset();
    L::VimbaQorviShapesCanvas::instance.Reset();
    L::VimbaQorviShapesCanvas::shapeOrder.Reset();
    L::VimbaQorviDrawCanvas::instance.Reset();
    L::VimbaQorviArea::shapesDrawingContents.clear();
    // The drawing gate starts closed. Tests open it with OpenGate, or through Stroke and Click,
    // before a press is meant to draw.
    L::VimbaJalkGameManager::interactable = false;
    L::VimbaJalkGameManager::pointerInDrawArea = false;
    L::VimbaJalkGameManager::clickDownOnDrawArea = false;
    L::VimbaJalkGameManager::uiEvents.Reset();
    L::VimbaQorviWebPrint::isRunning = false;
    L::VimbaQorviLine::ResetStatics();
    // Platform state is shared by all tests in the process as well: a test that switched to
    // mobile, left a key down or drew random numbers would otherwise change the next one.
    Engine::Application::isMobilePlatform = false;
    Engine::Input::Reset();
    Engine::Random::InitState(12345);
}

// An assets folder holding an empty scene, so that tests can leave the game scene for real.
inline std::string FixtureAssetsRoot() {
    namespace fs = std::filesystem;
    // One fixed folder under the system's temporary directory, reused by each fixture. Creating
    // folders that already exist is no error, and the scene file is written again each time.
    fs::path root = fs::temp_directory_path() / "brushwix_core_fixture";
    fs::create_directories(root / "scenes");
    SharedFile::Write(root / "scenes" / "Album.json", "{ \"objects\": [] }\n");
    return root.string();
}

// Collects the log lines written while it lives.
struct LogCapture {
    // Registered under the address of owner and holding this, so the capture must stay where it
    // was built until its destructor takes the handler out.
    LogCapture() {
        Engine::Debug::AddHandler(&owner,
                                  [this](const std::string& m, const std::string&, Engine::LogType t) {
                                      lines.push_back({t, m});
                                  });
    }
    ~LogCapture() { Engine::Debug::RemoveHandler(&owner); }
    // Counts exact matches of the text at any level; Has also requires the level to match.
    int Count(const std::string& message) const {
        int n = 0;
        for (auto& l : lines) n += l.second == message;
        return n;
    }
    bool Has(Engine::LogType type, const std::string& message) const {
        for (auto& l : lines)
            if (l.first == type && l.second == message) return true;
        return false;
    }
    Engine::Object owner;
    std::vector<std::pair<Engine::LogType, std::string>> lines;
};

inline std::shared_ptr<Engine::Sprite> MakeSprite(const std::string& name) {
    auto s = std::make_shared<Engine::Sprite>();
    s->name = name;
    // Gives the sprite a size of 100 x 100 without loading a picture. The name is what lets tests
    // tell sprites apart.
    s->rect = {0, 0, 100, 100};
    return s;
}

// Equal keys at both ends make the gradient constant over its length. Alpha has keys of its own,
// so it is passed a second time: the half-transparent "StampHeart" colour stays at 0.5 throughout.
inline Engine::Gradient Flat(Color c) {
    Engine::Gradient g;
    g.SetKeys({{c, 0}, {c, 1}}, {{c.a, 0}, {c.a, 1}});
    return g;
}

// Owns a world and builds it in two stages: the kept objects once, then a game scene that can be
// left and built again. The input helpers queue events and step the world, and the state helpers
// look things up again on each call. The raw pointers refer to objects that live in the world, so
// none of them may be used after it is gone.
struct GameFixture {
    // `beforeGameScene` may change the kept objects (the catalogue) before the game scene is built.
    explicit GameFixture(const std::function<void(GameFixture&)>& beforeGameScene = {}) : world(MakeDef()) {
        // The world is a member and is already made when this body starts. The reset still has to
        // precede BuildKept, whose creation hooks are the first to run against the class-wide
        // fields.
        ResetCoreStatics();
        world.RegisterScene("Album", "scenes/Album.json");
        BuildKept();
        if (beforeGameScene) beforeGameScene(*this);
        BuildGameScene();
    }
    // The body of a destructor runs before the members are destroyed, so the fields are put back
    // while the world still exists.
    ~GameFixture() { ResetCoreStatics(); }

    // Static because it runs while the world member is being initialised, before the pointers
    // declared after it have their values.
    static Engine::WorldDef MakeDef() {
        Engine::WorldDef def;
        def.assetsRoot = FixtureAssetsRoot();
        return def;
    }

    Engine::World world;

    // Kept objects.
    L::VimbaQorviShapesManager* catalogue = nullptr;
    // The pointers of this group stay valid when the game scene is left, so a rebuilt scene is
    // wired to the same prefabs and drawing area.
    L::VimbaQorviShapesCanvas* shapesCanvas = nullptr;
    Engine::Transform* drawingArea = nullptr;
    SceneObject* linePrefab = nullptr;
    SceneObject* stampPrefab = nullptr;
    // Each BuildGameScene adds its entries at the end, eight per build in the order line, fill,
    // stamp. After a second build there are 16, with those of the current scene last.
    std::vector<SceneObject*> toolEntryTemplates;

    // The game scene (rebuilt by BuildGameScene).
    Engine::Camera* camera = nullptr;
    // From here on the pointers belong to one game scene. After LeaveGameScene they must not be
    // used until BuildGameScene has set them anew.
    SceneObject* cursor = nullptr;
    L::VimbaQorviUIEvents* hub = nullptr;
    L::VimbaQorviTool* lineTool = nullptr;
    L::VimbaQorviTool* fillTool = nullptr;
    L::VimbaQorviTool* stampTool = nullptr;
    L::VimbaQorviTool* handTool = nullptr;
    L::VimbaQorviThicknessSize* thin = nullptr;
    L::VimbaQorviThicknessSize* thick = nullptr;
    Engine::Button* undoButton = nullptr;
    Engine::Button* redoButton = nullptr;
    Engine::Text* shapeOrder = nullptr;
    Engine::Transform* panel = nullptr;
    Engine::RawImage* zoomOutput = nullptr;
    L::VimbaJalkGameManager* gm = nullptr;
    // Made once per fixture, so a rebuilt game manager gets the same sprite and tests can compare
    // by pointer.
    std::shared_ptr<Engine::Sprite> arrow = MakeSprite("arrow");

    // ---- building --------------------------------------------------------------------------

    static SceneObject* Child(SceneObject* parent, const std::string& name) {
        SceneObject* o = SceneObject::Create(name);
        // With false the child keeps its local values under the new parent instead of being
        // adjusted to hold its place in the world.
        o->transform()->SetParent(parent->transform(), false);
        return o;
    }

    // The collider is 2 x 2 units around the part, so "PartA" at x -2 covers x -3 to -1 and
    // "PartB" at x 2 covers 1 to 3, both for y -1 to 1. Between them a strip remains where a press
    // at (0, 0) meets no part. Moving a part or resizing the box shifts what the world points in
    // the tests hit.
    static void AddPart(SceneObject* parts, const std::string& name, Vector3 at, Color color, int order) {
        SceneObject* p = Child(parts, name);
        p->transform()->SetPosition(at);
        auto* sr = p->AddComponent<Engine::SpriteRenderer>();
        sr->color = color;
        sr->sortingOrder = order;
        p->AddComponent<L::VimbaQorviShapePart>();
        p->AddComponent<Engine::BoxCollider2D>()->size = {2, 2};
    }

    SceneObject* MakeShapeTemplate(const std::string& name, bool withParts) {
        SceneObject* shape = SceneObject::Create(name);
        shape->AddComponent<Engine::RectTransform>();
        shape->AddComponent<Engine::Image>();
        if (withParts) {
            SceneObject* parts = Child(shape, "Parts");
            // Every other shape with parts gets a single "PartC". Sorting orders 1, 2 and 3 differ
            // across all parts, so an order identifies its part.
            if (name == "Bird") {
                AddPart(parts, "PartA", {-2, 0, 0}, kWhite, 1);
                AddPart(parts, "PartB", {2, 0, 0}, kRed, 2);
            } else {
                AddPart(parts, "PartC", {-2, 0, 0}, kWhite, 3);
            }
        }
        // Turned into a template only once the whole tree stands, children included.
        world.MakeTemplate(shape);
        return shape;
    }

    SceneObject* MakeEntryTemplate(const std::string& name, Color color) {
        SceneObject* e = SceneObject::Create(name);
        e->AddComponent<Engine::RectTransform>();
        auto* content = e->AddComponent<L::VimbaQorviToolContent>();
        // Colour, texture sprite and picture sprite are all set, with different sprite names, so a
        // test can tell which of them a tool made use of.
        content->gradientColor = Flat(color);
        content->sprite = MakeSprite(name + "-texture");
        e->AddComponent<Engine::Image>()->sprite = MakeSprite(name + "-picture");
        e->AddComponent<Engine::Button>();
        // Declares the one parameter name the fixture's buttons have; tools made by MakeTool
        // declare the same.
        e->AddComponent<Engine::Animator>()->parameters = {"RunScale"};
        e->AddComponent<Engine::Shadow>();
        world.MakeTemplate(e);
        toolEntryTemplates.push_back(e);
        return e;
    }

    void BuildKept() {
        std::vector<SceneObject*> roots;
        {
            // Holds back creation hooks until the end of this block. Otherwise a component's hook
            // could run as soon as it is added, before the lines after it have filled the
            // catalogue or set the container.
            Engine::World::HookSuspend suspend(world);
            SceneObject* cat = SceneObject::Create("ShapesManager");
            catalogue = cat->AddComponent<L::VimbaQorviShapesManager>();
            // Builds the records in the order Bird, Fish, Star. Shape indices 0, 1 and 2 in the
            // tests rest on this order, and Star at 2 is the case without parts.
            for (auto [name, parts] : {std::pair{"Bird", true}, {"Fish", true}, {"Star", false}}) {
                L::VimbaQorviShapesManager::VimbaQorviShape record;
                record.gamePrefab = MakeShapeTemplate(name, parts);
                catalogue->shapes.push_back(record);
            }
            roots.push_back(cat);

            SceneObject* sc = SceneObject::Create("ShapesCanvas");
            sc->AddComponent<Engine::Canvas>();
            shapesCanvas = sc->AddComponent<L::VimbaQorviShapesCanvas>();
            // Assigned before the hooks run, since the shapes canvas needs its container when it
            // is created.
            shapesCanvas->shapesContainer = Child(sc, "ShapesContainer")->transform();
            roots.push_back(sc);

            SceneObject* dc = SceneObject::Create("DrawCanvas");
            dc->AddComponent<Engine::Canvas>();
            dc->AddComponent<L::VimbaQorviDrawCanvas>();
            drawingArea = Child(dc, "DrawingArea")->transform();
            roots.push_back(dc);

            linePrefab = SceneObject::Create("LinePrefab");
            linePrefab->AddComponent<Engine::RectTransform>();
            linePrefab->AddComponent<Engine::LineRenderer>();
            auto* line = linePrefab->AddComponent<L::VimbaQorviLine>();
            line->useBezier = false; // vertices are exactly the accepted points
            world.MakeTemplate(linePrefab);

            stampPrefab = SceneObject::Create("StampPrefab");
            // An opaque mid grey that differs from all the entry colours, so a recoloured stamp
            // can be told from an untouched one.
            stampPrefab->AddComponent<Engine::SpriteRenderer>()->color = {0.5f, 0.5f, 0.5f, 1};
            world.MakeTemplate(stampPrefab);
        }
        // The counter text of the first game scene must exist when the shapes canvas is created.
        for (SceneObject* r : roots) world.RunCreateHooks(r);
    }

    // Must be called while hooks are suspended, because the feature and the contents are filled in
    // after the component is added. Entries keep their order, so content 0 of the line tool is red
    // and content 2 is blue. An empty list, as for the hand tool, leaves the tool without
    // contents.
    L::VimbaQorviTool* MakeTool(const std::string& name, L::VimbaQorviTool::ToolFeature feature,
                                const std::vector<std::pair<std::string, Color>>& entries) {
        SceneObject* t = SceneObject::Create(name);
        auto* tool = t->AddComponent<L::VimbaQorviTool>();
        tool->feature = feature;
        t->AddComponent<Engine::Image>()->sprite = MakeSprite(name + "-icon");
        t->AddComponent<Engine::Button>();
        t->AddComponent<Engine::Animator>()->parameters = {"RunScale"};
        for (auto& [entry, color] : entries)
            tool->contents.emplace_back(MakeEntryTemplate(entry, color)->transform());
        return tool;
    }

    // Builds the game scene's objects and runs their creation hooks, the game manager last.
    void BuildGameScene() {
        std::vector<SceneObject*> roots;
        {
            // Suspends hooks for the whole scene, so that objects may refer to each other whatever
            // the order they are made in. The hooks run after the block, in the order of roots.
            Engine::World::HookSuspend suspend(world);
            SceneObject* cam = SceneObject::Create("MainCamera");
            cam->tag = "MainCamera";
            // Centred on the origin and set back along z, so world (0, 0) lies mid-screen.
            // ScreenOf assumes exactly this placement, so moving the camera here would make every
            // helper that takes world points miss.
            cam->transform()->SetPosition({0, 0, -10});
            camera = cam->AddComponent<Engine::Camera>();
            roots.push_back(cam);

            cursor = SceneObject::Create("Cursor");
            // A scale other than 1 lets tests see whether the cursor sizes are taken from the
            // object or assumed.
            cursor->transform()->SetLocalScale({1.2f, 1.2f, 1});
            cursor->AddComponent<Engine::SpriteRenderer>();
            Child(cursor, "Shadow")->AddComponent<Engine::SpriteRenderer>();
            roots.push_back(cursor);

            SceneObject* ui = SceneObject::Create("UIEvents");
            hub = ui->AddComponent<L::VimbaQorviUIEvents>();
            roots.push_back(ui);

            lineTool = MakeTool("LineTool", L::VimbaQorviTool::ToolFeature::Line,
                                {{"LineRed", kRed}, {"LineGreen", kGreen}, {"LineBlue", kBlue}});
            fillTool = MakeTool("FillTool", L::VimbaQorviTool::ToolFeature::Fill,
                                {{"FillRed", kRed}, {"FillYellow", {1, 1, 0, 1}}, {"FillBlue", kBlue}});
            stampTool = MakeTool("StampTool", L::VimbaQorviTool::ToolFeature::Stamp,
                                 {{"StampStar", {1, 0.5f, 0, 1}}, {"StampHeart", {1, 0, 1, 0.5f}}});
            handTool = MakeTool("HandTool", L::VimbaQorviTool::ToolFeature::Hand, {});
            // The tools go in ahead of the game manager, whose current tool is one of them.
            for (auto* tool : {lineTool, fillTool, stampTool, handTool}) roots.push_back(tool->gameObject());

            // The two values differ by a factor of four, which makes a change of thickness easy to
            // see in a line's width.
            thin = MakeThickness("ThinSize", 0.025f);
            thick = MakeThickness("ThickSize", 0.1f);
            roots.push_back(thin->gameObject());
            roots.push_back(thick->gameObject());

            SceneObject* undo = SceneObject::Create("UndoButton");
            undoButton = undo->AddComponent<Engine::Button>();
            SceneObject* redo = SceneObject::Create("RedoButton");
            redoButton = redo->AddComponent<Engine::Button>();
            SceneObject* order = SceneObject::Create("ShapeOrder");
            shapeOrder = order->AddComponent<Engine::Text>();
            SceneObject* pal = SceneObject::Create("Palette");
            pal->AddComponent<Engine::RectTransform>();
            pal->AddComponent<Engine::GridLayout>();
            panel = pal->transform();
            SceneObject* zoom = SceneObject::Create("CursorZoomOutput");
            zoomOutput = zoom->AddComponent<Engine::RawImage>();
            // A later shapes canvas: it finds this scene's counter text, then destroys itself.
            SceneObject* sc = SceneObject::Create("ShapesCanvas");
            sc->AddComponent<L::VimbaQorviShapesCanvas>();
            for (auto* o : {undo, redo, order, pal, zoom, sc}) roots.push_back(o);

            SceneObject* g = SceneObject::Create("GameManager");
            // Every reference below has to be set before the block ends, because the manager's
            // creation hook runs right after it. The prefabs and the drawing area come from the
            // kept objects, the rest from this scene.
            gm = g->AddComponent<L::VimbaJalkGameManager>();
            gm->cursor = cursor;
            gm->linePrefab = linePrefab;
            gm->stampPrefab = stampPrefab;
            gm->drawingArea = drawingArea;
            gm->toolContentsParent = panel;
            gm->arrowSprite = arrow;
            gm->currentTool = lineTool;
            gm->currentThickness = thin;
            gm->thicknessSizeImages = {thin->GetComponent<Engine::Image>(),
                                       thick->GetComponent<Engine::Image>()};
            gm->drawCamera = camera;
            gm->CursorZoomOutput = zoomOutput;
            // Added last on purpose: the hooks loop follows this order, so the manager is created
            // when the tools, buttons and palette have already been set up.
            roots.push_back(g);
        }
        for (SceneObject* r : roots) world.RunCreateHooks(r);
    }

    L::VimbaQorviThicknessSize* MakeThickness(const std::string& name, float value) {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<Engine::Image>();
        auto* t = o->AddComponent<L::VimbaQorviThicknessSize>();
        t->value = value;
        return t;
    }

    // Loads at once rather than at the next step, so BuildGameScene can follow directly.
    void LeaveGameScene() { world.LoadSceneNow("Album"); }

    // ---- state ------------------------------------------------------------------------------

    SceneObject* Shape(int i) const {
        // There is no range check here: the index must lie within the catalogue, 0 to 2 unless a
        // test has changed it.
        return catalogue->shapes[static_cast<std::size_t>(i)].gamePrefab.Get();
    }
    L::VimbaQorviDrawingContents* Contents(int i) const { return L::VimbaQorviArea::ContentsAt(i); }
    // Follows the catalogue's selected shape, so after a change of shape the same call gives the
    // contents of the new one.
    L::VimbaQorviDrawingContents* CurrentContents() const { return Contents(catalogue->lastSelectedShape); }
    L::VimbaQorviHistory* History() const {
        // Null contents give a null history, for tests that ask before any contents exist.
        auto* c = CurrentContents();
        return c ? c->GetComponent<L::VimbaQorviHistory>() : nullptr;
    }
    SceneObject* Part(int shape, const std::string& name) const {
        Engine::Transform* parts = Shape(shape)->transform()->Find("Parts");
        // A shape without a "Parts" child gives null, as an unknown part name does. "Star" is the
        // built-in case.
        Engine::Transform* p = parts ? parts->Find(name) : nullptr;
        return p ? p->gameObject() : nullptr;
    }
    L::VimbaQorviShapePart* ShapePart(int shape, const std::string& name) const {
        SceneObject* p = Part(shape, name);
        return p ? p->GetComponent<L::VimbaQorviShapePart>() : nullptr;
    }
    // The children of the current drawing contents named so ("QorviLine", "Stamp").
    std::vector<SceneObject*> Drawn(const std::string& name) const {
        // Needs existing current contents. Objects already marked for destruction are left out
        // even though they are still children, while hidden ones are counted, so a stroke that is
        // merely switched off still appears.
        std::vector<SceneObject*> out;
        Engine::Transform* t = CurrentContents()->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->name == name &&
                !t->GetChild(i)->gameObject()->IsPendingDestroy())
                out.push_back(t->GetChild(i)->gameObject());
        return out;
    }

    // ---- input ------------------------------------------------------------------------------

    static Vector3 ScreenOf(float x, float y) { return {640 + x * 72, 360 + y * 72, 0}; }

    void Step() { world.Step(kDt); }
    void OpenGate() { L::VimbaJalkGameManager::interactable = true; }
    void MouseAt(float x, float y) {
        world.NextInput().hasMouse = true;
        // ScreenOf maps 720 pixels onto 10 world units, 72 each, from the screen centre (640,
        // 360). The centre of "PartA" at (-2, 0) becomes (496, 360), and (2, 1) becomes (784,
        // 432).
        world.NextInput().mousePosition = ScreenOf(x, y);
    }
    // One frame each.
    void Press(float x, float y) {
        MouseAt(x, y);
        world.NextInput().buttons.push_back({0, true});
        Step();
    }
    void Move(float x, float y) {
        MouseAt(x, y);
        Step();
    }
    void Release() {
        // Queues only the button change and no position, so a test that wants the release
        // elsewhere has to move there first.
        world.NextInput().buttons.push_back({0, false});
        Step();
    }
    void Key(Engine::KeyCode key) {
        world.NextInput().keys.push_back({key, true});
        Step();
        // The release is only queued and takes effect with the next step, whichever helper makes
        // it. The call itself costs one frame.
        world.NextInput().keys.push_back({key, false});
    }
    // A stroke through the given world points: press at the first, one frame per point after it,
    // then the release (the gate is opened first; the release closes it).
    void Stroke(const std::vector<Engine::Vector2>& points) {
        // The list must hold at least one point. Three points take four frames: the press, two
        // moves and the release at the last point. The gate is opened on each call because the
        // release before it has closed it.
        OpenGate();
        Press(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i) Move(points[i].x, points[i].y);
        Release();
    }
    void Click(float x, float y) {
        // Two frames at one point with no move between them, so a line tool gets a press without a
        // drag.
        OpenGate();
        Press(x, y);
        Release();
    }
    // Calls the hub's click handler directly: no pointer input, no hit test and no frame, so the
    // change is in place before the next step.
    void ChooseTool(L::VimbaQorviTool* tool) { hub->ToolClickEvent(tool); }
};

} // namespace CoreTest
