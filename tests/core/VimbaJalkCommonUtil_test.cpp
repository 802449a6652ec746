/*
 * Checks the shared helper class through return values, object state and captured log lines. Apart
 * from the plain conversions, each test declares its World first, so that it outlives the locals
 * that follow it. Parsing and conversion are driven by tables of input and expected output, while
 * the scene, audio and rect tests build small object trees and compare them before and after a
 * call. Two scoped helpers change process-wide state, the log handlers and the locale, and put it
 * back when they are destroyed.
 */
#include "core/VimbaJalkCommonUtil.h"

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <locale>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using Kestrilo::Brushwix::Utility::VimbaJalkCommonUtil;
using Stars = VimbaJalkCommonUtil::StarsNumber;

namespace {

// Collects the log lines written while it lives.
class LogCapture {
public:
    // The handler is registered under a private SceneObject and captures this, so the capture must
    // stay where it was built. The unique_ptr member blocks copying, and the declared destructor
    // keeps a move constructor from being generated.
    LogCapture() : owner(std::make_unique<SceneObject>("log owner")) {
        Debug::AddHandler(owner.get(), [this](const std::string& m, const std::string&, LogType type) {
            lines.push_back(m);
            types.push_back(type);
        });
    }
    // Runs before the members are destroyed, so no later log line reaches the vectors through a
    // dangling pointer.
    ~LogCapture() { Debug::RemoveHandler(owner.get()); }
    // Filled in step with types: the same index in both belongs to one message.
    std::vector<std::string> lines;
    std::vector<LogType> types;

private:
    std::unique_ptr<SceneObject> owner;
};

// Grouping keeps its empty default, so a dot is neither decimal mark nor accepted separator. A
// stream using this facet reads "0.5" as 0 and stops at the dot.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

// Puts the process under a locale whose decimal mark is ",", both for C and C++ number handling.
class CommaLocale {
public:
    // The locale takes ownership of the new facet, and global() hands back the previous locale for
    // the destructor. The combined locale has no name, so the C side needs its own switch through
    // setlocale.
    CommaLocale() : previousCpp(std::locale::global(std::locale(std::locale::classic(), new CommaDecimal))) {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        // Copied into a string because the buffer setlocale returns may be overwritten by the
        // calls in the loop below.
        previousC = old ? old : "C";
        // Installed locales differ between machines, so the first accepted name wins. A refused
        // name returns null and changes nothing; if all are refused, cLocaleSet stays false and
        // only C++ number handling sees the comma.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) {
                cLocaleSet = true;
                break;
            }
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, previousC.c_str());
        std::locale::global(previousCpp);
    }
    bool cLocaleSet = false;

private:
    std::locale previousCpp;
    std::string previousC;
};

// Children are attached in call order, which ChildrenByTag relies on when it expects second ahead
// of third.
SceneObject* Child(SceneObject* parent, const std::string& name, const std::string& tag = "Untagged") {
    SceneObject* c = SceneObject::Create(name);
    c->tag = tag;
    c->transform()->SetParent(parent->transform());
    return c;
}

} // namespace

TEST(VimbaJalkCommonUtil, Conversions) {
    EXPECT_EQ(VimbaJalkCommonUtil::TrueFalseBoolToZeroOne(true), 1);
    EXPECT_EQ(VimbaJalkCommonUtil::TrueFalseBoolToZeroOne(false), 0);
    // Only 1 counts as true; 2 and -1 would expose a plain non-zero test.
    const std::pair<int, bool> zeroOne[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [value, expected] : zeroOne)
        EXPECT_EQ(VimbaJalkCommonUtil::ZeroOneToTrueFalseBool(value), expected) << value;

    // The cast forces in 5 and -2, which must come back as -1 and so stay distinct from ZERO. The
    // reverse conversion below folds unknown numbers into ZERO instead.
    const std::pair<int, int> starsToInt[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, -1}, {-2, -1}};
    for (auto [raw, expected] : starsToInt)
        EXPECT_EQ(VimbaJalkCommonUtil::ShapeStarsNumberEnumToIntNumber(static_cast<Stars>(raw)), expected)
            << raw;

    const std::pair<int, Stars> intToStars[] = {{0, Stars::ZERO},  {1, Stars::ONE},  {2, Stars::TWO},
                                                {3, Stars::THREE}, {4, Stars::ZERO}, {-1, Stars::ZERO}};
    for (auto [value, expected] : intToStars)
        EXPECT_EQ(VimbaJalkCommonUtil::IntNumberToShapeStarsNumberEnum(value), expected) << value;

    // Pads to at least two digits: 7 becomes "07", while 123 keeps all three.
    const std::pair<int, const char*> texts[] = {{0, "00"},  {1, "01"},  {7, "07"},   {9, "09"},
                                                 {10, "10"}, {99, "99"}, {123, "123"}};
    for (auto [value, expected] : texts)
        EXPECT_EQ(VimbaJalkCommonUtil::IntToString(value), expected) << value;
}

