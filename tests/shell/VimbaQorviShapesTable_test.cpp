/*
 * Builds a small album scene, lets one frame start the table, and checks the pages, entries,
 * pointers and log lines that come out. The fixture's Build only wires the table to a catalogue,
 * two parents and three templates, so a test can still change settings before Start runs the frame
 * that reads them. The parameterized suites reuse the same fixture for page counts, destroyed
 * references, the start page and entry presses. The shape list, the selected shape and the
 * catalogue instance are static, so the fixture resets them around each test.
 */
#include "shell/VimbaQorviShapesTable.h"

#include "CaseName.h"
#include "ShellTestSupport.h"
#include "core/VimbaQorviShapesManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "shell/VimbaGroup.h"
#include "shell/VimbaPointer.h"
#include "shell/VimbaQorviScrollSlider.h"
#include "shell/VimbaQorviTableShape.h"
#include "shell/VimbaQorviUIEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace SVimba::Zorrin::Logic;

namespace {

// Pads on the left up to 9, so 9 gives "09" while 10 stays "10".
std::string TwoDigits(int n) {
    return (n <= 9 ? "0" : "") + std::to_string(n);
}

class ShapesTableTest : public ::testing::Test {
protected:
    // Declared before the members that use it: members are built in this order and destroyed in
    // reverse, so the templates go before their world.
    Engine::World world{ShellTest::WorldWithScenes()};
    ShellTest::LogCapture log;
    ShellTest::AlbumTemplates templates{world};
    // These pointers stay null until Build sets them, and the fixture does not delete what they
    // point to.
    Engine::SceneObject* groupsParent = nullptr;
    Engine::SceneObject* pointersParent = nullptr;
    VimbaQorviShapesManager* catalogue = nullptr;
    VimbaQorviShapesTable* table = nullptr;

    void SetUp() override {
        // Both statics outlive a test's world, so entries of an earlier test would otherwise still
        // be counted or look selected.
        VimbaQorviShapesTable::shapes.clear();
        VimbaQorviTableShape::selectedShape = nullptr;
        // The thumbnail test works out its expected scale from this screen size, so the two must
        // change together.
        Engine::Screen::width = 1080;
        Engine::Screen::height = 1920;
        // The press tests end with the scene "Game" being loaded by name, which needs the scenes
        // known to the world.
        world.RegisterScenesIn("scenes");
    }
    // Keeps the catalogue of this test from being found by the next one, which may expect to have
    // none.
    void TearDown() override { VimbaQorviShapesManager::instance = nullptr; }

    // The album scene: catalogue, parents and table; nothing has started yet.
    void Build(int shapeCount, bool withParts = true) {
        // A count of 0 still makes a catalogue. That is a different case from having none: an
        // empty catalogue is logged, a missing one is passed over in silence.
        catalogue = ShellTest::MakeCatalogue(shapeCount, withParts);
        groupsParent = ShellTest::MakeUIObject("GroupsContent");
        pointersParent = ShellTest::MakeUIObject("Pointers");
        table = Engine::SceneObject::Create("ShapesTable")->AddComponent<VimbaQorviShapesTable>();
        table->groupsParent = groupsParent->transform();
        table->pointersParent = pointersParent->transform();
        table->shapePrefab = templates.entry;
        table->shapesGroupPrefab = templates.page;
        table->pointerPrefab = templates.pointer;
    }
    // Runs a single frame, in which the table starts and builds its pages. Fields such as
    // shapesPerGroup must be set before this call to have an effect.
    void Start() { world.Step(1 / 60.f); }

