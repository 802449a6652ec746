/*
 * Runs the drawing scene: each frame it turns a press into a stroke, a stamp or a fill, as the
 * current tool's feature decides. Creation builds one contents holder per catalogue shape,
 * start-up swaps the tools' palette entries for live copies and shows the selected shape, and
 * destruction just hides shapes and drawings. Holders sit at the same index as their shapes and
 * lastSelectedShape picks both, so the two lists must stay aligned. Strokes and stamps become
 * children of the current holder, fills act on the shape's own parts, and all three enter that
 * holder's history with a sorting order.
 */
#include "core/VimbaJalkGameManager.h"

#include "core/VimbaJalkCommonUtil.h"
#include "core/VimbaQorviDrawingContents.h"
#include "core/VimbaQorviHistory.h"
#include "core/VimbaQorviShapePart.h"
#include "core/VimbaQorviShapesCanvas.h"
#include "core/VimbaQorviShapesManager.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "platform/World.h"
#include "shell/VimbaQorviUIEvents.h"
#include "shell/VimbaQorviWebPrint.h"

#include <string>

namespace SVimba::Zorrin::Logic {

using Engine::Color;
using Engine::Vector3;
using Kestrilo::Brushwix::Utility::VimbaJalkCommonUtil;
using Element = VimbaQorviHistory::VimbaElement;

namespace {

// The palette colour: the first colour key of the entry's gradient, alpha as stored.
bool PaletteColor(const VimbaQorviToolContent* content, Color& out) {
    // On false, out is left untouched, so callers must test the result before they use the colour.
    if (!content || content->gradientColor.colorKeys.empty()) return false;
    out = content->gradientColor.colorKeys.front().color;
    return true;
}

// Null when the component is absent, has no Image beside it or the Image holds no sprite. Callers
// assign the result as it is, so a null blanks the target.
std::shared_ptr<Engine::Sprite> ImageSpriteOf(const Engine::Component* c) {
    auto* image = c ? c->GetComponent<Engine::Image>() : nullptr;
    return image ? image->sprite.Value() : nullptr;
}

void SetImageSprite(const Engine::Component* c, std::shared_ptr<Engine::Sprite> sprite) {
    if (auto* image = c ? c->GetComponent<Engine::Image>() : nullptr) image->sprite = std::move(sprite);
}

// The shadow is found by child name on each call. Without a child called "Shadow" the result is
// null and callers change the cursor alone.
Engine::SpriteRenderer* ShadowRendererOf(const Engine::SceneObject* cursor) {
    Engine::Transform* shadow = cursor ? cursor->transform()->Find("Shadow") : nullptr;
    return shadow ? shadow->GetComponent<Engine::SpriteRenderer>() : nullptr;
}

VimbaQorviShapesManager* Catalogue() {
    return VimbaQorviShapesManager::instance.Get();
}

// Null for a missing catalogue, an index outside 0..size-1 or a record without an object, so
// callers may pass lastSelectedShape unchecked but must test the result.
Engine::SceneObject* ShapeObjectAt(std::int32_t index) {
    VimbaQorviShapesManager* catalogue = Catalogue();
    if (!catalogue || index < 0 || static_cast<std::size_t>(index) >= catalogue->shapes.size())
        return nullptr;
    return catalogue->shapes[static_cast<std::size_t>(index)].gamePrefab.Get();
}

} // namespace

// ---- creation, start-up, frame, destruction -----------------------------------------------------

void VimbaJalkGameManager::OnCreate() {
    uiEvents = Engine::FindObjectOfType<VimbaQorviUIEvents>();
    // Built at creation because OnStart already reads the list, first to keep the holders across
    // loads and then to show the current one.
    InstantiateDrawingContents();
}

void VimbaJalkGameManager::OnStart() {
    KeepDrawingContents();
    tools.clear();
    for (VimbaQorviTool* tool : Engine::FindObjectsOfType<VimbaQorviTool>()) tools.emplace_back(tool);
    // The scale the cursor has in the scene is taken as its resting size, so it has to be read
    // before any press shrinks it.
    cursorDefaultSize = cursor ? cursor->transform()->localScale() : Vector3::zero();
    linesCount = 0;
    // A pressed cursor shrinks to 1/1.2 of its resting size: a scale of 0.6 becomes 0.5.
    cursorClickSize = {cursorDefaultSize.x / 1.2f, cursorDefaultSize.y / 1.2f, cursorDefaultSize.z / 1.2f};
    // Presses draw nothing until interactable is set to true; till then OnUpdate just moves the
    // cursor.
    interactable = false;
    clickDownOnDrawArea = false;
    ChangeCursorToArrow();
    if (currentTool) {
        currentTool->EnableSelection();
        std::int32_t k = currentTool->selectedContentIndex;
        // Entry k of each of these tools is taken as the counterpart of the current tool's entry
        // k, so their contents lists need the same order. A tool with a shorter list keeps the
        // image it has.
        for (auto& tool : tools) {
            if (!tool || tool->useAsCursor) continue;
            if (k < 0 || static_cast<std::size_t>(k) >= tool->contents.size()) continue;
            Engine::Transform* variant = tool->contents[static_cast<std::size_t>(k)].Get();
            if (variant) SetImageSprite(tool.Get(), ImageSpriteOf(variant));
        }
    }
    // The order of these three calls matters: the copies replace the entries in tool->contents,
    // LoadCurrentToolContents then selects one of those copies, and LoadCurrentShape colours the
    // counter from that selection.
    InstantiateToolsContents();
    LoadCurrentToolContents();
    LoadCurrentShape();
    // OnDestroy of an earlier game scene hides the counter, so it has to be shown again here.
    if (VimbaQorviShapesCanvas::shapeOrder) VimbaQorviShapesCanvas::shapeOrder->gameObject()->SetActive(true);
    if (CursorZoomOutput) CursorZoomOutput->enabled = false;
}

void VimbaJalkGameManager::OnUpdate() {
    // The cursor is placed through the main camera, while strokes, stamps and fills convert the
    // press through drawCamera, so the two points can differ. It moves before the checks below and
    // so follows the pointer while drawing is blocked.
    Vector3 p = GetCurrentPlatformClickPosition(Engine::Camera::main());
    DrawCursor({p.x, p.y, 0});
    if (!interactable || VimbaQorviWebPrint::isRunning || !currentTool) return;
    // HandleInput may clear interactable in this very frame, but the test above has already
    // passed, so the feature below still sees the release and can finish its stroke. An arrow key
    // handled here changes the shape first, so a press in the same frame draws on the new shape.
    HandleInput();
    switch (currentTool->feature) {
    case VimbaQorviTool::ToolFeature::Line:
        UseLineFeature();
        break;
    case VimbaQorviTool::ToolFeature::Fill:
        UseFillFeature();
        break;
    case VimbaQorviTool::ToolFeature::Stamp:
        UseStampFeature();
        break;
    default:
        break; // Hand: the view is dragged by the camera drag
    }
}

void VimbaJalkGameManager::OnDestroy() {
    // Hidden, never destroyed: the drawings wait for the next entry into the game scene.
    if (VimbaQorviShapesCanvas::shapeOrder)
        VimbaQorviShapesCanvas::shapeOrder->gameObject()->SetActive(false);
    if (VimbaQorviShapesManager* catalogue = Catalogue())
        for (auto& record : catalogue->shapes)
            if (record.gamePrefab) record.gamePrefab->SetActive(false);
    for (auto& contents : VimbaQorviArea::shapesDrawingContents)
        if (contents) contents->gameObject()->SetActive(false);
}

void VimbaJalkGameManager::HandleInput() {
    // Arrow keys count off mobile only, and if both go down in one frame the right one wins.
    if (!Engine::Application::isMobilePlatform) {
        if (Engine::Input::GetKeyDown(Engine::KeyCode::RightArrow))
            NextShape();
        else if (Engine::Input::GetKeyDown(Engine::KeyCode::LeftArrow))
            PreviousShape();
    }
    // A release ends drawing, so interactable has to be set again before the next press counts.
    if (Engine::Input::GetMouseButtonUp(0)) interactable = false;
}

// World position of the mouse, or of the first touch on mobile, with z forced to 0 so that
// whatever is drawn lies in one plane. On mobile the result means something only while a finger is
// down. Without a camera it is the world origin.
Vector3 VimbaJalkGameManager::GetCurrentPlatformClickPosition(const Engine::Camera* camera) const {
    Vector3 s;
    if (!Engine::Application::isMobilePlatform) {
        s = Engine::Input::mousePosition();
    } else if (Engine::Input::touchCount() > 0) {
        Engine::Vector2 touch = Engine::Input::GetTouch(0).position;
        s = {touch.x, touch.y, 0};
    }
    if (!camera) return Vector3::zero();
    Vector3 w = camera->ScreenToWorldPoint(s);
    return {w.x, w.y, 0};
}

void VimbaJalkGameManager::DrawCursor(Vector3 clickPosition) {
    if (cursor) cursor->transform()->SetPosition(clickPosition);
}

// ---- drawing contents -----------------------------------------------------------------------------

void VimbaJalkGameManager::InstantiateDrawingContents() {
    auto& list = VimbaQorviArea::shapesDrawingContents;
    // The list is static and outlives the scene, so a filled one means the holders were built
    // before and may carry drawings. Building again would append a second set that catalogue
    // indexes do not reach.
    if (!list.empty()) return;
    VimbaQorviShapesManager* catalogue = Catalogue();
    if (!catalogue || catalogue->shapes.empty()) return;
    for (auto& record : catalogue->shapes) {
        Engine::SceneObject* shape = record.gamePrefab.Get();
        if (!shape) {
            list.emplace_back(); // keeps the next shapes at their catalogue index
            continue;
        }
        Engine::SceneObject* holder = Engine::SceneObject::Create(shape->name + " Contents");
        holder->layer = Engine::World::NameToLayer("MiddleCamera");
        auto* contents = holder->AddComponent<VimbaQorviDrawingContents>();
        holder->AddComponent<VimbaQorviHistory>();
        holder->transform()->SetParent(drawingArea.Get(), true);
        holder->transform()->SetPosition(Vector3::zero());
        // Without a drawing area under a kept canvas the contents would die with the scene.
        if (!drawingArea) Engine::DontDestroyOnLoad(holder);
        // Anchored position and scale are set after the parent, so whatever the change of parent
        // did to them is overwritten with offset 0 and scale 1.
        auto* rect = holder->AddComponent<Engine::RectTransform>();
        rect->SetAnchoredPosition3D(Vector3::zero());
        rect->SetLocalScale(Vector3::one());
        // Holders start hidden; LoadCurrentShape activates the one for the selected shape.
        holder->SetActive(false);

        if (Engine::Transform* parts = shape->transform()->Find("Parts")) {
            for (int i = 0; i < parts->childCount(); ++i) {
                Engine::SceneObject* part = parts->GetChild(i)->gameObject();
                auto* renderer = part->GetComponent<Engine::SpriteRenderer>();
                // The same test as in FillFeatureOnClickBegan: a child lacking either component
                // cannot be filled and needs no entry in the maps.
                if (!part->GetComponent<VimbaQorviShapePart>() || !renderer) continue;
                // Colours and sorting orders are keyed by part name, and emplace does not
                // overwrite. With two parts named "Leaf" the first one's colour stays, the second
                // is logged, and the continue below skips its sorting order too.
                bool added = contents->shapePartsColors.emplace(part->name, renderer->color).second;
                if (!added) {
                    Engine::Debug::LogWarning("Shape \"" + shape->name +
                                              "\" has more than one part named \"" + part->name +
                                              "\"; the first one is kept");
                    continue;
                }
                contents->shapePartsSortingOrder.emplace(part->name, renderer->sortingOrder);
            }
        }
        list.emplace_back(contents);
    }
}

// The contents are built once per process, so they must outlive every scene. Checked before the
// first frame rather than at creation, when the scene's kept canvas may not have been created yet.
void VimbaJalkGameManager::KeepDrawingContents() {
    bool moved = false;
    for (auto& contents : VimbaQorviArea::shapesDrawingContents) {
        Engine::SceneObject* holder = contents ? contents->gameObject() : nullptr;
        // Holders already kept are passed over, so once they have been detached later scenes find
        // nothing to move and log no warning.
        if (!holder || holder->KeptAcrossLoads()) continue;
        // Detached first, so that the holder no longer hangs under an area that ends with its
        // scene.
        holder->transform()->SetParent(nullptr, true);
        Engine::DontDestroyOnLoad(holder);
        moved = true;
    }
    if (!moved) return;
    const Engine::Transform* area = drawingArea.Get();
    Engine::Debug::LogWarning("Scene '" + Engine::World::Current().ActiveSceneName() +
                              "' places drawingArea" +
                              (area ? " \"" + area->gameObject()->name + "\" under \"" +
                                          area->root()->gameObject()->name + "\", which is"
                                    : ", which is") +
                              " not kept across scene loads: the drawings are kept apart from it");
}

// Reads lastSelectedShape on each call, so the answer changes as soon as the index does. Code that
// still needs the old drawing must ask before it moves the index.
VimbaQorviDrawingContents* VimbaJalkGameManager::CurrentDrawingContents() {
    VimbaQorviShapesManager* catalogue = Catalogue();
    return catalogue ? VimbaQorviArea::ContentsAt(catalogue->lastSelectedShape) : nullptr;
}

// ---- line feature ---------------------------------------------------------------------------------

void VimbaJalkGameManager::UseLineFeature() {
    if (Engine::Application::isMobilePlatform) {
        // A stroke needs exactly one finger. With two, or none, it is dropped as it stands: its
        // points and history entry stay, and a short one is neither turned into a dot nor
        // withdrawn.
        if (Engine::Input::touchCount() == 1) {
            Engine::TouchPhase phase = Engine::Input::GetTouch(0).phase;
            if (phase == Engine::TouchPhase::Began)
                LineFeatureOnClickBegan();
            else if (phase == Engine::TouchPhase::Ended)
                LineFeatureOnClickReleased();
        } else {
            currentLine = nullptr; // let go without the release rules
        }
    } else {
        if (Engine::Input::GetMouseButtonDown(0))
            LineFeatureOnClickBegan();
        else if (Engine::Input::GetMouseButtonUp(0))
            LineFeatureOnClickReleased();
    }
    // Runs after the press handling, so a new stroke gets its first point in the frame of the
    // press, while a released one is null by now and gets no more.
    if (currentLine) currentLine->AddPoint(GetCurrentPlatformClickPosition(drawCamera.Get()));
}

void VimbaJalkGameManager::LineFeatureOnClickBegan() {
    VimbaQorviDrawingContents* contents = CurrentDrawingContents();
    // Checked before anything is shown or counted: without a holder or a prefab the press leaves
    // cursor, zoom and history as they were.
    if (!contents || !linePrefab) return;
    if (CursorZoomOutput) CursorZoomOutput->enabled = true;
    SetCursorClickSize();
    Engine::SceneObject* stroke =
        Engine::Instantiate(linePrefab.Get(), Vector3::zero(), Engine::Quaternion::identity());
    // This parent is also how LineFeatureOnClickReleased finds the drawing the stroke belongs to,
    // even if another shape is on screen by then.
    stroke->transform()->SetParent(contents->transform(), true);
    stroke->name = "QorviLine";
    currentLine = stroke->GetComponent<VimbaQorviLine>();
    ++linesCount;
    // Raised before the order is read below, so the history element and the line carry the same
    // new value.
    contents->RaiseSortingOrderForNewObject();

    Element element;
    element.type = Element::EType::Object;
    element.transform = stroke->transform();
    element.sortingOrder = contents->currentSortingOrder;
    if (auto* history = contents->GetComponent<VimbaQorviHistory>()) history->AddToPool(element);

    VimbaQorviLine* line = currentLine.Get();
    if (!line) return;
    line->SetSortingOrder(contents->currentSortingOrder);
    Engine::LineRenderer* renderer = line->lineRenderer.Get();
    // A repeated texture gets a new material for each stroke, because mainTexture is set from the
    // chosen entry; with one shared material, picking another entry would change the strokes
    // already drawn.
    if (currentTool->repeatedTexture) {
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Sprites/Default"));
        line->SetMaterial(material);
        if (currentToolContent && currentToolContent->sprite)
            material->mainTexture = currentToolContent->sprite->texture;
        // Zero cap vertices leave the ends of the stroke square instead of rounded.
        if (renderer) renderer->numCapVertices = 0;
    } else {
        line->SetMaterial(currentTool->drawMaterial);
    }
    line->createPaintLines = currentTool->createPaintLines;
    // With applyColor off the line keeps the colours it came with from the prefab.
    if (currentToolContent && currentToolContent->applyColor)
        line->SetColor(currentToolContent->gradientColor);
    if (currentThickness) {
        // The tool scales the picked thickness: a value of 0.2 with a factor of 1.5 gives 0.3 at
        // both ends. With no thickness picked the prefab's width stays.
        float w = currentThickness->value * currentTool->lineThicknessFactor;
        line->SetWidth(w, w);
    }
    if (renderer) renderer->textureMode = currentTool->lineTextureMode;
}

// Decides the stroke's fate by its number of points: with none the object is destroyed, with one
// or two it becomes a dot or is withdrawn, depending on the tool's roundedEdges, and with three or
// more it stays as drawn.
void VimbaJalkGameManager::LineFeatureOnClickReleased() {
    if (VimbaQorviLine* line = currentLine.Get()) {
        Engine::SceneObject* stroke = line->gameObject();
        int n = line->GetPointsCount();
        if (n == 0) {
            Engine::Destroy(stroke);
        } else if (n <= 2) {
            if (currentTool->roundedEdges) {
                // Too short to show: a dot of two vertices.
                if (Engine::LineRenderer* renderer = line->lineRenderer.Get()) {
                    // n is 1 or 2 here, so a first point exists. From (2, 3) the second vertex
                    // lands at (1.985, 2.985), and a second recorded point is replaced by it.
                    Vector3 first = line->points.front();
                    renderer->SetPositionCount(2);
                    renderer->SetPosition(0, first);
                    renderer->SetPosition(1, first + Vector3{-0.015f, -0.015f, 0});
                }
            } else {
                // Withdrawn from the drawing it was started in: an arrow key may have changed the
                // current shape while the press was held, and that shape's last action is not this one.
                Engine::Transform* holder = stroke->transform()->parent();
                auto* contents = holder ? holder->GetComponent<VimbaQorviDrawingContents>() : nullptr;
                if (contents) {
                    // The press raised the order and added a history element, so both are stepped
                    // back together. RemoveLastElement takes whatever is last, which is this
                    // stroke as long as nothing else entered the same history during the press.
                    --contents->currentSortingOrder;
                    if (auto* history = contents->GetComponent<VimbaQorviHistory>())
                        history->RemoveLastElement();
                    // The buttons belong to the shape on screen.
                    VimbaQorviDrawingContents* current = CurrentDrawingContents();
                    // Needed just when the shape changed during the press. It comes after the
                    // removal, so the visible shape's history has the last word on the buttons.
                    if (current && current != contents)
                        if (auto* shown = current->GetComponent<VimbaQorviHistory>())
                            shown->CheckUnDoRedoButtonsStatus();
                }
                Engine::Destroy(stroke);
            }
        }
        // Only the line component goes here. A stroke that was not destroyed above keeps its
        // object and renderer as finished drawing.
        Engine::Destroy(line);
    }
    // Outside the block above, so a release restores cursor and zoom even when the press started
    // no line.
    SetCursorDefaultSize();
    currentLine = nullptr;
    if (CursorZoomOutput) CursorZoomOutput->enabled = false;
}

// ---- stamp and fill features ----------------------------------------------------------------------

void VimbaJalkGameManager::UsePressFeature(void (VimbaJalkGameManager::*began)(),
                                           void (VimbaJalkGameManager::*released)()) {
    // Shared dispatch for stamp and fill, which act on the press and the release and do nothing
    // while the button is held. The member pointers say which pair to call on this object. On
    // mobile the first touch decides, however many fingers are down, whereas a line needs exactly
    // one.
    if (!Engine::Application::isMobilePlatform) {
        if (Engine::Input::GetMouseButtonDown(0))
            (this->*began)();
        else if (Engine::Input::GetMouseButtonUp(0))
            (this->*released)();
        return;
    }
    if (Engine::Input::touchCount() < 1) return;
    Engine::TouchPhase phase = Engine::Input::GetTouch(0).phase;
    if (phase == Engine::TouchPhase::Began)
        (this->*began)();
    else if (phase == Engine::TouchPhase::Ended)
        (this->*released)();
}

void VimbaJalkGameManager::UseStampFeature() {
    UsePressFeature(&VimbaJalkGameManager::StampFeatureOnClickBegan,
                    &VimbaJalkGameManager::StampFeatureOnClickReleased);
}

void VimbaJalkGameManager::StampFeatureOnClickBegan() {
    // Shrunk before the checks, so the press shows even when no stamp can be made;
    // StampFeatureOnClickReleased restores the size in either case.
    SetCursorClickSize();
    VimbaQorviDrawingContents* contents = CurrentDrawingContents();
    if (!contents || !stampPrefab) return;
    Engine::SceneObject* stamp =
        Engine::Instantiate(stampPrefab.Get(), Vector3::zero(), Engine::Quaternion::identity());
    stamp->name = "Stamp";
    stamp->transform()->SetParent(contents->transform(), true);
    // A random tilt in whole degrees, at most 15 either way, so repeated stamps of one entry
    // differ.
    int degrees = Engine::Random::Range(-15, 15);
    stamp->transform()->SetRotation(Engine::Quaternion::Euler(0, 0, static_cast<float>(degrees)));
    Vector3 p = GetCurrentPlatformClickPosition(drawCamera.Get());
    stamp->transform()->SetPosition({p.x, p.y, 0});
    // Raised once per stamp and read twice, for the history element and for the renderer at the
    // end, so both hold the same order.
    contents->RaiseSortingOrderForNewObject();

    Element element;
    element.type = Element::EType::Object;
    element.transform = stamp->transform();
    element.sortingOrder = contents->currentSortingOrder;
    if (auto* history = contents->GetComponent<VimbaQorviHistory>()) history->AddToPool(element);

    auto* renderer = stamp->GetComponent<Engine::SpriteRenderer>();
    if (!renderer) return;
    if (currentTool->audioClip)
        VimbaJalkCommonUtil::PlayOneShotClipAt(currentTool->audioClip, Vector3::zero(), 1.0f);
    if (currentToolContent) {
        renderer->sprite = ImageSpriteOf(currentToolContent.Get());
        Color tint;
        // With applyColor off, or with an entry that has no colour key, the stamp keeps the
        // prefab's colour.
        if (currentToolContent->applyColor && PaletteColor(currentToolContent.Get(), tint))
            renderer->color = tint;
    }
    renderer->sortingOrder = contents->currentSortingOrder;
}

void VimbaJalkGameManager::StampFeatureOnClickReleased() {
    SetCursorDefaultSize();
}

void VimbaJalkGameManager::UseFillFeature() {
    UsePressFeature(&VimbaJalkGameManager::FillFeatureOnClickBegan,
                    &VimbaJalkGameManager::FillFeatureOnClickReleased);
}

void VimbaJalkGameManager::FillFeatureOnClickBegan() {
    SetCursorClickSize();
    Vector3 p = GetCurrentPlatformClickPosition(drawCamera.Get());
    // A ray of zero direction works as a point test: it finds a collider under the press itself,
    // not one further along a line.
    Engine::RaycastHit2D hit = Engine::Physics2D::Raycast({p.x, p.y}, {0, 0}, Engine::Physics2D::Infinity,
                                                          Engine::Physics2D::DefaultRaycastLayers);
    if (!hit) return;
    Engine::SceneObject* target = hit.collider->gameObject();
    auto* part = target->GetComponent<VimbaQorviShapePart>();
    auto* renderer = target->GetComponent<Engine::SpriteRenderer>();
    // A press on a collider that is not a shape part ends here, with no sound and no history
    // entry.
    if (!part || !renderer) return;
    VimbaQorviDrawingContents* contents = CurrentDrawingContents();
    Color fill;
    // The colour is needed before anything changes, so an entry without a colour key leaves part,
    // maps and history alone.
    if (!contents || !PaletteColor(currentToolContent.Get(), fill)) return;
    if (currentTool->audioClip)
        VimbaJalkCommonUtil::PlayOneShotClipAt(currentTool->audioClip, Vector3::zero(), 1.0f);

    auto* history = contents->GetComponent<VimbaQorviHistory>();
    const Element* last = history ? history->GetLastElement() : nullptr;
    // Filling the last filled part with the same colour again would add a history step that
    // changes nothing. Red on one leaf twice gives one element; red, a stamp, then red again gives
    // two colour elements, because the stamp is the last element in between. The sound has already
    // played either way.
    if (last && last->transform.Get() == target->transform() &&
        VimbaQorviShapePart::ColorsEqual(part->targetColor, fill))
        return;

    // The renderer's own colour is not set here: the fill is handed to the part through
    // targetColor, and the map keeps it under the part's name.
    part->targetColor = fill;
    contents->shapePartsColors[target->name] = fill;
    // One above the drawing's current order, so the part sorts over the newest stroke or stamp.
    // With currentSortingOrder 4 the part goes to 5; currentSortingOrder stays 4, and
    // lastPartSortingOrder holds the 5.
    renderer->sortingOrder = contents->currentSortingOrder + 1;
    contents->shapePartsSortingOrder[target->name] = renderer->sortingOrder;
    contents->lastPartSortingOrder = renderer->sortingOrder;

    Element element;
    element.type = Element::EType::Color;
    element.transform = target->transform();
    // The element carries the new colour, not the one it replaced, so the former colour cannot be
    // read from it.
    element.color = fill;
    element.sortingOrder = renderer->sortingOrder;
    if (history) history->AddToPool(element);
}

void VimbaJalkGameManager::FillFeatureOnClickReleased() {
    SetCursorDefaultSize();
}

// ---- cursor ---------------------------------------------------------------------------------------

void VimbaJalkGameManager::SetCursorDefaultSize() {
    if (cursor) cursor->transform()->SetLocalScale(cursorDefaultSize);
}

void VimbaJalkGameManager::SetCursorClickSize() {
    if (cursor) cursor->transform()->SetLocalScale(cursorClickSize);
}

// Changes the cursor's image alone. Shadow and currentCursorSprite stay as they are, so a later
// ChangeCursorToCurrentSprite replaces this sprite.
void VimbaJalkGameManager::SetCursorSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (auto* renderer = cursor ? cursor->GetComponent<Engine::SpriteRenderer>() : nullptr)
        renderer->sprite = std::move(sprite);
}

