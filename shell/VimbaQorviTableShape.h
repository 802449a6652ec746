// One album entry: a button holding a scaled copy of a shape.
#pragma once

#include "core/VimbaQorviTableShapeStarsNumber.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <string>

namespace SVimba::Zorrin::Logic {

class VimbaQorviTableShape : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviTableShape)
public:
    using StarsNumber = VimbaQorviTableShapeStarsNumber;

    // The entry pressed last; kept for the game scene, read by nothing.
    static inline Engine::Ref<VimbaQorviTableShape> selectedShape;

    // 1-based shape number; -1 until known.
    int ID = -1;

    // A hand-placed entry takes its number from its name ("Star-7" gives 7).
    void OnStart() override;

    // The number after the first "-" of a name; -1 when that piece is not a decimal integer.
    static int IDFromName(const std::string& objectName);
};

} // namespace SVimba::Zorrin::Logic
