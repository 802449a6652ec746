// One shape's drawing: the parent of its strokes and stamps, its part colour and order tables and
// the two counters that stack new strokes, stamps and filled parts. One per shape, for the process.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace SVimba::Zorrin::Logic {

class VimbaQorviDrawingContents : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviDrawingContents)
public:
    std::unordered_map<std::string, Engine::Color> shapePartsColors;
    std::unordered_map<std::string, std::int32_t> shapePartsSortingOrder;
    std::int32_t currentSortingOrder = 0;
    std::int32_t lastPartSortingOrder = 0;

    void OnStart() override;

    // A new stroke or stamp goes above everything of its shape, filled parts included.
    void RaiseSortingOrderForNewObject();
};

// Holder of the process-wide list of drawing contents, in catalogue order.
class VimbaQorviArea : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviArea)
public:
    // Entry i belongs to catalogue record i. An empty record keeps an unset entry, so that every
    // later shape keeps its own index.
    static inline std::vector<Engine::Ref<VimbaQorviDrawingContents>> shapesDrawingContents;

    // The entry at index, or nullptr when the index is outside the list or the entry is unset.
    static VimbaQorviDrawingContents* ContentsAt(std::int32_t index);
};

} // namespace SVimba::Zorrin::Logic
