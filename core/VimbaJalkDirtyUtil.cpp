/*
 * MarkSceneDirty has an empty body, so calling it changes nothing.
 */
#include "core/VimbaJalkDirtyUtil.h"

namespace Kestrilo::Brushwix::Utility {

void VimbaJalkDirtyUtil::MarkSceneDirty() {}

} // namespace Kestrilo::Brushwix::Utility
