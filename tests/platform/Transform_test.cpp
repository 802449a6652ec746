// Transforms: world and local placement, Euler angles, reparenting, and the rect-transform maths.
#include "CaseName.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Compares component by component, for results that pass through rotations and so carry float
// rounding.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The angle difference modulo 360, so 359.9999 and 0 compare equal.
float AngleDiff(float a, float b) {
    // The remainder lies in [0, 360), and the smaller of it and its complement is the short way
    // round: 350 against 10 gives 340, then 20.
    float d = std::fmod(std::fabs(a - b), 360.f);
    return std::min(d, 360.f - d);
}

// Angles in degrees as they are set, and the equivalent angles expected back: -90 comes back as
// 270 and 450 as 90.
struct EulerCase {
    Vector3 set;
    Vector3 readBack; // each in [0, 360)
};

class TransformEuler : public ::testing::TestWithParam<EulerCase> {};

TEST_P(TransformEuler, ReadsBackInZeroTo360) {
    World world;
    Transform* t = SceneObject::Create("Cursor")->transform();
    t->SetEulerAngles(GetParam().set);
    Vector3 e = t->eulerAngles();
    for (float v : {e.x, e.y, e.z}) {
        // The half-open range is checked apart from the values, because AngleDiff would accept 360
        // or -90 as well.
        EXPECT_GE(v, 0.f);
        EXPECT_LT(v, 360.f);
    }
    // The tolerance is wider than ExpectNear's. With X close to 90, as in the 89.5 case, Y and Z
    // turn about nearly the same axis, and small float errors show up much larger in them.
    EXPECT_LT(AngleDiff(e.x, GetParam().readBack.x), 1e-2f);
    EXPECT_LT(AngleDiff(e.y, GetParam().readBack.y), 1e-2f);
    EXPECT_LT(AngleDiff(e.z, GetParam().readBack.z), 1e-2f);
    // The angles read back give the same rotation.
    Vector3 probe{0.3f, -0.7f, 0.2f};
    // Turning a vector that lies on no axis compares the rotations themselves, whatever angles
    // describe them.
    ExpectNear(Quaternion::Euler(e) * probe, Quaternion::Euler(GetParam().set) * probe);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, TransformEuler,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 0, 90}, {0, 0, 90}},
                      EulerCase{{0, 0, -90}, {0, 0, 270}}, EulerCase{{0, 0, 450}, {0, 0, 90}},
                      EulerCase{{0, 0, 180}, {0, 0, 180}}, EulerCase{{30, 0, 0}, {30, 0, 0}},
                      EulerCase{{-30, 0, 0}, {330, 0, 0}}, EulerCase{{0, -45, 0}, {0, 315, 0}},
                      EulerCase{{10, 20, 30}, {10, 20, 30}}, EulerCase{{80, 200, 300}, {80, 200, 300}},
                      EulerCase{{89.5f, 0, 40}, {89.5f, 0, 40}}),
    [](const auto& info) {
        // gtest needs a different name for each case, and the three input angles together tell
        // these cases apart.
        const Vector3 v = info.param.set;
        return "X" + CaseNames::Number(v.x) + "Y" + CaseNames::Number(v.y) + "Z" + CaseNames::Number(v.z);
    });

TEST(Transform, WorldPlacementFollowsTheParent) {
    World world;
    Transform* parent = SceneObject::Create("Parent")->transform();
    Transform* child = SceneObject::Create("Child")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    // With false the child keeps its local values, which the next line then sets in the parent's
    // space.
    child->SetParent(parent, false);
    child->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns by 90 degrees
    // to (0, 2, 0) and moves by (10, 0, 0) to (10, 2, 0).
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->lossyScale(), {2, 2, 1});
    ExpectNear(parent->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    ExpectNear(parent->TransformPoint({1, 0, 0}), {10, 2, 0});
    child->SetPosition({10, -4, 0});
    // The same steps undone: less the parent's position (10, -4) is (0, -4), turned back by 90
    // degrees it is (-4, 0), and halved it is (-2, 0).
    ExpectNear(child->localPosition(), {-2, 0, 0});
    EXPECT_NEAR(child->eulerAngles().z, 90, 1e-3);
}

