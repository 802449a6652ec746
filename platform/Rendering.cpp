/*
 * Converts points between a camera's screen pixels, its viewport from 0 to 1 and world space,
 * finds the main camera, and registers the renderer, camera and canvas types with their scene-file
 * settings. The conversions rest on pixelWidth and pixelHeight, which measure the render texture
 * if one is set and the screen otherwise, scaled by rect. ScreenPointToRay builds on
 * ScreenToWorldPoint, which builds on ScreenToViewportPoint; WorldToScreenPoint runs the same
 * steps backwards.
 */
#include "platform/Rendering.h"

#include "platform/Application.h"
#include "platform/Reflect.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {

// The cast cuts the fraction: a target 101 wide with rect.width 0.5 gives 50.
int Camera::pixelWidth() const {
    int w = targetTexture ? targetTexture->width : Screen::width;
    return static_cast<int>(static_cast<float>(w) * rect.width);
}

int Camera::pixelHeight() const {
    int h = targetTexture ? targetTexture->height : Screen::height;
    return static_cast<int>(static_cast<float>(h) * rect.height);
}

// A viewport without height counts as square, which avoids a division by zero.
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

// rect's offset is taken off first: on a target 800 wide with rect.x and rect.width 0.5, pixel 600
// gives (600 - 400) / 400 = 0.5. An empty viewport gives 0, and z passes through.
Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    float ox = rect.x * static_cast<float>(targetTexture ? targetTexture->width : Screen::width);
    float oy = rect.y * static_cast<float>(targetTexture ? targetTexture->height : Screen::height);
    return {w > 0 ? (s.x - ox) / w : 0, h > 0 ? (s.y - oy) / h : 0, s.z};
}

// s.z is the distance in front of the camera, not a pixel value. In perspective the visible area
// grows with it, so at 0 every pixel lands on the camera's own position.
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Vector3 v = ScreenToViewportPoint(s);
    Transform* t = transform();
    // Camera space: x right, y up, looking along +z.
    float halfH = orthographic ? orthographicSize : s.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    // Maps 0..1 to -1..1 around the view's centre: with halfW 10, a viewport x of 0.75 becomes 5.
    Vector3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, s.z};
    return t->rotation() * local + t->position();
}

// The returned z is the depth. Callers must check its sign in perspective: behind the camera halfH
// turns negative and the point comes out mirrored, yet may still fall inside the screen.
Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    Transform* t = transform();
    Vector3 local = t->rotation().Inverse() * (w - t->position());
    float halfH = orthographic ? orthographicSize : local.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    float vx = halfW != 0 ? (local.x / halfW + 1) / 2 : 0;
    float vy = halfH != 0 ? (local.y / halfH + 1) / 2 : 0;
    float ox = rect.x * static_cast<float>(targetTexture ? targetTexture->width : Screen::width);
    float oy = rect.y * static_cast<float>(targetTexture ? targetTexture->height : Screen::height);
    return {ox + vx * static_cast<float>(pixelWidth()), oy + vy * static_cast<float>(pixelHeight()), local.z};
}

Camera::Ray Camera::ScreenPointToRay(Vector3 s) const {
    Transform* t = transform();
    Vector3 forward = t->rotation() * Vector3{0, 0, 1};
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel moves the origin, on the near plane, and
        // not the direction.
        Vector3 origin = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
        return {origin, forward};
    }
    // Any depth above 0 gives the same direction; 0 would give the camera's position and no
    // direction at all.
    Vector3 p = ScreenToWorldPoint({s.x, s.y, 1});
    return {t->position(), (p - t->position()).Normalized()};
}

// The counter is shared by all line renderers, so two of them never carry the same version from
// here.
void LineRenderer::PositionsChanged() {
    static std::uint64_t counter = 0;
    positionsVersion = ++counter;
    FieldChanged();
}

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    // The first in scene order among the active ones: enabled, tagged, its object's first camera.
    for (Camera* c : World::Current().Active<Camera>()) {
        if (!c->enabled) continue;
        SceneObject* o = c->gameObject();
        // A second camera on the same object is never chosen, even when the first is disabled.
        if (o->tag == "MainCamera" && o->GetComponent<Camera>() == c) return c;
    }
    return nullptr;
}

void Canvas::ForceUpdateCanvases() {
    if (forceUpdateHook) forceUpdateHook();
}

ENGINE_REFLECT(Renderer, t) {}

ENGINE_REFLECT(SpriteRenderer, t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    t.Field("material", &SpriteRenderer::material);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
}

ENGINE_REFLECT(LineRenderer, t) {
    // The whole list is read before SetPositions runs, so one unreadable point leaves the old line
    // in place.
    t.Setter("positions", [](LineRenderer& self, std::vector<Vector3> p) { self.SetPositions(p); });
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("numCornerVertices", &LineRenderer::numCornerVertices);
    t.Field("numCapVertices", &LineRenderer::numCapVertices);
    t.Field("textureMode", &LineRenderer::textureMode);
    t.Field("alignment", &LineRenderer::alignment);
    t.Field("colorGradient", &LineRenderer::colorGradient);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
    t.Field("sortingOrder", &LineRenderer::sortingOrder);
    t.Field("material", &LineRenderer::material);
}

ENGINE_REFLECT(Camera, t) {
    t.Field("orthographic", &Camera::orthographic);
    t.Setter("orthographicSize", [](Camera& self, float size) -> std::string {
        // A size of 0 or below draws nothing sensible and makes every frame slow.
        if (!(size > 0)) return "expected a size above 0";
        self.orthographicSize = size;
        // An empty text tells Setter that the value was accepted.
        return {};
    });
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("depth", &Camera::depth);
    t.Field("rect", &Camera::rect);
    t.Setter("targetTextureSize", [](Camera& self, Vector2 size) -> std::string {
        auto fits = [](float v) { return v >= 1 && v <= static_cast<float>(Texture::kMaxSize); };
        if (!fits(size.x) || !fits(size.y))
            return "expected a width and a height from 1 to " + std::to_string(Texture::kMaxSize);
        // The range check comes before the casts, so they cannot overflow or reach 0; 640.9
        // becomes 640. From here on the pixel sizes follow this texture instead of the screen.
        self.targetTexture =
            std::make_shared<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
        return {};
    });
}

ENGINE_REFLECT(Canvas, t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("worldCamera", &Canvas::worldCamera);
    t.Field("planeDistance", &Canvas::planeDistance);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

ENGINE_REFLECT(CanvasScaler, t) {
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

} // namespace Engine
