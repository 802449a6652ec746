/*
 * Drives the area through its creation, its gizmo drawing and its private level step, and reads
 * the outcome from the cell count, the group-id counter and the recorded centre and size. The
 * fixture builds an inactive object, gives it settings and then activates it, because creation
 * reads those settings. Logged errors are gathered in the fixture, and the debug-build flag
 * decides whether a refusal shows up there or as a request to quit. The parameterised suites reuse
 * this fixture for cell counts and for the two planes.
 */
#include "extras/VimbaCullArea.h"

#include "CaseName.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/SceneFile.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Engine;

// Reads the area's group-id counter and reaches its private steps (nothing in the area calls the level step).
struct VimbaCullAreaProbe {
    static int IdCounter(const VimbaCullArea& a) { return a.idCounter; }
    static void CreateChildCells(VimbaCullArea& a, int level) { a.CreateChildCells(level); }
    static std::int32_t TruncateToInt(float v) { return VimbaCullArea::TruncateToInt(v); }
};

namespace {

class CullAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDebug = Debug::isDebugBuild;
        Debug::echoToStderr = false;
        // The handler captures this fixture, so TearDown has to remove it before the fixture goes
        // away. The address of token is the key that both calls share. Warnings and plain logs are
        // dropped, so a test can compare the whole error list.
        Debug::AddHandler(&token, [this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        Debug::RemoveHandler(&token);
        // The flag is global and some tests change it, so the saved value goes back for the tests
        // that follow.
        Debug::isDebugBuild = savedDebug;
        Debug::echoToStderr = true;
    }

    // An area on an object at (3, 4, 5) with scale (10, 1, 20), created with these settings.
    VimbaCullArea* Make(std::vector<Vector2> subdivisions, bool yIsUp = false) {
        SceneObject* obj = SceneObject::Create("Area");
        obj->SetActive(false); // settings first, as a scene gives them, then the creation
        obj->transform()->SetPosition({3, 4, 5});
        obj->transform()->SetLocalScale({10, 1, 20});
        auto* a = obj->AddComponent<VimbaCullArea>();
        a->Subdivisions = std::move(subdivisions);
        a->YIsUpAxis = yIsUp;
        obj->SetActive(true);
        return a;
    }

    World world;
    Object token;
    std::vector<std::string> errors;
    bool savedDebug = true;
};

// Spells out the whole message, so the tests pin its wording together with the unclamped count.
std::string TooMany(int count) {
    return "There are too many cells created by your subdivision options. Maximum allowed number of cells is "
           "249. Current number of cells is " +
           std::to_string(count) + ".";
}

// One set of subdivisions with the product it should give. The allowed field says whether creation
// goes ahead in a debug build, which depends on the count being at most 249.
struct CountCase {
    const char* name;
    std::vector<Vector2> subdivisions;
    int cellCount;
    bool allowed;
};

class CullAreaCountTest : public CullAreaTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CullAreaCountTest, CountsCellsAndRefusesAboveTheCapInADebugBuild) {
    Debug::isDebugBuild = true;
    const CountCase& c = GetParam();
    VimbaCullArea* a = Make(c.subdivisions);
    EXPECT_EQ(a->CellCount(), c.cellCount);
    if (c.allowed) {
        EXPECT_TRUE(errors.empty());
        // The counter stands at 2 after a creation that ran through, and at 1 after one that was
        // refused.
        EXPECT_EQ(VimbaCullAreaProbe::IdCounter(*a), 2);
        // With z as the second axis, position (3, 4, 5) gives the centre (3, 5) and scale (10, 1,
        // 20) gives the size (10, 20).
        EXPECT_EQ(a->Center, (Vector2{3, 5}));
        EXPECT_EQ(a->Size, (Vector2{10, 20}));
    } else {
        EXPECT_EQ(errors, std::vector<std::string>{TooMany(c.cellCount)});
        EXPECT_EQ(VimbaCullAreaProbe::IdCounter(*a), 1);
        // A refusal in a debug build comes before anything is recorded, so centre and size still
        // hold the values they had before creation, not those of the object.
        EXPECT_EQ(a->Center, (Vector2{0, 0}));
        EXPECT_EQ(a->Size, (Vector2{25, 25}));
    }
    EXPECT_FALSE(Application::quitRequested());
}

