/*
 * Drives an undo history of strokes and fills through a small scene helper that records elements
 * the way drawing would. The history keeps a pool of elements and a pointer to the last applied
 * one, -1 when none is. UnDo and Redo move the pointer and change the scene objects, while
 * AddToPool first cuts off whatever lies past the pointer. The tests follow pool size, pointer,
 * object state and the two buttons through these moves, including missing buttons and destroyed
 * objects.
 */
#include "GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace CoreTest;
using Element = L::VimbaQorviHistory::VimbaElement;

namespace {

// A history with the scene's two buttons, and helpers that record strokes and fills.
struct HistoryScene {
    Engine::World world;
    L::VimbaQorviHistory* history;
    Engine::Button* undo;
    Engine::Button* redo;

    // Without buttons, undo and redo are never assigned, so a test that passes false must not read
    // them.
    explicit HistoryScene(bool withButtons = true) {
        ResetCoreStatics();
        history = SceneObject::Create("Bird Contents")->AddComponent<L::VimbaQorviHistory>();
        if (withButtons) {
            undo = SceneObject::Create("UndoButton")->AddComponent<Engine::Button>();
            redo = SceneObject::Create("RedoButton")->AddComponent<Engine::Button>();
        }
    }
    // Makes a stroke as a child of the history object and records it. The order goes to both the
    // renderer and the element, because Redo restores the recorded one.
    SceneObject* Stroke(int order) {
        SceneObject* s = SceneObject::Create("QorviLine");
        s->transform()->SetParent(history->transform());
        s->AddComponent<Engine::LineRenderer>()->sortingOrder = order;
        Element e;
        e.type = Element::EType::Object;
        e.transform = s->transform();
        e.sortingOrder = order;
        history->AddToPool(e);
        return s;
    }
    // Must run before Fill on the part: the step lets the part note its initial order, which
    // undoing its first fill brings back.
    L::VimbaQorviShapePart* Part(const std::string& name, int initialOrder) {
        SceneObject* p = SceneObject::Create(name);
        p->AddComponent<Engine::SpriteRenderer>()->sortingOrder = initialOrder;
        auto* part = p->AddComponent<L::VimbaQorviShapePart>();
        world.Step(kDt); // start: initialSortingOrder
        return part;
    }
    // Applies the fill to the part first and then records it. The element holds the new colour and
    // order, not the ones replaced, so an undo has to search the pool for the earlier fill.
    void Fill(L::VimbaQorviShapePart* part, Color c, int order) {
        part->targetColor = c;
        part->GetComponent<Engine::SpriteRenderer>()->sortingOrder = order;
        Element e;
        e.type = Element::EType::Color;
        e.transform = part->transform();
        e.color = c;
        e.sortingOrder = order;
        history->AddToPool(e);
    }
    // Works for parts and strokes alike; the object must have one of the two renderers, as the
    // second lookup is not checked.
    int Order(const Engine::Component* c) const {
        if (auto* s = c->GetComponent<Engine::SpriteRenderer>()) return s->sortingOrder;
        return c->GetComponent<Engine::LineRenderer>()->sortingOrder;
    }
};

} // namespace

TEST(VimbaQorviHistory, ButtonsFollowPoolSizeAndPointer) {
    struct Case {
        int strokes, undos;
        bool undoOn, redoOn;
    };
    // Undo is on while the pointer is at least 0, redo while it is below the last index. Three
    // strokes and one undo leave the pointer at 1 of 0..2, so both are on; three undos leave -1,
    // so only redo is.
    const Case cases[] = {
        {0, 0, false, false}, {0, 1, false, false}, {3, 0, true, false},
        {3, 1, true, true},   {3, 2, true, true},   {3, 3, false, true},
    };
    for (const Case& c : cases) {
        HistoryScene s;
        // With no strokes nothing is added or undone that would refresh the buttons, so this call
        // has to set them.
        s.history->CheckUnDoRedoButtonsStatus();
        for (int i = 0; i < c.strokes; ++i) s.Stroke(i + 1);
        for (int i = 0; i < c.undos; ++i) s.history->UnDo();
        EXPECT_EQ(s.history->GetPointer(), std::max(c.strokes - c.undos, 0) - 1)
            << c.strokes << "/" << c.undos;
        EXPECT_EQ(s.undo->interactable, c.undoOn) << c.strokes << "/" << c.undos;
        EXPECT_EQ(s.redo->interactable, c.redoOn) << c.strokes << "/" << c.undos;
    }
}

