// Shape navigation with wrap-around, the shape-order counter, and clearing.
#include "GameFixture.h"

#include <gtest/gtest.h>

using namespace CoreTest;
using Access = L::VimbaJalkGameManagerTestAccess;

namespace {

// Grows the catalogue to `count` records; the extra ones are plain inactive shapes.
std::function<void(GameFixture&)> Shapes(int count) {
    // The returned function captures the count by value and is run by the fixture on itself, so
    // the catalogue is ready before the first frame.
    return [count](GameFixture& g) {
        auto& shapes = g.catalogue->shapes;
        // This only ever shortens the list. The minimum keeps resize from adding empty records
        // without a prefab; for 24 the three own shapes stay and the loop below adds Extra3 to
        // Extra23.
        shapes.resize(static_cast<std::size_t>(std::min<int>(count, static_cast<int>(shapes.size()))));
        while (static_cast<int>(shapes.size()) < count) {
            SceneObject* o = SceneObject::Create("Extra" + std::to_string(shapes.size()));
            o->SetActive(false);
            L::VimbaQorviShapesManager::VimbaQorviShape record;
            record.gamePrefab = o;
            shapes.push_back(record);
        }
    };
}

} // namespace

// Stepping past either end wraps around: from 0 back to 23 and from 23 on to 0 with 24 shapes.
// With a single shape both directions stay at 0. The counter shows the index plus one, so index 11
// reads "12/24".
TEST(ShapeNavigation, WrapsAroundAndWritesTheCounter) {
    struct Case {
        int count, start;
        bool next;
        int expected;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, true, 0, "1/1"},    {1, 0, false, 0, "1/1"},     {24, 0, false, 23, "24/24"},
        {24, 23, true, 0, "1/24"}, {24, 10, true, 11, "12/24"}, {3, 0, true, 1, "2/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.next ? " next from " : " previous from ") +
                     std::to_string(c.start));
        GameFixture f(Shapes(c.count));
        // The index is set before the first frame, which shows the shape stored there.
        f.catalogue->lastSelectedShape = c.start;
        f.Step();
        if (c.next)
            f.gm->NextShape();
        else
            f.gm->PreviousShape();
        EXPECT_EQ(f.catalogue->lastSelectedShape, c.expected);
        EXPECT_EQ(f.shapeOrder->text, c.text);
        // Exactly one shape and its drawing contents may be active, so all the others are checked
        // as well.
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(f.Shape(i)->activeSelf(), i == c.expected) << i;
            EXPECT_EQ(f.Contents(i)->gameObject()->activeSelf(), i == c.expected) << i;
        }
    }
}

TEST(ShapeNavigation, SteppingAwayAndBackKeepsTheDrawingAndItsButtons) {
    GameFixture f;
    f.Step();
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    f.Stroke({{-1, 2}, {0, 2}, {1, 2}});
    // Of two strokes one is now undone, so there is something to undo and something to redo, and
    // both buttons are on.
    f.History()->UnDo();
    ASSERT_TRUE(f.undoButton->interactable);
    ASSERT_TRUE(f.redoButton->interactable);
    f.gm->NextShape();
    EXPECT_FALSE(f.undoButton->interactable); // Fish's empty history
    EXPECT_FALSE(f.redoButton->interactable);
    f.gm->PreviousShape();
    // The undone stroke is hidden but still there, so two are found.
    EXPECT_EQ(f.Drawn("QorviLine").size(), 2u);
    EXPECT_TRUE(f.undoButton->interactable);
    EXPECT_TRUE(f.redoButton->interactable);
    // The pointer belongs to the shape's own history and still stands on the first of the two
    // elements.
    EXPECT_EQ(f.History()->GetPointer(), 0);
}

// With no shapes there is no index to wrap to, so both calls must return before working one out.
TEST(ShapeNavigation, EmptyCatalogueDoesNothing) {
    GameFixture f(Shapes(0));
    f.Step();
    f.gm->NextShape();
    f.gm->PreviousShape();
    EXPECT_EQ(f.catalogue->lastSelectedShape, 0);
    EXPECT_TRUE(L::VimbaQorviArea::shapesDrawingContents.empty());
    EXPECT_TRUE(f.shapeOrder->gameObject()->activeSelf()); // still shown
}

TEST(ShapeOrderCounter, TakesThePaletteColourWithItsAlpha) {
    GameFixture f;
    f.Step();
    f.gm->currentToolContent->gradientColor = Flat({0.2f, 0.4f, 0.6f, 0.5f});
    f.gm->SetShapeOrderColor();
    // The counter keeps the entry's alpha of 0.5, unlike the thickness buttons, which set their
    // own.
    EXPECT_EQ(f.shapeOrder->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    f.gm->currentToolContent = nullptr;
    f.shapeOrder->color = kGreen;
    // Without a current entry the colour is left as it was.
    f.gm->SetShapeOrderColor();
    EXPECT_EQ(f.shapeOrder->color, kGreen);
}

TEST(ShapeOrderCounter, OutOfRangeIndexShowsNothing) {
    GameFixture f;
    // The catalogue has shapes 0 to 2, so 3 is one past the end: no shape is shown and the counter
    // text stays empty.
    f.catalogue->lastSelectedShape = 3;
    f.Step();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.Shape(i)->activeSelf());
    EXPECT_EQ(f.shapeOrder->text, "");
}

