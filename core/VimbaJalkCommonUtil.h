// Small helpers any part of the game may use: conversions, lookups by tag, child activation, colour
// parsing, a one-shot sound at a point and a random colour.
#pragma once

#include "core/VimbaQorviTableShapeStarsNumber.h"
#include "platform/Assets.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace Kestrilo::Brushwix::Utility {

class VimbaJalkCommonUtil {
public:
    using StarsNumber = SVimba::Zorrin::Logic::VimbaQorviTableShapeStarsNumber;

    VimbaJalkCommonUtil() = default;

    static int TrueFalseBoolToZeroOne(bool value);
    static bool ZeroOneToTrueFalseBool(int value);
    static int ShapeStarsNumberEnumToIntNumber(StarsNumber starsNumber);
    static StarsNumber IntNumberToShapeStarsNumberEnum(int starsNumber);
    // Resizes the element around its pivot.
    static void SetSize(Engine::RectTransform* trans, Engine::Vector2 newSize);
    static Engine::Rect RectTransformToScreenSpace(Engine::RectTransform* transform);
    // Active objects carrying the tag, sorted by name.
    static std::vector<Engine::SceneObject*> FindGameObjectsOfTag(const std::string& tag);
    // Direct children only; an empty tag or an absent parent finds nothing.
    static Engine::Transform* FindChildByTag(Engine::Transform* theParent, const std::string& childTag);
    static std::vector<Engine::Transform*> FindChildrenByTag(Engine::Transform* theParent,
                                                             const std::string& childTag);
    static void EnableChildern(Engine::Transform* t);
    // "r,g,b,a" with components in 0..1 and "." as the decimal mark; (0, 0, 0, 0) on bad input.
    static Engine::Color StringRGBAToColor(const std::string& rgba);
    // Two digits at least: 7 gives "07".
    static std::string IntToString(int value);
    static void DisableChildern(Engine::Transform* t);
    static void PlayOneShotClipAt(const std::shared_ptr<Engine::AudioClip>& clip, Engine::Vector3 position,
                                  float volume);
    static Engine::Color GetRandomColor();

private:
    static int CompareGameObjects(const Engine::SceneObject* a, const Engine::SceneObject* b);
};

} // namespace Kestrilo::Brushwix::Utility
