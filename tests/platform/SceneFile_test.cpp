// Scene and template files: what a file builds, and how each problem is reported and skipped.
#include "PlatformTestLog.h"

#include "CaseName.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/SceneFile.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

using namespace Engine;

// Counts its OnCreate calls, so a test can tell whether the create hook has not run (0), ran once
// (1) or ran again (2 or more). The counter is not reflected, so no scene text can set it.
class SceneFilePart : public Component {
    ENGINE_COMPONENT(SceneFilePart)
public:
    int created = 0;
    void OnCreate() override { ++created; }
};
// The body is empty because the part has no settings of its own. The texts below still name it in
// "type" and give it the general keys "id" and "enabled".
ENGINE_REFLECT(SceneFilePart, t) {}

// Scene texts give these as plain numbers, so the explicit values matter: "feature": 2 is expected
// back as Stamp and 1 as Fill.
enum class SceneFileFeature { Line = 0, Fill = 1, Stamp = 2 };

// Element of a list setting. It lets the tests check that an error deep inside a value carries its
// whole path, such as keys[0].time, and not just the name of the outer setting.
struct SceneFileKey {
    float time = 0;
    std::string name;
    static void Reflect(StructFields<SceneFileKey>& f) {
        f.Field("time", &SceneFileKey::time);
        f.Field("name", &SceneFileKey::name);
    }
};

// Holds one field for each kind of value the tests send through the reader: text, numbers, flag,
// colour, vector, enumeration, lists, references, assets and an event. The initial values matter
// too, because a refused value has to leave them as they are, and RefusedValuesKeepTheDefault
// compares against a newly made probe.
class SceneFileProbe : public Component {
    ENGINE_COMPONENT(SceneFileProbe)
public:
    std::string label = "unset";
    int count = 0;
    float ratio = 0;
    bool flag = false;
    Color tint;
    Vector3 offset;
    SceneFileFeature feature = SceneFileFeature::Line;
    std::vector<int> numbers;
    std::vector<SceneFileKey> keys;
    // The reference fields are filled from ids in the text. An id may be written bare (10), as
    // {"ref": 11}, or as {"template": path} with an optional "ref" to reach into a template.
    Ref<SceneObject> target;
    Ref<SceneFilePart> part;
    Ref<Transform> anchor;
    std::vector<Ref<SceneObject>> items;
    // Narrower than int on purpose: 300 is a fine int but does not fit here, so it must be refused
    // with the range 0 to 255 instead of wrapping to 44.
    std::uint8_t level = 0;
    std::shared_ptr<Sprite> picture;
    std::shared_ptr<Material> material;
    Gradient gradient;
    Event onPress;
    // Target of the onPress calls. The int parameter is what makes the range of a call's "arg"
    // matter in CallArgumentBeyondTheParameterRangeIsNotCast.
    void SetCount(int n) { count = n; }
};
// The strings are the keys used in the scene texts and the names expected in the error lines.
// Renaming one here breaks the texts and the expected pieces below, even if the C++ member keeps
// its name.
ENGINE_REFLECT(SceneFileProbe, t) {
    t.Field("label", &SceneFileProbe::label);
    t.Field("count", &SceneFileProbe::count);
    t.Field("ratio", &SceneFileProbe::ratio);
    t.Field("flag", &SceneFileProbe::flag);
    t.Field("tint", &SceneFileProbe::tint);
    t.Field("offset", &SceneFileProbe::offset);
    t.Field("feature", &SceneFileProbe::feature);
    t.Field("numbers", &SceneFileProbe::numbers);
    t.Field("keys", &SceneFileProbe::keys);
    t.Field("target", &SceneFileProbe::target);
    t.Field("part", &SceneFileProbe::part);
    t.Field("anchor", &SceneFileProbe::anchor);
    t.Field("items", &SceneFileProbe::items);
    t.Field("level", &SceneFileProbe::level);
    t.Field("picture", &SceneFileProbe::picture);
    t.Field("material", &SceneFileProbe::material);
    t.Field("gradient", &SceneFileProbe::gradient);
    t.Field("onPress", &SceneFileProbe::onPress);
    t.Method("SetCount", &SceneFileProbe::SetCount);
    // A setting whose reading fails in a way no codec checks for.
    t.Setter("explode", [](SceneFileProbe&, int) { throw std::runtime_error("boom"); });
}

namespace {

// Gives each test an asset directory of its own. Def() points the world at it, so a path such as
// "templates/Tool.json" in a scene text means a file the test has put there with Write().
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = PlatformTestDir("scenefile_");
        // Clears what an earlier run may have left if it ended before TearDown. A directory that
        // does not exist is no error for remove_all.
        std::filesystem::remove_all(dir);
        // An ofstream does not create directories, so without this a Write() to "templates/..."
        // would put nothing on disk and say nothing about it.
        std::filesystem::create_directories(dir / "templates");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary that is closed at the end of the statement, so the text is on disk
    // before the next line of the test reads it. The target directory must exist already.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
    // Used for the worlds of the tests in this fixture. The Sandbox test at the end takes a
    // default World instead, as it has to find the real scenes and assets.
    WorldDef Def() const {
        WorldDef d;
        d.defaultSubsystems = false;
        d.assetsRoot = dir.string();
        return d;
    }
    // Loads the text as "test.json" and runs the creation hooks, as a scene load does.
    static std::vector<SceneObject*> Load(World& world, const std::string& text) {
        // Loading only builds the objects. Their create hooks are a separate step, which is why
        // tests that look at SceneFilePart::created go through this helper.
        auto roots = SceneFile::LoadSceneText(world, text, "test.json");
        // Hooks are started from the roots and reach active children as well. An inactive root is
        // passed over, because its hooks belong to the moment it is activated.
        for (SceneObject* r : roots)
            if (r->activeInHierarchy()) world.RunCreateHooks(r);
        return roots;
    }
    // Looks at the roots only, not at their children, and gives the first match or null. Callers
    // that are not sure of the name have to check the result.
    static SceneObject* Named(const std::vector<SceneObject*>& roots, const std::string& name) {
        for (SceneObject* r : roots)
            if (r->name == name) return r;
        return nullptr;
    }
    std::filesystem::path dir;
};

