/*
 * Shows whether a tool, a tool content or a thickness size is selected. The first two switch an
 * animator flag and the last changes its image's alpha, through two helpers that do nothing when
 * the object lacks the needed component. No selection state is stored here, so deselecting the
 * previous item is up to the caller.
 */
#include "core/VimbaQorviTool.h"

#include "platform/Reflect.h"
#include "platform/UI.h"

namespace SVimba::Zorrin::Logic {

namespace {

// The flag name has to match a parameter of the object's animator controller.
void SetRunScale(const Engine::Component& c, bool on) {
    if (auto* animator = c.GetComponent<Engine::Animator>()) animator->SetBool("RunScale", on);
}

// Changes a copy of the colour and writes it back whole, so red, green and blue stay as they were.
void SetImageAlpha(const Engine::Component& c, float alpha) {
    if (auto* image = c.GetComponent<Engine::Image>()) {
        Engine::Color col = image->color;
        col.a = alpha;
        image->color = col;
    }
}

} // namespace

void VimbaQorviTool::EnableSelection() {
    SetRunScale(*this, true);
}
void VimbaQorviTool::DisableSelection() {
    SetRunScale(*this, false);
}

void VimbaQorviToolContent::EnableSelection() {
    SetRunScale(*this, true);
}
void VimbaQorviToolContent::DisableSelection() {
    SetRunScale(*this, false);
}

// The selected size is the half transparent one, not the opaque one.
void VimbaQorviThicknessSize::EnableSelection() {
    SetImageAlpha(*this, 0.5f);
}
// Sets full opacity rather than restoring an earlier value, so an image that began with another
// alpha ends at 1.0.
void VimbaQorviThicknessSize::DisableSelection() {
    SetImageAlpha(*this, 1.0f);
}

// The registered names are plain strings: renaming a member leaves its string as it was, and
// whatever looks a field up by name depends on that string.
ENGINE_REFLECT(VimbaQorviTool, t) {
    t.Field("feature", &VimbaQorviTool::feature);
    t.Field("useAsCursor", &VimbaQorviTool::useAsCursor);
    t.Field("useAsToolContent", &VimbaQorviTool::useAsToolContent);
    t.Field("createPaintLines", &VimbaQorviTool::createPaintLines);
    t.Field("roundedEdges", &VimbaQorviTool::roundedEdges);
    t.Field("enableContentsShadow", &VimbaQorviTool::enableContentsShadow);
    t.Field("repeatedTexture", &VimbaQorviTool::repeatedTexture);
    t.Field("drawMaterial", &VimbaQorviTool::drawMaterial);
    t.Field("lineThicknessFactor", &VimbaQorviTool::lineThicknessFactor);
    t.Field("lineTextureMode", &VimbaQorviTool::lineTextureMode);
    t.Field("showContents", &VimbaQorviTool::showContents);
    t.Field("sliderContentsCellSize", &VimbaQorviTool::sliderContentsCellSize);
    t.Field("sliderContentsSpacing", &VimbaQorviTool::sliderContentsSpacing);
    t.Field("selectedContentIndex", &VimbaQorviTool::selectedContentIndex);
    t.Field("contentRotation", &VimbaQorviTool::contentRotation);
    t.Field("cursorRotation", &VimbaQorviTool::cursorRotation);
    t.Field("contents", &VimbaQorviTool::contents);
    t.Field("audioClip", &VimbaQorviTool::audioClip);
    t.Method("EnableSelection", &VimbaQorviTool::EnableSelection);
    t.Method("DisableSelection", &VimbaQorviTool::DisableSelection);
}

ENGINE_REFLECT(VimbaQorviToolContent, t) {
    t.Field("gradientColor", &VimbaQorviToolContent::gradientColor);
    t.Field("sprite", &VimbaQorviToolContent::sprite);
    t.Field("applyColor", &VimbaQorviToolContent::applyColor);
    t.Method("EnableSelection", &VimbaQorviToolContent::EnableSelection);
    t.Method("DisableSelection", &VimbaQorviToolContent::DisableSelection);
}

ENGINE_REFLECT(VimbaQorviThicknessSize, t) {
    t.Field("value", &VimbaQorviThicknessSize::value);
    t.Method("EnableSelection", &VimbaQorviThicknessSize::EnableSelection);
    t.Method("DisableSelection", &VimbaQorviThicknessSize::DisableSelection);
}

} // namespace SVimba::Zorrin::Logic