void VimbaJalkGameManager::ChangeCursorToArrow() {
    if (!cursor) return;
    if (auto* renderer = cursor->GetComponent<Engine::SpriteRenderer>()) renderer->sprite = arrowSprite;
    if (auto* shadow = ShadowRendererOf(cursor.Get())) shadow->sprite = arrowSprite;
    // z becomes 300 degrees, the same turn as -60, while x and y are carried over.
    Vector3 e = cursor->transform()->eulerAngles();
    cursor->transform()->SetLocalEulerAngles({e.x, e.y, 300});
}

void VimbaJalkGameManager::ChangeCursorToCurrentSprite() {
    // The rotation comes from the tool, so without one nothing changes. LoadCurrentToolContents
    // and SelectToolContent set currentCursorSprite just for tools without useAsCursor; for the
    // others the value already held is shown.
    if (!currentTool || !cursor) return;
    if (auto* renderer = cursor->GetComponent<Engine::SpriteRenderer>())
        renderer->sprite = currentCursorSprite;
    if (auto* shadow = ShadowRendererOf(cursor.Get())) shadow->sprite = currentCursorSprite;
    cursor->transform()->SetLocalEulerAngles({0, 0, currentTool->cursorRotation});
}

// ---- palette --------------------------------------------------------------------------------------

