// A colourable part of a shape: restores its colour and order from its shape's drawing contents
// when first shown, then eases its sprite's colour toward targetColor every frame.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

#include <cstdint>

namespace SVimba::Zorrin::Logic {

class VimbaQorviShapePart : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviShapePart)
public:
    std::int32_t initialSortingOrder = 0;

private:
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    static inline float colorLerpSpeed = 7.0f;

public:
    Engine::Color targetColor{1, 1, 1, 1};

    void OnStart() override;
    void OnUpdate() override;

    void LerpToColor();
    void ApplyInitialSortingOrder();
    void SetColor(Engine::Color targetColor);
    void ApplyInitialColor();

    // Colour equality of the engine: squared RGBA distance below one step under 1e-10.
    static constexpr float colorEqualityThreshold = 9.99999944e-11f;
    static bool ColorsEqual(Engine::Color a, Engine::Color b);
};

} // namespace SVimba::Zorrin::Logic
