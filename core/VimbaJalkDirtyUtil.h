// Kept for scenes and tools that call it; marking a scene changed has no meaning at run time.
#pragma once

namespace Kestrilo::Brushwix::Utility {

class VimbaJalkDirtyUtil {
public:
    VimbaJalkDirtyUtil() = default;
    static void MarkSceneDirty();
};

} // namespace Kestrilo::Brushwix::Utility