void VimbaJalkGameManager::ChangeThicknessSizeColor() {
    if (!currentToolContent) {
        Engine::Debug::Log("currentToolContent is undefined");
        return;
    }
    Color c;
    if (thicknessSizeImages.empty() || !PaletteColor(currentToolContent.Get(), c)) return;
    for (auto& image : thicknessSizeImages) {
        if (!image) continue;
        // Alpha is forced to 1, so the size images stay visible when the palette colour is
        // translucent.
        image->color = {c.r, c.g, c.b, 1};
        // Selected after it is coloured, so that whatever EnableSelection sets on this image is
        // not painted over.
        if (currentThickness && image->gameObject() == currentThickness->gameObject())
            currentThickness->EnableSelection();
    }
}

// Swaps the tools' content entries for live copies under the panel. Each copy takes its template's
// place at the same index, so selectedContentIndex stays valid. On a second run the earlier copies
// are the templates, which is why panel children may be both marked for destruction and copied.
void VimbaJalkGameManager::InstantiateToolsContents() {
    if (!toolContentsParent) {
        Engine::Debug::Log("toolContentsParent is undefined");
        return;
    }
    Engine::Transform* panel = toolContentsParent.Get();
    // Destruction waits for the end of the frame, so children that are entry templates still copy.
    for (int i = 0; i < panel->childCount(); ++i) Engine::Destroy(panel->GetChild(i)->gameObject());

    for (auto& toolRef : tools) {
        VimbaQorviTool* tool = toolRef.Get();
        if (!tool) continue;
        for (std::size_t i = 0; i < tool->contents.size(); ++i) {
            Engine::Transform* element = tool->contents[i].Get();
            // An entry without the content component gets no copy and keeps its old reference, so
            // the indexes after it do not shift.
            if (!element || !element->GetComponent<VimbaQorviToolContent>()) continue;
            Engine::SceneObject* copy =
                Engine::Instantiate(element->gameObject(), Vector3::zero(), Engine::Quaternion::identity());
            // The template's name is put back on the copy because SelectToolContent finds an
            // entry's index by name.
            copy->name = element->gameObject()->name;
            copy->transform()->SetParent(panel, true);
            // Scale and rotation are set after the parent, so the change of parent cannot leave
            // its mark on them.
            copy->transform()->SetLocalScale(Vector3::one());
            copy->transform()->SetEulerAngles({0, 0, tool->contentRotation});
            if (auto* button = copy->GetComponent<Engine::Button>()) {
                // The listener holds a reference to the copy's own content, not to the template's,
                // and tests it at click time together with uiEvents; if either is gone the click
                // does nothing.
                Engine::Ref<VimbaQorviToolContent> entry = copy->GetComponent<VimbaQorviToolContent>();
                button->onClick.AddListener([entry] {
                    if (uiEvents && entry) uiEvents->ToolContentClickEvent(entry.Get());
                });
            }
            // The copies of all tools share one panel, so each starts hidden and only those of the
            // current tool are shown again below.
            copy->SetActive(false);
            if (currentTool) {
                if (auto* shadow = copy->GetComponent<Engine::Shadow>())
                    shadow->enabled = currentTool->enableContentsShadow;
                if (tool == currentTool.Get()) copy->SetActive(true);
            }
            tool->contents[i] = copy->transform();
        }
    }
}

