// Drawing controls of the game scene: tools, palette entries and thickness buttons. They carry
// settings and a selection mark; the game manager and the command hub make the decisions.
#pragma once

#include "platform/Assets.h"
#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <memory>
#include <vector>

namespace SVimba::Zorrin::Logic {

class VimbaQorviTool : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviTool)
public:
    enum class ToolFeature : std::int32_t { Line = 0, Fill = 1, Stamp = 2, Hand = 3 };

    ToolFeature feature = ToolFeature::Line;
    bool useAsCursor = false;
    bool useAsToolContent = false;
    bool createPaintLines = false;
    bool roundedEdges = true;
    bool enableContentsShadow = true;
    bool repeatedTexture = false;
    std::shared_ptr<Engine::Material> drawMaterial;
    float lineThicknessFactor = 1.0f;
    Engine::LineTextureMode lineTextureMode = Engine::LineTextureMode::Stretch;
    bool showContents = false;
    Engine::Vector2 sliderContentsCellSize{90, 115};
    Engine::Vector2 sliderContentsSpacing{0, 10};
    std::int32_t selectedContentIndex = 0;
    float contentRotation = 135;
    float cursorRotation = 50;
    // Entry templates from the scene; replaced by their palette copies when the palette is built.
    std::vector<Engine::Ref<Engine::Transform>> contents;
    std::shared_ptr<Engine::AudioClip> audioClip;

    void OnCreate() override {}

    // The "RunScale" parameter of the animator on this object is the selection mark.
    void EnableSelection();
    void DisableSelection();
};

class VimbaQorviToolContent : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviToolContent)
public:
    // A gradient without colour keys stands for "no gradient".
    VimbaQorviToolContent() { gradientColor.SetKeys({}, {}); }
    VimbaQorviToolContent(const VimbaQorviToolContent&) = default;

    Engine::Gradient gradientColor;
    std::shared_ptr<Engine::Sprite> sprite;
    bool applyColor = true;

    void EnableSelection();
    void DisableSelection();
};

class VimbaQorviThicknessSize : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviThicknessSize)
public:
    float value = 0.025f;

    // The alpha of the button's image is the selection mark: 0.5 selected, 1 not.
    void EnableSelection();
    void DisableSelection();
};

} // namespace SVimba::Zorrin::Logic