TEST(Clearing, CurrentShapeTurnsWhiteAtOnceAndDropsEverything) {
    GameFixture f;
    f.Step();
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    f.Stroke({{-1, 2}, {0, 2}, {1, 2}});
    f.ChooseTool(f.stampTool);
    f.Click(3, 3);
    f.ChooseTool(f.fillTool);
    f.Click(-2, 0); // PartA red
    f.Click(2, 0);  // PartB (red in the template) gets red again: a fill all the same
    // The history holds two strokes, a stamp and two fills. Three undos take back both fills and
    // the stamp, so clearing has to deal with done and undone steps alike.
    f.History()->UnDo();
    f.History()->UnDo();
    f.History()->UnDo(); // the stamp is undone and hidden
    // The Refs show later whether each object was destroyed, including the stamp, which is hidden
    // by now.
    std::vector<Engine::Ref<SceneObject>> drawn;
    for (auto* name : {"QorviLine", "Stamp"})
        for (SceneObject* o : f.Drawn(name)) drawn.emplace_back(o);
    ASSERT_EQ(drawn.size(), 3u);
    // Another shape with a drawing of its own.
    f.gm->NextShape();
    f.ChooseTool(f.lineTool);
    // Fish gets one stroke, to show that clearing Bird leaves it alone.
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    auto* fish = f.CurrentContents();
    f.gm->PreviousShape();

    f.gm->CleanCurrentShapeScreen();
    EXPECT_EQ(f.History()->GetPoolSize(), 0);
    EXPECT_FALSE(f.undoButton->interactable);
    EXPECT_FALSE(f.redoButton->interactable);
    for (auto* name : {"PartA", "PartB"}) {
        auto* part = f.ShapePart(0, name);
        auto* renderer = part->GetComponent<Engine::SpriteRenderer>();
        EXPECT_EQ(renderer->color, kWhite) << name; // at once, no easing
        // The target has to turn white together with the renderer, or the part would ease back to
        // its old colour in the following frames.
        EXPECT_EQ(part->targetColor, kWhite);
        EXPECT_EQ(renderer->sortingOrder, part->initialSortingOrder);
        EXPECT_EQ(f.CurrentContents()->shapePartsColors.at(name), kWhite);
        EXPECT_EQ(f.CurrentContents()->shapePartsSortingOrder.at(name), part->initialSortingOrder);
    }
    EXPECT_EQ(f.CurrentContents()->currentSortingOrder, 0);
    EXPECT_EQ(f.CurrentContents()->lastPartSortingOrder, 0);
    EXPECT_EQ(Access::linesCount(*f.gm), 0);
    // Destroyed objects are gone only after the next frame.
    f.Step();
    for (auto& o : drawn) EXPECT_FALSE(o); // undone hidden ones too
    // The other shape, the index and the counter are as they were.
    EXPECT_EQ(fish->transform()->childCount(), 1);
    EXPECT_EQ(fish->GetComponent<L::VimbaQorviHistory>()->GetPoolSize(), 1);
    EXPECT_EQ(f.catalogue->lastSelectedShape, 0);
    EXPECT_EQ(f.shapeOrder->text, "1/3");

    // Stacking starts over: the first stroke after clearing is at order 1 again.
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    EXPECT_EQ(f.Drawn("QorviLine").front()->GetComponent<Engine::LineRenderer>()->sortingOrder, 1);
}

// Clearing covers the hidden shape 0 as well as the shown shape 1, and shape 1 stays the one on
// screen.
TEST(Clearing, CleanShapesClearsEveryShapeAndShowsNothingNew) {
    GameFixture f;
    f.Step();
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    f.gm->NextShape();
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    f.gm->CleanShapes();
    f.Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.Contents(i)->transform()->childCount(), 0) << i;
        EXPECT_EQ(f.Contents(i)->GetComponent<L::VimbaQorviHistory>()->GetPoolSize(), 0) << i;
    }
    EXPECT_EQ(f.catalogue->lastSelectedShape, 1);
    EXPECT_TRUE(f.Shape(1)->activeSelf());
    EXPECT_FALSE(f.Shape(0)->activeSelf());
    EXPECT_EQ(f.Contents(1)->shapePartsColors.at("PartC"), kWhite);
}

// Shape 2 has no parts to reset, but its strokes must still go and its stored orders must still
// return to 0.
TEST(Clearing, ShapeWithoutPartsStillLosesItsDrawing) {
    GameFixture f;
    f.catalogue->lastSelectedShape = 2;
    f.Step();
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    // Set by hand, because a shape without parts cannot be filled and would leave this at 0.
    f.CurrentContents()->lastPartSortingOrder = 4;
    f.gm->CleanCurrentShapeScreen();
    f.Step();
    EXPECT_EQ(f.CurrentContents()->transform()->childCount(), 0);
    EXPECT_EQ(f.CurrentContents()->lastPartSortingOrder, 0);
    // Clearing writes white only for parts that exist, so no entries appear here.
    EXPECT_TRUE(f.CurrentContents()->shapePartsColors.empty());
}