// A rejected text gives the all-zero colour and one log line. The empty text gives the same colour
// but stays silent, which is why logs is a separate field.
struct ColourCase {
    const char* text;
    Color expected;
    bool logs;
};

TEST(VimbaJalkCommonUtil, StringRGBAToColor) {
    World world;
    const Color none{0, 0, 0, 0};
    // Limits apply to the whole value, not to the exponent alone: 100e-52 is 1e-50, below the
    // smallest float of about 1.4e-45, and becomes 0, whereas 1e39 exceeds the largest, about
    // 3.4e38, and fails. Fields after the fourth are ignored, even when they are not numbers.
    const ColourCase cases[] = {
        {"1,0.5,0.25,1", {1, 0.5f, 0.25f, 1}, false},
        {" 1 , 0.5,\t0.25 ,1 ", {1, 0.5f, 0.25f, 1}, false},
        {"0.1,0.2,0.3,0.4,0.9", {0.1f, 0.2f, 0.3f, 0.4f}, false},
        {"1,0.5,0.25,1,oops", {1, 0.5f, 0.25f, 1}, false},
        {"2,-1,+0.5,1e-1", {2, -1, 0.5f, 0.1f}, false},   // unscaled, as written
        {"1e-50,0.5,0.25,1", {0, 0.5f, 0.25f, 1}, false}, // too small for a float: zero
        {"1,-1e-50,0.000000000000000000000000000000000000000000000001,1", {1, 0, 0, 1}, false},
        {"1,0.5,0.25,100e-52", {1, 0.5f, 0.25f, 0}, false},
        {"1e39,0.5,0.25,1", none, true}, // too large stays a failure
        {"1,0.5,0.25,100000000000000000000000000000000000000000e-1", none, true},
        {"", none, false},
        {"1,0.5,0.25", none, true},
        {"a,b,c,d", none, true},
        {"1,,0.25,1", none, true},
        {"1,0.5x,0.25,1", none, true},
        {"1;0.5;0.25;1", none, true},
    };
    for (const ColourCase& c : cases) {
        LogCapture log;
        Color got = VimbaJalkCommonUtil::StringRGBAToColor(c.text);
        EXPECT_EQ(got, c.expected) << '"' << c.text << '"';
        // Asserted rather than expected, because the lookups at index 0 below need a captured
        // line.
        ASSERT_EQ(log.lines.size(), c.logs ? 1u : 0u) << '"' << c.text << '"';
        if (c.logs) {
            EXPECT_EQ(log.types[0], LogType::Log);
            EXPECT_NE(log.lines[0].find(c.text), std::string::npos) << log.lines[0];
        }
    }
}