TEST(VimbaQorviHistory, FreshHistoryHasNothingAndBothButtonsOffAfterTheFirstCheck) {
    HistoryScene s;
    EXPECT_EQ(s.history->GetPointer(), -1);
    EXPECT_EQ(s.history->GetPoolSize(), 0);
    EXPECT_EQ(s.history->GetLastElement(), nullptr);
    s.history->CheckUnDoRedoButtonsStatus();
    EXPECT_FALSE(s.undo->interactable);
    EXPECT_FALSE(s.redo->interactable);
}

TEST(VimbaQorviHistory, UndoHidesAStrokeAndRedoShowsItWithItsOrder) {
    HistoryScene s;
    SceneObject* stroke = s.Stroke(5);
    // Spoils the renderer's order so that the 5 seen after Redo can only come from the recorded
    // element.
    stroke->GetComponent<Engine::LineRenderer>()->sortingOrder = 99;
    s.history->UnDo();
    EXPECT_FALSE(stroke->activeSelf());
    EXPECT_FALSE(s.undo->interactable);
    EXPECT_TRUE(s.redo->interactable);
    s.history->Redo();
    EXPECT_TRUE(stroke->activeSelf());
    EXPECT_EQ(s.Order(stroke->transform()), 5);
    EXPECT_TRUE(s.undo->interactable);
    EXPECT_FALSE(s.redo->interactable);
}

TEST(VimbaQorviHistory, UndoingFillsRestoresThePreviousFillOfTheSamePartThenWhite) {
    HistoryScene s;
    auto* a = s.Part("PartA", 3);
    s.Fill(a, kRed, 6);
    s.Fill(a, kBlue, 9);
    // Undoing blue finds the red fill before it and takes its order 6. Undoing red finds no
    // earlier fill, so the part gets white and its initial order 3.
    s.history->UnDo();
    EXPECT_EQ(a->targetColor, kRed);
    EXPECT_EQ(s.Order(a), 6);
    s.history->UnDo();
    EXPECT_EQ(a->targetColor, kWhite);
    EXPECT_EQ(s.Order(a), 3);
    s.history->Redo();
    EXPECT_EQ(a->targetColor, kRed);
    EXPECT_EQ(s.Order(a), 6);
}

TEST(VimbaQorviHistory, UndoOfAFillLooksOnlyAtElementsOfTheSamePart) {
    HistoryScene s;
    auto* a = s.Part("PartA", 1);
    auto* b = s.Part("PartB", 2);
    s.Fill(a, kRed, 1);
    SceneObject* stroke = s.Stroke(2);
    s.Fill(b, kBlue, 3);
    // The pool is red on a, a stroke, blue on b. The search back from blue must pass over the
    // other two and end with white and b's initial order 2, not a's red.
    s.history->UnDo();
    EXPECT_EQ(b->targetColor, kWhite);
    EXPECT_EQ(s.Order(b), 2);
    EXPECT_EQ(a->targetColor, kRed);
    EXPECT_TRUE(stroke->activeSelf());
}