// The good path: one text using nearly every form the reader accepts, checked value by value. Zero
// errors is checked first, so a refused setting shows up as such and not only as a wrong value
// later on.
TEST_F(SceneFileTest, BuildsObjectsComponentsSettingsAndReferences) {
    World world(Def());
    PlatformTestLog log;
    // The probe refers to ids 10 and 11, which belong to a child written further down in the text,
    // and its list also holds 1, the object it sits on. All of them must resolve, whatever the
    // order in the file.
    auto roots = Load(world, R"({"objects": [
        {"id": 1, "name": "Shape", "tag": "Group", "layer": "MiddleCamera",
         "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1]},
         "components": [
            {"type": "SceneFileProbe", "id": 2, "label": "hello", "count": 4, "ratio": 0.5, "flag": true,
             "tint": "#ff000080", "offset": [1, 2], "feature": 2, "numbers": [1, 2, 3],
             "keys": [{"time": 0.25, "name": "a"}, {"time": 1, "name": "b"}],
             "target": 10, "part": {"ref": 11}, "anchor": 10, "items": [1, 10]},
            {"type": "SceneFilePart", "enabled": false}],
         "children": [
            {"id": 10, "name": "Parts", "active": false, "components": [{"type": "SceneFilePart", "id": 11}]},
            {"name": "Content", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [10, 20]}}]},
        {"name": "Second"}
    ]})");
    EXPECT_EQ(log.Errors(), 0);
    // Asserted rather than expected because roots[0] is used right after; going on with an empty
    // list would crash the whole test program.
    ASSERT_EQ(roots.size(), 2u);
    SceneObject* shape = roots[0];
    EXPECT_EQ(shape->name, "Shape");
    EXPECT_EQ(shape->tag, "Group");
    EXPECT_EQ(World::LayerToName(shape->layer), "MiddleCamera");
    EXPECT_EQ(shape->transform()->localPosition(), (Vector3{1, 2, 3}));
    // The angle is compared with a tolerance, while position and scale are expected back exactly.
    EXPECT_NEAR(shape->transform()->eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(shape->transform()->localScale(), (Vector3{2, 2, 1}));

    auto* p = shape->GetComponent<SceneFileProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(p->ratio, 0.5f);
    EXPECT_TRUE(p->flag);
    // The fourth pair of digits is alpha: 80 in hexadecimal is 128, so alpha is 128/255, not
    // exactly one half.
    EXPECT_EQ(p->tint, (Color{1, 0, 0, 128 / 255.f}));
    // Only two numbers were given for a three-part vector. That is accepted, and z stays 0.
    EXPECT_EQ(p->offset, (Vector3{1, 2, 0}));
    EXPECT_EQ(p->feature, SceneFileFeature::Stamp);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->keys.size(), 2u);
    EXPECT_EQ(p->keys[1].name, "b");
    EXPECT_EQ(p->keys[0].time, 0.25f);

    ASSERT_EQ(shape->transform()->childCount(), 2);
    SceneObject* parts = shape->transform()->Find("Parts")->gameObject();
    EXPECT_FALSE(parts->activeSelf());
    EXPECT_EQ(p->target.Get(), parts);
    EXPECT_EQ(p->part.Get(), parts->GetComponent<SceneFilePart>()) << "a component reference by component id";
    EXPECT_EQ(p->anchor.Get(), parts->transform())
        << "an object id for a component setting takes its component";
    ASSERT_EQ(p->items.size(), 2u);
    EXPECT_EQ(p->items[0].Get(), shape);
    EXPECT_EQ(p->items[1].Get(), parts);
    // "enabled": false was set on the part that sits directly on Shape. The part on the child
    // Parts is a different one, with id 11.
    EXPECT_FALSE(shape->GetComponents<SceneFilePart>()[0]->enabled);

    EXPECT_EQ(parts->GetComponent<SceneFilePart>()->created, 0)
        << "inactive objects are created when activated";
    // This part is disabled, yet its hook ran. Only the active state of the object holds back
    // creation, not the enabled flag of the component.
    EXPECT_EQ(shape->GetComponents<SceneFilePart>()[0]->created, 1);
    // Find() gives a plain Transform pointer, so the cast is the actual check: it is null if the
    // object was built with an ordinary transform.
    auto* content = dynamic_cast<RectTransform*>(shape->transform()->Find("Content"));
    ASSERT_NE(content, nullptr) << "'rect' makes a rect transform";
    EXPECT_EQ(content->sizeDelta, (Vector2{10, 20}));
    EXPECT_EQ(content->anchorMax, (Vector2{1, 1}));
}

// One faulty entry and the words its error line must hold. The text in `what` is shown on failure
// and also gives the test its name, so it has to differ from case to case: gtest does not accept
// two equal names in one suite.
struct BadCase {
    const char* what;
    const char* objects;             // the "objects" list of a scene that also holds a good object "Good"
    std::vector<std::string> logged; // pieces of the one error line naming file, object and field
};

// Adds the asset files that some cases need in order to fail for the intended reason and not
// because a file is missing.
class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {
protected:
    void SetUp() override {
        // Has to come first: the base version wipes and recreates the directory, so files written
        // before it would be lost.
        SceneFileTest::SetUp();
        std::filesystem::create_directories(dir / "art");
        // A real image file, so the cases with a bad "pixelsPerUnit" or "size" get as far as those
        // values. What it draws does not matter.
        Write("art/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"></svg>)");
        // Needed by the case of an instance whose name is no text. templates/Missing.json is left
        // unwritten because another case relies on its absence.
        Write("templates/Part.json", R"({"objects": [{"name": "Part"}]})");
    }
};

// Runs once for each BadCase and checks three things: the problem gives exactly one fitting error
// line, the object after it is still loaded, and the neighbours of the bad item survive.
TEST_P(SceneFileErrors, AreLoggedWithFileObjectAndFieldAndOnlyThatItemIsSkipped) {
    World world(Def());
    PlatformTestLog log;
    // The bad entry comes before Good, so finding Good proves that reading went on past the
    // problem. Its id 50 is used by some cases too: it exists but has no SceneFilePart, which
    // makes "part": 50 a reference of the wrong type.
    std::string text =
        std::string(R"({"objects": [)") + GetParam().objects +
        R"(, {"id": 50, "name": "Good", "components": [{"type": "SceneFileProbe", "count": 9}]}]})";
    auto roots = Load(world, text);
    // Only a lower bound, as a case may log more than one line. The stricter check is the count of
    // matching lines below.
    ASSERT_GE(log.Errors(), 1) << GetParam().what;
    std::vector<std::string> pieces = GetParam().logged;
    // The file name is expected in every case, so it is added here instead of being repeated in
    // each list.
    pieces.insert(pieces.begin(), "test.json");
    int matching = 0;
    for (auto& [type, line] : log.lines) {
        if (type != LogType::Error) continue;
        bool all = true;
        // A line counts only if it holds all the pieces, in any order. For the missing reference
        // these are test.json, 'Bad', 'target' and 99.
        for (auto& piece : pieces) all = all && line.find(piece) != std::string::npos;
        matching += all;
    }
    // Zero means the line is missing or lacks a piece, and two means the same problem was reported
    // twice. Both are failures.
    EXPECT_EQ(matching, 1) << GetParam().what;
    // The rest of the file is loaded.
    SceneObject* good = Named(roots, "Good");
    ASSERT_NE(good, nullptr) << GetParam().what;
    EXPECT_EQ(good->GetComponent<SceneFileProbe>()->count, 9);
    // Where the bad item sits beside a probe labelled "kept", that probe and its other settings stay.
    if (std::string(GetParam().objects).find(R"("label": "kept")") != std::string::npos) {
        // Cases opt in by writing "label": "kept" in their text, and they must then name the
        // object "Bad" and keep it a root, or this lookup finds nothing.
        SceneObject* bad = Named(roots, "Bad");
        ASSERT_NE(bad, nullptr) << GetParam().what;
        auto* p = bad->GetComponent<SceneFileProbe>();
        ASSERT_NE(p, nullptr) << GetParam().what << ": the other components of the object are built";
        EXPECT_EQ(p->label, "kept") << GetParam().what << ": the other settings of the component are read";
    }
}

