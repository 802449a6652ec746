// The palette of tool contents, the tool icons and thickness colours, and the cursor operations.
#include "ExpectNear.h"
#include "GameFixture.h"

#include <gtest/gtest.h>

using namespace CoreTest;
using Access = L::VimbaJalkGameManagerTestAccess;

namespace {

// This animator flag is what marks a palette entry as selected, so the tests read the selection
// from it.
bool RunScale(const Engine::Component* c) {
    return c->GetComponent<Engine::Animator>()->GetBool("RunScale");
}
// The picture a tool's button shows at the moment, by sprite name.
std::string IconOf(const L::VimbaQorviTool* tool) {
    return tool->GetComponent<Engine::Image>()->sprite->name;
}
// The index must lie within the tool's contents. Before the first frame these are still the
// templates, afterwards the copies in the panel.
L::VimbaQorviToolContent* Entry(const L::VimbaQorviTool* tool, int i) {
    return tool->contents[static_cast<std::size_t>(i)]->GetComponent<L::VimbaQorviToolContent>();
}

} // namespace

TEST(Palette, BuiltOnceWithOnlyTheCurrentToolsCopiesActive) {
    GameFixture f;
    f.Step();
    ASSERT_EQ(f.panel->childCount(), 8); // 3 line + 3 fill + 2 stamp entries
    // The copies are grouped by tool in this order. Only the first three, which belong to the
    // current tool, are active.
    const char* order[] = {"LineRed",    "LineGreen", "LineBlue",  "FillRed",
                           "FillYellow", "FillBlue",  "StampStar", "StampHeart"};
    for (int i = 0; i < 8; ++i) {
        SceneObject* copy = f.panel->GetChild(i)->gameObject();
        EXPECT_EQ(copy->name, order[i]);
        EXPECT_FALSE(copy->IsTemplate());
        EXPECT_EQ(copy->activeSelf(), i < 3) << order[i];
        EXPECT_NEAR(copy->transform()->eulerAngles().z, 135, 1e-3);
        EXPECT_EQ(copy->transform()->localScale(), Vector3::one());
    }
    // Building the palette also replaces each tool's contents with the copies, so later code that
    // goes through the tool reaches the visible entries and not the templates.
    for (auto* tool : {f.lineTool, f.fillTool, f.stampTool})
        for (auto& element : tool->contents) EXPECT_EQ(element->parent(), f.panel);
    auto* grid = f.panel->GetComponent<Engine::GridLayout>();
    EXPECT_EQ(grid->cellSize, (Engine::Vector2{90, 115}));
    EXPECT_EQ(grid->spacing, (Engine::Vector2{0, 10}));
    // The first entry is selected as part of the start, which also gives the cursor its picture.
    EXPECT_TRUE(RunScale(Entry(f.lineTool, 0)));
    EXPECT_EQ(f.gm->currentCursorSprite->name, "LineRed-picture");
}

TEST(Palette, NoPanelLogsAndKeepsTheTemplates) {
    GameFixture f;
    f.gm->toolContentsParent = nullptr;
    // A colour set before the first frame shows that the thickness buttons are left alone when no
    // entry is selected.
    f.thin->GetComponent<Engine::Image>()->color = kGreen;
    LogCapture log;
    f.Step();
    EXPECT_TRUE(log.Has(Engine::LogType::Log, "toolContentsParent is undefined"));
    EXPECT_TRUE(f.lineTool->contents[0]->gameObject()->IsTemplate());
    EXPECT_EQ(f.gm->currentToolContent.Get(), nullptr);
    EXPECT_EQ(f.thin->GetComponent<Engine::Image>()->color, kGreen); // not recoloured
}

TEST(Palette, PressingAnEntryGoesThroughTheHubAndCarriesItsIndexToTheToolIcons) {
    GameFixture f;
    f.Step();
    auto* third = Entry(f.lineTool, 2);
    // The click runs from the button through the hub to the manager, so a broken link on the way
    // would show here.
    third->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(f.gm->currentToolContent.Get(), third);
    EXPECT_TRUE(RunScale(third));
    EXPECT_FALSE(RunScale(Entry(f.lineTool, 0)));
    // The chosen index is shared between the tools: index 2 switches the fill icon to its third
    // entry as well. The stamp tool has only two entries, so it keeps its icon.
    EXPECT_EQ(f.lineTool->selectedContentIndex, 2);
    EXPECT_EQ(IconOf(f.lineTool), "LineBlue-picture");
    EXPECT_EQ(IconOf(f.fillTool), "FillBlue-picture");
    EXPECT_EQ(IconOf(f.stampTool), "StampStar-picture"); // no third entry: keeps the start's variant
    EXPECT_EQ(f.gm->currentCursorSprite->name, "LineBlue-picture");
    EXPECT_EQ(f.shapeOrder->color, kBlue);
    // The same entry again: still marked.
    f.gm->SelectToolContent(third);
    EXPECT_TRUE(RunScale(third));
}

