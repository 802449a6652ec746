/*
 * Works out the sorting order for new objects of a shape and looks up a shape's contents by index.
 */
#include "core/VimbaQorviDrawingContents.h"

#include "platform/Reflect.h"

namespace SVimba::Zorrin::Logic {

void VimbaQorviDrawingContents::OnStart() {
    currentSortingOrder = 0;
}

void VimbaQorviDrawingContents::RaiseSortingOrderForNewObject() {
    ++currentSortingOrder;
    // With the counter at 3 and the last part at 7, the increment gives 4, so the counter jumps to
    // 8.
    if (lastPartSortingOrder >= currentSortingOrder) currentSortingOrder = lastPartSortingOrder + 1;
}

VimbaQorviDrawingContents* VimbaQorviArea::ContentsAt(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= shapesDrawingContents.size()) return nullptr;
    return shapesDrawingContents[static_cast<std::size_t>(index)].Get();
}

ENGINE_REFLECT(VimbaQorviDrawingContents, t) {}

ENGINE_REFLECT(VimbaQorviArea, t) {}

} // namespace SVimba::Zorrin::Logic