// Values are chosen so that one check alone must catch them. "#-1-1-1" has six characters after
// the #, so its length is right and only the digits are wrong; -1e39 is a good double but beyond
// the float limit of about 3.4e38. Pieces in single quotes match whole names, and list positions
// count from 0, so "x" in [1, "x"] is 'numbers[1]'. Where the name itself is unusable, the line
// shows 'GameObject' or '(template instance)' in its place.
INSTANTIATE_TEST_SUITE_P(
    Problems, SceneFileErrors,
    ::testing::Values(
        BadCase{
            "unknown component type",
            R"({"name": "Bad", "components": [{"type": "NoSuchComponent"}, {"type": "SceneFileProbe", "label": "kept"}]})",
            {"'Bad'", "NoSuchComponent"}},
        BadCase{
            "unknown setting",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "colour": 1, "label": "kept"}]})",
            {"'Bad'", "'colour'"}},
        BadCase{
            "wrong type of a number",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "count": "three", "label": "kept"}]})",
            {"'Bad'", "'count'", "number"}},
        BadCase{"wrong type of a flag",
                R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "flag": 1, "label": "kept"}]})",
                {"'Bad'", "'flag'"}},
        BadCase{
            "wrong type of a list element",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "numbers": [1, "x"], "label": "kept"}]})",
            {"'Bad'", "'numbers[1]'"}},
        BadCase{
            "wrong type inside a struct",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "keys": [{"time": "late"}], "label": "kept"}]})",
            {"'Bad'", "keys[0].time"}},
        BadCase{
            "bad colour text",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "tint": "red", "label": "kept"}]})",
            {"'Bad'", "'tint'"}},
        BadCase{
            "missing reference",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "target": 99, "label": "kept"}]})",
            {"'Bad'", "'target'", "99"}},
        BadCase{"reference of the wrong type",
                R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "part": 50, "label": "kept"}]})",
                {"'Bad'", "'part'", "wrong type"}},
        BadCase{"template path leaving the assets folder",
                R"({"template": "../outside.json", "name": "Bad"})",
                {"'Bad'", "../outside.json"}},
        BadCase{
            "reference into a template outside the assets folder",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "target": {"template": "../x.json"}, "label": "kept"}]})",
            {"'Bad'", "'target'"}},
        BadCase{"missing template file",
                R"({"template": "templates/Missing.json", "name": "Bad"})",
                {"'Bad'", "templates/Missing.json"}},
        BadCase{"unknown layer", R"({"name": "Bad", "layer": "NoSuchLayer"})", {"'Bad'", "NoSuchLayer"}},
        BadCase{
            "active flag of the wrong type", R"({"name": "Bad", "active": "yes"})", {"'Bad'", "'active'"}},
        BadCase{
            "component flag of the wrong type",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "enabled": "no", "label": "kept"}]})",
            {"'Bad'", "'enabled'"}},
        BadCase{"component without a type",
                R"({"name": "Bad", "components": [{"label": "x"}]})",
                {"'Bad'", "type"}},
        BadCase{"transform given as a component",
                R"({"name": "Bad", "components": [{"type": "Transform"}]})",
                {"'Bad'", "transform"}},
        BadCase{"entry that is not an object", R"(42)", {"not an object"}},
        BadCase{"object name that is not a text", R"({"name": 5})", {"'GameObject'", "'name'"}},
        BadCase{"template instance name that is not a text",
                R"({"template": "templates/Part.json", "name": [1]})",
                {"'(template instance)'", "'name'"}},
        BadCase{
            "whole number beyond the integer range",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "count": 1e30, "label": "kept"}]})",
            {"'Bad'", "'count'", "whole number"}},
        BadCase{
            "fraction in a whole number",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "count": 2.5, "label": "kept"}]})",
            {"'Bad'", "'count'", "whole number"}},
        BadCase{
            "integer beyond a small integer's range",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "level": 300, "label": "kept"}]})",
            {"'Bad'", "'level'", "0 to 255"}},
        BadCase{
            "enumeration value beyond its range",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "feature": 10000000000, "label": "kept"}]})",
            {"'Bad'", "'feature'"}},
        BadCase{
            "camera culling mask beyond the integer range",
            R"({"name": "Bad", "components": [{"type": "Camera", "cullingMask": 1e30}, {"type": "SceneFileProbe", "label": "kept"}]})",
            {"'Bad'", "'cullingMask'"}},
        BadCase{
            "float beyond the float range",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "ratio": -1e300, "label": "kept"}]})",
            {"'Bad'", "'ratio'", "out of range"}},
        BadCase{
            "vector component beyond the float range",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "offset": [1, -1e39, 0], "label": "kept"}]})",
            {"'Bad'", "'offset'", "out of range"}},
        BadCase{
            "colour text with signs",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "tint": "#-1-1-1", "label": "kept"}]})",
            {"'Bad'", "'tint'"}},
        BadCase{
            "colour text with plus signs",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "tint": "#+1+2+3", "label": "kept"}]})",
            {"'Bad'", "'tint'"}},
        BadCase{
            "colour text with spaces",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "tint": "# 1 2 3", "label": "kept"}]})",
            {"'Bad'", "'tint'"}},
        BadCase{
            "colour text with letters past f",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "tint": "#112233zz", "label": "kept"}]})",
            {"'Bad'", "'tint'"}},
        BadCase{
            "sprite pixels per unit that is not a number",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "picture": {"path": "art/dot.svg", "pixelsPerUnit": "many"}, "label": "kept"}]})",
            {"'Bad'", "'picture.pixelsPerUnit'"}},
        BadCase{
            "sprite size that is not numbers",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "picture": {"path": "art/dot.svg", "size": ["a", 4]}, "label": "kept"}]})",
            {"'Bad'", "'picture.size'"}},
        BadCase{
            "sprite size beyond the integer range",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "picture": {"path": "art/dot.svg", "size": [1e30, 4]}, "label": "kept"}]})",
            {"'Bad'", "'picture.size'", "whole number"}},
        BadCase{
            "material shader that is not a text",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "material": {"shader": 3}, "label": "kept"}]})",
            {"'Bad'", "'material.shader'"}},
        BadCase{
            "material texture that is not a text",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "material": {"texture": {}}, "label": "kept"}]})",
            {"'Bad'", "'material.texture'"}},
        BadCase{
            "material name that is not a text",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "material": {"name": false}, "label": "kept"}]})",
            {"'Bad'", "'material.name'"}},
        BadCase{
            "gradient key that is not an object",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "gradient": {"colorKeys": [5]}, "label": "kept"}]})",
            {"'Bad'", "'gradient.colorKeys[0]'"}},
        BadCase{
            "gradient key time that is not a number",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "gradient": {"colorKeys": [{"color": "#ffffff", "time": "late"}]}, "label": "kept"}]})",
            {"'Bad'", "'gradient.colorKeys[0].time'"}},
        BadCase{
            "gradient alpha that is not a number",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "gradient": {"alphaKeys": [{"alpha": [1], "time": 0}]}, "label": "kept"}]})",
            {"'Bad'", "'gradient.alphaKeys[0].alpha'"}},
        BadCase{
            "call argument beyond the integer range",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "onPress": [{"target": 50, "method": "Go", "arg": 10000000000}], "label": "kept"}]})",
            {"'Bad'", "'onPress'", "whole number"}},
        BadCase{
            "reference that is no reference",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "target": [[1]], "label": "kept"}]})",
            {"'Bad'", "'target'", "expected a reference"}},
        BadCase{
            "camera orthographic size of 0",
            R"({"name": "Bad", "components": [{"type": "Camera", "orthographicSize": 0}, {"type": "SceneFileProbe", "label": "kept"}]})",
            {"'Bad'", "'orthographicSize'", "above 0"}},
        BadCase{
            "render texture larger than the renderer takes",
            R"({"name": "Bad", "components": [{"type": "Camera", "targetTextureSize": [100000, 100000]}, {"type": "SceneFileProbe", "label": "kept"}]})",
            {"'Bad'", "'targetTextureSize'", "8192"}},
        BadCase{
            "setting whose reading throws",
            R"({"name": "Bad", "components": [{"type": "SceneFileProbe", "explode": 1, "label": "kept"}]})",
            {"'Bad'", "'explode'", "boom"}}),
    CaseNames::ByField(&BadCase::what));

