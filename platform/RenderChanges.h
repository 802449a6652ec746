// The renderers whose drawing settings changed since the render backend last looked, so that a
// frame checks those and takes every other renderer as it was (change told at the source; see
// platform/Watched.h). A renderer is listed once however often it changes; a destroyed one leaves
// a blank. A change that cannot be traced to a few renderers (an object's layer, more changes than
// the list holds) marks everything changed, and so does a backend finding that another took the
// list since it last did.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class Component;

class RenderChanges {
public:
    struct Taken {
        std::vector<const Component*> renderers; // each once; null where one was destroyed
        bool all = true;                         // anything may have changed: check everything
    };
    struct Slot;
    // A renderer changed; `slot` is its own place in the list.
    static void Note(const Component* renderer, Slot& slot);
    // A renderer is going away.
    static void Forget(const Slot& slot);
    static void NoteAll();
    // What changed since `taker` last took the list (everything, the first time or when another
    // took it since); the list starts again empty.
    static Taken Take(const void* taker);

    // The place a renderer keeps in the list, valid while the list is the one it was put in (taking
    // the list starts another); a copied renderer is not listed.
    struct Slot {
        std::uint32_t at = 0; // 0: not listed
        std::uint32_t list = 0;
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
    };
};

} // namespace Engine
