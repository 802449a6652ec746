// A command list recorded over itself vouches to its kept picture for how many of its first
// commands are those it was handed over with: never more (a kept picture would then miss a change),
// and in the common case all of them (or the frame compares everything again). Each case records a
// first list, hands it over, records a second one as the case says, and checks what is vouched for.
#include "platform/backends/sdl/CommandList.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::Sdl::CommandList;
using Engine::Sdl::DrawCommand;

DrawCommand Fill(int x) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.rect = {x, 0, 10, 10};
    c.color = {10, 20, 30, 255};
    return c;
}

DrawCommand SnappedQuad(float x) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Quad;
    c.quad[0].position.x = x;
    c.snapped = true; // equal snap numbers: drawn the same wherever x lies
    return c;
}

void RecordFills(CommandList& list, int count, int changedAt = -1) {
    for (int i = 0; i < count; ++i) list.Push(Fill(i == changedAt ? 1000 : i));
}

struct Case {
    const char* name;
    std::function<void(CommandList&)> second; // records the second list (after Begin)
    bool keep;
    std::size_t same, size;
    bool moved = false;
};

class CommandListRecording : public ::testing::TestWithParam<Case> {};

TEST_P(CommandListRecording, VouchesForWhatStayedTheSame) {
    const Case& c = GetParam();
    CommandList list;
    list.Begin(true);
    RecordFills(list, 6);
    list.Push(SnappedQuad(1));
    list.End();
    list.HandedOver();
    ASSERT_EQ(list.Same(), 7u);

    list.Begin(c.keep);
    c.second(list);
    list.End();
    EXPECT_EQ(list.Same(), c.same);
    EXPECT_EQ(list.Commands().size(), c.size);
    EXPECT_EQ(list.SameMoved(), c.moved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandListRecording,
    ::testing::Values(
        Case{"the same again", [](CommandList& l) { RecordFills(l, 6), l.Push(SnappedQuad(1)); }, true, 7, 7},
        Case{"a quad moved within its pixels",
             [](CommandList& l) { RecordFills(l, 6), l.Push(SnappedQuad(1.5f)); }, true, 7, 7, true},
        Case{"a change in the middle", [](CommandList& l) { RecordFills(l, 6, 3), l.Push(SnappedQuad(1)); },
             true, 3, 7},
        Case{"shorter", [](CommandList& l) { RecordFills(l, 4); }, true, 4, 4},
        Case{"longer", [](CommandList& l) { RecordFills(l, 6), l.Push(SnappedQuad(1)), l.Push(Fill(9)); },
             true, 7, 8},
        Case{"passed over, then the rest the same",
             [](CommandList& l) {
                 l.Push(Fill(0));
                 l.Skip(5);
                 l.Push(Fill(5));
                 l.Push(SnappedQuad(1));
             },
             true, 7, 7},
        Case{"passing over stops at the end", [](CommandList& l) { l.Skip(100); }, true, 7, 7},
        Case{"no pass over once it differs",
             [](CommandList& l) {
                 l.Push(Fill(50));
                 l.Skip(5);
                 l.Push(Fill(1));
             },
             true, 0, 2},
        Case{"passed over past a difference, where it began the frame before",
             [](CommandList& l) {
                 l.Push(Fill(50));
                 l.Skip(5, true);
                 l.Push(Fill(5));
                 l.Push(SnappedQuad(1));
             },
             true, 0, 7},
        Case{"a content found later, under what stayed the same",
             [](CommandList& l) {
                 RecordFills(l, 6), l.Push(SnappedQuad(1));
                 l.End();
                 l.SetContent(2, 77);
             },
             true, 2, 7},
        Case{"recorded from nothing", [](CommandList& l) { RecordFills(l, 6), l.Push(SnappedQuad(1)); },
             false, 0, 7}),
    CaseNames::ByField(&Case::name));

TEST(CommandList, TwoRecordingsBetweenHandOversVouchForTheLeastOfThem) {
    CommandList list;
    list.Begin(true);
    RecordFills(list, 6);
    list.End();
    list.HandedOver();
    list.Begin(true);
    RecordFills(list, 6, 2);
    list.End();
    list.Begin(true);
    RecordFills(list, 6); // the first list again, but what the kept picture holds changed at 2
    list.End();
    EXPECT_EQ(list.Same(), 2u);
}

} // namespace