constexpr float kBig = 3e9f; // does not fit a 32-bit int
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The count is the product of x times y over all entries, with each number truncated first: {2.9,
// 3.7} gives 2 * 3 = 6, and {-2.9, 3} gives -2 * 3 = -6. No entries leave the starting product of
// 1. The cap is an upper bound alone, so zero, negative and wrapped products pass it, while 250 is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Settings, CullAreaCountTest,
    ::testing::Values(CountCase{"Defaults", {{0, 0}, {0, 0}, {0, 0}}, 0, true},
                      CountCase{"Empty", {}, 1, true},
                      CountCase{"AtTheCap", {{249, 1}, {1, 1}, {1, 1}}, 249, true},
                      CountCase{"AboveTheCap", {{250, 1}, {1, 1}, {1, 1}}, 250, false},
                      CountCase{"Sixteen", {{4, 4}, {4, 4}, {1, 1}}, 256, false},
                      CountCase{"Truncated", {{2.9f, 3.7f}, {1, 1}, {1, 1}}, 6, true},
                      CountCase{"TowardZero", {{-2.9f, 3}, {1, 1}}, -6, true},
                      CountCase{"EveryEntryCounts", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, 256, false},
                      // 65536 x 65536 wraps to 0 at 32 bits.
                      CountCase{"WrapsToZero", {{65536, 1}, {1, 65536}}, 0, true},
                      // 2^31 wraps to the smallest int, which is below the cap.
                      CountCase{
                          "WrapsNegative", {{65536, 1}, {32768, 1}}, std::numeric_limits<int>::min(), true},
                      CountCase{"TooBigSaturates", {{kBig, 1}}, std::numeric_limits<int>::max(), false},
                      CountCase{"NaNCountsAsZero", {{kNaN, 5}}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CullAreaTest, SceneSettingsAreReadBeforeTheCreation) {
    const char* scene = R"({"objects": [{"id": 1, "name": "Area",
        "transform": {"position": [3, 4, 5], "scale": [10, 1, 20]},
        "components": [{"type": "VimbaCullArea", "Subdivisions": [[2.9, 3.7], [1, 1]],
                        "NumberOfSubdivisions": 2, "YIsUpAxis": true, "RecreateCellHierarchy": true,
                        "Center": [9, 9], "Size": [1, 1]}]}]})";
    // Loading fills in the fields, and the create hooks run afterwards as a separate step. In the
    // reverse order the area would count cells from its defaults.
    auto roots = SceneFile::LoadSceneText(world, scene, "area.json");
    ASSERT_EQ(roots.size(), 1u);
    world.RunCreateHooks(roots[0]);
    auto* a = roots[0]->GetComponent<VimbaCullArea>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->CellCount(), 6);
    EXPECT_EQ(a->NumberOfSubdivisions, 2);
    // The scene's own Center and Size of (9, 9) and (1, 1) are overwritten by creation. With y as
    // the second axis, the transform gives (3, 4) and (10, 1).
    EXPECT_EQ(a->Center, (Vector2{3, 4}));
    EXPECT_EQ(a->Size, (Vector2{10, 1}));
    EXPECT_FALSE(a->RecreateCellHierarchy);
}

TEST_F(CullAreaTest, NumberOfSubdivisionsDoesNotLimitTheCount) {
    SceneObject* obj = SceneObject::Create("Area");
    obj->SetActive(false);
    auto* a = obj->AddComponent<VimbaCullArea>();
    a->Subdivisions = {{2, 1}, {3, 1}, {5, 1}};
    a->NumberOfSubdivisions = 1;
    obj->SetActive(true);
    // All three entries count, 2 * 3 * 5 = 30, although NumberOfSubdivisions is 1.
    EXPECT_EQ(a->CellCount(), 30);
}

struct AxisCase {
    bool yIsUp;
    Vector2 center, size;
};

class CullAreaAxisTest : public CullAreaTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(CullAreaAxisTest, RecordsCentreAndSizeOnItsPlane) {
    // Zero subdivisions give a count of 0, which passes the cap, so creation reaches the recording
    // step whatever the debug flag is.
    VimbaCullArea* a = Make({{0, 0}, {0, 0}, {0, 0}}, GetParam().yIsUp);
    EXPECT_EQ(a->Center, GetParam().center);
    EXPECT_EQ(a->Size, GetParam().size);
    EXPECT_FALSE(a->RecreateCellHierarchy);
}

INSTANTIATE_TEST_SUITE_P(Planes, CullAreaAxisTest,
                         ::testing::Values(AxisCase{false, {3, 5}, {10, 20}},
                                           AxisCase{true, {3, 4}, {10, 1}}),
                         [](const auto& info) { return std::string(info.param.yIsUp ? "YUp" : "ZUp"); });