TEST(Transform, SetParentKeepsTheWorldPlacement) {
    World world;
    Transform* parent = SceneObject::Create("Container")->transform();
    Transform* child = SceneObject::Create("Shape")->transform();
    parent->SetPosition({5, 5, 0});
    parent->SetEulerAngles({0, 0, 30});
    // An uneven scale on a turned parent makes the local values differ clearly from the world
    // ones, so a child that merely kept its old numbers would fail.
    parent->SetLocalScale({2, 4, 1});
    child->SetPosition({1, 2, 3});
    child->SetEulerAngles({0, 0, 45});

    child->SetParent(parent);
    // The local values are worked out anew from the parent's inverse; the local Z angle, for one,
    // has to become 45 - 30 = 15.
    ExpectNear(child->position(), {1, 2, 3});
    EXPECT_NEAR(child->eulerAngles().z, 45, 1e-3);
    ExpectNear(child->lossyScale(), {1, 1, 1});
    EXPECT_EQ(parent->childCount(), 1);

    child->SetParent(nullptr); // back to a root, still in place
    ExpectNear(child->position(), {1, 2, 3});
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(parent->childCount(), 0);

    child->SetParent(parent, false); // local values kept instead
    // As a root the child's local values equalled its world ones. They are kept as numbers and now
    // mean a place in the parent's space, so this time the child moves in the world.
    ExpectNear(child->localPosition(), {1, 2, 3});
}

TEST(Transform, SetParentRefusesACycle) {
    World world;
    Transform* a = SceneObject::Create("A")->transform();
    Transform* b = SceneObject::Create("B")->transform();
    b->SetParent(a);
    // The parent of a is asked to become its own descendant's child. The call changes nothing,
    // since a loop would leave walks up the parent chain without an end.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST(Transform, ChildrenKeepOrderAndFindByNameSeesInactiveChildren) {
    World world;
    Transform* root = SceneObject::Create("Shape")->transform();
    for (const char* n : {"Parts", "Content", "Shadow"}) SceneObject::Create(n)->transform()->SetParent(root);
    // Content is switched off before the lookups, so the count and Find below also cover an
    // inactive child.
    root->GetChild(1)->gameObject()->SetActive(false);
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->GetChild(0)->gameObject()->name, "Parts");
    EXPECT_EQ(root->Find("Content"), root->GetChild(1));
    // Find compares names exactly, including case, and gives null when no child matches.
    EXPECT_EQ(root->Find("content"), nullptr);
    EXPECT_EQ(root->Find("Missing"), nullptr);
    // The order goes from Parts, Content, Shadow to Shadow, Parts, Content.
    root->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0)->gameObject()->name, "Shadow");
    EXPECT_EQ(root->GetChild(0)->GetSiblingIndex(), 0);
    // Shadow is at index 0 by now, so this call moves it back to the end.
    root->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2)->gameObject()->name, "Shadow");
}