// Shows the current tool's entries and makes the selected one current. It hides nothing, and the
// tools share the panel, so on a change of tool the former one's entries have to be hidden with
// HideToolContents.
void VimbaJalkGameManager::LoadCurrentToolContents() {
    if (!currentTool) {
        Engine::Debug::Log("Current tool is undefined");
        return;
    }
    if (!toolContentsParent) return;
    // Cell size and spacing belong to the tool while the grid is shared, so they are written again
    // at each load.
    if (auto* grid = toolContentsParent->GetComponent<Engine::GridLayout>()) {
        grid->cellSize = currentTool->sliderContentsCellSize;
        grid->spacing = currentTool->sliderContentsSpacing;
    }
    VimbaQorviTool* tool = currentTool.Get();
    for (std::size_t i = 0; i < tool->contents.size(); ++i) {
        Engine::Transform* element = tool->contents[i].Get();
        auto* content = element ? element->GetComponent<VimbaQorviToolContent>() : nullptr;
        if (!content) continue;
        element->gameObject()->SetActive(true);
        if (auto* shadow = element->GetComponent<Engine::Shadow>())
            shadow->enabled = tool->enableContentsShadow;
        // Both sides are compared as signed 64-bit numbers, so an index of -1 matches no entry. In
        // that case currentToolContent and currentCursorSprite keep their former values.
        if (static_cast<std::int64_t>(i) == tool->selectedContentIndex) {
            content->EnableSelection();
            if (!tool->useAsCursor) currentCursorSprite = ImageSpriteOf(element);
            currentToolContent = content;
        }
    }
    // Comes last because it takes its colour from the currentToolContent picked in the loop.
    ChangeThicknessSizeColor();
}