    // Takes the 0-based page number. Pages exist only once the table has started, so this cannot
    // be used between Build and Start.
    Engine::SceneObject* Page(int i) const { return groupsParent->transform()->GetChild(i)->gameObject(); }
    Engine::SceneObject* Entry(int page, int k) const {
        return Page(page)->transform()->GetChild(k)->gameObject();
    }
    // Returns the thumbnail, the first child of the entry's "Content". It needs an entry that got
    // a thumbnail; one whose shape object is gone has an empty "Content".
    Engine::SceneObject* CopyOf(Engine::SceneObject* entry) const {
        return entry->transform()->Find("Content")->GetChild(0)->gameObject();
    }
};

// The expected page count is shapes divided by perGroup, rounded up: 13 shapes at 12 per page need
// 2 pages, and 109 need 10.
struct NamesCase {
    int shapes;
    int perGroup;
    int pages;
};

class ShapesTableNames : public ShapesTableTest, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(ShapesTableNames, PagesEntriesAndPointersAreNamedAndNumbered) {
    const NamesCase c = GetParam();
    Build(c.shapes);
    table->shapesPerGroup = c.perGroup;
    // The page size has to be in place by now, because the pages are laid out during this frame.
    Start();

    // These three checks stop the test on a wrong count, since the loops below index children and
    // list entries by the expected numbers.
    ASSERT_EQ(groupsParent->transform()->childCount(), c.pages);
    ASSERT_EQ(pointersParent->transform()->childCount(), c.pages);
    ASSERT_EQ(static_cast<int>(VimbaQorviShapesTable::shapes.size()), c.shapes);
    // Runs on across page borders, so names and IDs are checked against the whole catalogue and do
    // not restart on each page.
    int shape = 0;
    for (int p = 0; p < c.pages; ++p) {
        Engine::SceneObject* page = Page(p);
        // Names count from 1 while Index counts from 0: the first page is "Group-01" with Index 0.
        EXPECT_EQ(page->name, "Group-" + TwoDigits(p + 1));
        EXPECT_EQ(page->GetComponent<VimbaGroup>()->Index, p);
        Engine::SceneObject* dot = pointersParent->transform()->GetChild(p)->gameObject();
        EXPECT_EQ(dot->name, "Pointer-" + TwoDigits(p + 1));
        EXPECT_EQ(dot->GetComponent<VimbaPointer>()->group.Get(), page->GetComponent<VimbaGroup>());
        // The last page takes what is left. With 20 shapes at 12 per page, page 1 gets min(12, 20
        // - 12) = 8 entries; with 109 shapes, page 9 gets 109 - 108 = 1.
        int expectedEntries = std::min(c.perGroup, c.shapes - p * c.perGroup);
        ASSERT_EQ(page->transform()->childCount(), expectedEntries) << page->name;
        for (int k = 0; k < expectedEntries; ++k, ++shape) {
            Engine::SceneObject* entry = Entry(p, k);
            EXPECT_EQ(entry->name, "QorviShape-" + std::to_string(shape + 1));
            EXPECT_EQ(entry->GetComponent<VimbaQorviTableShape>()->ID, shape + 1);
            // The static list keeps catalogue order, so position n holds the entry with ID n + 1.
            EXPECT_EQ(VimbaQorviShapesTable::shapes[static_cast<std::size_t>(shape)].Get(),
                      entry->GetComponent<VimbaQorviTableShape>());
        }
    }
    // One summary line is expected per start, and an empty catalogue has its own wording.
    EXPECT_EQ(log.Count(Engine::LogType::Log,
                        c.shapes == 0 ? "There are no Shapes found" : "New shapes have been created"),
              1);
}

// 12 and 13 shapes sit on either side of a full page. The runs with one shape per page end at
// "Group-09" and "Group-12", which covers the change from padded to unpadded names.
INSTANTIATE_TEST_SUITE_P(Counts, ShapesTableNames,
                         ::testing::Values(NamesCase{0, 12, 0}, NamesCase{1, 12, 1}, NamesCase{12, 12, 1},
                                           NamesCase{13, 12, 2}, NamesCase{109, 12, 10}, NamesCase{20, 12, 2},
                                           NamesCase{9, 1, 9}, NamesCase{12, 1, 12}),
                         [](const auto& info) {
                             // Both numbers go into the name because 12 shapes occur with two page
                             // sizes, and test names within a suite have to be unique.
                             return "Shapes" + CaseNames::Number(info.param.shapes) + "PerPage" +
                                    CaseNames::Number(info.param.perGroup);
                         });

TEST_F(ShapesTableTest, PagesAreFixedColumnGridsFillingTheirParent) {
    // With the table's default page size, 13 shapes spill over onto a second page.
    Build(13);
    Start();
    for (int p = 0; p < 2; ++p) {
        auto* page = Page(p);
        auto* grid = page->GetComponent<Engine::GridLayout>();
        EXPECT_TRUE(grid->enabled);
        EXPECT_EQ(grid->constraint, Engine::GridConstraint::FixedColumnCount);
        EXPECT_EQ(grid->constraintCount, 3);
        EXPECT_EQ(page->transform()->parent(), groupsParent->transform());
        EXPECT_EQ(page->transform()->localScale(), Engine::Vector3::one());
        auto* rect = dynamic_cast<Engine::RectTransform*>(page->transform());
        // Zero offsets put the page's edges exactly on its anchors, so no margin is left over from
        // the template.
        EXPECT_EQ(rect->offsetMin(), Engine::Vector2(0, 0));
        EXPECT_EQ(rect->offsetMax(), Engine::Vector2(0, 0));
    }
}

TEST_F(ShapesTableTest, SwitchesOffGridsAndPointersWhenAsked) {
    Build(13);
    // Both switches are read while the pages are built. The pages themselves must still appear:
    // each keeps its grid component, only disabled, and the pointer parent stays empty.
    table->EnableGroupGridLayout = false;
    table->createGroupsPointers = false;
    Start();
    ASSERT_EQ(groupsParent->transform()->childCount(), 2);
    EXPECT_EQ(pointersParent->transform()->childCount(), 0);
    for (int p = 0; p < 2; ++p) EXPECT_FALSE(Page(p)->GetComponent<Engine::GridLayout>()->enabled);
}

TEST_F(ShapesTableTest, ThumbnailIsAPictureOnlyCopyOfTheShape) {
    Build(2);
    // The second shape gets an object without a "Parts" child, so one album covers both ways of
    // making a thumbnail.
    catalogue->shapes[1].gamePrefab = ShellTest::MakeShapeObject("NoParts", false);
    Start();
    world.Step(1 / 60.f); // the removed pieces go at the end of a frame

    Engine::SceneObject* copy = CopyOf(Entry(0, 0));
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_TRUE(copy->GetComponent<Engine::Image>()->enabled);
    EXPECT_EQ(copy->GetComponent<Engine::EventTrigger>(), nullptr);
    EXPECT_EQ(copy->GetComponent<VimbaQorviUIEvents>(), nullptr);
    // Only "Parts" is taken out of the copy; its sibling "Outline" has to survive, as it is what
    // the thumbnail shows.
    EXPECT_EQ(copy->transform()->Find("Parts"), nullptr);
    EXPECT_NE(copy->transform()->Find("Outline"), nullptr);
    // Half the width-to-height ratio of the screen set in SetUp. The expected z scale is 0, not s.
    const float s = 0.5f * 1080.f / 1920.f; // 0.28125
    EXPECT_EQ(copy->transform()->localScale(), Engine::Vector3(s, s, 0));
    auto* rect = dynamic_cast<Engine::RectTransform*>(copy->transform());
    // Anchors from (0, 0) to (1, 1) with zero offsets stretch the copy over the whole of its
    // parent.
    EXPECT_EQ(rect->anchorMin, Engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax, Engine::Vector2(1, 1));
    EXPECT_EQ(rect->offsetMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Engine::Vector2(0, 0));

    // Without "Parts" every child stays.
    Engine::SceneObject* plain = CopyOf(Entry(0, 1));
    EXPECT_EQ(plain->transform()->childCount(), 1);
    // The catalogue's own shape objects are untouched.
    auto* original = catalogue->shapes[0].gamePrefab.Get();
    // The original is inactive while its copy is active, so the table has to switch on the copy
    // and leave the catalogue's object alone.
    EXPECT_FALSE(original->activeSelf());
    EXPECT_NE(original->transform()->Find("Parts"), nullptr);
    EXPECT_NE(original->GetComponent<VimbaQorviUIEvents>(), nullptr);
}

TEST_F(ShapesTableTest, WithoutCatalogueBuildsNothingAndSaysNothing) {
    Build(3);
    // The catalogue object itself stays in the world. Clearing the static instance is enough to
    // hide it, because that is where the table looks.
    VimbaQorviShapesManager::instance = nullptr;
    Start();
    EXPECT_EQ(groupsParent->transform()->childCount(), 0);
    // Both the empty-catalogue message and the table's own name in its error messages contain
    // "Shapes", so zero matches rules out either.
    EXPECT_EQ(log.Containing("Shapes"), 0);
}

TEST_F(ShapesTableTest, MissingTemplateIsReportedAndNothingIsBuilt) {
    Build(3);
    // Cleared after Build has set it, so this template is the only thing the table lacks.
    table->shapesGroupPrefab = nullptr;
    Start();
    EXPECT_EQ(groupsParent->transform()->childCount(), 0);
    EXPECT_EQ(log.Containing("shapesGroupPrefab"), 1);
}

// References whose objects were destroyed count as unset.
enum class Gone { Catalogue, EntryTemplate, ShapeObject };

class ShapesTableDestroyed : public ShapesTableTest, public ::testing::WithParamInterface<Gone> {};

TEST_P(ShapesTableDestroyed, CountAsUnset) {
    const Gone gone = GetParam();
    Build(2);
    // The test makes its own entry template because one case destroys it. It has the entry
    // component, a Button and a "Content" child, so in the other cases nothing about it is
    // reported.
    Engine::SceneObject* entryTemplate = ShellTest::MakeUIObject("LooseEntry");
    entryTemplate->AddComponent<VimbaQorviTableShape>();
    entryTemplate->AddComponent<Engine::Button>();
    ShellTest::MakeUIObject("Content", entryTemplate->transform());
    table->shapePrefab = entryTemplate;
    if (gone == Gone::Catalogue) Engine::Destroy(catalogue->gameObject());
    if (gone == Gone::EntryTemplate) Engine::Destroy(entryTemplate);
    if (gone == Gone::ShapeObject) Engine::Destroy(catalogue->shapes[1].gamePrefab.Get());
    table->enabled = false; // starts once the destruction has taken effect
    world.Step(1 / 60.f);
    table->enabled = true;
    Start();
    switch (gone) {
    case Gone::Catalogue:
        EXPECT_EQ(groupsParent->transform()->childCount(), 0);
        // A destroyed catalogue behaves like a cleared instance: no pages and no message.
        EXPECT_EQ(log.Containing("Shapes"), 0);
        break;
    case Gone::EntryTemplate:
        EXPECT_EQ(groupsParent->transform()->childCount(), 0);
        EXPECT_EQ(
            log.Count(Engine::LogType::Error,
                      "VimbaQorviShapesTable on 'ShapesTable': shapePrefab is undefined; no album is built"),
            1);
        break;
    case Gone::ShapeObject:
        // One lost shape object does not stop the album. Its entry is still made but keeps an
        // empty "Content", and the message numbers records from 0, so record 1 is the second
        // shape.
        ASSERT_EQ(groupsParent->transform()->childCount(), 1);
        EXPECT_EQ(Entry(0, 0)->transform()->Find("Content")->childCount(), 1);
        EXPECT_EQ(Entry(0, 1)->transform()->Find("Content")->childCount(), 0);
        EXPECT_EQ(log.Containing("shape record 1 has no gamePrefab"), 1);
        EXPECT_EQ(log.Count(Engine::LogType::Log, "New shapes have been created"), 1);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(References, ShapesTableDestroyed,
                         ::testing::Values(Gone::Catalogue, Gone::EntryTemplate, Gone::ShapeObject),
                         [](const auto& info) {
                             const Gone g = info.param;
                             return std::string(g == Gone::Catalogue       ? "Catalogue"
                                                : g == Gone::EntryTemplate ? "EntryTemplate"
                                                                           : "ShapeObject");
                         });

TEST_F(ShapesTableTest, TemplatesMissingPartsAreReportedOnceAndTheAlbumIsStillBuilt) {
    // Two pages, two pointers and 13 entries are made from the faulty templates, yet each fault
    // may be logged only once, so it must be reported per template and not per copy.
    Build(13);
    templates.page->tag = "Untagged";
    templates.pointer->tag = "Untagged";
    // Has the entry component and "Content" but no Button, so the Button is the one part the table
    // can complain about.
    auto* bareEntry = ShellTest::MakeUIObject("BareEntry");
    bareEntry->AddComponent<VimbaQorviTableShape>();
    ShellTest::MakeUIObject("Content", bareEntry->transform());
    world.MakeTemplate(bareEntry);
    table->shapePrefab = bareEntry;
    Start();
    EXPECT_EQ(groupsParent->transform()->childCount(), 2);
    EXPECT_EQ(log.Containing("shapesGroupPrefab 'GroupTemplate' is not tagged \"Group\""), 1);
    EXPECT_EQ(log.Containing("pointerPrefab 'PointerTemplate' is not tagged \"Pointer\""), 1);
    EXPECT_EQ(log.Containing("shapePrefab 'BareEntry' has no Button"), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Log, "New shapes have been created"), 1);
}

TEST_F(ShapesTableTest, OnChangeGroupStoresThePageOnlyWhenAsked) {
    Build(1);
    Start();
    catalogue->lastSelectedShape = 0;
    // The album has a single page, yet 5 is stored as it comes: the table does not check the
    // number against its pages. Saving is on by default, as the switch has not been touched yet.
    table->OnChangeGroup(5);
    EXPECT_EQ(catalogue->lastSelectedShape, 5);
    table->saveLastSelectedGroup = false;
    table->OnChangeGroup(2);
    EXPECT_EQ(catalogue->lastSelectedShape, 5);
    // Reached by name, as the slider sends it.
    table->saveLastSelectedGroup = true;
    // The page number travels inside a Value here, so this also covers unpacking the argument.
    table->gameObject()->SendMessage("OnChangeGroup", Engine::Value(3));
    EXPECT_EQ(catalogue->lastSelectedShape, 3);
}

// The parts of the shape on the page shown are decoded ahead (a press opens it next); a page turned
// away from gives its parts back.
TEST_F(ShapesTableTest, ThePageShownHasItsPartsDecodedAhead) {
    // Writes an 8 by 8 picture whose left half is white, so that decoded pixels have something to
    // compare.
    std::filesystem::path art = std::filesystem::path(world.AssetsRoot()) / "art";
    std::filesystem::create_directories(art);
    std::ofstream(art / "part.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">"
                                       "<rect width=\"4\" height=\"8\" fill=\"#fff\"/></svg>";
    // The cache is emptied so the sprites come from the file just written. The cache and the
    // prefetch switch are global, which is why the end of the test sets both back.
    Engine::Assets::ClearCache();
    Engine::Assets::prefetchEnabled = true;
    Build(3);
    // With one shape per page, the page number passed to OnChangeGroup is also the index of the
    // shape.
    table->shapesPerGroup = 1;
    std::vector<std::shared_ptr<Engine::Texture>> parts;
    for (auto& record : catalogue->shapes) {
        Engine::SpriteOptions o;
        // The size follows the number of parts gathered so far: 8, 16 and 24. Equal options could
        // make the cache hand out one shared texture, and the three flags could not be told apart.
        o.rasterWidth = o.rasterHeight = 8 + 8 * static_cast<int>(parts.size()); // one texture each
        auto* part = record.gamePrefab->transform()->Find("Parts")->GetChild(0)->gameObject();
        auto* renderer = part->AddComponent<Engine::SpriteRenderer>();
        renderer->sprite = Engine::Assets::LoadSprite("art/part.svg", o);
        ASSERT_TRUE(renderer->sprite);
        parts.push_back(renderer->sprite->texture);
    }
    Start();
    // Only the neighbours' flags show that decoding is limited to the page shown, so all three
    // textures are checked.
    table->OnChangeGroup(1);
    EXPECT_FALSE(parts[0]->PrefetchWanted());
    EXPECT_TRUE(parts[1]->PrefetchWanted());
    EXPECT_FALSE(parts[2]->PrefetchWanted());
    table->OnChangeGroup(2);
    EXPECT_FALSE(parts[1]->PrefetchWanted());
    EXPECT_TRUE(parts[2]->PrefetchWanted());
    // Called off or taken, the pixels are those of a plain decode.
    for (int i : {1, 2}) {
        Engine::Texture plain;
        ASSERT_TRUE(Engine::Assets::decodeImage(plain, Engine::Assets::FullPath("art/part.svg"),
                                                parts[i]->width, parts[i]->height, nullptr));
        ASSERT_TRUE(parts[i]->EnsurePixels());
        EXPECT_EQ(parts[i]->pixels, plain.pixels) << "shape " << i;
    }
    Engine::Assets::prefetchEnabled = false;
    Engine::Assets::ClearCache();
}

// When saving is on, the expected page is lastSelected divided by perGroup, rounded down: 40 / 12
// gives 3, 11 / 12 gives 0 and 12 / 12 gives 1. When it is off, the page is 0.
struct StartPageCase {
    int perGroup;
    int lastSelected;
    bool save;
    int expectedPage;
};

class ShapesTableStartPage : public ShapesTableTest, public ::testing::WithParamInterface<StartPageCase> {};

TEST_P(ShapesTableStartPage, HandsTheSliderThePageOfTheCurrentShape) {
    const StartPageCase c = GetParam();
    // The catalogue is empty on purpose: the page follows from the stored shape alone and is not
    // limited to the pages that exist.
    Build(0);
    catalogue->lastSelectedShape = c.lastSelected;
    table->shapesPerGroup = c.perGroup;
    table->saveLastSelectedGroup = c.save;
    auto* slider = ShellTest::MakeUIObject("Slider")->AddComponent<VimbaQorviScrollSlider>();
    slider->currentGroupIndex = 0;
    // The slider reads the index at its own start, which comes after the table's.
    table->OnStart();
    EXPECT_EQ(slider->currentGroupIndex, c.expectedPage);
}

INSTANTIATE_TEST_SUITE_P(Pages, ShapesTableStartPage,
                         ::testing::Values(StartPageCase{1, 4, true, 4}, StartPageCase{12, 40, true, 3},
                                           StartPageCase{12, 11, true, 0}, StartPageCase{12, 12, true, 1},
                                           StartPageCase{12, 40, false, 0}),
                         [](const auto& info) {
                             const StartPageCase& c = info.param;
                             return "PerPage" + CaseNames::Number(c.perGroup) + "Last" +
                                    CaseNames::Number(c.lastSelected) + (c.save ? "Saved" : "Unsaved");
                         });

TEST_F(ShapesTableTest, TableStartsBeforeTheSliderInTheSameFrame) {
    // The slider comes first in scene order; the start order still builds the pages first.
    auto* sliderObject = ShellTest::MakeUIObject("Slider");
    sliderObject->AddComponent<Engine::ScrollView>();
    auto* slider = sliderObject->AddComponent<VimbaQorviScrollSlider>();
    Build(25);
    // Lies past the 25 shapes of the catalogue, and the slider still has to end on the last of the
    // three pages, index 2.
    catalogue->lastSelectedShape = 30;
    slider->scrollContent = dynamic_cast<Engine::RectTransform*>(groupsParent->transform());
    Start();
    EXPECT_EQ(slider->groups.size(), 3u);
    EXPECT_EQ(slider->currentGroupIndex, 2);
    // This warning would mean the slider had looked for pages before the table made them.
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "No groups found"), 0);
}

// With several shapes per page, a press stores the index of the pressed entry: 16 pressed gives
// 16. With one per page, the stored value stays: 7 pressed with 3 stored leaves 3.
struct PressCase {
    int perGroup;
    int pressedShape; // 0-based catalogue index of the pressed entry
    int lastSelectedBefore;
    int expectedLastSelected;
};

class ShapesTablePress : public ShapesTableTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ShapesTablePress, EntryPressRecordsTheEntryAndLoadsTheGame) {
    const PressCase c = GetParam();
    Build(20);
    table->shapesPerGroup = c.perGroup;
    // The press takes effect only if a hub exists; without one it does nothing, as a later test
    // checks.
    Engine::SceneObject::Create("UIEvents")->AddComponent<VimbaQorviUIEvents>();
    Start();
    catalogue->lastSelectedShape = c.lastSelectedBefore;

