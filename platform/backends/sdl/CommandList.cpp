#include "platform/backends/sdl/CommandList.h"

#include <algorithm>

namespace Engine::Sdl {

void CommandList::Begin(bool keep) {
    ++recordings;
    at = 0;
    matching = keep;
    if (!keep) {
        list.clear();
        same = 0;
    }
}

void CommandList::Diverge() {
    matching = false;
    same = std::min(same, at);
}

void CommandList::Push(const DrawCommand& c) {
    if (matching && at < list.size() && list[at].Same(c)) {
        DrawCommand& was = list[at++];
        // Equal as drawn, though a snapped quad may have moved within its pixels: keep the new
        // numbers, so the next frame compares with these.
        if (c.MovedWithin(was)) {
            sameMoved = true;
            was = c;
        }
        return;
    }
    if (matching) Diverge();
    // Written over the frame before's, which stay past here for Skip.
    if (at < list.size())
        list[at] = c;
    else
        list.push_back(c);
    ++at;
}

void CommandList::Skip(std::size_t to, bool pastDifference) {
    if (matching || pastDifference) at = std::clamp(to, at, list.size());
}

void CommandList::End() {
    if (matching && at < list.size()) Diverge();
    matching = false;
    same = std::min(same, at);
    list.resize(at);
}

void CommandList::SetContent(std::size_t i, std::uint64_t content) {
    if (i >= list.size() || list[i].content == content) return;
    list[i].content = content;
    same = std::min(same, i);
}

bool CommandList::ComposeInto(KeptPicture& kept, SDL_Renderer* r, SDL_Texture* target, int w, int h,
                              bool keep) {
    bool drawn = kept.Compose(r, target, w, h, list, keep, same, sameMoved);
    HandedOver();
    return drawn;
}

void CommandList::HandedOver() {
    same = list.size();
    sameMoved = false;
}

} // namespace Engine::Sdl
