// Renderers, cameras and canvases: the data game code reads and writes. The drawing itself is done
// by a render subsystem (platform/backends/sdl); headless without one nothing is drawn.
//
// Screen coordinates are pixels with (0, 0) at the bottom-left, as the input model reports them.
// Sprite and line renderers share one sorting space: lower sortingOrder draws first, ties by
// hierarchy order. A renderer's drawing settings are Watched fields: a write that changes one puts
// the renderer on the list of changed renderers (platform/RenderChanges.h), which is how a frame
// knows what to check.
#pragma once

#include "platform/Assets.h"
#include "platform/Gradient.h"
#include "platform/RenderChanges.h"
#include "platform/SceneObject.h"
#include "platform/Watched.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Renderer : public Component {
    ENGINE_BASE(Renderer)
public:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    ~Renderer() override { RenderChanges::Forget(changes); }
    Watched<int, Renderer> sortingOrder{this, 0};
    Watched<std::shared_ptr<Material>, Renderer> material{this};
    // Where the render backend keeps what it built for this renderer and its place in the frame's
    // draw list, so that a frame finds them without a lookup; the backend checks the entry's owner,
    // so a copy is given its own.
    mutable std::uint32_t renderSlot = 0;
    mutable std::uint32_t drawIndex = 0;

    // A drawing setting changed (its fields' writes, a line's points).
    void FieldChanged() { RenderChanges::Note(this, changes); }

protected:
    void EnabledChanged() override { FieldChanged(); }

private:
    RenderChanges::Slot changes;
};

class SpriteRenderer : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    // Its drawing settings; what else it is drawn from that no one tells (its transform, its
    // sprite's rectangle and picture, its material's colour, a fade over it) the backend watches.
    Watched<std::shared_ptr<Sprite>, SpriteRenderer> sprite{this};
    Watched<Color, SpriteRenderer> color{this, 1.f, 1.f, 1.f, 1.f};
    Watched<bool, SpriteRenderer> flipX{this, false}, flipY{this, false};
};

enum class LineTextureMode { Stretch = 0, Tile = 1, DistributePerSegment = 2, RepeatPerSegment = 3 };
enum class LineAlignment { View = 0, TransformZ = 1 };

class LineRenderer : public Renderer {
    ENGINE_COMPONENT(LineRenderer)
public:
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) {
        std::size_t size = static_cast<std::size_t>(n < 0 ? 0 : n);
        if (size == positions.size()) return;
        positions.resize(size);
        PositionsChanged();
    }
    void SetPosition(int i, Vector3 p) {
        if (i < 0 || i >= positionCount()) return;
        Vector3& q = positions[static_cast<std::size_t>(i)];
        if (q == p) return;
        q = p;
        PositionsChanged();
    }
    Vector3 GetPosition(int i) const {
        return (i >= 0 && i < positionCount()) ? positions[static_cast<std::size_t>(i)] : Vector3{};
    }
    void SetPositions(const std::vector<Vector3>& p) {
        if (p == positions) return;
        positions = p;
        PositionsChanged();
    }
    const std::vector<Vector3>& Positions() const { return positions; }
    // Changes whenever the points change, to a value no line's points had before: a renderer keeps
    // what it built from the points while this stays the same.
    std::uint64_t PositionsVersion() const { return positionsVersion; }

    Watched<float, LineRenderer> startWidth{this, 1.f}, endWidth{this, 1.f};
    Watched<int, LineRenderer> numCornerVertices{this, 0};
    Watched<int, LineRenderer> numCapVertices{this, 0};
    Watched<LineTextureMode, LineRenderer> textureMode{this, LineTextureMode::Stretch};
    Watched<LineAlignment, LineRenderer> alignment{this, LineAlignment::View};
    Watched<Gradient, LineRenderer> colorGradient{this};
    Watched<bool, LineRenderer> useWorldSpace{this, true};
    Watched<bool, LineRenderer> loop{this, false};

private:
    void PositionsChanged();
    std::vector<Vector3> positions;
    std::uint64_t positionsVersion = 0;
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f, farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;  // bit per layer
    float depth = 0;       // draw order among cameras: lower first
    Rect rect{0, 0, 1, 1}; // normalised viewport
    std::shared_ptr<RenderTexture> targetTexture;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Screen pixels (z = distance from the camera) to world, and back.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    struct Ray {
        Vector3 origin, direction;
    };
    Ray ScreenPointToRay(Vector3 screen) const;

    // The first active, enabled camera whose object is tagged "MainCamera".
    static Camera* main();
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    float scaleFactor = 1; // set by the canvas scaler
    // Recomputes every canvas's layout now (grid layouts, scaler), so world positions are current.
    static void ForceUpdateCanvases();
    static inline void (*forceUpdateHook)() = nullptr; // installed by the UI subsystem
};

// Scales a screen-space canvas so that a reference resolution fits the screen.
class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f; // 0 width, 1 height, log-interpolated between
};

} // namespace Engine