TEST(Transform, DeactivatingAParentKeepsTheChildrensOwnFlags) {
    World world;
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* on = SceneObject::Create("On");
    SceneObject* off = SceneObject::Create("Off");
    on->transform()->SetParent(parent->transform());
    off->transform()->SetParent(parent->transform());
    // Switched off through its own flag before the parent is, so that turning the parent on again
    // must not wake it.
    off->SetActive(false);
    parent->SetActive(false);
    EXPECT_TRUE(on->activeSelf());
    // activeSelf is the object's own flag, while activeInHierarchy also needs every ancestor to be
    // active.
    EXPECT_FALSE(on->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_TRUE(on->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy());
}

// ---- rect transforms: hand-computed against the standard anchor model ------------------------

struct RectCase {
    const char* what;
    // The anchors and the pivot are fractions, of the parent's rect and of the element's own.
    // sizeDelta is added to the size spanned by the anchors, and anchoredPosition is the pivot's
    // distance from its reference point between them.
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vector2 localPosition; // in a 200 x 100 parent with a centred pivot
    // Measured from the element's own pivot, as x, y, width and height, so a pivot at the lower
    // left gives a rect starting at (0, 0).
    Rect rect;
    // How far the lower left corner lies from anchorMin and the upper right corner from anchorMax;
    // negative offsetMax values mean inside the parent.
    Vector2 offsetMin, offsetMax;
};

class TransformRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(TransformRect, AnchorsPivotAndOffsets) {
    const RectCase& c = GetParam();
    World world;
    auto* parent = SceneObject::Create("Canvas")->AddComponent<RectTransform>();
    parent->sizeDelta = {200, 100};
    SceneObject* obj = SceneObject::Create("Element");
    auto* rt = obj->AddComponent<RectTransform>();
    // Keeps the local values; the layout fields that matter here are set afterwards.
    rt->SetParent(parent, false);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->anchoredPosition = c.anchoredPosition;
    // For "horizontal stretch, pivot left" the reference point is the parent's left edge at x =
    // -100, and adding 5 gives -95.
    EXPECT_EQ(Vector2(rt->localPosition()), c.localPosition) << c.what;
    // The same case spans 200 - 50 = 150 in width, and the pivot at half the height of 30 puts the
    // lower edge at -15.
    EXPECT_EQ(rt->rect(), c.rect) << c.what;
    EXPECT_EQ(rt->offsetMin(), c.offsetMin) << c.what;
    // The offsets are anchoredPosition less pivot * sizeDelta, and anchoredPosition plus (1 -
    // pivot) * sizeDelta. In that case x gives 5 - 0 = 5 and 5 - 50 = -45.
    EXPECT_EQ(rt->offsetMax(), c.offsetMax) << c.what;
    // The world position follows the layout.
    parent->transform()->SetPosition({1000, 0, 0});
    // The parent moves after the child has been laid out and read, so a position remembered from
    // before the move would show: 1000 - 95 = 905 in that case.
    EXPECT_EQ(rt->position().x, 1000 + c.localPosition.x) << c.what;
}

// Point anchors take their size from sizeDelta alone, while stretched ones add it to the parent's
// size: with a margin, 200 - 20 = 180 by 100 - 10 = 90, leaving 10 and 5 free on each side.
INSTANTIATE_TEST_SUITE_P(Layouts, TransformRect,
                         ::testing::Values(RectCase{"centred",
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {40, 20},
                                                    {10, 5},
                                                    {10, 5},
                                                    {-20, -10, 40, 20},
                                                    {-10, -5},
                                                    {30, 15}},
                                           RectCase{"bottom-left anchor, pivot at the corner",
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {40, 20},
                                                    {10, 5},
                                                    {-90, -45},
                                                    {0, 0, 40, 20},
                                                    {10, 5},
                                                    {50, 25}},
                                           RectCase{"top-right anchor, pivot top-right",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {40, 20},
                                                    {0, 0},
                                                    {100, 50},
                                                    {-40, -20, 40, 20},
                                                    {-40, -20},
                                                    {0, 0}},
                                           RectCase{"stretched over the parent",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {-100, -50, 200, 100},
                                                    {0, 0},
                                                    {0, 0}},
                                           RectCase{"stretched with a margin",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {-20, -10},
                                                    {0, 0},
                                                    {0, 0},
                                                    {-90, -45, 180, 90},
                                                    {10, 5},
                                                    {-10, -5}},
                                           RectCase{"horizontal stretch, pivot left",
                                                    {0, 0.5f},
                                                    {1, 0.5f},
                                                    {0, 0.5f},
                                                    {-50, 30},
                                                    {5, 0},
                                                    {-95, 0},
                                                    {0, -15, 150, 30},
                                                    {5, -15},
                                                    {-45, 15}}),
                         CaseNames::ByField(&RectCase::what));

TEST(TransformRect, SetOffsetsMoveTheEdges) {
    World world;
    auto* parent = SceneObject::Create("Canvas")->AddComponent<RectTransform>();
    parent->sizeDelta = {200, 100};
    auto* rt = SceneObject::Create("Panel")->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // An off-centre pivot makes x and y behave differently, so a setter that assumed the centre
    // would fail.
    rt->pivot = {0.25f, 0.5f};
    rt->sizeDelta = {0, 0};
    rt->SetOffsetMax({0, 0}); // the order of the two calls does not matter for (0, 0)
    rt->SetOffsetMin({0, 0});
    // The element covers the parent, and the rect starts at -0.25 * 200 = -50 and -0.5 * 100 =
    // -50.
    EXPECT_EQ(rt->rect(), (Rect{-50, -50, 200, 100}));

    rt->SetOffsetMin({10, 20});
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{0, 0})) << "the other edge stays";
    // sizeDelta is offsetMax less offsetMin. To hold the upper right edge still, anchoredPosition
    // has to shift as well, to 10 - 0.25 * 10 = 7.5 in x.
    EXPECT_EQ(rt->sizeDelta, (Vector2{-10, -20}));
    rt->SetOffsetMax({-30, -10});
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -10}));
    // sizeDelta is now (-40, -30), which leaves 160 x 70 of the parent's 200 x 100.
    EXPECT_EQ(rt->rect().size(), (Vector2{160, 70}));
}

