// The star rating of an album entry. Kept in the core so the common conversions need no album code;
// the album entry class exposes it as VimbaQorviTableShape::StarsNumber.
#pragma once

namespace SVimba::Zorrin::Logic {

enum class VimbaQorviTableShapeStarsNumber : int { ZERO = 0, ONE = 1, TWO = 2, THREE = 3 };

} // namespace SVimba::Zorrin::Logic