// The index is looked up by name, so the first match wins: selecting entry 2, renamed to match
// entry 0, stores index 0. The mark and the current content still go to the entry that was passed
// in.
TEST(Palette, SameNamedEntriesSelectTheIndexOfTheFirst) {
    GameFixture f;
    f.Step();
    f.lineTool->contents[2]->gameObject()->name = "LineRed";
    auto* duplicate = Entry(f.lineTool, 2);
    f.gm->SelectToolContent(duplicate);
    EXPECT_EQ(f.gm->currentToolContent.Get(), duplicate);
    EXPECT_TRUE(RunScale(duplicate));
    EXPECT_EQ(f.lineTool->selectedContentIndex, 0);
}

TEST(Palette, IndexOutsideTheContentsMarksNothing) {
    GameFixture f;
    f.Step();
    auto* before = f.gm->currentToolContent.Get();
    // The tool has entries 0 to 2, so 5 is out of range. The mark on entry 0 is removed first, so
    // that a mark found afterwards could only come from the load.
    f.lineTool->selectedContentIndex = 5;
    Entry(f.lineTool, 0)->DisableSelection();
    f.gm->LoadCurrentToolContents();
    EXPECT_EQ(f.gm->currentToolContent.Get(), before);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(RunScale(Entry(f.lineTool, i)));
}

// The buttons take red, green and blue from the entry but set their own alpha: 0.5 for the current
// thickness, 1 for the rest. With no current thickness both get 1, although the entry's alpha is
// 0.5.
TEST(Palette, ThicknessButtonsTakeTheColourWithTheCurrentOneAtHalfAlpha) {
    for (bool withThickness : {true, false}) {
        GameFixture f;
        f.Step();
        if (!withThickness) f.gm->currentThickness = nullptr;
        f.gm->currentToolContent->gradientColor = Flat({0.2f, 0.4f, 0.6f, 0.5f});
        f.gm->ChangeThicknessSizeColor();
        EXPECT_EQ(f.thin->GetComponent<Engine::Image>()->color,
                  (Color{0.2f, 0.4f, 0.6f, withThickness ? 0.5f : 1}));
        EXPECT_EQ(f.thick->GetComponent<Engine::Image>()->color, (Color{0.2f, 0.4f, 0.6f, 1}));
    }
}

TEST(Palette, ToolUsedAsCursorNeverChangesTheCursorPictureOrItsIcon) {
    GameFixture f;
    // Set before the first frame, because the icons are already assigned there.
    f.fillTool->useAsCursor = true;
    f.Step();
    EXPECT_EQ(IconOf(f.fillTool), "FillTool-icon");
    auto* toolImage = f.fillTool->GetComponent<Engine::Image>();
    f.ChooseTool(f.fillTool);
    auto cursorPicture = f.gm->currentCursorSprite;
    // For such a tool the cursor shows the tool's own picture and not that of an entry.
    EXPECT_EQ(cursorPicture, toolImage->sprite);
    f.gm->SelectToolContent(Entry(f.fillTool, 1));
    EXPECT_EQ(f.gm->currentCursorSprite, cursorPicture);
    EXPECT_EQ(IconOf(f.fillTool), "FillTool-icon");
    // Selecting entry 1 still passes its index on to the other tools, so the line icon changes
    // while the fill icon stays.
    EXPECT_EQ(IconOf(f.lineTool), "LineGreen-picture");
}

TEST(Palette, ShadowFollowsTheCurrentTool) {
    GameFixture f;
    // The setting of the tool in use at the start goes to all 8 copies, hidden ones included.
    // Choosing another tool applies that tool's own setting to its entries.
    f.lineTool->enableContentsShadow = false;
    f.Step();
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(f.panel->GetChild(i)->GetComponent<Engine::Shadow>()->enabled);
    f.ChooseTool(f.fillTool); // enableContentsShadow true
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Entry(f.fillTool, i)->GetComponent<Engine::Shadow>()->enabled);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Entry(f.lineTool, i)->gameObject()->activeSelf());
}

