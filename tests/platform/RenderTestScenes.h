// Scenes for the headless rendering tests and the benchmark-free golden pictures, all at a small
// screen size and drawn by the software renderer.
#pragma once

#include "platform/Application.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "platform/backends/sdl/SdlPlatform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace RenderTest {

using namespace Engine;

inline std::shared_ptr<Sprite> SolidSprite(Color c, int px = 8, float ppu = 2) {
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = px;
    auto b = [](float v) { return static_cast<std::uint8_t>(v * 255 + 0.5f); };
    for (int i = 0; i < px * px; ++i) tex->pixels.insert(tex->pixels.end(), {b(c.r), b(c.g), b(c.b), b(c.a)});
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = {0, 0, float(px), float(px)};
    s->pixelsPerUnit = ppu;
    return s;
}

// An orthographic main camera showing 16 x 12 units on a 160 x 120 screen: 10 pixels per unit.
inline Camera* MainCamera(Color background = {0.2f, 0.2f, 0.2f, 1}) {
    SceneObject* o = SceneObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform()->SetPosition({0, 0, -10});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 6;
    cam->backgroundColor = background;
    return cam;
}

inline SpriteRenderer* AddSprite(const std::string& name, Color c, Vector3 pos, int order) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = SolidSprite(c);
    r->sortingOrder = order;
    return r;
}

// Red over green (order 2 over 0), blue over green (1 over 0), magenta over yellow (a tie: later on top).
inline void SpritesScene() {
    MainCamera();
    AddSprite("red", {1, 0, 0, 1}, {-2, 0, 0}, 2);
    AddSprite("green", {0, 1, 0, 1}, {0, 0, 0}, 0);
    AddSprite("blue", {0, 0, 1, 1}, {2, 1, 0}, 1);
    AddSprite("yellow", {1, 1, 0, 1}, {0, -3.5f, 0}, 1);
    AddSprite("magenta", {1, 0, 1, 1}, {1, -3.5f, 0}, 1);
}

inline LineRenderer* StrokeScene(int capVertices = 6) {
    MainCamera();
    auto* line = SceneObject::Create("QorviLine")->AddComponent<LineRenderer>();
    line->SetPositions({{-5, -3, 0}, {0, 3, 0}, {5, -3, 0}});
    line->startWidth = line->endWidth = 2;
    line->numCapVertices = capVertices;
    line->numCornerVertices = 4;
    line->colorGradient.Edit().SetKeys({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {1, 1}});
    line->material = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    return line;
}

// Six buttons in a three-column grid filling the screen's middle; the fifth is not interactable.
inline std::vector<Button*> ButtonGridScene() {
    MainCamera({1, 1, 1, 1});
    SceneObject* canvasObj = SceneObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    SceneObject* panel = SceneObject::Create("Panel");
    auto* prt = panel->AddComponent<RectTransform>();
    prt->SetParent(canvasObj->transform(), false);
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};
    prt->sizeDelta = {0, 0};
    auto* grid = panel->AddComponent<GridLayout>();
    grid->cellSize = {40, 30};
    grid->spacing = {8, 8};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<Button*> buttons;
    for (int i = 0; i < 6; ++i) {
        SceneObject* b = SceneObject::Create("Button" + std::to_string(i));
        b->AddComponent<RectTransform>()->SetParent(prt, false);
        b->AddComponent<Image>()->color = {0.2f, 0.6f, 1, 1};
        auto* shadow = b->AddComponent<Shadow>();
        shadow->effectDistance = {2, -2};
        buttons.push_back(b->AddComponent<Button>());
    }
    buttons[4]->interactable = false;
    return buttons;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Pixel at column x, row y from the top.
    Color At(int x, int y) const {
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
    }
};

inline Picture Capture() {
    Picture p;
    Sdl::ReadScreen(p.rgba, p.width, p.height);
    return p;
}

// Where two plays of the same frames first differ (the kept path against the full redraw): the count
// of pixels, their box, the first one both ways and the changes of the last `history` frames before
// it; empty when every frame is the same.
inline std::string FirstDifference(const std::vector<Picture>& kept, const std::vector<Picture>& whole,
                                   const std::vector<std::string>& changes, std::size_t history) {
    auto rgba = [](const std::vector<std::uint8_t>& px, std::size_t at) {
        return std::to_string(px[at]) + "," + std::to_string(px[at + 1]) + "," + std::to_string(px[at + 2]) +
               "," + std::to_string(px[at + 3]);
    };
    for (std::size_t f = 0; f < kept.size() && f < whole.size(); ++f) {
        const Picture &a = kept[f], &b = whole[f];
        std::size_t first = 0;
        int differ = 0, left = a.width, top = a.height, right = -1, bottom = -1;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                std::size_t p = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                                 static_cast<std::size_t>(x)) *
                                4;
                if (std::memcmp(&a.rgba[p], &b.rgba[p], 4) == 0) continue;
                if (differ++ == 0) first = p;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        if (differ == 0) continue;
        std::string recent;
        for (std::size_t k = f > history ? f - history : 0; k <= f && k < changes.size(); ++k)
            recent += "\n  frame " + std::to_string(k) + ": " + changes[k];
        return std::to_string(differ) + " pixels differ from the full redraw at frame " + std::to_string(f) +
               ", within x " + std::to_string(left) + ".." + std::to_string(right) + ", y " +
               std::to_string(top) + ".." + std::to_string(bottom) + " (first: kept " + rgba(a.rgba, first) +
               ", full " + rgba(b.rgba, first) + "), after:" + recent;
    }
    return "";
}

} // namespace RenderTest