TEST(VimbaJalkCommonUtil, StringRGBAToColorReadsADotUnderACommaLocale) {
    World world;
    CommaLocale locale;
    LogCapture log;
    // A parser that followed the locale would stop at the dot, giving 0 for 0.5 or rejecting the
    // text. The exact channels and the empty log rule out both.
    EXPECT_EQ(VimbaJalkCommonUtil::StringRGBAToColor("1,0.5,0.25,1"), (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_TRUE(log.lines.empty());
    if (!locale.cLocaleSet)
        GTEST_LOG_(INFO) << "no comma-decimal C locale installed; C++ locale checked only";
}

TEST(VimbaJalkCommonUtil, FindGameObjectsOfTagSortsByName) {
    World world;
    // Created out of order, so the sorted result cannot come from creation order.
    for (const char* name : {"Group-02", "Group-01", "Group-10", "Group-99", "Group-09"}) {
        SceneObject::Create(name)->tag = "Group";
    }
    SceneObject::Create("Pointer-01")->tag = "Pointer";
    // This name would sort first, so its absence from the expected list shows that inactive
    // objects are left out.
    SceneObject* hidden = SceneObject::Create("Group-00");
    hidden->tag = "Group";
    hidden->SetActive(false);

    std::vector<std::string> names;
    for (SceneObject* o : VimbaJalkCommonUtil::FindGameObjectsOfTag("Group")) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Group-01", "Group-02", "Group-09", "Group-10", "Group-99"}));
    EXPECT_TRUE(VimbaJalkCommonUtil::FindGameObjectsOfTag("Nothing").empty());
}

TEST(VimbaJalkCommonUtil, FindGameObjectsOfTagIgnoresCaseAndTheLocale) {
    World world;
    CommaLocale locale;
    // Plain byte order would give A, C, a2, b, since ASCII capitals come before small letters.
    for (const char* name : {"b", "A", "a2", "C"}) SceneObject::Create(name)->tag = "T";
    std::vector<std::string> names;
    for (SceneObject* o : VimbaJalkCommonUtil::FindGameObjectsOfTag("T")) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a2", "b", "C"}));
}

TEST(VimbaJalkCommonUtil, ChildrenByTag) {
    World world;
    SceneObject* parent = SceneObject::Create("parent");
    Child(parent, "first", "Untagged");
    SceneObject* second = Child(parent, "second", "pos");
    SceneObject* third = Child(parent, "third", "pos");
    // Still expected in the list below: unlike the scene-wide search by tag, the child search
    // keeps inactive objects.
    third->SetActive(false);
    Child(second, "grandchild", "deep");

    // Two children carry this tag, and the first in child order is returned.
    EXPECT_EQ(VimbaJalkCommonUtil::FindChildByTag(parent->transform(), "pos"), second->transform());
    EXPECT_EQ(VimbaJalkCommonUtil::FindChildByTag(parent->transform(), "deep"), nullptr)
        << "direct children only";
    EXPECT_EQ(VimbaJalkCommonUtil::FindChildByTag(parent->transform(), "Pos"), nullptr) << "exact tag";
    EXPECT_EQ(VimbaJalkCommonUtil::FindChildByTag(parent->transform(), ""), nullptr);
    // A null parent is treated as having no children: null here, an empty list from
    // FindChildrenByTag.
    EXPECT_EQ(VimbaJalkCommonUtil::FindChildByTag(nullptr, "pos"), nullptr);

    EXPECT_EQ(VimbaJalkCommonUtil::FindChildrenByTag(parent->transform(), "pos"),
              (std::vector<Transform*>{second->transform(), third->transform()}));
    EXPECT_TRUE(VimbaJalkCommonUtil::FindChildrenByTag(parent->transform(), "").empty());
    EXPECT_TRUE(VimbaJalkCommonUtil::FindChildrenByTag(nullptr, "pos").empty());
}

TEST(VimbaJalkCommonUtil, EnableAndDisableChildrenTouchOnlyDirectChildren) {
    World world;
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* a = Child(parent, "a");
    SceneObject* b = Child(parent, "b");
    SceneObject* grandchild = Child(a, "grandchild");
    // Set opposite to what the next call applies, so a call that went deeper than direct children
    // would flip it. The same is done before DisableChildern.
    grandchild->SetActive(false);
    a->SetActive(false);
    b->SetActive(false);

    VimbaJalkCommonUtil::EnableChildern(parent->transform());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(grandchild->activeSelf());
    EXPECT_TRUE(parent->activeSelf());

    grandchild->SetActive(true);
    VimbaJalkCommonUtil::DisableChildern(parent->transform());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Its parent is now off, yet this holds because activeSelf is the object's own flag.
    EXPECT_TRUE(grandchild->activeSelf());
    EXPECT_TRUE(parent->activeSelf());

    VimbaJalkCommonUtil::EnableChildern(nullptr);
    VimbaJalkCommonUtil::DisableChildern(nullptr);
}

TEST(VimbaJalkCommonUtil, PlayOneShotClipAt) {
    World world;
    auto clip = std::make_shared<AudioClip>();
    clip->length = 2;

    // Zero volume and a null clip must each create no object at all.
    VimbaJalkCommonUtil::PlayOneShotClipAt(clip, {0, 0, 0}, 0);
    VimbaJalkCommonUtil::PlayOneShotClipAt(nullptr, {0, 0, 0}, 1);
    EXPECT_EQ(world.FindByName("one shot audio"), nullptr);

    VimbaJalkCommonUtil::PlayOneShotClipAt(clip, {1, 2, 3}, 0.5f);
    VimbaJalkCommonUtil::PlayOneShotClipAt(clip, {4, 5, 6}, 1);
    std::vector<AudioSource*> sources = world.FindObjectsOfType<AudioSource>();
    // Asserted because sources[0] is read next; the checks then expect that entry to come from the
    // first call.
    ASSERT_EQ(sources.size(), 2u) << "each call plays on its own object";
    AudioSource* s = sources[0];
    EXPECT_EQ(s->gameObject()->name, "one shot audio");
    EXPECT_EQ(s->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(s->clip, clip);
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_FALSE(s->loop);
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);

    // Nineteen steps of 0.1 reach about 1.9, short of the length of 2. Two more reach about 2.1,
    // so float rounding near 2 does not decide the outcome.
    for (int i = 0; i < 19; ++i) world.Step(0.1f);
    EXPECT_NE(world.FindByName("one shot audio"), nullptr) << "alive before the clip's length has passed";
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(world.FindByName("one shot audio"), nullptr);
}

TEST(VimbaJalkCommonUtil, GetRandomColorStaysBelowOne) {
    World world;
    // A fixed seed makes the draws repeatable, so the check on the highest value does not vary
    // between runs.
    Random::InitState(7);
    float highest = 0;
    for (int i = 0; i < 2000; ++i) {
        Color c = VimbaJalkCommonUtil::GetRandomColor();
        for (float channel : {c.r, c.g, c.b}) {
            EXPECT_GE(channel, 0.f);
            EXPECT_LE(channel, 254 / 255.f);
            float steps = channel * 255;
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "a multiple of 1/255";
            highest = std::max(highest, channel);
        }
        EXPECT_EQ(c.a, 1.f);
    }
    // With 6000 channel draws spread evenly over 0 to 254, each value would turn up about 23
    // times, so the top one should be reached.
    EXPECT_FLOAT_EQ(highest, 254 / 255.f);
}

TEST(VimbaJalkCommonUtil, SetSizeGrowsAroundThePivot) {
    World world;
    SceneObject* o = SceneObject::Create("element");
    auto* rect = o->AddComponent<RectTransform>();
    rect->sizeDelta = {100, 50};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {10, 20};
    Vector2 min = rect->offsetMin(), max = rect->offsetMax();
    VimbaJalkCommonUtil::SetSize(rect, {120, 50});
    // The width grows by 20 and a pivot of 0.5 splits it: 10 to the left, 10 to the right, with
    // the anchored position unchanged.
    EXPECT_EQ(rect->offsetMin() - min, (Vector2{-10, 0}));
    EXPECT_EQ(rect->offsetMax() - max, (Vector2{10, 0}));
    EXPECT_EQ(rect->anchoredPosition, (Vector2{10, 20}));

    rect->pivot = {0, 1};
    // Offsets depend on the pivot, so the baseline is read again after changing it.
    min = rect->offsetMin();
    max = rect->offsetMax();
    VimbaJalkCommonUtil::SetSize(rect, {100, 80});
    EXPECT_EQ(rect->rect().size(), (Vector2{100, 80}));
    EXPECT_EQ(rect->offsetMax().y, max.y) << "the top edge stays with a top pivot";
    // With pivot (0, 1) the left and top edges are fixed: the 30 of added height goes entirely
    // below, and the 20 of lost width comes off the right.
    EXPECT_EQ(rect->offsetMin(), (Vector2{min.x, min.y - 30}));
}

TEST(VimbaJalkCommonUtil, RectTransformToScreenSpace) {
    World world;
    SceneObject* o = SceneObject::Create("element");
    auto* rect = o->AddComponent<RectTransform>();
    rect->sizeDelta = {100, 50};
    rect->SetLocalScale({2, 3, 1});
    rect->SetPosition({30, 200, 0});
    // Size is multiplied by scale, 100 * 2 and 50 * 3, while y is flipped against the screen
    // height: at a height of 1080, 200 would become 880.
    Rect r = VimbaJalkCommonUtil::RectTransformToScreenSpace(rect);
    EXPECT_FLOAT_EQ(r.x, 30);
    EXPECT_FLOAT_EQ(r.y, static_cast<float>(Screen::height) - 200);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 150);
}