TEST(VimbaQorviHistory, NewActionDropsTheUndoneTail) {
    HistoryScene s;
    auto* a = s.Part("PartA", 1);
    s.Stroke(1);
    s.Fill(a, kRed, 2);
    // Held by Ref because the object is destroyed later in the test, and a Ref can still be asked
    // then.
    Engine::Ref<SceneObject> undoneStroke = s.Stroke(3);
    s.history->UnDo();
    s.history->UnDo();
    EXPECT_EQ(a->targetColor, kWhite);
    a->GetComponent<Engine::SpriteRenderer>()->color = kGreen; // what it shows stays
    // The pointer is at 0 after two undos, so adding cuts off the fill and the third stroke and
    // then appends: size 2, pointer 1.
    SceneObject* fresh = s.Stroke(4);
    EXPECT_EQ(s.history->GetPoolSize(), 2);
    EXPECT_EQ(s.history->GetPointer(), 1);
    EXPECT_EQ(s.history->GetLastElement()->transform.Get(), fresh->transform());
    EXPECT_FALSE(s.redo->interactable);
    EXPECT_TRUE(s.undo->interactable);
    EXPECT_EQ(a->GetComponent<Engine::SpriteRenderer>()->color, kGreen); // the part is left as it is
    EXPECT_EQ(a->targetColor, kWhite);
    // The destruction takes effect in the step, so the Ref is tested after it.
    s.world.Step(kDt);
    EXPECT_FALSE(undoneStroke); // destroyed with the tail
}

TEST(VimbaQorviHistory, UndoAtTheStartAndRedoAtTheEndChangeNothing) {
    HistoryScene s;
    s.Stroke(1);
    s.undo->interactable = false; // flags that no rule would give: they must stay
    s.redo->interactable = true;
    // The pointer already stands on the only element, so Redo must return before it refreshes the
    // buttons.
    s.history->Redo();
    EXPECT_EQ(s.history->GetPointer(), 0);
    EXPECT_FALSE(s.undo->interactable);
    EXPECT_TRUE(s.redo->interactable);
    // This undo does move the pointer and refresh the buttons, which is why both flags are set
    // wrong again before the next, idle one.
    s.history->UnDo();
    s.undo->interactable = true;
    s.redo->interactable = false;
    s.history->UnDo();
    EXPECT_EQ(s.history->GetPointer(), -1);
    EXPECT_TRUE(s.undo->interactable);
    EXPECT_FALSE(s.redo->interactable);
}

TEST(VimbaQorviHistory, LastElementIsTheEndOfThePoolNotThePointer) {
    HistoryScene s;
    s.Stroke(1);
    SceneObject* second = s.Stroke(2);
    s.history->UnDo();
    ASSERT_NE(s.history->GetLastElement(), nullptr);
    EXPECT_EQ(s.history->GetLastElement()->transform.Get(), second->transform());
}

TEST(VimbaQorviHistory, MissingButtonsLogAtEveryCheckAndAreFoundLater) {
    HistoryScene s(false);
    LogCapture log;
    s.Stroke(1);
    s.history->UnDo();
    // One error comes from adding the stroke and one from the undo, as both end in a button check.
    EXPECT_EQ(log.Count("Undefined Undo/Redo references"), 2);
    EXPECT_TRUE(log.Has(Engine::LogType::Error, "Undefined Undo/Redo references"));
    auto* undo = SceneObject::Create("UndoButton")->AddComponent<Engine::Button>();
    auto* redo = SceneObject::Create("RedoButton")->AddComponent<Engine::Button>();
    // A failed lookup is not remembered: this check finds the new buttons, logs nothing more and
    // sets them for one undone element.
    s.history->CheckUnDoRedoButtonsStatus();
    EXPECT_EQ(log.Count("Undefined Undo/Redo references"), 2);
    EXPECT_FALSE(undo->interactable);
    EXPECT_TRUE(redo->interactable);
}