TEST(TransformRect, AnchoredPosition3DSetsTheDepth) {
    World world;
    auto* rt = SceneObject::Create("Line")->AddComponent<RectTransform>();
    // The depth is kept beside the two-dimensional anchoredPosition. With no parent there is no
    // anchor offset, so the local position is the same three numbers.
    rt->SetAnchoredPosition3D({1, 2, -3});
    EXPECT_EQ(rt->anchoredPosition, (Vector2{1, 2}));
    EXPECT_EQ(rt->anchoredPosition3D(), (Vector3{1, 2, -3}));
    EXPECT_EQ(rt->localPosition(), (Vector3{1, 2, -3}));
}

TEST(TransformRect, SetPositionMovesTheAnchoredPosition) {
    World world;
    auto* parent = SceneObject::Create("Content")->AddComponent<RectTransform>();
    parent->sizeDelta = {200, 100};
    parent->SetPosition({50, 0, 0});
    auto* rt = SceneObject::Create("Page")->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->SetPosition({60, 10, 0});
    // The world position is turned back into a distance from the anchor. The parent's lower left
    // corner is at (50 - 100, 0 - 50) = (-50, -50), and from there (60, 10) is (110, 60) away.
    EXPECT_EQ(rt->anchoredPosition, (Vector2{110, 60}));
    EXPECT_EQ(rt->position(), (Vector3{60, 10, 0}));
}

} // namespace

// ---- change stamps and the kept world matrix -----------------------------------------------------

// A chain root (plain) -> middle (rect) -> leaf (rect, stretched, pivot at its corner), so that every
// layout field of the middle and the leaf moves the leaf in the world.
struct Chain {
    // Members are built in the order they are declared, so the world has to come first for the
    // objects below to be created in it.
    World world;
    Transform* root = SceneObject::Create("Root")->transform();
    RectTransform* middle = SceneObject::Create("Middle")->AddComponent<RectTransform>();
    RectTransform* leaf = SceneObject::Create("Leaf")->AddComponent<RectTransform>();
    Chain() {
        middle->SetParent(root, false);
        leaf->SetParent(middle, false);
        middle->sizeDelta = {200, 100};
        leaf->anchorMin = {0, 0};
        leaf->anchorMax = {1, 1};
        // With the pivot on the lower left corner, the leaf's origin sits at (-100, -50) from the
        // middle's centred pivot. With a centred one, a change of the middle's size would not move
        // it.
        leaf->pivot = {0, 0};
        leaf->sizeDelta = {-20, -10};
        root->SetPosition({5, 6, 0});
    }
};

// The world matrix as computed from the local values, up the chain.
Matrix4x4 FromScratch(const Transform* t) {
    Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? FromScratch(t->parent()) * local : local;
}

// Compares exactly, with no tolerance. The kept matrix therefore has to come from the same
// products in the same order as FromScratch, since grouping float products differently can change
// the last bits.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.m[r][c] != b.m[r][c]) return false;
    return true;
}

struct StampCase {
    const char* what;
    // A plain function pointer, so the lambdas in the cases cannot capture anything and work on
    // the chain passed in.
    void (*change)(Chain&);
    bool leafLocal; // the leaf's own values changed
};

class TransformStamps : public ::testing::TestWithParam<StampCase> {};

// WorldStamp has to change when anything from the leaf up to the root changes, LocalStamp just
// when the leaf's own values do.
TEST_P(TransformStamps, AChangeUpTheChainMovesTheStampAndTheKeptMatrix) {
    Chain c;
    // Reading the matrix before the change gives the leaf one to keep, without which a stale
    // matrix could not show up later.
    Matrix4x4 before = c.leaf->localToWorldMatrix();
    std::uint64_t world = c.leaf->WorldStamp(), local = c.leaf->LocalStamp();
    EXPECT_EQ(c.leaf->WorldStamp(), world); // looking again changes nothing
    GetParam().change(c);
    EXPECT_NE(c.leaf->WorldStamp(), world);
    // Checks both directions: a change further up must leave the local stamp alone, and a change
    // to the leaf must move it.
    EXPECT_EQ(c.leaf->LocalStamp() != local, GetParam().leafLocal);
    Matrix4x4 after = c.leaf->localToWorldMatrix();
    EXPECT_FALSE(SameMatrix(after, before)); // the change moves the leaf, so a stale matrix shows
    EXPECT_TRUE(SameMatrix(after, FromScratch(c.leaf)));
}