// The cases above check what is logged; this one checks what is left in the fields once a value is
// refused.
TEST_F(SceneFileTest, RefusedValuesKeepTheDefault) {
    World world(Def());
    PlatformTestLog log;
    auto roots = Load(world, R"({"objects": [{"name": "Odd", "components": [{"type": "SceneFileProbe",
        "count": 1e30, "level": 300, "ratio": 1e300, "offset": [1, 1e300, 2], "tint": "#-1-1-1",
        "feature": 10000000000, "numbers": [1, 2.5, 3]}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    // Built outside any world, so it holds just the initial values of the members. Comparing with
    // it keeps the test right if a default changes.
    const SceneFileProbe fresh;
    const auto* p = roots[0]->GetComponent<SceneFileProbe>();
    EXPECT_EQ(p->count, fresh.count);
    EXPECT_EQ(p->level, fresh.level);
    EXPECT_EQ(p->ratio, fresh.ratio);
    EXPECT_EQ(p->offset, fresh.offset) << "a bad component keeps the whole vector";
    EXPECT_EQ(p->tint, fresh.tint);
    EXPECT_EQ(p->feature, fresh.feature);
    // The list keeps its length of three. The refused 2.5 leaves a 0 at its position, so the
    // elements after it do not move up.
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 0, 3})) << "only the bad element is left at its default";
    // One line for each of the seven settings: count, level, ratio, offset, tint, feature and the
    // bad element of numbers.
    EXPECT_EQ(log.Errors(), 7);
}

// JSON text cannot hold an infinity or NaN (nlohmann refuses 1e999), but values built in code can.
TEST(SceneFileNumbers, InfinityAndNaNAreRefused) {
    // NaN needs a check of its own: it compares false with both ends of a range, so a test for
    // "below the minimum or above the maximum" would let it through.
    const double values[] = {std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double v : values) {
        SCOPED_TRACE(v);
        // Made anew for each value, so the count of 2 at the end of the loop stands for that value
        // alone.
        PlatformTestLog log;
        LoadContext ctx;
        ctx.file = "code.json";
        // A start value that neither call could produce from these inputs. Finding 7 again proves
        // that a refused read leaves the caller's variable untouched.
        double real = 7;
        long long whole = 7;
        EXPECT_FALSE(ReadFiniteNumber(Json(v), 1e300, real, ctx));
        EXPECT_FALSE(ReadWholeNumber(Json(v), -100, 100, whole, ctx));
        EXPECT_EQ(real, 7);
        EXPECT_EQ(whole, 7);
        // One line from each of the two readers, both naming the file given in the context.
        EXPECT_EQ(log.Matching(LogType::Error, {"code.json", "infinite"}), 2);
    }
}

// The counterpart to the refusals: values at the edge of what is allowed must pass without a line.
// 255 is the top of level and 2147483647 the largest int.
TEST_F(SceneFileTest, NumbersAndColoursInRangeAreRead) {
    World world(Def());
    PlatformTestLog log;
    auto roots = Load(world, R"({"objects": [{"name": "Fine", "components": [
        {"type": "SceneFileProbe", "count": -3.0, "level": 255, "ratio": 1e-50, "tint": "#A0b1C2",
         "feature": 1},
        {"type": "Camera", "cullingMask": 2147483647}]}]})");
    EXPECT_EQ(log.Errors(), 0);
    ASSERT_EQ(roots.size(), 1u);
    const auto* p = roots[0]->GetComponent<SceneFileProbe>();
    EXPECT_EQ(p->count, -3) << "a float without a fraction is a whole number";
    EXPECT_EQ(p->level, 255);
    // 1e-50 is smaller than the smallest positive float, so it becomes 0. Too small is rounded,
    // while too large is refused.
    EXPECT_EQ(p->ratio, 0.f);
    // Upper and lower case digits may be mixed: A0 is 160, b1 is 177 and C2 is 194. With six
    // digits there is no alpha pair, and alpha is 1.
    EXPECT_EQ(p->tint, (Color{160 / 255.f, 177 / 255.f, 194 / 255.f, 1}));
    EXPECT_EQ(p->feature, SceneFileFeature::Fill);
    EXPECT_EQ(roots[0]->GetComponent<Camera>()->cullingMask, 2147483647);
}