// Makes the entry current and spreads the choice to the cursor sprite, the tool's stored index,
// the tools' images, the counter and the thickness images. Without a current tool the index and
// the images are left alone, but the colours still follow.
void VimbaJalkGameManager::SelectToolContent(VimbaQorviToolContent* content) {
    if (!content) return;
    // Done while currentToolContent still points at the old entry. Picking the same entry again
    // leaves it selected, because EnableSelection comes at the very end.
    if (currentToolContent) currentToolContent->DisableSelection();
    currentToolContent = content;
    if (VimbaQorviTool* tool = currentTool.Get()) {
        if (!tool->useAsCursor) currentCursorSprite = ImageSpriteOf(content);
        const std::string& name = content->gameObject()->name;
        for (std::size_t i = 0; i < tool->contents.size(); ++i) {
            Engine::Transform* element = tool->contents[i].Get();
            // The first entry with a matching name wins, so names within one tool's contents must
            // differ. With entries A, B and C, picking B stores index 1.
            if (!element || element->gameObject()->name != name) continue;
            tool->selectedContentIndex = static_cast<std::int32_t>(i);
            // As in OnStart, each tool that is not used as the cursor shows its own entry i, the
            // current tool included. The other tools' selectedContentIndex does not change, just
            // their image.
            for (auto& other : tools) {
                if (!other || other->useAsCursor || other->contents.size() <= i) continue;
                if (Engine::Transform* variant = other->contents[i].Get())
                    SetImageSprite(other.Get(), ImageSpriteOf(variant));
            }
            break;
        }
    }
    // Both calls read currentToolContent, so they must follow its assignment above.
    SetShapeOrderColor();
    ChangeThicknessSizeColor();
    content->EnableSelection();
}