// The same 256 cells that a debug build refuses with an error are recorded here: the quit request
// takes the place of the log entry and does not cut creation short, so the counter still reaches
// 2.
TEST_F(CullAreaTest, OutsideADebugBuildARefusalAsksToQuitAndStillRecords) {
    Debug::isDebugBuild = false;
    VimbaCullArea* a = Make({{4, 4}, {4, 4}, {1, 1}});
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(a->CellCount(), 256);
    EXPECT_EQ(VimbaCullAreaProbe::IdCounter(*a), 2);
    EXPECT_EQ(a->Center, (Vector2{3, 5}));
    EXPECT_EQ(a->Size, (Vector2{10, 20}));
}

TEST_F(CullAreaTest, GizmoDrawingRunsTheCreationOnlyOnRequest) {
    Debug::isDebugBuild = true;
    VimbaCullArea* a = Make({{4, 4}, {4, 4}, {1, 1}});
    a->RecreateCellHierarchy = true;
    a->OnDrawGizmos();
    // Creation in Make logged the first error and these two drawings add one each, which makes the
    // three expected below.
    a->OnDrawGizmos();
    // The refusal leaves the request set, so every drawing logs again.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(a->RecreateCellHierarchy);

    // A single entry of 2 * 2 = 4 cells passes the cap, so the next drawing completes the creation
    // and clears the request.
    a->Subdivisions = {{2, 2}};
    a->OnDrawGizmos();
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_FALSE(a->RecreateCellHierarchy);
    EXPECT_EQ(VimbaCullAreaProbe::IdCounter(*a), 2);
    EXPECT_EQ(a->CellCount(), 4);

    // Without a request a drawing only resets the counter.
    a->transform()->SetPosition({7, 7, 7});
    a->OnDrawGizmos();
    EXPECT_EQ(VimbaCullAreaProbe::IdCounter(*a), 1);
    // The centre still comes from the last creation. A new one would have recorded (7, 7) from the
    // moved object.
    EXPECT_EQ(a->Center, (Vector2{3, 5}));
}

TEST_F(CullAreaTest, BuildsNoCells) {
    VimbaCullArea* a = Make({{2, 2}});
    EXPECT_FALSE(a->Map().has_value());
    std::vector<std::uint8_t> first = a->GetActiveCells({3, 4, 5});
    // The returned list belongs to the test, so adding to it must not show up in the next query.
    first.push_back(9);
    EXPECT_TRUE(a->GetActiveCells({0, 0, 0}).empty());
}

// Levels count from 1, so level 1 reads the first entry. The step adds x * y to the counter if the
// level is at least 1, lies within NumberOfSubdivisions and has an entry; otherwise the counter
// keeps its value. The counter wraps at 256, so 2 + 400 ends as 146.
TEST_F(CullAreaTest, ChildCellsAdvanceTheCounterByTheLevelsCellCount) {
    struct Case {
        std::vector<Vector2> subdivisions;
        int numberOfSubdivisions, level, counter;
    };
    const std::vector<Case> cases{
        {{{3, 4}}, 1, 1, 2 + 12}, // nx * ny
        {{{20, 20}}, 1, 1, (2 + 400) % 256},
        {{{3, 0}}, 1, 1, 2}, // rows below one add nothing
        {{{0, 4}}, 1, 1, 2}, // nor do columns
        {{{3, 4}}, 0, 1, 2}, // level not in use
        {{{3, 4}}, 5, 2, 2}, // level without an entry
        {{{3, 4}}, 5, 0, 2},
    };
    for (const Case& c : cases) {
        // Created without entries, the area starts with its counter at 2. The case's settings are
        // put in afterwards, so that creation cannot act on them.
        VimbaCullArea* a = Make({});
        a->Subdivisions = c.subdivisions;
        a->NumberOfSubdivisions = c.numberOfSubdivisions;
        VimbaCullAreaProbe::CreateChildCells(*a, c.level);
        EXPECT_EQ(VimbaCullAreaProbe::IdCounter(*a), c.counter) << "level " << c.level;
    }
}

// A plain cast of a float outside the int range is undefined in C++, so the limits need explicit
// handling. Floats just below 2^31 are 128 apart, which makes 2147483520 the last one that fits,
// while -2^31 itself is exact and fits.
TEST_F(CullAreaTest, TruncationTowardZeroSaturatesWhereTheValueDoesNotFit) {
    const std::vector<std::pair<float, int>> cases{
        {2.9f, 2},
        {-2.9f, -2},
        {0.5f, 0},
        {2147483520.f, 2147483520}, // largest float below 2^31
        {2147483648.f, std::numeric_limits<int>::max()},
        {-2147483648.f, std::numeric_limits<int>::min()},
        {-3e9f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
        {kNaN, 0},
    };
    for (auto [in, out] : cases) EXPECT_EQ(VimbaCullAreaProbe::TruncateToInt(in), out) << in;
}

} // namespace