// Each row gives camera settings and the state expected afterwards. A refused size leaves the
// orthographic size at 5 and the camera without a texture.
TEST_F(SceneFileTest, CameraSizesOutsideWhatTheEngineDrawsAreRefused) {
    struct Case {
        const char* settings;
        float orthographicSize;
        int textureWidth, textureHeight; // 0: no texture
    };
    // The first row is the accepted one and takes the longest side allowed, 8192, next to the
    // shortest, 1. The row with 8193 is just past it, and both sides must be at least 1.
    const Case cases[] = {
        {R"("orthographicSize": 1.5, "targetTextureSize": [8192, 1])", 1.5f, 8192, 1},
        {R"("orthographicSize": 0)", 5, 0, 0},
        {R"("orthographicSize": -2)", 5, 0, 0},
        {R"("targetTextureSize": [0, 64])", 5, 0, 0},
        {R"("targetTextureSize": [64, -1])", 5, 0, 0},
        {R"("targetTextureSize": [8193, 64])", 5, 0, 0},
        {R"("targetTextureSize": [100000, 100000])", 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        World world(Def());
        PlatformTestLog log;
        auto roots =
            Load(world, std::string(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", )") +
                            c.settings + "}]}]}");
        ASSERT_EQ(roots.size(), 1u);
        const Camera* cam = roots[0]->GetComponent<Camera>();
        EXPECT_EQ(cam->orthographicSize, c.orthographicSize);
        // Works out the expected number of errors from the row itself: size 5 with no texture
        // means the setting was refused, so 1, and anything else means 0. A new accepted row must
        // therefore change the size or create a texture, or it will be taken for a refused one.
        EXPECT_EQ(log.Errors(), c.textureWidth == 0 && c.orthographicSize == 5 ? 1 : 0);
        if (c.textureWidth == 0) {
            EXPECT_EQ(cam->targetTexture, nullptr);
        } else {
            ASSERT_NE(cam->targetTexture, nullptr);
            EXPECT_EQ(cam->targetTexture->width, c.textureWidth);
            EXPECT_EQ(cam->targetTexture->height, c.textureHeight);
        }
    }
}

// Converting a double that does not fit into an int is undefined in C++, so such a call must be
// dropped with an error instead of being made with some arbitrary number.
TEST_F(SceneFileTest, CallArgumentBeyondTheParameterRangeIsNotCast) {
    struct Case {
        const char* arg;
        int count; // after the call
        int errors;
    };
    // 2.75 is accepted and cut to 2, and -2147483648.0 is exactly the smallest int. 1e30 and -3e9
    // do not fit, so SetCount is not run and count stays 0.
    const Case cases[] = {
        {"7", 7, 0}, {"2.75", 2, 0}, {"-2147483648.0", -2147483648, 0}, {"1e30", 0, 1}, {"-3e9", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        World world(Def());
        // The event on the probe targets id 1, the object the probe itself sits on, so the effect
        // of the call can be read from the same probe.
        auto roots = Load(world, std::string(R"({"objects": [{"id": 1, "name": "Caller", "components": [
            {"type": "SceneFileProbe", "onPress": [{"target": 1, "method": "SetCount", "arg": )") +
                                     c.arg + "}]}]}]}");
        ASSERT_EQ(roots.size(), 1u);
        auto* p = roots[0]->GetComponent<SceneFileProbe>();
        // Created after the load, so it holds only what the call logs. These arguments get through
        // loading, and the range of the parameter is checked when the event is invoked.
        PlatformTestLog log;
        p->onPress.Invoke();
        EXPECT_EQ(p->count, c.count);
        EXPECT_EQ(log.Matching(LogType::Error, {"SetCount", "wrong type"}), c.errors);
    }
}

// Objects and components share one set of ids within a file. A second use is reported, but the
// item is still built, just without the id.
TEST_F(SceneFileTest, RepeatedIdIsReportedAndTheFirstKeepsIt) {
    World world(Def());
    PlatformTestLog log;
    // Id 1 belongs to the object First and id 2 to its part. Second repeats an object's id, Third
    // uses an object's id for a component, and Fourth uses a component's id for an object, which
    // makes three errors.
    auto roots = Load(world, R"({"objects": [
        {"id": 1, "name": "First", "components": [{"type": "SceneFilePart", "id": 2}]},
        {"id": 1, "name": "Second"},
        {"name": "Third", "components": [{"type": "SceneFilePart", "id": 1}]},
        {"id": 2, "name": "Fourth"},
        {"name": "User", "components": [{"type": "SceneFileProbe", "target": 1, "part": 2, "items": [1, 2]}]}
    ]})");
    ASSERT_EQ(roots.size(), 5u) << "objects with a repeated id are still built";
    EXPECT_EQ(log.Errors(), 3);
    for (const char* name : {"'Second'", "'Third'", "'Fourth'"})
        EXPECT_EQ(log.Matching(LogType::Error, {"test.json", name, "already taken"}), 1) << name;
    const auto* p = Named(roots, "User")->GetComponent<SceneFileProbe>();
    EXPECT_EQ(p->target.Get(), roots[0]);
    // Had Fourth taken over id 2, this reference would point to an object without a SceneFilePart.
    EXPECT_EQ(p->part.Get(), roots[0]->GetComponent<SceneFilePart>());
    ASSERT_EQ(p->items.size(), 2u);
    EXPECT_EQ(p->items[0].Get(), roots[0]);
    EXPECT_EQ(p->items[1].Get(), roots[0]) << "the component of id 2 is on the first object";
}

// A refused setter value must not be replaced by a default. The template places the object at 5,
// 6, 7 so that a reset to zero could be told apart from "left alone".
TEST_F(SceneFileTest, SetterWhoseValueCannotBeReadKeepsWhatItHad) {
    Write("templates/Placed.json",
          R"({"objects": [{"name": "Placed", "transform": {"position": [5, 6, 7]}}]})");
    World world(Def());
    PlatformTestLog log;
    auto roots = Load(world, R"({"objects": [
        {"template": "templates/Placed.json", "name": "A", "transform": {"position": "here"}},
        {"template": "templates/Placed.json", "name": "B", "transform": {"position": [1, 1e300, 3]}},
        {"name": "C", "components": [{"type": "Camera", "targetTextureSize": [64, "wide"]}]}
    ]})");
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(log.Errors(), 3);
    // "here" is no vector at all, while B's has one bad number in the middle. Both are refused
    // whole, so the 1 and 3 of B are not taken over either.
    EXPECT_EQ(roots[0]->transform()->localPosition(), (Vector3{5, 6, 7}));
    EXPECT_EQ(roots[1]->transform()->localPosition(), (Vector3{5, 6, 7}));
    EXPECT_EQ(roots[2]->GetComponent<Camera>()->targetTexture, nullptr);
}

// Text of an object whose children nest `depth` levels below it, each level named L<n>.
std::string NestedChildren(int depth) {
    std::string text;
    // Runs from 0 to depth inclusive, so the text holds depth + 1 objects. NestedChildren(1) gives
    // L0 with the child L1, whose own list of children is empty. Building it in loops keeps the
    // helper itself free of deep recursion.
    for (int i = 0; i <= depth; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i <= depth; ++i) text += "]}";
    return text;
}

// Checks both sides of the depth limit: far too deep is cut with a single line, and exactly at the
// limit is loaded in silence.
TEST_F(SceneFileTest, ChildrenNestedTooDeepAreCutOnceAtTheLimit) {
    World world(Def());
    PlatformTestLog log;
    auto roots = Load(world, R"({"objects": [)" + NestedChildren(50000) + R"(, {"name": "After"}]})");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1]->name, "After");
    // Starts at 1 for the root and adds one for each step to the first child. Levels L0 to L255
    // make 256.
    int levels = 1;
    for (Transform* t = roots[0]->transform(); t->childCount() > 0; t = t->GetChild(0)) ++levels;
    EXPECT_EQ(levels, 256);
    EXPECT_EQ(log.Errors(), 1);
    // The line names L255, the deepest object that is built, since it is the one whose children
    // are dropped. The thousands of levels below it add no lines of their own.
    EXPECT_EQ(log.Matching(LogType::Error, {"test.json", "'L255'", "deeper than 256"}), 1);

    PlatformTestLog fits;
    World other(Def());
    // NestedChildren(255) has 256 objects, L0 to L255. The empty "children" list on the last one
    // does not count as a further level.
    auto deepest = Load(other, R"({"objects": [)" + NestedChildren(255) + "]}");
    ASSERT_EQ(deepest.size(), 1u);
    EXPECT_EQ(fits.Errors(), 0) << "256 levels are within the limit";
}

