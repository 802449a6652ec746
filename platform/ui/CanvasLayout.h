// The layout pass of the UI: sizes and places every root canvas for the screen (with its canvas
// scaler), switches rects between their placements for the canvas's shape (AspectLayout), then
// lays out grids and slider fills, parents before children, so that the world positions of UI
// elements are current. Also the mapping between a canvas's world space and screen pixels (y from
// the bottom) that drawing and pointer raycasts share.
#pragma once

#include "platform/Rendering.h"
#include "platform/UI.h"

namespace Engine {

class World;

class CanvasLayout {
public:
    // Runs the whole pass over the world's active objects.
    static void UpdateAll(World& world);
    // The scale a canvas scaler gives for a screen size.
    static float ScaleFactor(const CanvasScaler& scaler, float screenWidth, float screenHeight);
    // The outermost canvas above (or on) an object; null when it is on no canvas.
    static Canvas* RootCanvas(const SceneObject* obj);
    // The camera a canvas is seen through; null for an overlay (or a camera canvas without camera).
    static Camera* CanvasCamera(const Canvas* root);
    // A world point of a canvas's content to screen pixels, and a screen point to the local space of
    // a rect transform on that canvas (on the rectangle's plane).
    static Vector2 WorldToScreen(const Canvas* root, Vector3 world);
    static Vector2 ScreenToLocal(const Canvas* root, const RectTransform* rt, Vector2 screen);
    // The four world corners of a rect transform on screen (bottom-left, top-left, top-right,
    // bottom-right).
    static void ScreenCorners(const Canvas* root, const RectTransform* rt, Vector2 out[4]);
    // Whether a screen point lies inside the on-screen quad of a rect transform.
    static bool ContainsScreenPoint(const Canvas* root, const RectTransform* rt, Vector2 screen);
};

} // namespace Engine