// Changes visibility alone; the selection and currentToolContent stay, so ShowToolContents brings
// the same entries back.
void VimbaJalkGameManager::HideToolContents(VimbaQorviTool* tool) {
    if (!tool) return;
    for (auto& element : tool->contents)
        if (element) element->gameObject()->SetActive(false);
}

void VimbaJalkGameManager::ShowToolContents(VimbaQorviTool* tool) {
    if (!tool) return;
    for (auto& element : tool->contents)
        if (element) element->gameObject()->SetActive(true);
}

// ---- shapes: loading, navigation, counter, clearing ---------------------------------------------

void VimbaJalkGameManager::SetShapeOrder() {
    VimbaQorviShapesManager* catalogue = Catalogue();
    Engine::Text* text = VimbaQorviShapesCanvas::shapeOrder.Get();
    if (!catalogue || !text) return;
    // The index counts from 0 and the display from 1: index 0 among 12 shapes reads "1/12".
    text->text =
        std::to_string(catalogue->lastSelectedShape + 1) + "/" + std::to_string(catalogue->shapes.size());
}

void VimbaJalkGameManager::SetShapeOrderColor() {
    Engine::Text* text = VimbaQorviShapesCanvas::shapeOrder.Get();
    Color c;
    // Without a palette colour the counter keeps the colour it had.
    if (!text || !currentToolContent || !PaletteColor(currentToolContent.Get(), c)) return;
    text->color = c;
}

