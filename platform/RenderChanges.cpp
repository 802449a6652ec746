#include "platform/RenderChanges.h"

#include <utility>

namespace Engine {

namespace {

// Past this many a frame's changes are not told one by one (and headless, with no backend taking
// them, the list stays bounded).
constexpr std::size_t kMaxListed = 1 << 16;

struct Journal {
    RenderChanges::Taken listed{{}, true};
    const void* lastTaker = nullptr;
    std::uint32_t list = 1; // counts the lists: a slot of an earlier one is not a place in this one
};

Journal& TheJournal() {
    static Journal j;
    return j;
}

} // namespace

void RenderChanges::Note(const Component* renderer, Slot& slot) {
    Journal& j = TheJournal();
    if ((slot.at != 0 && slot.list == j.list) || j.listed.all) return;
    if (j.listed.renderers.size() >= kMaxListed) {
        j.listed.all = true;
        return;
    }
    j.listed.renderers.push_back(renderer);
    slot.at = static_cast<std::uint32_t>(j.listed.renderers.size());
    slot.list = j.list;
}

void RenderChanges::Forget(const Slot& slot) {
    Journal& j = TheJournal();
    if (slot.at != 0 && slot.list == j.list && slot.at <= j.listed.renderers.size())
        j.listed.renderers[slot.at - 1] = nullptr;
}

void RenderChanges::NoteAll() {
    TheJournal().listed.all = true;
}

RenderChanges::Taken RenderChanges::Take(const void* taker) {
    Journal& j = TheJournal();
    Taken t = std::move(j.listed);
    if (j.lastTaker != taker) t.all = true;
    j.lastTaker = taker;
    j.listed = Taken{{}, false};
    ++j.list;
    return t;
}

} // namespace Engine
