#include "core/VimbaQorviShapesCanvas.h"

#include "core/VimbaQorviShapesManager.h"
#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace SVimba::Zorrin::Logic {

namespace {

// A later copy of a kept canvas hands the kept one this scene's main camera when it has none.
void GiveMainCameraTo(const Engine::Component* kept) {
    if (!kept) return;
    auto* canvas = kept->GetComponent<Engine::Canvas>();
    if (canvas && !canvas->worldCamera) canvas->worldCamera = Engine::Camera::main();
}

} // namespace

void VimbaQorviShapesCanvas::OnCreate() {
    if (!instance) {
        instance = this;
        Engine::DontDestroyOnLoad(gameObject());
        SetShapeOrderReference();
        InstantiateShapes();
        return;
    }
    GiveMainCameraTo(instance.Get());
    SetShapeOrderReference();
    Engine::Destroy(gameObject());
}

void VimbaQorviShapesCanvas::SetShapeOrderReference() {
    if (shapeOrder) return;
    Engine::SceneObject* found = Engine::SceneObject::Find("ShapeOrder");
    shapeOrder = found ? found->GetComponent<Engine::Text>() : nullptr;
}

void VimbaQorviShapesCanvas::InstantiateShapes() {
    if (!shapesContainer) {
        Engine::Debug::LogError("Shapes Container is undefined");
        return;
    }
    VimbaQorviShapesManager* catalogue = VimbaQorviShapesManager::instance.Get();
    if (!catalogue || catalogue->shapes.empty()) Engine::Debug::LogWarning("No Shapes Found in the list");

    Engine::Transform* container = shapesContainer.Get();
    for (int i = 0; i < container->childCount(); ++i) Engine::Destroy(container->GetChild(i)->gameObject());
    if (!catalogue) return;

    // The count is read again on every step: a copy's creation hook may change the list.
    for (std::size_t i = 0; i < catalogue->shapes.size(); ++i) {
        Engine::SceneObject* original = catalogue->shapes[i].gamePrefab.Get();
        if (!original) continue;
        Engine::SceneObject* copy =
            Engine::Instantiate(original, Engine::Vector3::zero(), Engine::Quaternion::identity());
        if (!copy) continue;
        copy->name = original->name;
        if (copy->name == "FreeArea")
            if (auto* image = copy->GetComponent<Engine::Image>()) image->enabled = false;
        copy->transform()->SetParent(container, true);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(copy->transform()))
            rect->SetAnchoredPosition3D(Engine::Vector3::zero());
        copy->transform()->SetLocalScale(Engine::Vector3::one());
        copy->SetActive(false);
        // The album opens at the last shape chosen and shows its neighbours beside it: have their
        // outlines decoded before it opens. The others decode when a page turn shows them.
        long away = static_cast<long>(i) - static_cast<long>(catalogue->lastSelectedShape);
        if (auto* image = copy->GetComponent<Engine::Image>();
            image && image->sprite && away >= -1 && away <= 1)
            Engine::Assets::Prefetch(image->sprite->texture);
        if (i < catalogue->shapes.size()) catalogue->shapes[i].gamePrefab = copy;
    }
}

void VimbaQorviDrawCanvas::OnCreate() {
    if (!instance) {
        instance = this;
        Engine::DontDestroyOnLoad(gameObject());
        return;
    }
    GiveMainCameraTo(instance.Get());
    Engine::Destroy(gameObject());
}

void VimbaQorviSingletonManager::OnCreate() {
    InitManagers();
}

void VimbaQorviSingletonManager::InitManagers() {
    // Index loop: a copy's creation hook runs before the next template is visited.
    for (std::size_t i = 0; i < values.size(); ++i) {
        Engine::SceneObject* original = values[i].Get();
        if (!original) continue;
        if (Engine::SceneObject::Find(original->name)) continue;
        Engine::SceneObject* copy =
            Engine::Instantiate(original, Engine::Vector3::zero(), Engine::Quaternion::identity());
        if (copy) copy->name = original->name;
    }
}

ENGINE_REFLECT(VimbaQorviShapesCanvas, t) {
    t.Field("shapesContainer", &VimbaQorviShapesCanvas::shapesContainer);
}

ENGINE_REFLECT(VimbaQorviDrawCanvas, t) {}

ENGINE_REFLECT(VimbaQorviSingletonManager, t) {
    t.Field("values", &VimbaQorviSingletonManager::values);
}

} // namespace SVimba::Zorrin::Logic
