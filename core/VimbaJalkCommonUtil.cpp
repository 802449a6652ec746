/*
 * Stateless helpers for converting values, resizing and measuring UI rectangles, finding and
 * ordering scene objects, and playing a single sound. Colour text is split at its commas and each
 * piece goes through ParseComponent, which turns to BelowOne only when a number does not fit a
 * float. The tag search over the scene sorts its result with CompareGameObjects, while the
 * searches under a parent keep the child order. Bad input mostly yields a neutral result, such as
 * null, an empty list or a transparent colour, so callers must check for it.
 */
#include "core/VimbaJalkCommonUtil.h"

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/World.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace Kestrilo::Brushwix::Utility {

using namespace Engine;

namespace {

// Whether a well-formed decimal number text is below 1 in magnitude: the decimal order of its
// first non-zero digit plus its exponent is negative.
bool BelowOne(const char* first, const char* last) {
    if (*first == '-') ++first;
    // The order is the power of ten of the first non-zero digit. "123.4" ends at 2, while
    // "0.00123" counts down once for each zero after the point and once for the digit 1, ending at
    // -3.
    long order = 0;
    bool seenDigit = false;
    bool afterPoint = false;
    const char* p = first;
    for (; p != last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        if (!seenDigit && *p == '0') {
            if (afterPoint) --order;
            continue;
        }
        if (!seenDigit) {
            seenDigit = true;
            if (afterPoint) --order;
        } else if (!afterPoint) {
            ++order;
        }
    }
    // Only zeros were seen, so the value is zero whatever its exponent says.
    if (!seenDigit) return true;
    long exponent = 0;
    if (p != last) {
        ++p;
        bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        // Stopping once the exponent reaches 100000 keeps a very long run of digits from
        // overflowing the long.
        for (; p != last && exponent < 100000; ++p) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    // "0.001e2" gives -3 + 2 = -1 and is below one; "1e50" gives 50 and is not.
    return order + exponent < 0;
}

// One piece of an "r,g,b,a" text as a float, read with "." as the decimal mark whatever the
// machine's locale; surrounding white space is allowed, anything else is a failure.
bool ParseComponent(const std::string& piece, float& out) {
    std::size_t begin = piece.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string::npos) return false;
    std::size_t end = piece.find_last_not_of(" \t\r\n\f\v") + 1;
    const char* first = piece.data() + begin;
    const char* last = piece.data() + end;
    // from_chars does not accept a leading plus, so it is skipped here. A second sign is refused,
    // since "+-1" would otherwise be read as -1.
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-' || *first == '+') return false;
    }
    auto [ptr, ec] = std::from_chars(first, last, out, std::chars_format::general);
    // The whole piece must be consumed, so "1.5x" fails. An out-of-range number still has its full
    // text matched and goes on to the checks below.
    if (ptr != last) return false;
    if (ec == std::errc()) return true;
    // Out of range: a number too small for a float reads as zero, as an ordinary float parse
    // gives; one too large stays a failure.
    if (ec == std::errc::result_out_of_range && BelowOne(first, last)) {
        // from_chars leaves its output untouched on a range error, so the zero must be stored
        // here, with the sign of the text.
        out = *first == '-' ? -0.0f : 0.0f;
        return true;
    }
    return false;
}

unsigned char FoldCase(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

} // namespace

int VimbaJalkCommonUtil::TrueFalseBoolToZeroOne(bool value) {
    return value ? 1 : 0;
}

bool VimbaJalkCommonUtil::ZeroOneToTrueFalseBool(int value) {
    return value == 1;
}

int VimbaJalkCommonUtil::ShapeStarsNumberEnumToIntNumber(StarsNumber starsNumber) {
    int n = static_cast<int>(starsNumber);
    // Values outside 0 to 3 become -1, which the reverse conversion turns into ZERO.
    return (n >= 0 && n <= 3) ? n : -1;
}

VimbaJalkCommonUtil::StarsNumber VimbaJalkCommonUtil::IntNumberToShapeStarsNumberEnum(int starsNumber) {
    switch (starsNumber) {
    case 1:
        return StarsNumber::ONE;
    case 2:
        return StarsNumber::TWO;
    case 3:
        return StarsNumber::THREE;
    default:
        return StarsNumber::ZERO;
    }
}

void VimbaJalkCommonUtil::SetSize(RectTransform* trans, Vector2 newSize) {
    if (!trans) return;
    // The size change is split by the pivot so that the pivot point stays in place. Growing 10
    // wider with a pivot x of 0.25 moves the left edge out by 2.5 and the right edge by 7.5.
    Vector2 oldSize = trans->rect().size();
    Vector2 delta = newSize - oldSize;
    trans->SetOffsetMin(trans->offsetMin() - Vector2::Scale(delta, trans->pivot));
    trans->SetOffsetMax(trans->offsetMax() + Vector2::Scale(delta, Vector2{1, 1} - trans->pivot));
}

Rect VimbaJalkCommonUtil::RectTransformToScreenSpace(RectTransform* transform) {
    if (!transform) return {};
    Vector3 scale = transform->lossyScale();
    Rect r = transform->rect();
    Vector3 position = transform->position();
    // Measures y down from the top of the screen: a position at y = 100 on a 720-high screen gives
    // 620. The rectangle's x and y come from the transform's position, not from a corner.
    return {position.x, static_cast<float>(Screen::height) - position.y, r.width * scale.x,
            r.height * scale.y};
}

std::vector<SceneObject*> VimbaJalkCommonUtil::FindGameObjectsOfTag(const std::string& tag) {
    std::vector<SceneObject*> found = SceneObject::FindGameObjectsWithTag(tag);
    std::sort(found.begin(), found.end(),
              [](const SceneObject* a, const SceneObject* b) { return CompareGameObjects(a, b) < 0; });
    return found;
}

Transform* VimbaJalkCommonUtil::FindChildByTag(Transform* theParent, const std::string& childTag) {
    if (childTag.empty() || !theParent) return nullptr;
    // Looks at direct children only and returns the first match in child order.
    for (int i = 0; i < theParent->childCount(); ++i) {
        Transform* child = theParent->GetChild(i);
        if (child->gameObject()->tag == childTag) return child;
    }
    return nullptr;
}

std::vector<Transform*> VimbaJalkCommonUtil::FindChildrenByTag(Transform* theParent,
                                                               const std::string& childTag) {
    std::vector<Transform*> children;
    if (childTag.empty() || !theParent) return children;
    for (int i = 0; i < theParent->childCount(); ++i) {
        Transform* child = theParent->GetChild(i);
        if (child->gameObject()->tag == childTag) children.push_back(child);
    }
    return children;
}

// Names in a fixed order that does not depend on the machine's locale: letters compare without
// regard to case first, so "group-02" and "Group-10" still sort by their numbers; exact ties
// are broken by the raw characters so the order is total.
int VimbaJalkCommonUtil::CompareGameObjects(const SceneObject* a, const SceneObject* b) {
    const std::string& x = a->name;
    const std::string& y = b->name;
    std::size_t n = std::min(x.size(), y.size());
    // Digits compare as characters, so "group-10" comes before "group-2"; numbers in names need
    // leading zeros to sort by value.
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char cx = FoldCase(x[i]);
        unsigned char cy = FoldCase(y[i]);
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    // When one name is the start of the other, the shorter comes first.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

void VimbaJalkCommonUtil::EnableChildern(Transform* t) {
    if (!t) return;
    // Sets the direct children only; deeper objects keep their own active flags.
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(true);
}

Color VimbaJalkCommonUtil::StringRGBAToColor(const std::string& rgba) {
    if (rgba.empty()) return {0, 0, 0, 0};
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Empty pieces are kept: "1,0,0," yields four pieces and then fails on the last one, rather
    // than being counted as three.
    while (true) {
        std::size_t comma = rgba.find(',', start);
        pieces.push_back(rgba.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Pieces after the fourth are ignored.
    if (pieces.size() < 4) {
        Debug::Log("Colour text \"" + rgba + "\" has " + std::to_string(pieces.size()) +
                   " components; four are needed (r,g,b,a)");
        return {0, 0, 0, 0};
    }
    float c[4];
    for (int i = 0; i < 4; ++i) {
        if (!ParseComponent(pieces[static_cast<std::size_t>(i)], c[i])) {
            Debug::Log("Colour text \"" + rgba + "\": component " + std::to_string(i + 1) + " \"" +
                       pieces[static_cast<std::size_t>(i)] + "\" is not a number");
            return {0, 0, 0, 0};
        }
    }
    // The numbers are used as written, without scaling or clamping, so the text should hold
    // fractions such as "1,0.5,0,1".
    return {c[0], c[1], c[2], c[3]};
}

std::string VimbaJalkCommonUtil::IntToString(int value) {
    std::string text = std::to_string(value);
    // Pads a single digit to two characters: 7 becomes "07" and 12 stays "12".
    return value <= 9 ? "0" + text : text;
}

void VimbaJalkCommonUtil::DisableChildern(Transform* t) {
    if (!t) return;
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
}

void VimbaJalkCommonUtil::PlayOneShotClipAt(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                                            float volume) {
    if (!clip || volume == 0) return;
    // The sound gets an object of its own, so it does not depend on the caller's object staying
    // alive.
    SceneObject* holder = SceneObject::Create("one shot audio");
    holder->transform()->SetPosition(position);
    auto* source = holder->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->loop = false;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->Play();
    // Removal is delayed by the clip's length; destroying the holder at once would cut the sound
    // off.
    Engine::Destroy(holder, clip->length);
}

Color VimbaJalkCommonUtil::GetRandomColor() {
    // Dividing by 255.0 keeps the fraction, so a draw of 51 gives 0.2; an integer division would
    // drop it.
    float r = static_cast<float>(Random::Range(0, 255) / 255.0);
    float g = static_cast<float>(Random::Range(0, 255) / 255.0);
    float b = static_cast<float>(Random::Range(0, 255) / 255.0);
    return {r, g, b, 1};
}

} // namespace Kestrilo::Brushwix::Utility