TEST_F(SceneFileTest, PrefetchWalksADeepSceneFileWithoutRecursion) {
    Write("Deep.json", R"({"objects": [)" + NestedChildren(50000) + "]}");
    World world(Def());
    PlatformTestLog log;
    // The switch is shared by the whole program, so its old value is put back straight after the
    // call and before any check. Otherwise later tests would run with prefetching on.
    const bool was = Assets::prefetchEnabled;
    Assets::prefetchEnabled = true;
    Assets::PrefetchScene("Deep.json");
    Assets::prefetchEnabled = was;
    // Looks at every line, not just the errors: prefetching must get through the 50001 nested
    // objects without a word.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SceneFileTest, ValuesNestedDeepInSettingsAreRefusedWithoutWritingThemOut) {
    // 50000 opening brackets and as many closing ones are valid JSON: lists inside lists with
    // nothing at the core. The text parses, so the refusal has to come from the reading of each
    // setting.
    std::string deep(50000, '[');
    deep += std::string(50000, ']');
    World world(Def());
    PlatformTestLog log;
    // The same deep value is put in as layer, target, label and the target of a call, and once
    // more beside a "ref" in the call's argument.
    auto roots = Load(world, R"({"objects": [{"id": 1, "name": "Deep", "layer": )" + deep +
                                 R"(, "components": [{"type": "SceneFileProbe", "target": )" + deep +
                                 R"(, "label": )" + deep + R"(, "onPress": [{"method": "Go", "target": )" +
                                 deep + R"(, "arg": {"ref": 1, "more": )" + deep + "}}]}]}]}");
    ASSERT_EQ(roots.size(), 1u);
    // One error each for the layer, target, label and onPress. The extra value under "more" gives
    // no line of its own.
    EXPECT_EQ(log.Errors(), 4);
    EXPECT_EQ(log.Matching(LogType::Error, {"test.json", "'Deep'", "layer"}), 1);
    EXPECT_EQ(log.Matching(LogType::Error, {"'target'", "expected a reference"}), 1);
    EXPECT_EQ(log.Matching(LogType::Error, {"'label'", "text"}), 1);
    EXPECT_EQ(log.Matching(LogType::Error, {"'onPress'", "expected a reference"}), 1);
    // Written out, the value alone would take 100000 characters, so a line under 300 proves that
    // the message only describes it. The substr keeps the test's own failure text short as well.
    for (auto& [type, line] : log.lines) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
}

// An unknown type must drop just its own entry, wherever it stands. The rows put it first, in the
// middle, between others, last and alone.
TEST_F(SceneFileTest, UnknownComponentsAreSkippedOneByOne) {
    struct Case {
        const char* components;
        std::vector<std::string> built; // the probes' labels and "part", in order
        int unknown;
    };
    // In the third row three unknown entries surround the probes a and b. Both must be built, in
    // that order, with three errors.
    const Case cases[] = {
        {R"([{"type": "Nope"}, {"type": "SceneFileProbe", "label": "a"}])", {"a"}, 1},
        {R"([{"type": "SceneFileProbe", "label": "a"}, {"type": "Nope"}, {"type": "SceneFilePart"}])",
         {"a", "part"},
         1},
        {R"([{"type": "Nope"}, {"type": "AlsoNope"}, {"type": "SceneFileProbe", "label": "a"},
             {"type": "Nope"}, {"type": "SceneFileProbe", "label": "b"}])",
         {"a", "b"},
         3},
        {R"([{"type": "SceneFileProbe", "label": "a"}, {"type": "Nope"}])", {"a"}, 1},
        {R"([{"type": "Nope"}])", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        World world(Def());
        PlatformTestLog log;
        auto roots = Load(world, std::string(R"({"objects": [{"name": "Mixed", "components": )") +
                                     c.components + "}]}");
        ASSERT_EQ(roots.size(), 1u);
        std::vector<std::string> built;
        // The list also includes the object's transform, which matches neither cast and so does
        // not show up in `built`.
        for (Component* comp : roots[0]->GetComponents<Component>()) {
            if (auto* p = dynamic_cast<SceneFileProbe*>(comp)) built.push_back(p->label);
            if (dynamic_cast<SceneFilePart*>(comp)) built.push_back("part");
        }
        // Comparing the whole list checks the order and the number of components as well as their
        // presence.
        EXPECT_EQ(built, c.built);
        EXPECT_EQ(log.Errors(), c.unknown);
        EXPECT_EQ(log.Matching(LogType::Error, {"test.json", "'Mixed'", "unknown component type"}),
                  c.unknown);
    }
}

