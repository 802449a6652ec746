// The renderers whose drawing settings changed since the render backend last looked, so that a
// frame checks those and takes every other renderer as it was (change told at the source; see
// platform/Watched.h). A renderer is listed once however often it changes; a destroyed one leaves
// a blank. A change that cannot be traced to a few renderers (an object's layer, more changes than
// the list holds) marks everything changed, and so does a backend finding that another took the
// list since it last did.
#pragma once

#include "platform/ChangeList.h"

namespace Engine {

class Component;

class RenderChanges {
public:
    // Past this many a frame's changes are not told one by one (and headless, with no backend
    // taking them, the list stays bounded).
    using List = ChangeList<Component, std::size_t{1} << 16>;
    using Taken = List::Taken; // items: the renderers, each once; null where one was destroyed
    // The place a renderer keeps in the list; a copied renderer is not listed.
    using Slot = List::Slot;
    // A renderer changed; `slot` is its own place in the list.
    static void Note(const Component* renderer, Slot& slot);
    // A renderer is going away.
    static void Forget(const Slot& slot);
    static void NoteAll();
    // What changed since `taker` last took the list (everything, the first time or when another
    // took it since); the list starts again empty.
    static Taken Take(const void* taker);
};

} // namespace Engine