    // Turns the catalogue index into page and position: 16 at 12 per page is page 1, entry 4.
    Engine::SceneObject* entry = Entry(c.pressedShape / c.perGroup, c.pressedShape % c.perGroup);
    entry->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(VimbaQorviTableShape::selectedShape.Get(), entry->GetComponent<VimbaQorviTableShape>());
    EXPECT_EQ(catalogue->lastSelectedShape, c.expectedLastSelected);
    // The load asked for by the press is carried out in the next frame.
    world.Step(1 / 60.f);
    EXPECT_EQ(world.ActiveSceneName(), "Game");
}

// With one shape per page the page shown is the shape opened, exactly as the slider left it.
INSTANTIATE_TEST_SUITE_P(Entries, ShapesTablePress,
                         ::testing::Values(PressCase{12, 16, 1, 16}, PressCase{12, 0, 1, 0},
                                           PressCase{1, 7, 7, 7}, PressCase{1, 7, 3, 3}),
                         [](const auto& info) {
                             const PressCase& c = info.param;
                             return "PerPage" + CaseNames::Number(c.perGroup) + "Press" +
                                    CaseNames::Number(c.pressedShape) + "Last" +
                                    CaseNames::Number(c.lastSelectedBefore);
                         });

// Neither the selected shape nor the stored index may change, so a press that cannot load the game
// leaves no trace.
TEST_F(ShapesTableTest, EntryPressWithoutHubDoesNothing) {
    Build(13);
    Start();
    catalogue->lastSelectedShape = 1;
    Entry(1, 0)->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(VimbaQorviTableShape::selectedShape);
    EXPECT_EQ(catalogue->lastSelectedShape, 1);
}

TEST_F(ShapesTableTest, PointerPressSendsTheSliderToItsPage) {
    Build(30);
    Engine::SceneObject::Create("UIEvents")->AddComponent<VimbaQorviUIEvents>();
    auto* sliderObject = ShellTest::MakeUIObject("Slider");
    sliderObject->AddComponent<Engine::ScrollView>();
    auto* slider = sliderObject->AddComponent<VimbaQorviScrollSlider>();
    Start();
    // The slider must have gathered its three pages during the frame before a pointer can send it
    // to one.
    ASSERT_EQ(slider->groups.size(), 3u);
    pointersParent->transform()->GetChild(2)->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(slider->currentGroupIndex, 2);
}

} // namespace