// Tries an object, a number and a text in place of the list. The object is the tricky one, as its
// member looks just like a component, but it must not be read as one.
TEST_F(SceneFileTest, ComponentsThatAreNotAListBuildNothingAndAreReported) {
    for (const char* components : {R"({"first": {"type": "SceneFileProbe"}})", "3", R"("SceneFileProbe")"}) {
        SCOPED_TRACE(components);
        World world(Def());
        PlatformTestLog log;
        auto roots = Load(world, std::string(R"({"objects": [{"name": "Odd", "components": )") + components +
                                     R"(}, {"name": "Next", "components": [{"type": "SceneFileProbe"}]}]})");
        ASSERT_EQ(roots.size(), 2u);
        EXPECT_EQ(roots[0]->GetComponents<Component>().size(), 1u) << "only its transform";
        // One line for the whole value, not one for each thing inside it.
        EXPECT_EQ(log.Errors(), 1);
        EXPECT_EQ(log.Matching(LogType::Error, {"test.json", "'Odd'", "'components' must be a list"}), 1);
        EXPECT_NE(roots[1]->GetComponent<SceneFileProbe>(), nullptr) << "the next object is built";
    }
}

TEST_F(SceneFileTest, ManyReferencesInOneFileResolve) {
    // Each deferred reference keeps its place in the file; a big scene must not make that grow.
    std::string objects;
    // Every object adds four references: target, two items and part. With 200 objects that is 800
    // in one file.
    const int n = 200;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) objects += ",";
        // i % n + 1 points each object at the next one and the last back at the first: 7 gives 8,
        // and 200 gives 1. So the test covers references forwards and backwards. Id 99999 is given
        // to nothing, which makes "part" fail in each object.
        objects += R"({"id": )" + std::to_string(i) + R"(, "name": "O)" + std::to_string(i) +
                   R"(", "components": [{"type": "SceneFileProbe", "target": )" + std::to_string(i % n + 1) +
                   R"(, "items": [1, 2], "part": 99999}]})";
    }
    World world(Def());
    PlatformTestLog log;
    auto roots = Load(world, R"({"objects": [)" + objects + "]}");
    ASSERT_EQ(roots.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(roots[0]->GetComponent<SceneFileProbe>()->target.Get(), roots[1]);
    EXPECT_EQ(roots[n - 1]->GetComponent<SceneFileProbe>()->target.Get(), roots[0]);
    // Id 2 is the second object, hence roots[1].
    EXPECT_EQ(roots[n - 1]->GetComponent<SceneFileProbe>()->items[1].Get(), roots[1]);
    // The quotes around O7 matter: without them the lines for O70 to O79 would match as well.
    EXPECT_EQ(log.Matching(LogType::Error, {"test.json", "'O7'", "'part'", "99999"}), 1);
    // Exactly the failed "part" of each object. A lost or wrongly resolved target would not be
    // excused by them.
    EXPECT_EQ(log.Errors(), n);
}

// The object A is cut off in mid-text. Nothing before the break is kept either, as a text that
// does not parse gives no objects at all.
TEST_F(SceneFileTest, BadJsonIsOneLineAndBuildsNothing) {
    World world(Def());
    PlatformTestLog log;
    // Called directly and not through Load(), which names every text "test.json".
    auto roots = SceneFile::LoadSceneText(world, R"({"objects": [ {"name": "A" )", "broken.json");
    EXPECT_TRUE(roots.empty());
    EXPECT_EQ(log.Matching(LogType::Error, {"broken.json", "JSON"}), 1);
    EXPECT_TRUE(world.Roots().empty());
}

// The text is valid JSON, but its list stands under another key. That is an error with a line of
// its own, not an empty scene.
TEST_F(SceneFileTest, MissingObjectsListIsReported) {
    World world(Def());
    PlatformTestLog log;
    EXPECT_TRUE(SceneFile::LoadSceneText(world, R"({"things": []})", "odd.json").empty());
    EXPECT_EQ(log.Matching(LogType::Error, {"odd.json", "objects"}), 1);
}

// The same failure by way of a registered scene, where the load tells its caller by returning
// false.
TEST_F(SceneFileTest, SceneFileThatIsNotJsonLoadsNothingAndSaysWhich) {
    Write("Broken.json", "not json");
    World world(Def());
    PlatformTestLog log;
    world.RegisterScene("Broken", "Broken.json");
    EXPECT_FALSE(world.LoadSceneNow("Broken"));
    EXPECT_EQ(log.Matching(LogType::Error, {"Broken.json", "JSON"}), 1);
    // A world whose only scene failed to load must still be able to step.
    world.Step(0.1f);
}

// A whole scene file that cannot be loaded. `what` names the test, so it must be different in each
// case.
struct UnusableCase {
    const char* what;
    const char* text;
    const char* reason; // part of the one error line
};

class SceneFileUnusable : public SceneFileTest, public ::testing::WithParamInterface<UnusableCase> {};

// A scene file that cannot be used at all leaves the scene that was there standing, with one line.
TEST_P(SceneFileUnusable, LeavesTheCurrentSceneStanding) {
    // The scene that has to survive. Its object Kept is looked up by name after the failed change
    // of scene.
    Write("Good.json", R"({"objects": [{"name": "Kept", "components": [{"type": "SceneFilePart"}]}]})");
    Write("Bad.json", GetParam().text);
    World world(Def());
    world.RegisterScene("Good", "Good.json");
    world.RegisterScene("Bad", "Bad.json");
    ASSERT_TRUE(world.LoadSceneNow("Good"));
    world.Step(0.1f);
    // Opened only once the good scene is running, so the single error counted below belongs to the
    // bad one.
    PlatformTestLog log;
    // The request is only noted here; the step after it carries out the load and meets the bad
    // file.
    world.RequestSceneLoad("Bad");
    world.Step(0.1f);
    EXPECT_EQ(world.ActiveSceneName(), "Good");
    SceneObject* kept = world.FindByName("Kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetComponent<SceneFilePart>()->created, 1) << "not torn down and built again";
    EXPECT_EQ(log.Errors(), 1);
    // The line has to let a reader find the cause alone: the scene, its file, the reason and which
    // scene stays.
    EXPECT_EQ(log.Matching(LogType::Error, {"Scene 'Bad'", "Bad.json", GetParam().reason, "'Good' stays"}),
              1);
    // The immediate way of loading must behave like the requested one, with the difference that it
    // can return the failure.
    EXPECT_FALSE(world.LoadSceneNow("Bad"));
    EXPECT_EQ(world.ActiveSceneName(), "Good");
}

// The first three do not parse, and an empty file counts among them. The last two are valid JSON
// but have no usable 'objects' list: one is a list at the top, the other holds a number under the
// key.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneFileUnusable,
    ::testing::Values(UnusableCase{"empty", "", "not valid JSON"},
                      UnusableCase{"truncated", R"({"objects": [{"name": "A")", "not valid JSON"},
                      UnusableCase{"binary", "\x89PNG\r\n\x1a\n\xff\xfe", "not valid JSON"},
                      UnusableCase{"a list", "[]", "'objects' list"},
                      UnusableCase{"objects that are no list", R"({"objects": 5})", "'objects' list"}),
    CaseNames::ByField(&UnusableCase::what));