TEST(VimbaQorviHistory, ElementsWhoseObjectWasDestroyedAreSkippedWithoutFault) {
    HistoryScene s;
    auto* a = s.Part("PartA", 1);
    s.Stroke(1);
    s.Fill(a, kRed, 2);
    s.Stroke(3);
    // Everything the pool refers to goes away by other means.
    for (auto* name : {"QorviLine", "QorviLine", "PartA"})
        if (SceneObject* o = SceneObject::Find(name)) Engine::Destroy(o);
    // Taken by index so that both strokes are covered even if the two name lookups above returned
    // the same one.
    Engine::Destroy(s.history->transform()->GetChild(0)->gameObject());
    Engine::Destroy(s.history->transform()->GetChild(1)->gameObject());
    s.world.Step(kDt);
    // The pointer must still move down by one per call when the element's object is gone, or undo
    // would get stuck on it.
    for (int i = 0; i < 3; ++i) s.history->UnDo();
    EXPECT_EQ(s.history->GetPointer(), -1);
    EXPECT_TRUE(s.redo->interactable);
    s.history->Redo();
    EXPECT_EQ(s.history->GetPointer(), 0);
    // With the pointer at 0 in a pool of three, two elements are dropped and one is appended,
    // giving size 2.
    s.Stroke(4); // truncation of destroyed elements
    EXPECT_EQ(s.history->GetPoolSize(), 2);
    EXPECT_EQ(s.history->GetPointer(), 1);
}

TEST(VimbaQorviHistory, RemoveLastAndCleanPoolRefreshTheButtons) {
    HistoryScene s;
    Engine::Ref<SceneObject> first = s.Stroke(1);
    s.Stroke(2);
    s.history->RemoveLastElement();
    EXPECT_EQ(s.history->GetPoolSize(), 1);
    EXPECT_EQ(s.history->GetPointer(), 0);
    EXPECT_EQ(s.history->transform()->childCount(), 2); // destroys nothing
    s.history->CleanPool();
    EXPECT_EQ(s.history->GetPoolSize(), 0);
    EXPECT_EQ(s.history->GetPointer(), -1);
    EXPECT_FALSE(s.undo->interactable);
    EXPECT_FALSE(s.redo->interactable);
    s.history->RemoveLastElement(); // empty: nothing
    EXPECT_EQ(s.history->GetPointer(), -1);
    s.world.Step(kDt);
    // Emptying the pool forgets the elements but leaves their objects alive, unlike cutting off an
    // undone tail.
    EXPECT_TRUE(first);
}

TEST(VimbaQorviHistory, AddToPoolOnADestroyedHistoryObjectDropsTheElement) {
    HistoryScene s;
    // No step follows, so the component can still be called; being marked as destroyed must be
    // enough for AddToPool to refuse.
    Engine::Destroy(s.history->gameObject());
    Element e;
    s.history->AddToPool(e);
    EXPECT_EQ(s.history->GetPoolSize(), 0);
}

TEST(VimbaQorviHistory, RemovingTheLastElementOfAnAllUndonePoolKeepsThePointerInRange) {
    HistoryScene s;
    s.Stroke(1);
    SceneObject* second = s.Stroke(2);
    s.history->UnDo();
    s.history->UnDo();
    ASSERT_EQ(s.history->GetPointer(), -1);
    // The pointer is already -1 here, so simply lowering it along with the size would give -2 and
    // break the next Redo.
    s.history->RemoveLastElement();
    EXPECT_EQ(s.history->GetPoolSize(), 1);
    EXPECT_EQ(s.history->GetPointer(), -1);
    EXPECT_FALSE(s.undo->interactable);
    EXPECT_TRUE(s.redo->interactable);
    s.history->Redo(); // re-applies the remaining first element
    EXPECT_EQ(s.history->GetPointer(), 0);
    s.history->UnDo();
    s.Stroke(3); // drops the undone first element and appends
    EXPECT_EQ(s.history->GetPoolSize(), 1);
    EXPECT_EQ(s.history->GetPointer(), 0);
    // Once out of the pool the second stroke is out of reach of Redo and stays hidden as its undo
    // left it.
    EXPECT_FALSE(second->activeSelf());
}