// The cases cover the root, the middle and the leaf, through setters, through fields written in
// place and through a new parent. Writing a field in place calls no method of the transform, so
// the stamps have to notice it on their own.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformStamps,
    ::testing::Values(
        StampCase{"root moved",
                  [](Chain& c) {
                      c.root->SetPosition({7, 6, 0});
                  },
                  false},
        StampCase{"root rotated",
                  [](Chain& c) {
                      c.root->SetEulerAngles({0, 0, 30});
                  },
                  false},
        StampCase{"root scaled",
                  [](Chain& c) {
                      c.root->SetLocalScale({2, 2, 1});
                  },
                  false},
        StampCase{"middle's size written in place", [](Chain& c) { c.middle->sizeDelta.Edit().x = 300; },
                  false},
        StampCase{"middle's pivot written in place",
                  [](Chain& c) {
                      // The middle's lower left corner goes from (-100, -50) to its pivot at (0,
                      // 0), and the leaf goes with it. The leaf's computed local position changes
                      // too, yet none of its own fields did, so its local stamp must stay.
                      c.middle->pivot = {0, 0};
                  },
                  false},
        StampCase{"middle's depth",
                  [](Chain& c) {
                      // The depth is not part of the two-dimensional layout fields, so it needs a
                      // case of its own.
                      c.middle->SetAnchoredPosition3D({0, 0, 4});
                  },
                  false},
        StampCase{"leaf's pivot written in place",
                  [](Chain& c) {
                      // Moves the leaf's origin to the opposite corner, from (-100, -50) to (100,
                      // 50) in the middle's space.
                      c.leaf->pivot = {1, 1};
                  },
                  true},
        StampCase{"leaf's anchored position written in place",
                  [](Chain& c) { c.leaf->anchoredPosition.Edit().y = 3; }, true},
        StampCase{"leaf's anchors written in place",
                  [](Chain& c) {
                      // A tenth of the middle's width of 200 is 20, so the leaf's origin moves
                      // from x = -100 to -80.
                      c.leaf->anchorMin = {0.1f, 0};
                  },
                  true},
        StampCase{"leaf rotated", [](Chain& c) { c.leaf->SetLocalRotation(Quaternion::Euler(0, 0, 10)); },
                  true},
        StampCase{"leaf moved to the root", [](Chain& c) { c.leaf->SetParent(c.root, false); }, true},
        StampCase{"middle taken off the root", [](Chain& c) { c.middle->SetParent(nullptr, false); }, false}),
    CaseNames::ByField(&StampCase::what));

// Stamps go by values, not by writes: a setter or an assignment that stores what is already there
// must not make a dependent rebuild its results.
TEST(TransformStamps, TheSameValuesWrittenAgainAreNoChange) {
    Chain c;
    std::uint64_t world = c.leaf->WorldStamp();
    // The root has no parent, so its world position goes back in without rounding from a
    // conversion.
    c.root->SetPosition(c.root->position());
    c.middle->sizeDelta = {200, 100};
    c.leaf->SetLocalScale({1, 1, 1});
    c.leaf->pivot = {0, 0};
    EXPECT_EQ(c.leaf->WorldStamp(), world);
}

// A stamp is settled when it is read, against the values seen at the previous read. A width that
// went from 200 to 300 and back in between leaves no trace.
TEST(TransformStamps, AChangeAndItsUndoBetweenTwoLooksIsNoChange) {
    Chain c;
    std::uint64_t world = c.leaf->WorldStamp();
    c.middle->sizeDelta.Edit().x = 300;
    c.middle->sizeDelta.Edit().x = 200;
    EXPECT_EQ(c.leaf->WorldStamp(), world);
    // The same edit without its undo must be noticed, which shows that the pair above did not stop
    // the tracking.
    c.middle->sizeDelta.Edit().x = 300;
    EXPECT_NE(c.leaf->WorldStamp(), world);
}

// The copy has the same values as the leaf but must not share its stamp, or code that remembers a
// stamp could take one transform for the other.
TEST(TransformStamps, ACopyGetsAStampOfItsOwn) {
    Chain c;
    std::uint64_t leaf = c.leaf->WorldStamp();
    SceneObject* copy = Instantiate(c.leaf->gameObject(), c.middle);
    EXPECT_NE(copy->transform()->LocalStamp(), c.leaf->LocalStamp());
    // Adding a sibling under the middle leaves the original's place in the world, and so its
    // stamp, unchanged.
    EXPECT_EQ(c.leaf->WorldStamp(), leaf);
    // The copy's matrix has to match its own chain under the middle.
    EXPECT_TRUE(SameMatrix(copy->transform()->localToWorldMatrix(), FromScratch(copy->transform())));
}
