// A list of the items told changed since its taker last took it (change told at the source; see
// platform/Watched.h): an item is listed once however often it changes, and one going away leaves a
// blank. Past `Bound` items, on NoteAll, and for a taker that finds another took the list since it
// last did, everything counts as changed. Taking the list starts another, empty one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

template <class T, std::size_t Bound> class ChangeList {
public:
    struct Taken {
        std::vector<const T*> items; // each once; null where one went away
        bool all = true;             // anything may have changed: check everything
    };
    // The place an item keeps in the list, valid while the list is the one it was put in; a copied
    // item is not listed.
    struct Slot {
        std::uint32_t at = 0; // 0: not listed
        std::uint32_t list = 0;
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
    };

    void Note(const T* item, Slot& slot) {
        if ((slot.at != 0 && slot.list == list) || taken.all) return;
        if (taken.items.size() >= Bound) {
            taken.all = true;
            return;
        }
        taken.items.push_back(item);
        slot.at = static_cast<std::uint32_t>(taken.items.size());
        slot.list = list;
    }
    void Forget(const Slot& slot) {
        if (slot.at != 0 && slot.list == list && slot.at <= taken.items.size())
            taken.items[slot.at - 1] = nullptr;
    }
    void NoteAll() { taken.all = true; }
    Taken Take(const void* taker) {
        Taken t = std::move(taken);
        if (lastTaker != taker) t.all = true;
        lastTaker = taker;
        taken = Taken{{}, false};
        ++list;
        return t;
    }

private:
    Taken taken;
    const void* lastTaker = nullptr;
    std::uint32_t list = 1; // counts the lists: a slot of an earlier one is not a place in this one
};

} // namespace Engine