// Covers the two ways a scene uses a template: as an instance, which becomes an ordinary object,
// and as a reference, which points at the shared template itself.
TEST_F(SceneFileTest, TemplateInstancesAndReferencesIntoTemplates) {
    Write("templates/Tool.json", R"({"objects": [
        {"id": 1, "name": "Tool", "components": [{"type": "SceneFileProbe", "label": "tool", "target": 2, "part": 3}],
         "children": [{"id": 2, "name": "Tip", "components": [{"type": "SceneFilePart", "id": 3}]}]}]})");
    World world(Def());
    PlatformTestLog log;
    // Ids are local to their file. The scene uses 1 and 2 again although the template has them
    // too, and no error is expected for that.
    auto roots = Load(world, R"({"objects": [
        {"id": 1, "template": "templates/Tool.json", "name": "Brush", "transform": {"position": [5, 0, 0]}},
        {"id": 2, "template": "templates/Tool.json", "name": "Hidden", "active": false},
        {"name": "Manager", "components": [{"type": "SceneFileProbe", "target": {"template": "templates/Tool.json"},
                                            "part": {"template": "templates/Tool.json", "ref": 3}, "items": [1, 2]}]}
    ]})");
    EXPECT_EQ(log.Errors(), 0);
    ASSERT_EQ(roots.size(), 3u);
    SceneObject* brush = roots[0];
    EXPECT_EQ(brush->name, "Brush");
    EXPECT_FALSE(brush->IsTemplate());
    // The name and position given in the scene replace those of the template, while the probe's
    // label, not mentioned there, comes through from the template.
    EXPECT_EQ(brush->transform()->position(), (Vector3{5, 0, 0}));
    auto* bp = brush->GetComponent<SceneFileProbe>();
    ASSERT_NE(bp, nullptr);
    EXPECT_EQ(bp->label, "tool");
    SceneObject* tip = brush->transform()->Find("Tip")->gameObject();
    EXPECT_EQ(bp->target.Get(), tip) << "references inside a template instance point into the instance";
    EXPECT_EQ(bp->part.Get(), tip->GetComponent<SceneFilePart>());
    EXPECT_EQ(tip->GetComponent<SceneFilePart>()->created, 1);
    EXPECT_FALSE(roots[1]->activeSelf());
    // "active": false on the instance holds back the hooks of its children too.
    EXPECT_EQ(roots[1]->transform()->Find("Tip")->gameObject()->GetComponent<SceneFilePart>()->created, 0);

    auto* mp = roots[2]->GetComponent<SceneFileProbe>();
    ASSERT_TRUE(mp->target);
    EXPECT_TRUE(mp->target->IsTemplate()) << "a template reference is the template itself, for copies";
    EXPECT_EQ(mp->target->name, "Tool");
    // The "ref" is looked up among the template's ids, where 3 is the part on Tip.
    ASSERT_TRUE(mp->part);
    EXPECT_TRUE(mp->part->gameObject()->IsTemplate());
    EXPECT_EQ(mp->part->created, 0) << "templates get no hooks";
    // Without a "template" key the id belongs to the scene, so 1 is Brush and not the Tool of the
    // template file.
    EXPECT_EQ(mp->items[0].Get(), brush);
    // Asking again gives the very same object that the scene's reference holds, not a second copy
    // read from disk.
    EXPECT_EQ(SceneFile::LoadTemplate(world, "templates/Tool.json"), mp->target.Get())
        << "loaded once per world";
    // A copy of the template is a normal object.
    SceneObject* copy = Instantiate(mp->target.Get());
    EXPECT_FALSE(copy->IsTemplate());
    // The hooks ran within Instantiate, with no separate call as in Load(). The count is 1 because
    // the template's own counter was still 0.
    EXPECT_EQ(copy->transform()->Find("Tip")->gameObject()->GetComponent<SceneFilePart>()->created, 1);
}

// Without the refusal, loading Loop would need another Loop for its child, and so on without end.
TEST_F(SceneFileTest, TemplateThatContainsItselfIsRefused) {
    Write("templates/Loop.json",
          R"({"objects": [{"name": "Loop", "children": [{"template": "templates/Loop.json"}]}]})");
    World world(Def());
    PlatformTestLog log;
    SceneObject* t = SceneFile::LoadTemplate(world, "templates/Loop.json");
    // Only the child that closes the circle is left out. The outer template is still loaded and
    // usable.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transform()->childCount(), 0);
    EXPECT_GE(log.Matching(LogType::Error, {"templates/Loop.json", "itself"}), 1);
}

// Loads the real Sandbox scene, so it fails when the scene names a type, setting or asset the
// engine does not accept. It depends on the "scenes" folder being found by a default World.
TEST(SceneFileProject, SandboxLoadsWithoutErrorLines) {
    World world;
    PlatformTestLog log;
    world.RegisterScenesIn("scenes");
    ASSERT_TRUE(world.HasScene("Sandbox"));
    ASSERT_TRUE(world.LoadSceneNow("Sandbox"));
    // Steps a few frames so that problems which show up only in updates, and not while loading,
    // are counted too.
    for (int i = 0; i < 3; ++i) world.Step(1 / 60.f);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    SceneObject* camera = SceneObject::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->tag, "MainCamera");
    // The object is found by name and checked by tag, and it must also be the camera that the
    // engine itself takes as the main one.
    EXPECT_EQ(Camera::main(), camera->GetComponent<Camera>());
    auto sprites = FindObjectsOfType<SpriteRenderer>();
    // Makes sure the loop below has something to check; with an empty list it would pass without
    // testing a sprite.
    ASSERT_GE(sprites.size(), 2u);
    for (auto* s : sprites) EXPECT_TRUE(s->sprite) << s->name();
}

} // namespace
