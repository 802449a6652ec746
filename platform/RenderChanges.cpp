/*
 * Forwards every static call to one change list shared by the whole program, built on first use so
 * that even static start-up code can reach it.
 */
#include "platform/RenderChanges.h"

namespace Engine {

namespace {

RenderChanges::List& TheList() {
    static RenderChanges::List list;
    return list;
}

} // namespace

void RenderChanges::Note(const Component* renderer, Slot& slot) {
    TheList().Note(renderer, slot);
}

void RenderChanges::Forget(const Slot& slot) {
    TheList().Forget(slot);
}

void RenderChanges::NoteAll() {
    TheList().NoteAll();
}

RenderChanges::Taken RenderChanges::Take(const void* taker) {
    return TheList().Take(taker);
}

} // namespace Engine