// Shows the shape and the drawing at lastSelectedShape but hides no others, so whoever changes the
// index must hide the old pair first. An index out of range leaves the screen and the counter as
// they are.
void VimbaJalkGameManager::LoadCurrentShape() {
    VimbaQorviShapesManager* catalogue = Catalogue();
    if (!catalogue) return;
    std::int32_t i = catalogue->lastSelectedShape;
    if (i < 0 || static_cast<std::size_t>(i) >= catalogue->shapes.size()) return;
    SetShapeOrder();
    SetShapeOrderColor();
    if (Engine::SceneObject* shape = ShapeObjectAt(i)) shape->SetActive(true);
    if (VimbaQorviDrawingContents* contents = VimbaQorviArea::ContentsAt(i)) {
        contents->gameObject()->SetActive(true);
        // Each drawing has its own history, so the undo and redo buttons have to be brought in
        // line with the one now shown.
        if (auto* history = contents->GetComponent<VimbaQorviHistory>())
            history->CheckUnDoRedoButtonsStatus();
    }
}

void VimbaJalkGameManager::NextShape() {
    VimbaQorviShapesManager* catalogue = Catalogue();
    if (!catalogue || catalogue->shapes.empty()) return;
    // The old shape and its drawing are hidden while lastSelectedShape still points at them; after
    // the step they could no longer be found through it.
    if (Engine::SceneObject* shape = ShapeObjectAt(catalogue->lastSelectedShape)) shape->SetActive(false);
    if (VimbaQorviDrawingContents* contents = CurrentDrawingContents())
        contents->gameObject()->SetActive(false);
    ++catalogue->lastSelectedShape;
    // Wraps round to the first shape: among 5, index 4 becomes 5 and then 0.
    if (static_cast<std::size_t>(catalogue->lastSelectedShape) >= catalogue->shapes.size())
        catalogue->lastSelectedShape = 0;
    LoadCurrentShape();
}

void VimbaJalkGameManager::PreviousShape() {
    VimbaQorviShapesManager* catalogue = Catalogue();
    if (!catalogue || catalogue->shapes.empty()) return;
    // Hidden before the index moves, for the same reason as in NextShape.
    if (Engine::SceneObject* shape = ShapeObjectAt(catalogue->lastSelectedShape)) shape->SetActive(false);
    if (VimbaQorviDrawingContents* contents = CurrentDrawingContents())
        contents->gameObject()->SetActive(false);
    --catalogue->lastSelectedShape;
    // Wraps round to the last shape: among 5, index 0 becomes -1 and then 4. The test for an empty
    // catalogue above keeps this from giving -1 again.
    if (catalogue->lastSelectedShape < 0)
        catalogue->lastSelectedShape = static_cast<std::int32_t>(catalogue->shapes.size()) - 1;
    LoadCurrentShape();
}