TEST(Palette, HideAndShowToolContents) {
    GameFixture f;
    f.Step();
    // Showing and hiding work on the given tool's entries, whichever tool is current.
    f.gm->ShowToolContents(f.stampTool);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Entry(f.stampTool, i)->gameObject()->activeSelf());
    f.gm->HideToolContents(f.stampTool);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Entry(f.stampTool, i)->gameObject()->activeSelf());
    // Null is accepted by both calls and does nothing; the test passes by not crashing.
    f.gm->HideToolContents(nullptr);
    f.gm->SelectToolContent(nullptr);
}

TEST(Palette, MissingToolOrContentLogTheirLines) {
    GameFixture f;
    // The palette is still built without a current tool, so the panel has its 8 copies, but none
    // is shown and none is selected.
    f.gm->currentTool = nullptr;
    LogCapture log;
    f.Step();
    EXPECT_TRUE(log.Has(Engine::LogType::Log, "Current tool is undefined"));
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(f.panel->GetChild(i)->gameObject()->activeSelf());
    // No entry was selected either, so this call logs its line and returns without a colour to
    // use.
    f.gm->ChangeThicknessSizeColor();
    EXPECT_TRUE(log.Has(Engine::LogType::Log, "currentToolContent is undefined"));
}

// ---- cursor ---------------------------------------------------------------------------------------

TEST(Cursor, ArrowAndCurrentPictureWithTheirTilts) {
    // Both cursor changes write the picture to the cursor and to its shadow and set a tilt: 50
    // degrees for the current tool here, 300 for the arrow.
    GameFixture f;
    f.Step();
    auto* renderer = f.cursor->GetComponent<Engine::SpriteRenderer>();
    auto* shadow = f.cursor->transform()->Find("Shadow")->GetComponent<Engine::SpriteRenderer>();
    f.gm->ChangeCursorToCurrentSprite();
    EXPECT_EQ(renderer->sprite->name, "LineRed-picture");
    EXPECT_EQ(shadow->sprite->name, "LineRed-picture");
    EXPECT_NEAR(f.cursor->transform()->localEulerAngles().z, 50, 1e-3);
    f.gm->ChangeCursorToArrow();
    EXPECT_EQ(renderer->sprite, f.arrow);
    EXPECT_EQ(shadow->sprite, f.arrow);
    Vector3 e = f.cursor->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.y, 0, 1e-3);
    EXPECT_NEAR(e.z, 300, 1e-3);

    // A missing picture is still applied: both renderers are emptied and the tool's tilt is set.
    // The next step relies on that empty state.
    f.gm->currentCursorSprite = nullptr;
    f.gm->ChangeCursorToCurrentSprite();
    EXPECT_EQ(renderer->sprite, nullptr);
    EXPECT_EQ(shadow->sprite, nullptr);

    // Without a tool the call returns early, so the new picture does not show and the tilt stays
    // at 50.
    f.gm->currentTool = nullptr;
    f.gm->currentCursorSprite = MakeSprite("other");
    f.gm->ChangeCursorToCurrentSprite(); // no tool: nothing
    EXPECT_EQ(renderer->sprite, nullptr);
    EXPECT_NEAR(f.cursor->transform()->localEulerAngles().z, 50, 1e-3);

    f.gm->SetCursorSprite(f.arrow);
    EXPECT_EQ(renderer->sprite, f.arrow);
    EXPECT_EQ(shadow->sprite, nullptr); // the shadow keeps its own
}

// All three axes are divided: 1.2 / 1.2 = 1 for x and y, and 1 / 1.2 = 0.8333 for z. The default
// size is set from the stored value and not multiplied back, so it can be compared exactly.
TEST(Cursor, ClickSizeIsTheDefaultDividedBy1Point2) {
    GameFixture f;
    f.Step();
    f.gm->SetCursorClickSize();
    ExpectNear(f.cursor->transform()->localScale(), {1, 1, 0.8333f});
    f.gm->SetCursorDefaultSize();
    EXPECT_EQ(f.cursor->transform()->localScale(), (Vector3{1.2f, 1.2f, 1}));
}