void VimbaJalkGameManager::CleanCurrentShapeScreen() {
    VimbaQorviShapesManager* catalogue = Catalogue();
    if (!catalogue) return;
    CleanShapeAt(catalogue->lastSelectedShape);
}

// Clears the drawings of hidden shapes too, and does not change which shape is shown.
void VimbaJalkGameManager::CleanShapes() {
    VimbaQorviShapesManager* catalogue = Catalogue();
    if (!catalogue) return;
    for (std::size_t i = 0; i < catalogue->shapes.size(); ++i) CleanShapeAt(static_cast<std::int32_t>(i));
}

// Empties one drawing and puts the parts of its shape back to white and their initial order. The
// clearing adds no history element of its own. Without a holder at the index nothing happens, not
// even to the parts.
void VimbaJalkGameManager::CleanShapeAt(std::int32_t index) {
    VimbaQorviDrawingContents* contents = VimbaQorviArea::ContentsAt(index);
    if (!contents) return;
    // The history goes first, before the strokes and stamps its elements refer to are destroyed.
    if (auto* history = contents->GetComponent<VimbaQorviHistory>()) history->CleanPool();
    Engine::Transform* holder = contents->transform();
    // Destruction waits for the end of the frame, so childCount holds steady and the loop reaches
    // each child.
    for (int i = 0; i < holder->childCount(); ++i) Engine::Destroy(holder->GetChild(i)->gameObject());

    Engine::SceneObject* shape = ShapeObjectAt(index);
    if (Engine::Transform* parts = shape ? shape->transform()->Find("Parts") : nullptr) {
        // Parts go back to plain white, not to the renderer colours recorded when the holder was
        // built.
        const Color white = Color::white();
        for (int i = 0; i < parts->childCount(); ++i) {
            Engine::SceneObject* child = parts->GetChild(i)->gameObject();
            auto* part = child->GetComponent<VimbaQorviShapePart>();
            auto* renderer = child->GetComponent<Engine::SpriteRenderer>();
            if (!part || !renderer) continue;
            // Renderer, targetColor and both maps are reset together, so that whichever of them is
            // read later shows the same cleared part.
            renderer->color = white;
            contents->shapePartsColors[child->name] = white;
            part->ApplyInitialSortingOrder();
            part->targetColor = white;
            contents->shapePartsSortingOrder[child->name] = part->initialSortingOrder;
        }
    }
    linesCount = 0;
    // The orders can restart from 0 because the strokes and stamps are on their way out and the
    // parts are back at their initial order; anything left at a higher order would cover new
    // strokes.
    contents->currentSortingOrder = 0;
    contents->lastPartSortingOrder = 0;
}

// The quoted names are what fields and methods are bound by, so renaming a C++ member should leave
// its string alone, or the data that uses it must change too. State worked out at run time, such
// as tools, currentLine and the cursor sizes, is not listed.
ENGINE_REFLECT(VimbaJalkGameManager, t) {
    t.Field("cursor", &VimbaJalkGameManager::cursor);
    t.Field("linePrefab", &VimbaJalkGameManager::linePrefab);
    t.Field("stampPrefab", &VimbaJalkGameManager::stampPrefab);
    t.Field("drawingArea", &VimbaJalkGameManager::drawingArea);
    t.Field("toolContentsParent", &VimbaJalkGameManager::toolContentsParent);
    t.Field("arrowSprite", &VimbaJalkGameManager::arrowSprite);
    t.Field("currentTool", &VimbaJalkGameManager::currentTool);
    t.Field("currentThickness", &VimbaJalkGameManager::currentThickness);
    t.Field("thicknessSizeImages", &VimbaJalkGameManager::thicknessSizeImages);
    t.Field("drawCamera", &VimbaJalkGameManager::drawCamera);
    t.Field("CursorZoomOutput", &VimbaJalkGameManager::CursorZoomOutput);
    t.Method("SetCursorDefaultSize", &VimbaJalkGameManager::SetCursorDefaultSize);
    t.Method("SetCursorClickSize", &VimbaJalkGameManager::SetCursorClickSize);
    t.Method("ChangeCursorToArrow", &VimbaJalkGameManager::ChangeCursorToArrow);
    t.Method("ChangeCursorToCurrentSprite", &VimbaJalkGameManager::ChangeCursorToCurrentSprite);
    t.Method("ChangeThicknessSizeColor", &VimbaJalkGameManager::ChangeThicknessSizeColor);
    t.Method("InstantiateToolsContents", &VimbaJalkGameManager::InstantiateToolsContents);
    t.Method("LoadCurrentToolContents", &VimbaJalkGameManager::LoadCurrentToolContents);
    t.Method("SelectToolContent", &VimbaJalkGameManager::SelectToolContent);
    t.Method("SetShapeOrder", &VimbaJalkGameManager::SetShapeOrder);
    t.Method("SetShapeOrderColor", &VimbaJalkGameManager::SetShapeOrderColor);
    t.Method("LoadCurrentShape", &VimbaJalkGameManager::LoadCurrentShape);
    t.Method("NextShape", &VimbaJalkGameManager::NextShape);
    t.Method("PreviousShape", &VimbaJalkGameManager::PreviousShape);
    t.Method("HideToolContents", &VimbaJalkGameManager::HideToolContents);
    t.Method("ShowToolContents", &VimbaJalkGameManager::ShowToolContents);
    t.Method("CleanCurrentShapeScreen", &VimbaJalkGameManager::CleanCurrentShapeScreen);
    t.Method("CleanShapes", &VimbaJalkGameManager::CleanShapes);
}

} // namespace SVimba::Zorrin::Logic
